#!/bin/sh
# Installs into a temporary prefix and checks that the installed program answers like a GNU
# program, carries its man page and licence, and finds its tables where it was installed.
#   install_test.sh BUILD_DIR
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
fail() { echo "install_test: $*" >&2; exit 1; }
for f in bin/lumenohm share/man/man1/lumenohm.1.gz share/doc/lumenohm/LICENSE-font.txt \
         share/doc/lumenohm/copyright; do
  [ -f "$prefix/$f" ] || fail "$f was not installed"
done
# Debian's own files belong to the package alone, not to a prefix such as /usr/local.
for f in share/doc/lumenohm/changelog.Debian.gz share/lintian; do
  [ ! -e "$prefix/$f" ] || fail "$f was installed outside the package"
done
# Every table the build wrote, and nothing else.
tables() { (cd "$1" && ls -- *.DAT 2>/dev/null | sort | tr '\n' ' '); }
built=$(tables "$build/share/lumenohm/LUMOHM")
[ -n "$built" ] || fail "the build wrote no tables"
[ "$(tables "$prefix/share/lumenohm/LUMOHM")" = "$built" ] ||
  fail "tables installed: $(tables "$prefix/share/lumenohm/LUMOHM"), built: $built"
"$prefix/bin/lumenohm" --version | grep -qx "lumenohm [0-9.]*" || fail "--version"
"$prefix/bin/lumenohm" --help | head -n 1 | grep -q "^Usage: lumenohm" || fail "--help"
status=0; "$prefix/bin/lumenohm" --frobnicate 2>"$prefix/err" || status=$?
[ "$status" -eq 2 ] && grep -q "^Usage:" "$prefix/err" || fail "a wrong argument gave status $status"
# The tables are checked before the terminal: no complaint about them means they were found.
status=0; env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/lumenohm" </dev/null >/dev/null 2>"$prefix/err" || status=$?
grep -q "must be a terminal" "$prefix/err" || fail "installed tables not found: $(cat "$prefix/err")"
last=${built% }; last=${last##* }
mv "$prefix/share/lumenohm/LUMOHM/$last" "$prefix/moved"
status=0; env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/lumenohm" </dev/null >/dev/null 2>"$prefix/err" || status=$?
[ "$status" -eq 1 ] && grep -q "$last.*is missing" "$prefix/err" || fail "a missing table gave: $(cat "$prefix/err")"
mv "$prefix/moved" "$prefix/share/lumenohm/LUMOHM/$last"
# The window module: installed in the private library folder, found there, and when it is
# missing the program says it has no window, as a build without one does.
set -- "$prefix"/lib*/lumenohm/lumenohm-window.so "$prefix"/lib/*/lumenohm/lumenohm-window.so
module=""
for m in "$@"; do [ -f "$m" ] && module=$m; done
[ -n "$module" ] || [ ! -f "$build/lib/lumenohm/lumenohm-window.so" ] ||
  fail "the window module was built but not installed"
if [ -n "$module" ]; then
  status=0; env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/lumenohm" --window </dev/null >/dev/null 2>"$prefix/err" || status=$?
  [ "$status" -eq 2 ] && grep -q "cannot open a window: no display" "$prefix/err" ||
    fail "the installed window module was not found: $(cat "$prefix/err")"
  echo "not a module" >"$module"
  status=0; "$prefix/bin/lumenohm" --window </dev/null >/dev/null 2>"$prefix/err" || status=$?
  [ "$status" -eq 2 ] && grep -q "^lumenohm: this build has no window" "$prefix/err" ||
    fail "a broken window module gave: $(cat "$prefix/err")"
  rm "$module"
fi
status=0; "$prefix/bin/lumenohm" --window </dev/null >/dev/null 2>"$prefix/err" || status=$?
[ "$status" -eq 2 ] && grep -q "^lumenohm: this build has no window" "$prefix/err" ||
  fail "a missing window module gave: $(cat "$prefix/err")"
echo "install_test: ok"
