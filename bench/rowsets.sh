#!/usr/bin/env bash
# The rows of two builds' recursive scans of one documentation set served on 127.0.0.1 (default
# ignored extensions, --scope host), compared as documents (fragments cut, escapes decoded): what only
# the first build listed, and what only the second did.
# Usage: bench/rowsets.sh OLD_BUILD NEW_BUILD ROOT [START_PAGE]   (inside `unshare -n`, loopback up)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
old="$1"; new="$2"; root="$3"; start="${4:-index.html}"
tmp=$(mktemp -d)
DOCS_CLEAN=$tmp
source "$here/sitelib.sh"
start_docs "$root" "$tmp/requests.log"
for side in old new; do
  build=${!side}
  "$build/src/cli/orvanta-cli" -q --recursive --scope host --parallel 8 "$DOCS_SITE/$start" > "$tmp/$side.out" 2>/dev/null || true
  cut -f2 "$tmp/$side.out" | python3 -c '
import sys, urllib.parse
for line in sys.stdin:
    parts = urllib.parse.urlsplit(urllib.parse.unquote(line.strip()))
    print(urllib.parse.urlunsplit((parts.scheme, parts.netloc, parts.path or "/", parts.query, "")))' | sort -u > "$tmp/$side.docs"
done
echo "$root: documents old $(wc -l < "$tmp/old.docs"), new $(wc -l < "$tmp/new.docs"), only old $(comm -23 "$tmp/old.docs" "$tmp/new.docs" | wc -l), only new $(comm -13 "$tmp/old.docs" "$tmp/new.docs" | wc -l)"
comm -23 "$tmp/old.docs" "$tmp/new.docs" | head -10 | sed 's/^/  only old: /'
comm -13 "$tmp/old.docs" "$tmp/new.docs" | head -10 | sed 's/^/  only new: /'
