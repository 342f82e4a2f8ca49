#!/usr/bin/env bash
# The window scanning the generated site (offscreen), next to orvanta-cli on the same site.
# Usage: bench/window_crawl.sh [build dir] [parallel] [extra siteserver.py options]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build-rel}"
parallel="${2:-8}"
shift 2 || shift $# || true
fifo=$(mktemp -u); mkfifo "$fifo"
exec 3<>"$fifo"
python3 "$here/siteserver.py" "$@" <&3 > "$fifo.port" &
server=$!
trap 'exec 3>&-; kill $server 2>/dev/null; rm -f "$fifo" "$fifo.port"' EXIT
for _ in $(seq 50); do [ -s "$fifo.port" ] && break; sleep 0.1; done
url="http://127.0.0.1:$(head -n1 "$fifo.port")/p/0.html"
QT_QPA_PLATFORM=offscreen "$build/bench/bench_window" "$url" "$parallel" 2>/dev/null | grep window
start=$(date +%s.%N)
"$build/src/cli/orvanta-cli" --recursive --scope host --parallel "$parallel" "$url" > /dev/null 2>&1 || true
echo "orvanta-cli: $(python3 -c "print(round($(date +%s.%N) - $start, 2))") s"
