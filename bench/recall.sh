#!/usr/bin/env bash
# Recall of link reading on a documentation set served on 127.0.0.1: a recursive scan by orvanta-cli
# (--scope host, no ignored extensions) against the reference of bench/recall.py, then the broken
# documents of the scan beside those of `wget --spider -r` and LinkChecker on the same served site.
# Usage: bench/recall.sh BUILD ROOT [START_PAGE]   (needs wget, linkchecker; run inside `unshare -n`
# with loopback up, as the pages link to the outside world)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$1"; root="$2"; start="${3:-index.html}"
tmp=$(mktemp -d)
DOCS_CLEAN=$tmp
source "$here/sitelib.sh"
start_docs "$root" "$tmp/requests.log"
site="$DOCS_SITE"
url="$site/$start"

/usr/bin/time -f "%U %S %e %M" -o "$tmp/time" "$build/src/cli/orvanta-cli" -q --recursive --scope host \
  --ignore-ext "" --parallel 8 "$url" > "$tmp/out" 2>/dev/null || true
read -r user system seconds kb < <(tail -n1 "$tmp/time")
echo "$root: rows $(wc -l < "$tmp/out"), wall ${seconds}s, CPU ${user}s user ${system}s system, peak RSS $((kb / 1024)) MiB"
python3 "$here/recall.py" "$url" "$tmp/out"

# broken documents: orvanta-cli's rows not 200, against wget's and LinkChecker's lists
{ grep -v '^HTTP/1.1 200 ' "$tmp/out" || true; } | cut -f2 | sed 's/#.*//' | python3 -c '
import sys, urllib.parse
for line in sys.stdin:
    print(urllib.parse.unquote(line.strip()))' | sort -u > "$tmp/orvanta.broken"
wget --spider -r -l inf -nd -P "$tmp/wget" -o "$tmp/wget.log" "$url" || true
sed -n '/^Found [0-9]* broken link/,$p' "$tmp/wget.log" | { grep '^http' || true; } | python3 -c '
import sys, urllib.parse
for line in sys.stdin:
    print(urllib.parse.unquote(line.strip()))' | sort -u > "$tmp/wget.broken"
timeout 900 linkchecker --no-status --no-warnings -o csv "$url" > "$tmp/lc.csv" 2>/dev/null || true
python3 - "$tmp/lc.csv" "$site" > "$tmp/lc.broken" <<'PY'
import csv, sys, urllib.parse
rows = [l for l in open(sys.argv[1], encoding="utf-8", errors="replace") if not l.startswith("#")]
out = set()
for r in csv.DictReader(rows, delimiter=";"):
    if r.get("valid") == "False" and (r.get("urlname") or r.get("url")):
        u = r.get("url") or ""
        if u.startswith(sys.argv[2]):
            out.add(urllib.parse.unquote(u.split("#")[0]))
print("\n".join(sorted(out)))
PY
sort -u -o "$tmp/lc.broken" "$tmp/lc.broken"; sed -i '/^$/d' "$tmp/lc.broken"
echo "broken: orvanta-cli $(wc -l < "$tmp/orvanta.broken"), wget $(wc -l < "$tmp/wget.broken"), LinkChecker $(wc -l < "$tmp/lc.broken")"
for peer in wget lc; do
  comm -3 "$tmp/orvanta.broken" "$tmp/$peer.broken" | sed "s/^\t/  only $peer: /; s/^\([^ ]\)/  only orvanta-cli vs $peer: \1/" | head -10
done
