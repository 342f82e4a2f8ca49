# Sourced by the benchmark scripts: start_site [siteserver.py options] starts the generated site on
# 127.0.0.1, sets SITE_URL to its first page, SITE_DOCUMENTS and SITE_BROKEN to what a scan must find,
# and stops the server when the script exits.
# on_exit COMMANDS adds to what runs when the script exits (several servers may run at once).
ON_EXIT=
on_exit() {
  ON_EXIT="$ON_EXIT$1;"
  trap 'eval "$ON_EXIT"' EXIT
}

# serve WAIT_LINES SCRIPT [ARGS]: starts a server of this folder that runs until its standard input
# closes, and stops it when the script exits; waits until it printed WAIT_LINES lines (its port
# first) to the file SERVED names (SERVED.* are removed with it too).
serve() {
  local lines=$1 here fd printed
  shift
  here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
  SERVED=$(mktemp -u); mkfifo "$SERVED"
  exec {fd}<>"$SERVED"
  python3 "$here/$1" "${@:2}" <&"$fd" > "$SERVED.port" &
  on_exit "exec $fd>&-; kill $! 2>/dev/null; rm -f '$SERVED' '$SERVED'.*"
  for _ in $(seq 100); do
    printed=$(wc -l 2>/dev/null < "$SERVED.port" || true)
    [ "${printed:-0}" -ge "$lines" ] && break
    sleep 0.1
  done
  SERVED_URL="http://127.0.0.1:$(head -n1 "$SERVED.port")"
}

start_site() {
  serve 2 siteserver.py "$@"
  SITE_TMP=$SERVED
  SITE_URL="$SERVED_URL/p/0.html"
  read -r SITE_DOCUMENTS SITE_BROKEN < <(sed -n 2p "$SERVED.port")
}

# start_docs ROOT LOG serves a folder of documents on 127.0.0.1 with bench/docserver.py (every
# request's path appended to LOG), sets DOCS_SITE to its address (no slash at the end), and stops the
# server when the script exits (and removes DOCS_CLEAN, when the script set it).
start_docs() {
  serve 1 docserver.py "$1" --log "$2"
  on_exit '[ -z "${DOCS_CLEAN:-}" ] || rm -rf "$DOCS_CLEAN"'
  DOCS_SITE=$SERVED_URL
}

# start_hostile starts bench/hostileserver.py on 127.0.0.1, sets HOSTILE_URL to its address (no slash at
# the end), and stops the server when the script exits.
start_hostile() {
  serve 1 hostileserver.py
  HOSTILE_URL=$SERVED_URL
}
