#!/usr/bin/env bash
# Builds the headless libraries and the tests of the DFT kernel, the
# spectra, the fitter and the calculation threads for 64-bit ARM with
# Debian's cross compiler (in build-aarch64/), and runs those tests under
# qemu-user: the numeric core has to build and give its results on
# processors without the x86 instructions it picks when it can. Google
# Test is built for ARM from the sources of Debian's googletest package.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages g++-aarch64-linux-gnu qemu-user googletest
J="${LUMIVAR7_JOBS:-$(build_jobs)}"

BUILD="$ROOT/build-aarch64"
TOOLCHAIN="$ROOT/scripts/aarch64-linux-gnu.cmake"
GTEST="$BUILD/googletest"
SYSROOT=/usr/aarch64-linux-gnu
TESTS=(test_dft test_fourier test_spectrum_ops test_fitter test_threads)

if [ ! -f "$GTEST/lib/cmake/GTest/GTestConfig.cmake" ]; then
    cmake -S /usr/src/googletest -B "$BUILD/googletest-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
          -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$GTEST" >/dev/null
    cmake --build "$BUILD/googletest-build" -j "$J" >/dev/null
    cmake --install "$BUILD/googletest-build" >/dev/null
fi

cmake -S "$ROOT" -B "$BUILD/lumivar7" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DLUMIVAR7_GUI=OFF -DLUMIVAR7_BENCH=OFF -DLUMIVAR7_SANITIZE=OFF -DLUMIVAR7_TSAN=OFF \
      -DGTest_DIR="$GTEST/lib/cmake/GTest" >/dev/null
cmake --build "$BUILD/lumivar7" -j "$J" --target lumivar_core lumivar_project lumivar_viewcalc lumivar_appcalc \
      "${TESTS[@]}"

for t in "${TESTS[@]}"; do
    bin="$BUILD/lumivar7/tests/$t"
    # A host binary here would prove nothing about the other processor.
    if ! aarch64-linux-gnu-readelf -h "$bin" | grep -q 'Machine:.*AArch64'; then
        echo "cross: $bin is not an arm64 program" >&2
        exit 1
    fi
    echo "-- $t (arm64, qemu-user)"
    qemu-aarch64 -L "$SYSROOT" "$bin" --gtest_brief=1
done
