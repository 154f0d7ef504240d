#!/bin/sh
# Configures BUILD_DIR for the Makefile when it has no build system yet (a first run, or one
# whose configure failed), when CMAKEFLAGS (from the environment) differ from those it was
# last configured with, for `test` when it was configured without the tests (`program` and
# `web` configure a first build without them), and for `web` when it was configured before
# emscripten or Node.js was installed. When CMake fails, says what seems to be missing.
#   configure.sh BUILD_DIR [program|test|web]
set -eu
build=$1
purpose=${2:-}
flags=${CMAKEFLAGS:-}
source=$(cd "$(dirname "$0")/.." && pwd)
stamp="$build/.cmakeflags"
log="$build/configure.log"

extra=""
configure=""
if [ ! -f "$build/Makefile" ] && [ ! -f "$build/build.ninja" ]; then
  configure=yes
  case "$purpose" in program | web) extra="-DLUMENOHM_TESTS=OFF" ;; esac
fi
last=$(cat "$stamp" 2>/dev/null || true)
if [ "$flags" != "$last" ]; then
  configure=yes
  [ -n "$flags" ] || echo "lumenohm: CMake keeps the earlier flags ($last) in its cache;" \
                          "\`make clean\` forgets them"
fi
if [ "$purpose" = test ] && grep -qx 'LUMENOHM_TESTS:BOOL=OFF' "$build/CMakeCache.txt" 2>/dev/null
then
  configure=yes
  extra="-DLUMENOHM_TESTS=ON"
fi
# CMake looks again for a program it did not find, but only when it configures.
if [ "$purpose" = web ] &&
  grep -qE '^LUMENOHM_(EMCMAKE|NODE):FILEPATH=.*-NOTFOUND$' "$build/CMakeCache.txt" 2>/dev/null
then
  configure=yes
fi
[ -n "$configure" ] || exit 0

if ! command -v cmake >/dev/null 2>&1; then
  echo "lumenohm: cmake is not installed: \`make deps\` installs what the build needs" >&2
  exit 1
fi
mkdir -p "$build"
rm -f "$stamp"
# CMAKEFLAGS is split as the shell would, so quoted values keep their spaces.
eval "set -- $flags $extra"
{
  status=0
  cmake -S "$source" -B "$build" "$@" 2>&1 || status=$?
  echo "$status" >"$build/.configure-status"
} | tee "$log"
status=$(cat "$build/.configure-status")
rm -f "$build/.configure-status"
if [ "$status" -eq 0 ]; then
  printf '%s\n' "$flags" >"$stamp"
  exit 0
fi

# CMake's words for a missing package (an extended regular expression), and the Debian
# packages that bring it.
missing=""
while IFS=';' read -r pattern packages; do
  [ -n "$pattern" ] && grep -qE "$pattern" "$log" && missing="$missing $packages"
done <<'TABLE'
No CMAKE_CXX_COMPILER could be found;g++
Could NOT find PkgConfig;pkg-config
Could NOT find ZLIB;zlib1g-dev
Could NOT find GTest;libgtest-dev libgmock-dev
provided by "GTest";libgtest-dev libgmock-dev
provided by "benchmark";libbenchmark-dev
ackage '(vterm|libvterm)'.* found;libvterm-dev
ackage '(sdl2|SDL2)'.* found;libsdl2-dev
provided by "SDL2";libsdl2-dev
TABLE
echo >&2
if [ -n "$missing" ]; then
  echo "lumenohm: configuring failed: what CMake did not find comes with the Debian" \
       "package(s)$missing." >&2
else
  echo "lumenohm: configuring failed (CMake's output is in $log)." >&2
fi
echo "lumenohm: \`make deps\` installs all that the build and the tests need" \
     "(\`make run\` only what the program needs)." >&2
exit 1
