#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds Orvanta and runs orvanta-cli with the given arguments
# (without arguments it prints its usage).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j "$(nproc)" >/dev/null
if [ $# -eq 0 ]; then set -- --help; fi
exec "$root/build/src/cli/orvanta-cli" "$@"
