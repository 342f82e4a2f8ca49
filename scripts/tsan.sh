#!/bin/bash
# The engine's tests under ThreadSanitizer (GCC): any report fails the run.
# The test server is started here, not by the tests: a child started from inside a sanitized test
# leaves the sanitizer blind to the locks of the test's threads, and it then reports races that are none.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-tsan}
tests=(tst_urlmask tst_startrules tst_pagelinks tst_weburl tst_admission tst_blockinghost tst_fetch tst_scanrun)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANTA_TSAN=ON -DORVANTA_BUILD_BENCH=OFF -DORVANTA_WERROR=ON > /dev/null
cmake --build "$build" -j "$(nproc)" --target "${tests[@]}"

fifo=$(mktemp -u)
mkfifo "$fifo"
python3 tests/fixtures/testserver.py --lifetime 900 < "$fifo" > "$build/testserver.ports" &
server=$!
exec 3> "$fifo" # the server runs while this stays open
rm "$fifo"
trap 'exec 3>&-; wait $server 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -s "$build/testserver.ports" ] && break; sleep 0.1; done
export ORVANTA_TEST_SERVER=$(head -1 "$build/testserver.ports")
export TSAN_OPTIONS="halt_on_error=1 exitcode=66 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan.supp"
export QT_QPA_PLATFORM=offscreen
for t in "${tests[@]}"; do
    echo "== $t under ThreadSanitizer"
    "$build/tests/$t" -silent
done
echo "ThreadSanitizer: no reports"
