#!/usr/bin/env bash
# What a scan without Recursive transfers when its start page links ten files of 60 MiB: each file is
# only checked, so its transfer should end after the headers. The bytes are those the loopback
# interface carried, both ways, while orvanta-cli ran.
# Usage: bench/unread.sh [build dir]   (inside `unshare -n` with loopback up)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build-rel}"
source "$here/sitelib.sh"
start_hostile
base=$HOSTILE_URL
tmp=$(mktemp -d)
on_exit 'rm -rf "$tmp"'

lo_bytes() { ip -s -j link show lo | python3 -c "import json,sys; print(json.load(sys.stdin)[0][\"stats64\"][\"rx\"][\"bytes\"])"; }
for parallel in 1 8; do
  before=$(lo_bytes)
  /usr/bin/time -f "%e %M" -o "$tmp/time" "$build/src/cli/orvanta-cli" --parallel "$parallel" "$base/hub?n=10&mb=60" > "$tmp/out" 2>/dev/null || true
  after=$(lo_bytes)
  read -r seconds kb < <(tail -n1 "$tmp/time")
  echo "a page linking ten 60 MiB files, --parallel $parallel: rows $(wc -l < "$tmp/out") ($(grep -c '200 OK' "$tmp/out") with 200 OK), transferred $(( (after - before) / 1024 )) KiB, wall ${seconds}s, peak RSS $((kb / 1024)) MiB"
done
