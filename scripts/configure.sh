#!/usr/bin/env bash
# configure.sh BUILD_DIR [cmake options...]: configures a Ninja build tree.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1; shift
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
