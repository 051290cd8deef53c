#!/bin/sh
# Cross-builds the third-party libraries that Debian has no mingw-w64 package
# of from Debian's own source packages (apt-get source: the upstream tarball
# with Debian's patches), as static libraries for 64-bit Windows:
#   libsodium      the installer signature check (Ed25519ph)
#   pugixml        the announcement feed
#   libpng         PNG pictures (over the mingw zlib package)
#   libjpeg-turbo  JPEG pictures
# Each lands in a folder of its own under the cache ($WGQB_WINDOWS_CACHE,
# default ~/.cache/wgqb/windows-libraries), named after the source version and
# the compiler's package version, so that a later run on this machine with the
# same versions builds nothing. Prints each library's version on standard
# error and the install folders, separated by ";", on standard output.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
toolchain=$root/cmake/mingw-w64-x86_64.cmake
triple=x86_64-w64-mingw32
cache=${WGQB_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/wgqb/windows-libraries}
compiler=$(dpkg-query -W -f='${Version}' gcc-mingw-w64-x86-64-posix)
jobs=${WGQB_JOBS:-2}

# The newest version of a source package that the deb-src lines offer.
source_version() {
  newest=""
  for version in $(apt-cache showsrc --only-source "$1" | sed -n 's/^Version: //p'); do
    if [ -z "$newest" ] || dpkg --compare-versions "$version" gt "$newest"; then
      newest=$version
    fi
  done
  if [ -z "$newest" ]; then
    echo "no source package $1: is the deb-src line of scripts/install-deps.sh in place?" >&2
    exit 1
  fi
  echo "$newest"
}

build_autotools() {
  (cd "$1" && autoreconf -fi &&
    ./configure --host=$triple --prefix="$2" --disable-shared --enable-static \
      CC=$triple-gcc-posix CFLAGS=-O2 &&
    make -j"$jobs" install)
}

# Extra arguments are the library's own CMake options.
build_cmake() {
  source=$1 prefix=$2
  shift 2
  cmake -S "$source" -B "$source/build-win64" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -Wno-dev "$@"
  cmake --build "$source/build-win64" -j"$jobs"
  cmake --install "$source/build-win64"
}

# One build at a time per cache, also across checkouts on this machine.
mkdir -p "$cache"
exec 8>"$cache/.lock"
flock 8

prefixes=""
# $1 source package, $2 build function, then that function's extra arguments.
library() {
  package=$1 builder=$2
  shift 2
  version=$(source_version "$package")
  prefix=$cache/$package-$(echo "$version" | tr ':' '_')-gcc-$compiler
  prefixes=${prefixes:+$prefixes;}$prefix
  if [ -f "$prefix/.complete" ]; then
    echo "$package $version (cached in $prefix)" >&2
    return
  fi
  echo "$package $version: building into $prefix" >&2
  work=$(mktemp -d)
  rm -rf "$prefix"
  (cd "$work" && apt-get source -q "$package=$version" >"$work/source.log" 2>&1) || {
    cat "$work/source.log" >&2
    exit 1
  }
  source=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  "$builder" "$source" "$prefix" "$@" >"$work/build.log" 2>&1 || {
    tail -n 40 "$work/build.log" >&2
    echo "$package $version: the cross build failed (log above)" >&2
    exit 1
  }
  touch "$prefix/.complete"
  rm -rf "$work"
}

library libsodium build_autotools
library pugixml build_cmake -DPUGIXML_BUILD_TESTS=OFF
library libpng1.6 build_cmake -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
library libjpeg-turbo build_cmake -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
echo "$prefixes"
