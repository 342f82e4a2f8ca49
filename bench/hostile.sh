#!/usr/bin/env bash
# Peak memory of orvanta-cli on large answers: one 64 MiB page; 32 pages of 64 MiB at --parallel 32;
# a page of a million links; 50 MiB of tags that never close; 50 MiB of nested elements; then the
# hostile inputs: a page once quadratic to read, a link that trickles for ever among fast ones, a URL
# list from a FIFO nobody writes (ended by SIGINT), a site that keeps making links (stopped by SIGINT).
# Usage: bench/hostile.sh [build dir]   (inside `unshare -n` with loopback up)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build-rel}"
source "$here/sitelib.sh"
start_hostile
base=$HOSTILE_URL
tmp=$(mktemp -d)
on_exit 'rm -rf "$tmp"'

measure() {
  local label=$1; shift
  /usr/bin/time -f "%e %M" -o "$tmp/time" "$build/src/cli/orvanta-cli" "$@" > "$tmp/out" 2>/dev/null || true
  read -r seconds kb < <(tail -n1 "$tmp/time")
  echo "$label: rows $(wc -l < "$tmp/out"), wall ${seconds}s, peak RSS $((kb / 1024)) MiB"
}
measure "one 64 MiB page" --parallel 1 "$base/big?mb=64"
measure "32 pages of 64 MiB, read (-r), --parallel 32" -r --parallel 32 "$base/hub?n=32&mb=64"
measure "a page of a million links" --parallel 8 --scope all "$base/many?n=1000000"
measure "50 MiB of unclosed tags" --parallel 1 "$base/tags?mb=50"
measure "50 MiB of nested elements" --parallel 1 "$base/deep?mb=50"
measure "1.2 MB of '<base ' with one '>'" --parallel 1 "$base/quadratic?kb=1200"
measure "200 fast pages and one that trickles for ever, --max-time 5000, --parallel 8" -r --parallel 8 --max-time 5000 "$base/mixed?n=200"

# the URL list from a FIFO no writer opens: SIGINT after a second
mkfifo "$tmp/list"
start=$(date +%s%N)
timeout --preserve-status -s INT 1 "$build/src/cli/orvanta-cli" --input "$tmp/list" > /dev/null 2>&1 || status=$?
echo "a URL list from a FIFO without a writer: SIGINT after 1 s, ended after $(( ($(date +%s%N) - start) / 1000000 )) ms, exit ${status:-0}"

# a site that keeps making links: 20 s, then SIGINT
/usr/bin/time -f "%e %M" -o "$tmp/time" timeout -s INT 20 "$build/src/cli/orvanta-cli" -r --parallel 8 -o "$tmp/endless.json" \
  "$base/endless/0" > "$tmp/out" 2>/dev/null || true
read -r seconds kb < <(tail -n1 "$tmp/time")
echo "a site that keeps making links, stopped by SIGINT after 20 s: rows $(wc -l < "$tmp/out"), wall ${seconds}s, peak RSS $((kb / 1024)) MiB, JSON $(( $(stat -c %s "$tmp/endless.json") / 1024 / 1024 )) MiB"
