#!/usr/bin/env bash
# The window scanning the generated site (offscreen), next to orvanta-cli on the same site.
# Usage: bench/window_crawl.sh [build dir] [parallel] [extra siteserver.py options]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build-rel}"
parallel="${2:-8}"
shift 2 || shift $# || true
source "$here/sitelib.sh"
start_site "$@"
QT_QPA_PLATFORM=offscreen "$build/bench/bench_window" "$SITE_URL" "$parallel" 2>/dev/null | grep window
start=$(date +%s.%N)
"$build/src/cli/orvanta-cli" --recursive --scope host --parallel "$parallel" "$SITE_URL" > /dev/null 2>&1 || true
echo "orvanta-cli: $(python3 -c "print(round($(date +%s.%N) - $start, 2))") s"
