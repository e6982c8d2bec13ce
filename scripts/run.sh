#!/usr/bin/env bash
# Installs the dependencies, builds everything and opens the editor on the
# sample artwork through gwhost.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cat >&2 <<'MESSAGE'
run.sh: no display for the editor window (neither DISPLAY nor WAYLAND_DISPLAY is set).
Run it from a desktop session, or start a virtual X display and look at it with a screenshot:
    Xvfb :99 -screen 0 1280x800x24 &
    DISPLAY=:99 scripts/run.sh
    DISPLAY=:99 import -window root /tmp/glyphwright.png
(QT_QPA_PLATFORM=offscreen runs the editor without showing anything.)
MESSAGE
  exit 2
fi
exec build/bin/gwhost --plugin build/Glyphwright.plugin resources/samples/artwork.png "$@"
