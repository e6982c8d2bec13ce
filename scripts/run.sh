#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs the main job.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
if [ -x build/bin/gwhost ] && [ -d build/Glyphwright.plugin ]; then
  exec build/bin/gwhost --plugin build/Glyphwright.plugin resources/samples/artwork.png "$@"
fi
echo "Built everything in build/. The main job (the editor on resources/samples/artwork.png through build/bin/gwhost) runs here once the host and the plug-in exist."
