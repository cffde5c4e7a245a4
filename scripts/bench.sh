#!/usr/bin/env bash
# Builds every benchmark in Release (in build-bench/) and runs each one,
# writing Google Benchmark's JSON to build/bench-results/<name>.json for
# each benchmark program that ran a benchmark; the benchmarks of the
# windows (bench/gui/) run under xvfb-run. Arguments go to every benchmark,
# e.g. ./scripts/bench.sh --benchmark_filter=Spectrum
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
ensure_packages
J="${LUMIVAR7_JOBS:-$(build_jobs)}"

BUILD="$ROOT/build-bench"
OUT="$ROOT/build/bench-results"

echo "== release build of the benchmarks"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMIVAR7_GUI=ON -DLUMIVAR7_BENCH=ON \
      -DLUMIVAR7_SANITIZE=OFF >/dev/null
# The benchmarks are the targets named bench_*; tests and the program are
# not needed for them.
mapfile -t BENCHES < <(cmake --build "$BUILD" --target help | sed -n 's/^\(bench_[A-Za-z0-9_]*\): .*/\1/p' | sort -u)
if [ ${#BENCHES[@]} -eq 0 ]; then
    echo "bench: no benchmarks found in $BUILD" >&2
    exit 1
fi
cmake --build "$BUILD" -j "$J" --target "${BENCHES[@]}"

mkdir -p "$OUT"
failed=0
for name in "${BENCHES[@]}"; do
    bin="$BUILD/bench/$name"
    json="$OUT/$name.json"
    fresh="$OUT/.$name.json.part"
    echo "== $name"
    run=("$bin" --benchmark_out="$fresh" --benchmark_out_format=json "$@")
    if [ -f "$ROOT/bench/gui/$name.cpp" ]; then
        run=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "${run[@]}")
    fi
    # A benchmark that the filter skipped leaves an empty file, and one
    # that failed an unfinished one: neither replaces earlier results.
    if "${run[@]}"; then
        if [ -s "$fresh" ]; then mv -f "$fresh" "$json"; fi
    else
        echo "bench: $name failed" >&2
        failed=1
    fi
    rm -f "$fresh"
done
echo "== results in $OUT"
exit "$failed"
