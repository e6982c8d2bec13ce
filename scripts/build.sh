#!/usr/bin/env bash
# build.sh BUILD_DIR [cmake options...]: configures (once) and builds with Ninja.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1
scripts/configure.sh "$@"
cmake --build "$dir" -j"$(nproc)"
