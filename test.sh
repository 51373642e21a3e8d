#!/usr/bin/env bash
# Builds the checked configuration (sanitizers, warnings as errors) and runs every test, the
# formatting check among them; then, when clang++ is present, builds the libFuzzer targets and runs
# each briefly over its corpus.
set -euo pipefail
cd "$(dirname "$0")"
# The compiler cache keys on paths relative to the checkout, so a clone in another folder reuses it.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
./scripts/install-deps.sh
cmake -S . -B build/check -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSALY_CHECKED=ON
cmake --build build/check
cd build/check
set +e
ctest --output-on-failure -j"$(nproc)"
status=$?
cd ../..

# The result stays ctest's unless a fuzzer finds a crash; a fuzz build that cannot be made is
# reported but does not hide the test result.
if command -v clang++ >/dev/null 2>&1; then
    if CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTESSALY_FUZZ=ON -DTESSALY_TESTS=OFF >build/fuzz-configure.log 2>&1 &&
        cmake --build build/fuzz --target fuzz_all >build/fuzz-build.log 2>&1; then
        if ! ./scripts/run-fuzzers.sh build/fuzz 5; then
            status=1
        fi
    else
        echo "warning: the fuzz targets could not be built with clang++ (see build/fuzz-*.log)" >&2
        tail -30 build/fuzz-configure.log build/fuzz-build.log >&2
    fi
fi
exit $status
