#!/usr/bin/env bash
# fuzz-smoke.sh BUILD_DIR [SECONDS]: runs every fuzz target briefly on its seed corpus,
# with the dictionary tests/fuzz/dictionaries/targets.txt names for it. Fails when
# the folder holds no fuzz target at all: a build without them is no pass.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1; seconds=${2:-20}
shopt -s nullglob
status=0
targets=("$dir"/bin/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then
  echo "FAILED: no fuzz target in '$dir/bin'"; exit 1
fi
for bin in "${targets[@]}"; do
  name=$(basename "$bin")
  corpus=tests/fuzz/corpus/$name
  work=$(mktemp -d)
  seeds=()
  [ -d "$corpus" ] && seeds=("$corpus")
  dict=()
  file=$(awk -v t="$name" '$1 == t { print $2 }' tests/fuzz/dictionaries/targets.txt 2>/dev/null || true)
  [ -n "$file" ] && [ -f "tests/fuzz/dictionaries/$file" ] && dict=("-dict=tests/fuzz/dictionaries/$file")
  echo "fuzzing $name for ${seconds}s"
  if ! "$bin" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=0 \
        -artifact_prefix="$dir/" "${dict[@]}" "$work" "${seeds[@]}" >"$dir/$name.log" 2>&1; then
    echo "FAILED: $name"; tail -40 "$dir/$name.log"; status=1
  fi
  rm -rf "$work"
done
exit $status
