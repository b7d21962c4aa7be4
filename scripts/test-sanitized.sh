#!/usr/bin/env bash
# Builds everything with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# on all project code, and the fuzz targets as libFuzzer binaries, then runs the
# whole test suite there. Any sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build-fuzz}
CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" \
  -DORBELCONF_WERROR=ON -DORBELCONF_FUZZ=ON -DORBELCONF_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD_DIR"
# A report aborts the process (no exit status a test could take for its own);
# a leak ends it with status 23.
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:strict_init_order=1
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
cd "$BUILD_DIR"
ctest --output-on-failure -j2 "$@"
