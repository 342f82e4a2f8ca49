#!/usr/bin/env bash
# The generated site as static files served by nginx on 127.0.0.1, scanned recursively by orvanta-cli
# at --parallel 1 and 8 and by `wget --spider -r` in the same run: wall time, documents per second,
# CPU time per document (user + system), peak memory and TCP connections opened; medians of RUNS runs.
# With a second build, that build is measured in the same runs as the first ("before").
# Usage: bench/nginx.sh [build dir] [runs] [build dir before]   (inside `unshare -n` with loopback up;
# needs nginx and wget)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build-rel}"
runs="${2:-3}"
before="${3:-}"
tmp=$(mktemp -d)
read -r documents broken < <(python3 "$here/siteserver.py" --write "$tmp/site")
chmod -R a+rX "$tmp" # nginx started by root serves as another user
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat > "$tmp/nginx.conf" <<CONF
worker_processes 1;
pid $tmp/nginx.pid;
error_log $tmp/error.log;
daemon off;
events { worker_connections 1024; }
http {
  access_log $tmp/access.log;
  client_body_temp_path $tmp/body;
  proxy_temp_path $tmp/proxy;
  fastcgi_temp_path $tmp/fastcgi;
  uwsgi_temp_path $tmp/uwsgi;
  scgi_temp_path $tmp/scgi;
  default_type text/html;
  keepalive_requests 100000;
  server { listen 127.0.0.1:$port; root $tmp/site; }
}
CONF
nginx -c "$tmp/nginx.conf" -p "$tmp" &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$tmp"' EXIT
for _ in $(seq 50); do (echo > /dev/tcp/127.0.0.1/$port) 2>/dev/null && break; sleep 0.1; done
site="http://127.0.0.1:$port/p/0.html"

median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
# what is measured: "label|program|parallel", where the program is an orvanta-cli or wget
programs=()
for p in 1 8; do
  [ -n "$before" ] && programs+=("orvanta-cli --parallel $p, before|$before/src/cli/orvanta-cli|$p")
  programs+=("orvanta-cli --parallel $p|$build/src/cli/orvanta-cli|$p")
done
programs+=("wget --spider -r|wget|")
# the command line of one program, in $argv
command_of() {
  local program=$1 parallel=$2
  if [ "$program" = wget ]; then
    argv=(wget -q --spider -r -l inf -nd -P "$tmp/wget" "$site")
  else
    argv=("$program" -q -r --scope host --parallel "$parallel" "$site")
  fi
}
# one run of each program in turn, RUNS times, so a slow moment of the machine falls on all of them:
# "wall user+system peak-KiB requests" a line, in a file for each
for _ in $(seq "$runs"); do
  for i in "${!programs[@]}"; do
    IFS='|' read -r label program parallel <<< "${programs[$i]}"
    command_of "$program" "$parallel"
    : > "$tmp/access.log"
    /usr/bin/time -f "%e %U %S %M" -o "$tmp/time" "${argv[@]}" > "$tmp/out" 2>/dev/null || true
    read -r wall user sys kb < <(tail -n1 "$tmp/time")
    echo "$wall $(python3 -c "print($user + $sys)") $kb $(wc -l < "$tmp/access.log")" >> "$tmp/runs-$i"
  done
done
echo "site: $documents documents, $broken broken, nginx $(nginx -v 2>&1 | sed 's/.*\///')"
for i in "${!programs[@]}"; do
  IFS='|' read -r label program parallel <<< "${programs[$i]}"
  command_of "$program" "$parallel"
  # the connections, counted in a run of their own (tracing slows a run)
  strace -f -qq -e trace=connect -o "$tmp/strace" "${argv[@]}" > /dev/null 2>&1 || true
  wall=$(cut -d' ' -f1 "$tmp/runs-$i" | median)
  cpu=$(cut -d' ' -f2 "$tmp/runs-$i" | median)
  kb=$(cut -d' ' -f3 "$tmp/runs-$i" | median)
  requests=$(cut -d' ' -f4 "$tmp/runs-$i" | median)
  connections=$(grep -c 'connect(' "$tmp/strace")
  echo "$label: wall ${wall}s (runs: $(cut -d' ' -f1 "$tmp/runs-$i" | tr '\n' ' ')), documents/s $(python3 -c "print(round($documents / $wall))")," \
    "CPU $(python3 -c "print(round($cpu * 1000 / $documents, 3))") ms a document (runs: $(cut -d' ' -f2 "$tmp/runs-$i" | tr '\n' ' ')), peak RSS $((kb / 1024)) MiB, requests $requests, connections $connections"
done
