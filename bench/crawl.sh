#!/usr/bin/env bash
# A recursive scan of the generated 2 000-page site by orvanta-cli: wall time, pages per second and
# peak memory. Usage: bench/crawl.sh [build dir] [parallel] [extra siteserver.py options]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build-rel}"
parallel="${2:-1}"
shift 2 || shift $# || true
cli="$build/src/cli/orvanta-cli"
fifo=$(mktemp -u); mkfifo "$fifo"
exec 3<>"$fifo"
python3 "$here/siteserver.py" "$@" <&3 > "$fifo.port" &
server=$!
trap 'exec 3>&-; kill $server 2>/dev/null; rm -f "$fifo" "$fifo.port"' EXIT
for _ in $(seq 50); do [ -s "$fifo.port" ] && break; sleep 0.1; done
port=$(head -n1 "$fifo.port")
/usr/bin/time -f "%e %M" -o "$fifo.time" "$cli" --recursive --scope host --parallel "$parallel" \
  "http://127.0.0.1:$port/p/0.html" > "$fifo.out" 2> "$fifo.err" || true
read -r seconds kb < <(tail -n1 "$fifo.time")
rows=$(wc -l < "$fifo.out")
broken=$(grep -c '^HTTP/1.1 404' "$fifo.out" || true)
echo "parallel $parallel, $*: rows checked: $rows, broken: $broken, wall: ${seconds}s, pages/s: $(python3 -c "print(round($rows/$seconds))"), peak RSS: $((kb / 1024)) MiB"
rm -f "$fifo.out" "$fifo.err" "$fifo.time"
