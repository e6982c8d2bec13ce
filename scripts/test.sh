#!/usr/bin/env bash
# Installs the dependencies, builds everything under AddressSanitizer and
# UndefinedBehaviorSanitizer, runs all tests, then builds the fuzz targets with
# clang and runs each briefly on its seed corpus. Right after each configure,
# check-deps.sh proves that install-deps.sh brings every package the build uses,
# and check-format.sh that every C and C++ file follows .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
asan=(-DGW_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
fuzz=(-DGW_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
      -DGW_BUILD_TESTS=OFF -DGW_BUILD_BENCH=OFF -DGW_BUILD_GUI=OFF)
scripts/configure.sh build-asan "${asan[@]}"
scripts/configure.sh build-fuzz "${fuzz[@]}"
scripts/check-deps.sh build-asan build-fuzz
scripts/check-format.sh
scripts/build.sh build-asan "${asan[@]}"
(cd build-asan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --no-tests=error)
scripts/build.sh build-fuzz "${fuzz[@]}"
scripts/fuzz-smoke.sh build-fuzz "${GW_FUZZ_SECONDS:-20}"
echo "All tests passed."
