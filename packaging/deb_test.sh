#!/bin/sh
# Builds the Release package in BUILD_DIR/deb and checks it: lintian reports no error, the
# control data and changelog agree, and the program unpacked from it answers and finds its
# tables in the unpacked tree.
#   deb_test.sh BUILD_DIR [CMAKE_ARGUMENT...]
set -eu
build=$1/deb
shift
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "deb_test: $*" >&2; exit 1; }

deb=$(sh "$here/make-deb.sh" "$build" "$@")
[ -f "$deb" ] || fail "no package was made"
echo "deb_test: $deb"

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

# Every tag is shown; errors fail.
status=0
lintian --fail-on error --display-level ">=pedantic" "$deb" >"$tree.lintian" 2>&1 || status=$?
grep -v "root privileges" "$tree.lintian" || true
rm -f "$tree.lintian"
[ "$status" -eq 0 ] || fail "lintian reports errors (status $status)"
dpkg-deb -x "$deb" "$tree"
for f in usr/bin/lumenohm usr/share/man/man1/lumenohm.1.gz usr/share/doc/lumenohm/copyright \
         usr/share/doc/lumenohm/changelog.Debian.gz usr/share/lintian/overrides/lumenohm; do
  [ -f "$tree/$f" ] || fail "$f is not in the package"
done
# Every table the package's build wrote, and nothing else.
tables() { (cd "$1" && ls -- *.DAT 2>/dev/null | sort | tr '\n' ' '); }
built=$(tables "$build/share/lumenohm/LUMOHM")
[ -n "$built" ] || fail "the package's build wrote no tables"
[ "$(tables "$tree/usr/share/lumenohm/LUMOHM")" = "$built" ] ||
  fail "tables packaged: $(tables "$tree/usr/share/lumenohm/LUMOHM"), built: $built"

# The window's libraries are recommended, not required: the program runs in a terminal
# without them.
depends=$(dpkg-deb -f "$deb" Depends)
case "$depends" in
  *libsdl2*) fail "the package depends on SDL, which only the window needs: $depends" ;;
esac
dpkg-deb -f "$deb" Recommends | grep -q "libsdl2" ||
  fail "the package does not recommend SDL for the window: $(dpkg-deb -f "$deb" Recommends)"

version=$(dpkg-deb -f "$deb" Version)
changelog=$(gzip -dc "$tree/usr/share/doc/lumenohm/changelog.Debian.gz" | head -n 1)
case "$changelog" in
  "lumenohm ($version) "*) ;;
  *) fail "package version $version, changelog begins: $changelog" ;;
esac
"$tree/usr/bin/lumenohm" --version | grep -qx "lumenohm ${version%-*}" ||
  fail "--version does not say ${version%-*}"
# The tables are checked before the terminal: being asked for one means they were found.
# No display either, or it would open its window.
err=$(env -u DISPLAY -u WAYLAND_DISPLAY "$tree/usr/bin/lumenohm" </dev/null 2>&1 >/dev/null) || true
[ "$err" = "lumenohm: standard input and output must be a terminal" ] ||
  fail "the unpacked program says: $err"
# The window module is in the package's private library folder, and the program finds it
# there: asked for a window without a display, it is the module that answers.
set -- "$tree"/usr/lib/*/lumenohm/lumenohm-window.so "$tree"/usr/lib/lumenohm/lumenohm-window.so
module=""
for m in "$@"; do [ -f "$m" ] && module=$m; done
[ -n "$module" ] || fail "the window module is not in the package"
err=$(env -u DISPLAY -u WAYLAND_DISPLAY "$tree/usr/bin/lumenohm" --window </dev/null 2>&1 >/dev/null) || true
case "$err" in
  "lumenohm: cannot open a window: no display"*) ;;
  *) fail "the unpacked program with --window says: $err" ;;
esac
echo "deb_test: ok"
