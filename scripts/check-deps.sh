#!/usr/bin/env bash
# check-deps.sh BUILD_DIR...: fails when a configured build uses a Debian package
# that scripts/install-deps.sh would not bring onto a fresh machine.
#
# What counts as used: the CMake package files and libraries the configure step
# found (CMakeCache.txt), the libraries the targets link and the include folders
# they compile against (build.ninja), the headers an earlier build read (the
# Ninja dependency log), the compilers and build tools, and the programs, Python
# modules and Qt plug-ins the tests and the editor load at run time (below).
# Each is mapped to its package with dpkg -S and looked up in the closure of
# install-deps.sh's list over Depends and Pre-Depends only: recommendations are
# not installed there, so a package that arrives only as one is missing.
#
# GW_DEPS_LIST=FILE checks another list (one package per line) instead of
# install-deps.sh's own, e.g. to show that a shorter list fails.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$#" -ge 1 ] || { echo "usage: $0 BUILD_DIR..." >&2; exit 2; }

# Run-time needs that no configure step records: "what needs it|how to find it".
# A program by name, a Python module as python:MODULE, anything else as a path
# or a glob.
runtime_needs=(
  "the ICO interop tests|icotool"
  "the icns interop tests|icns2png"
  "the interop tests (independent decoder)|python:PIL"
  "the editor's end-to-end test (X server)|Xvfb"
  "the editor's end-to-end test (keystrokes)|xdotool"
  "the editor's end-to-end test (screenshots)|import"
  "the editor's end-to-end test (window lookup)|xwininfo"
  "the GUI tests (offscreen platform)|/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqoffscreen.so"
  "the editor under an X server|/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqxcb.so"
  "the editor's TIFF resources|/usr/lib/x86_64-linux-gnu/qt6/plugins/imageformats/libqtiff.so"
  "the editor's icns resources|/usr/lib/x86_64-linux-gnu/qt6/plugins/imageformats/libqicns.so"
  "the style check|clang-format"
  "the fuzz targets (libFuzzer runtime)|/usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a"
)

if [ -n "${GW_DEPS_LIST:-}" ]; then
  mapfile -t listed < <(grep -v '^\s*\(#\|$\)' "$GW_DEPS_LIST")
else
  # The package names of install-deps.sh's array, one per word.
  mapfile -t listed < <(sed -n '/^packages=(/,/^)/p' scripts/install-deps.sh |
    sed -e '1d' -e '$d' -e 's/#.*//' | tr -s ' \t' '\n' | grep -v '^$')
fi
[ "${#listed[@]}" -gt 0 ] || { echo "check-deps: no packages listed" >&2; exit 2; }

declare -A needer  # path -> what needs it
note() { [ -n "${needer[$1]:-}" ] || needer[$1]=$2; }

