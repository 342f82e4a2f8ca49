#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds Orvanta and starts its window (it needs a desktop session).
# Arguments are passed to the program; `bash scripts/run.sh --cli ARGS` runs orvanta-cli instead.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/deps.sh"
# the program only: the tests and benchmarks are built by scripts/test.sh
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORVANTA_BUILD_TESTS=OFF -DORVANTA_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build" -j "$(nproc)" >/dev/null
if [ "${1:-}" = "--cli" ]; then
  shift
  exec "$root/build/src/cli/orvanta-cli" "$@"
fi
exec "$root/build/src/app/orvanta" "$@"
