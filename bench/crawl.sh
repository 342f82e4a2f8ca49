#!/usr/bin/env bash
# A recursive scan of the generated site by orvanta-cli: what it found against what the site holds,
# requests per document (from the server's log), wall time, documents per second and peak memory.
# Usage: bench/crawl.sh [build dir] [parallel] [extra siteserver.py options]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build-rel}"
parallel="${2:-1}"
shift 2 || shift $# || true
source "$here/sitelib.sh"
log=$(mktemp)
start_site --log "$log" "$@"
/usr/bin/time -f "%e %M" -o "$SITE_TMP.time" "$build/src/cli/orvanta-cli" --recursive --scope host \
  --parallel "$parallel" "$SITE_URL" > "$SITE_TMP.out" 2> "$SITE_TMP.err" || true
read -r seconds kb < <(tail -n1 "$SITE_TMP.time")
rows=$(wc -l < "$SITE_TMP.out")
documents=$(cut -f2 "$SITE_TMP.out" | grep -v '^mailto:' | sed 's/#.*//' | sort -u | wc -l)
broken=$(grep '^HTTP/1.1 404' "$SITE_TMP.out" | cut -f2 | sed 's/#.*//' | sort -u | wc -l)
requests=$(wc -l < "$log")
most=$(sort "$log" | uniq -c | sort -rn | awk 'NR == 1 {print $1}')
rm -f "$log"
echo "parallel $parallel, $*: rows $rows, documents $documents (site: $SITE_DOCUMENTS), broken $broken (site: $SITE_BROKEN)," \
  "requests $requests (most for one path: $most), wall ${seconds}s," \
  "documents/s $(python3 -c "print(round($documents/$seconds))"), peak RSS $((kb / 1024)) MiB"
