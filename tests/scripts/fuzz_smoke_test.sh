#!/usr/bin/env bash
# fuzz_smoke_test.sh SCRIPT: a smoke run over a build folder without fuzz
# targets fails and names the folder; one over a folder with a target that
# passes, passes.
set -uo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$1"; exit 1; }

mkdir -p "$work/empty/bin"
output=$("$script" "$work/empty" 1 2>&1) && fail "a folder without fuzz targets passed: $output"
[[ $output == *"no fuzz target in '$work/empty/bin'"* ]] || fail "the folder is not named: $output"

mkdir -p "$work/one/bin"
printf '#!/bin/sh\nexit 0\n' >"$work/one/bin/fuzz_stub"
chmod +x "$work/one/bin/fuzz_stub"
output=$("$script" "$work/one" 1 2>&1) || fail "a folder whose one target passes failed: $output"
[[ $output == *"fuzzing fuzz_stub"* ]] || fail "the target did not run: $output"
echo "fuzz-smoke.sh checks passed"
