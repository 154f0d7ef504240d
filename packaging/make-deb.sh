#!/bin/sh
# Builds the Debian package from a Release build of its own and prints the package's path.
#   make-deb.sh BUILD_DIR [CMAKE_ARGUMENT...]
set -eu
[ $# -ge 1 ] || { echo "usage: make-deb.sh BUILD_DIR [CMAKE_ARGUMENT...]" >&2; exit 2; }
build=$1
shift
source=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
# The distribution's hardening flags (fortified libc calls, read-only relocations) where
# dpkg-dev is there to tell them.
cxxflags="" ldflags=""
if command -v dpkg-buildflags >/dev/null 2>&1; then
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
  ldflags=$(dpkg-buildflags --get LDFLAGS)
fi
# The window module in the package's private folder under the multiarch library directory,
# which is no folder of ldconfig's.
libdir=lib
if command -v dpkg-architecture >/dev/null 2>&1; then
  libdir=lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)
fi
cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DLUMENOHM_TESTS=OFF \
  -DCMAKE_INSTALL_LIBDIR="$libdir" \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" "$@" >/dev/null
# What the package takes and no more: were anything missing from that set, `make run` would
# not build it for `cmake --install` either, and cpack fails here.
cmake --build "$build" -j "$jobs" --target lumenohm_install_set >/dev/null
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB --config CPackConfig.cmake >/dev/null)
ls "$build"/*.deb
