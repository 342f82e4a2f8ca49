# Sourced by the benchmark scripts: start_site [siteserver.py options] starts the generated site on
# 127.0.0.1, sets SITE_URL to its first page, SITE_DOCUMENTS and SITE_BROKEN to what a scan must find,
# and stops the server when the script exits.
# on_exit COMMANDS adds to what runs when the script exits (both servers may run at once).
ON_EXIT=
on_exit() {
  ON_EXIT="$ON_EXIT$1;"
  trap 'eval "$ON_EXIT"' EXIT
}

start_site() {
  local here fifo
  here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
  fifo=$(mktemp -u); mkfifo "$fifo"
  exec 3<>"$fifo"
  python3 "$here/siteserver.py" "$@" <&3 > "$fifo.port" &
  SITE_PID=$!
  SITE_TMP=$fifo
  on_exit 'exec 3>&-; kill $SITE_PID 2>/dev/null; rm -f "$SITE_TMP" "$SITE_TMP".*'
  for _ in $(seq 100); do [ "$(wc -l < "$fifo.port")" -ge 2 ] && break; sleep 0.1; done
  SITE_URL="http://127.0.0.1:$(head -n1 "$fifo.port")/p/0.html"
  read -r SITE_DOCUMENTS SITE_BROKEN < <(sed -n 2p "$fifo.port")
}

# start_docs ROOT LOG serves a folder of documents on 127.0.0.1 with bench/docserver.py (every
# request's path appended to LOG), sets DOCS_SITE to its address (no slash at the end), and stops the
# server when the script exits.
start_docs() {
  local here fifo
  here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
  fifo=$(mktemp -u); mkfifo "$fifo"
  exec 4<>"$fifo"
  python3 "$here/docserver.py" "$1" --log "$2" <&4 > "$fifo.port" &
  DOCS_PID=$!
  DOCS_TMP=$fifo
  on_exit 'exec 4>&-; kill $DOCS_PID 2>/dev/null; rm -f "$DOCS_TMP" "$DOCS_TMP".*; [ -z "${DOCS_CLEAN:-}" ] || rm -rf "$DOCS_CLEAN"'
  for _ in $(seq 50); do [ -s "$fifo.port" ] && break; sleep 0.1; done
  DOCS_SITE="http://127.0.0.1:$(head -n1 "$fifo.port")"
}

# start_hostile starts bench/hostileserver.py on 127.0.0.1, sets HOSTILE_URL to its address (no slash at
# the end), and stops the server when the script exits.
start_hostile() {
  local here fifo
  here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
  fifo=$(mktemp -u); mkfifo "$fifo"
  exec 5<>"$fifo"
  python3 "$here/hostileserver.py" <&5 > "$fifo.port" &
  HOSTILE_PID=$!
  HOSTILE_TMP=$fifo
  on_exit 'exec 5>&-; kill $HOSTILE_PID 2>/dev/null; rm -f "$HOSTILE_TMP" "$HOSTILE_TMP".*'
  for _ in $(seq 50); do [ -s "$fifo.port" ] && break; sleep 0.1; done
  HOSTILE_URL="http://127.0.0.1:$(head -n1 "$fifo.port")"
}
