#!/usr/bin/env bash
# The same rows, statuses and broken links at --parallel 1, 8 and 32: orvanta-cli's output lines
# ("status TAB URL", in list order) and its errors file compared, on the generated site and on a
# documentation set.
# Usage: bench/samerows.sh [build dir] [documentation folder]   (inside `unshare -n` with loopback up)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build-rel}"
docs="${2:-/usr/share/doc/python3.11/html}"
source "$here/sitelib.sh"
start_site
start_docs "$docs" /dev/null
tmp=$(mktemp -d)
status=0
for site in "$SITE_URL" "$DOCS_SITE/index.html"; do
  for parallel in 1 8 32; do
    "$build/src/cli/orvanta-cli" -q -r --scope host --parallel "$parallel" --errors "$tmp/errors-$parallel" "$site" \
      > "$tmp/rows-$parallel" 2>/dev/null || true
  done
  for parallel in 8 32; do
    if cmp -s "$tmp/rows-1" "$tmp/rows-$parallel" && cmp -s "$tmp/errors-1" "$tmp/errors-$parallel"; then
      same=same
    else
      same=DIFFERENT; status=1
    fi
    echo "$site: --parallel $parallel against 1: $same ($(wc -l < "$tmp/rows-$parallel") rows, $(grep -vc $'^HTTP/1.1 200' "$tmp/rows-$parallel") not 200 OK)"
  done
done
rm -rf "$tmp"
exit $status