for dir in "$@"; do
  cache=$dir/CMakeCache.txt
  [ -f "$cache" ] || { echo "check-deps: $dir is not a configured build" >&2; exit 2; }
  # The package configuration folders CMake loaded, and the tools it runs.
  while IFS='=' read -r key value; do
    [[ $value == /usr/* ]] || continue
    if [ -d "$value" ]; then
      for f in "$value"/*[Cc]onfig.cmake; do [ -e "$f" ] && note "$f" "${key%%:*} ($dir)"; done
    elif [ -e "$value" ]; then
      note "$value" "${key%%:*} ($dir)"
    fi
  done < <(grep -E '^([A-Za-z0-9_]+_DIR:PATH|CMAKE_(C|CXX)_COMPILER:[A-Z]+|CMAKE_MAKE_PROGRAM:[A-Z]+|CMAKE_COMMAND:INTERNAL)=/' "$cache")
  ninja=$dir/build.ninja
  if [ -f "$ninja" ]; then
    # Linked libraries given by absolute path.
    while read -r lib; do note "$lib" "linking ($dir)"; done < <(
      grep -E '^\s*LINK_LIBRARIES = ' "$ninja" | tr ' ' '\n' | grep -E '^/(usr|lib)/' |
      grep -vE "^$PWD" | sort -u)
    # Include folders; a folder many packages share says nothing and is skipped below.
    while read -r inc; do note "$inc" "include path ($dir)"; done < <(
      grep -E '^\s*INCLUDES = ' "$ninja" | tr ' ' '\n' | sed -n 's/^-I\(\/usr\/.*\)/\1/p; /^\/usr\//p' |
      sort -u)
    if [ -f "$dir/.ninja_deps" ]; then
      while read -r header; do note "$header" "headers read by the build ($dir)"; done < <(
        ninja -C "$dir" -t deps 2>/dev/null | sed -n 's/^    \(\/usr\/[^ ]*\)$/\1/p' | sort -u)
    fi
  fi
done

for need in "${runtime_needs[@]}"; do
  what=${need%%|*}; how=${need#*|}
  case $how in
    python:*)
      module=${how#python:}
      path=$(/usr/bin/python3 -c "import $module; print($module.__file__)" 2>/dev/null || true)
      [ -n "$path" ] && note "$path" "$what" || note "missing:python3 module $module" "$what";;
    /*)
      found=$(compgen -G "$how" | head -n 1 || true)
      [ -n "$found" ] && note "$found" "$what" || note "missing:$how" "$what";;
    *)
      path=$(command -v "$how" || true)
      [ -n "$path" ] && note "$path" "$what" || note "missing:program $how" "$what";;
  esac
done

# The closure of the list over Depends and Pre-Depends, plus the essential packages
# every Debian system has.
declare -A closure
while read -r p; do closure[${p%%:*}]=1; done < <(
  apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
    --no-replaces --no-enhances "${listed[@]}" 2>/dev/null | grep -E '^[a-z0-9]' | sort -u)
while read -r p; do closure[$p]=1; done < <(
  dpkg-query -W -f='${Package} ${Essential}\n' | awk '$2 == "yes" { print $1 }')
for p in "${listed[@]}"; do closure[$p]=1; done

# Which package owns each path, in one dpkg query per round: the path as given,
# then with links resolved, then in the other half of the merged /usr (packages
# list /lib/... or /usr/lib/...). Shared paths answer "a, b: path".
declare -A owners
resolve() {  # reads "path candidate" pairs, records the owner of each path found
  declare -A by_candidate
  local path candidate line
  while read -r path candidate; do by_candidate[$candidate]+="$path "; done
  [ "${#by_candidate[@]}" -gt 0 ] || return 0
  while IFS= read -r line; do
    [[ $line == diversion* || $line != *": /"* ]] && continue
    candidate=${line#*: }
    for path in ${by_candidate[$candidate]:-}; do
      [ -n "${owners[$path]:-}" ] || owners[$path]=${line%%: /*}
    done
  done < <(printf '%s\n' "${!by_candidate[@]}" | xargs -d '\n' dpkg -S 2>/dev/null || true)
}
paths=()
for path in "${!needer[@]}"; do [[ $path == missing:* ]] || paths+=("$path"); done
for round in given resolved other-half; do
  pairs=()
  for path in "${paths[@]}"; do
    [ -z "${owners[$path]:-}" ] || continue
    case $round in
      given) pairs+=("$path $path");;
      resolved) pairs+=("$path $(readlink -f "$path")");;
      other-half) [[ $path == /usr/* ]] && pairs+=("$path ${path#/usr}") || pairs+=("$path /usr$path");;
    esac
  done
  [ "${#pairs[@]}" -gt 0 ] && resolve < <(printf '%s\n' "${pairs[@]}")
done

status=0
declare -A reported
for path in "${!needer[@]}"; do
  if [[ $path == missing:* ]]; then
    echo "check-deps: ${path#missing:} is not installed; ${needer[$path]} needs it: add its package to scripts/install-deps.sh"
    status=1; continue
  fi
  owner=${owners[$path]:-}
  [ -n "$owner" ] || continue  # not from a package (built here or made by the system)
  # A folder or file several packages share (/usr/include) does not tell who is needed.
  [[ $owner == *", "* ]] && continue
  pkg=${owner%%:*}
  if [ -z "${closure[$pkg]:-}" ] && [ -z "${reported[$pkg]:-}" ]; then
    reported[$pkg]=1
    echo "check-deps: package $pkg (for $path, used by ${needer[$path]}) is not brought by scripts/install-deps.sh: add it to the list"
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "check-deps: every package the build and the tests use comes with scripts/install-deps.sh"
exit $status
