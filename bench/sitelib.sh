# Sourced by the benchmark scripts: start_site [siteserver.py options] starts the generated site on
# 127.0.0.1, sets SITE_URL to its first page and stops the server when the script exits.
start_site() {
  local here fifo
  here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
  fifo=$(mktemp -u); mkfifo "$fifo"
  exec 3<>"$fifo"
  python3 "$here/siteserver.py" "$@" <&3 > "$fifo.port" &
  SITE_PID=$!
  SITE_TMP=$fifo
  trap 'exec 3>&-; kill $SITE_PID 2>/dev/null; rm -f "$SITE_TMP" "$SITE_TMP".*' EXIT
  for _ in $(seq 50); do [ -s "$fifo.port" ] && break; sleep 0.1; done
  SITE_URL="http://127.0.0.1:$(head -n1 "$fifo.port")/p/0.html"
}
