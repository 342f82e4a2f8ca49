#!/usr/bin/env bash
# The generated site as static files served by nginx on 127.0.0.1, scanned recursively by orvanta-cli
# at --parallel 1 and 8 and by `wget --spider -r` in the same run: wall time, documents per second,
# CPU time per document (user + system), peak memory and TCP connections opened; medians of RUNS runs.
# Usage: bench/nginx.sh [build dir] [runs]   (inside `unshare -n` with loopback up; needs nginx and wget)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build-rel}"
runs="${2:-3}"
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
# one program, RUNS times: "label wall user+system peak-KiB requests connections"
measure() {
  local label=$1; shift
  for _ in $(seq "$runs"); do
    : > "$tmp/access.log"
    /usr/bin/time -f "%e %U %S %M" -o "$tmp/time" "$@" > "$tmp/out" 2>/dev/null || true
    read -r wall user sys kb < <(tail -n1 "$tmp/time")
    echo "$wall $(python3 -c "print($user + $sys)") $kb $(wc -l < "$tmp/access.log")" >> "$tmp/$label"
  done
  # the connections, counted in a run of their own (tracing slows a run)
  strace -f -qq -e trace=connect -o "$tmp/strace" "$@" > /dev/null 2>&1 || true
  local wall cpu kb requests connections
  wall=$(cut -d' ' -f1 "$tmp/$label" | median)
  cpu=$(cut -d' ' -f2 "$tmp/$label" | median)
  kb=$(cut -d' ' -f3 "$tmp/$label" | median)
  requests=$(cut -d' ' -f4 "$tmp/$label" | median)
  connections=$(grep -c 'connect(' "$tmp/strace")
  echo "$label: wall ${wall}s (runs: $(cut -d' ' -f1 "$tmp/$label" | tr '\n' ' ')), documents/s $(python3 -c "print(round($documents / $wall))")," \
    "CPU $(python3 -c "print(round($cpu * 1000 / $documents, 3))") ms a document, peak RSS $((kb / 1024)) MiB, requests $requests, connections $connections"
}
echo "site: $documents documents, $broken broken, nginx $(nginx -v 2>&1 | sed 's/.*\///')"
measure "orvanta-cli --parallel 1" "$build/src/cli/orvanta-cli" -q -r --scope host --parallel 1 "$site"
measure "orvanta-cli --parallel 8" "$build/src/cli/orvanta-cli" -q -r --scope host --parallel 8 "$site"
measure "wget --spider -r" wget -q --spider -r -l inf -nd -P "$tmp/wget" "$site"
