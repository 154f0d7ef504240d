#!/bin/sh
# configure.sh against a stand-in for cmake: when it configures (no build system yet, after a
# failed configure too; CMAKEFLAGS changed; tests wanted but configured off; the web page
# wanted where emscripten was not found), with which
# arguments, and the hint it gives when CMake fails.
set -eu
script="$(cd "$(dirname "$0")" && pwd)/configure.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "configure_test: $*" >&2; exit 1; }

mkdir "$scratch/bin"
# cmake -S SRC -B BUILD ARGS...: logs ARGS; prints $CMAKE_SAYS and fails when it is set,
# else writes the build system.
cat >"$scratch/bin/cmake" <<'STUB'
#!/bin/sh
build=$4
shift 4
echo "$*" >>"$CMAKE_LOG"
touch "$build/CMakeCache.txt"  # as CMake leaves one behind even when it fails
if [ -n "${CMAKE_SAYS:-}" ]; then echo "$CMAKE_SAYS"; exit 1; fi
: >"$build/Makefile"
STUB
chmod +x "$scratch/bin/cmake"

build="$scratch/build"
# configure FLAGS CMAKE_SAYS [PURPOSE]: status, output and cmake's arguments ("-" if not run).
configure() {
  : >"$scratch/cmake.log"
  status=0
  PATH="$scratch/bin:$PATH" CMAKE_LOG="$scratch/cmake.log" CMAKEFLAGS=$1 CMAKE_SAYS=$2 \
    sh "$script" "$build" ${3:-} >"$scratch/out" 2>&1 || status=$?
  ran=-
  [ ! -s "$scratch/cmake.log" ] || ran=$(cat "$scratch/cmake.log")
}

configure "" "Could NOT find GTest (missing: GTEST_LIBRARY)"
[ "$status" -eq 1 ] || fail "a failed configure: status $status"
grep -q "Debian package(s) libgtest-dev libgmock-dev\." "$scratch/out" ||
  fail "no package named: $(cat "$scratch/out")"
grep -q "make deps" "$scratch/out" || fail "no hint at make deps: $(cat "$scratch/out")"
configure "" "  Package 'vterm', required by 'virtual:world', not found"
grep -q "package(s) libvterm-dev\." "$scratch/out" || fail "vterm: $(cat "$scratch/out")"
configure "" "CMake Error: something else"
[ "$status" -eq 1 ] && grep -q "configure.log" "$scratch/out" || fail "unknown failure: $(cat "$scratch/out")"

# After the failures there is still no build system: configure again, and then not.
configure "" "" program
[ "$status" -eq 0 ] && [ "$ran" = "-DLUMENOHM_TESTS=OFF" ] || fail "first program configure: '$ran'"
configure "" "" program
[ "$status" -eq 0 ] && [ "$ran" = - ] || fail "configured again for nothing: '$ran'"

# Flags are split as the shell would; the same flags again change nothing.
configure "-DA=1 -DB='x y'" ""
[ "$ran" = "-DA=1 -DB=x y" ] || fail "flags given: '$ran'"
configure "-DA=1 -DB='x y'" ""
[ "$ran" = - ] || fail "same flags configured again: '$ran'"
configure "" ""
[ "$ran" = "" ] && grep -q "make clean" "$scratch/out" || fail "flags dropped: '$ran'"
configure "" ""
[ "$ran" = - ] || fail "no flags again: '$ran'"

echo "LUMENOHM_TESTS:BOOL=OFF" >"$build/CMakeCache.txt"
configure "" "" test
[ "$ran" = "-DLUMENOHM_TESTS=ON" ] || fail "tests wanted: '$ran'"

# Configured before emscripten was installed: the web page looks for it again, the program
# does not need to.
echo "LUMENOHM_EMCMAKE:FILEPATH=LUMENOHM_EMCMAKE-NOTFOUND" >"$build/CMakeCache.txt"
configure "" "" program
[ "$ran" = - ] || fail "the program configured again for emscripten: '$ran'"
configure "" "" web
[ "$ran" = "" ] || fail "the web page did not look for emscripten again: '$ran'"
echo "LUMENOHM_EMCMAKE:FILEPATH=/usr/bin/emcmake" >"$build/CMakeCache.txt"
configure "" "" web
[ "$ran" = - ] || fail "the web page configured again with emscripten found: '$ran'"
rm -r "$build"
configure "" "" web
[ "$ran" = "-DLUMENOHM_TESTS=OFF" ] || fail "first web configure: '$ran'"
echo "configure_test: ok"
