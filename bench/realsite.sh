#!/usr/bin/env bash
# A recursive scan of a real site nobody here wrote: Debian's Python 3.11 documentation (python3.11-doc)
# served on 127.0.0.1, by orvanta-cli and, in the same run, by `wget --spider -r` for comparison.
# Prints documents found, broken documents, requests per document (from the server's log), wall time
# and peak memory of each.
# Usage: bench/realsite.sh [build dir] [parallel]   (needs: apt-get install python3.11-doc wget)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build-rel}"
parallel="${2:-8}"
root=/usr/share/doc/python3.11/html
[ -d "$root" ] || { echo "install python3.11-doc first" >&2; exit 2; }
tmp=$(mktemp -d)
DOCS_CLEAN=$tmp
source "$here/sitelib.sh"
start_docs "$root" "$tmp/requests.log"
url="$DOCS_SITE/index.html"

/usr/bin/time -f "%U %S %e %M" -o "$tmp/time" "$build/src/cli/orvanta-cli" --recursive --scope host \
  --parallel "$parallel" --errors "$tmp/errors.txt" "$url" > "$tmp/out" 2>/dev/null || true
read -r user system seconds kb < <(tail -n1 "$tmp/time")
documents=$(cut -f2 "$tmp/out" | sed 's/#.*//' | sort -u | wc -l)
broken=$(grep -v '^HTTP/1.1 200' "$tmp/out" | cut -f2 | sed 's/#.*//' | sort -u)
requests=$(wc -l < "$tmp/requests.log")
most=$(sort "$tmp/requests.log" | uniq -c | sort -rn | awk 'NR == 1 {print $1}')
echo "orvanta-cli --parallel $parallel: rows $(wc -l < "$tmp/out"), documents $documents, requests $requests" \
  "(most for one path: $most), wall ${seconds}s (CPU ${user}s user, ${system}s system), peak RSS $((kb / 1024)) MiB"
echo "  not 200: ${broken:-none}"

: > "$tmp/requests.log"
/usr/bin/time -f "%e %M" -o "$tmp/time" wget -q --spider -r -l inf -nd -P "$tmp/wget" "$url" 2>/dev/null || true
read -r seconds kb < <(tail -n1 "$tmp/time")
echo "wget --spider -r: requests $(wc -l < "$tmp/requests.log"), wall ${seconds}s, peak RSS $((kb / 1024)) MiB"
