#!/usr/bin/env bash
# Builds and runs every test: the format and include-floor checks, a
# normal build (GUI tests under Xvfb at three screen sizes), the program
# itself under Xvfb, every test again with AddressSanitizer and UBSan, the
# tests of the calculation threads with ThreadSanitizer, and the numeric
# core cross-built for arm64 and run under qemu-user.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages
J="${LUMIVAR7_JOBS:-$(build_jobs)}"

# The GUI tests of build-asan/ under Xvfb. The toolkit's libraries keep
# allocations of their own until the process ends, so leaks are not
# reported here; the headless tests report them.
sanitized_gui_tests() {
    echo "== GUI tests under AddressSanitizer and UBSan"
    (cd "$ROOT/build-asan" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
        xvfb-run -a -s "-screen 0 1280x1024x24 -noreset -maxclients 1024" \
        ctest --no-tests=error --output-on-failure -j "$J" -L gui --timeout 900)
}

echo "== format"
"$ROOT/scripts/check-format.sh"

echo "== floors"
"$ROOT/scripts/check-floors.sh"

echo "== normal build"
cmake -S "$ROOT" -B "$ROOT/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMIVAR7_GUI=ON -DLUMIVAR7_SANITIZE=OFF >/dev/null
cmake --build "$ROOT/build" -j "$J"
echo "== tests"
# -noreset: by default the X server resets whenever its last client goes,
# and a GUI test that connects during the reset cannot start; over a
# hundred GUI test processes come and go, so it takes more clients too.
(cd "$ROOT/build" && xvfb-run -a -s "-screen 0 1280x1024x24 -noreset -maxclients 1024" ctest --no-tests=error --output-on-failure -j "$J" --timeout 600)
echo "== GUI tests on short screens"
# The window and its dialogs must fit screens under 900 pixels too; their
# pictures go to build/screens/<width>x<height>/.
for screen in 1366x768 1024x768; do
    (cd "$ROOT/build" && xvfb-run -a -s "-screen 0 ${screen}x24 -noreset -maxclients 1024" \
        ctest --no-tests=error --output-on-failure -j "$J" -L gui --timeout 600)
done

if [ -x "$ROOT/scripts/smoke.sh" ]; then
    echo "== the program under Xvfb"
    "$ROOT/scripts/smoke.sh"
fi

echo "== sanitizer build (headless and GUI tests)"
cmake -S "$ROOT" -B "$ROOT/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMIVAR7_SANITIZE=ON \
      -DLUMIVAR7_GUI=ON -DLUMIVAR7_BENCH=OFF >/dev/null
cmake --build "$ROOT/build-asan" -j "$J"
(cd "$ROOT/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --no-tests=error --output-on-failure -j "$J" -L headless --timeout 900)
sanitized_gui_tests
echo "== thread sanitizer build (the kernel, fitter and thread tests of the core)"
cmake -S "$ROOT" -B "$ROOT/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMIVAR7_TSAN=ON \
      -DLUMIVAR7_SANITIZE=OFF -DLUMIVAR7_GUI=OFF -DLUMIVAR7_BENCH=OFF >/dev/null
TSAN_TESTS=(test_threads test_dft test_fitter)
cmake --build "$ROOT/build-tsan" -j "$J" --target "${TSAN_TESTS[@]}"
for t in "${TSAN_TESTS[@]}"; do
    # Four threads are enough to meet every hand-over; more only slow the
    # sanitizer down.
    (cd "$ROOT/build-tsan" && LUMIVAR7_THREADS=4 TSAN_OPTIONS="halt_on_error=1 exitcode=66" \
        "tests/$t" --gtest_brief=1)
done
echo "== arm64 cross build (kernel, spectrum, fitter and thread tests under qemu-user)"
"$ROOT/scripts/cross-test.sh"
echo "== all tests passed"
