#!/usr/bin/env bash
# Peak memory of orvanta-cli on large answers: one 64 MiB page; 32 pages of 64 MiB at --parallel 32;
# a page of a million links; 50 MiB of tags that never close; 50 MiB of nested elements.
# Usage: bench/hostile.sh [build dir]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build-rel}"
tmp=$(mktemp -d)
fifo="$tmp/in"; mkfifo "$fifo"
exec 3<>"$fifo"
python3 "$here/hostileserver.py" <&3 > "$tmp/port" &
server=$!
trap 'exec 3>&-; kill $server 2>/dev/null; rm -rf "$tmp"' EXIT
for _ in $(seq 50); do [ -s "$tmp/port" ] && break; sleep 0.1; done
base="http://127.0.0.1:$(head -n1 "$tmp/port")"

measure() {
  local label=$1; shift
  /usr/bin/time -f "%e %M" -o "$tmp/time" "$build/src/cli/orvanta-cli" "$@" > "$tmp/out" 2>/dev/null || true
  read -r seconds kb < <(tail -n1 "$tmp/time")
  echo "$label: rows $(wc -l < "$tmp/out"), wall ${seconds}s, peak RSS $((kb / 1024)) MiB"
}
measure "one 64 MiB page" --parallel 1 "$base/big?mb=64"
measure "32 pages of 64 MiB, --parallel 32" --parallel 32 "$base/hub?n=32&mb=64"
measure "a page of a million links" --parallel 8 "$base/many?n=1000000"
measure "50 MiB of unclosed tags" --parallel 1 "$base/tags?mb=50"
measure "50 MiB of nested elements" --parallel 1 "$base/deep?mb=50"
