#!/usr/bin/env bash
# A recursive scan of the generated site by orvanta-cli: wall time, pages per second and peak memory.
# Usage: bench/crawl.sh [build dir] [parallel] [extra siteserver.py options]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build-rel}"
parallel="${2:-1}"
shift 2 || shift $# || true
source "$here/sitelib.sh"
start_site "$@"
/usr/bin/time -f "%e %M" -o "$SITE_TMP.time" "$build/src/cli/orvanta-cli" --recursive --scope host \
  --parallel "$parallel" "$SITE_URL" > "$SITE_TMP.out" 2> "$SITE_TMP.err" || true
read -r seconds kb < <(tail -n1 "$SITE_TMP.time")
rows=$(wc -l < "$SITE_TMP.out")
broken=$(grep -c '^HTTP/1.1 404' "$SITE_TMP.out" || true)
echo "parallel $parallel, $*: rows checked: $rows, broken: $broken, wall: ${seconds}s, pages/s: $(python3 -c "print(round($rows/$seconds))"), peak RSS: $((kb / 1024)) MiB"
