#!/usr/bin/env bash
# Builds the libraries the game links (zlib, libpng, libjpeg-turbo, FreeType, SQLite, Bullet,
# SDL2) for WebAssembly from Debian's source packages, into a cache outside the checkout:
#   ${SD_WEB_CACHE:-~/.cache/stuntdrive-web}/emsdk-VERSION/prefix
# Each library is rebuilt only when its Debian version or the Emscripten version changes (a
# stamp per library names both). Each library's licence notice is copied to prefix/licences/,
# from where the page build ships them. Prints the prefix on its last line.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$here/deps.sh" "$here/web-packages.txt" >&2

# apt-get source needs a deb-src entry for the archive the machine already uses.
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "apt-get source needs a deb-src entry; as root add one beside the deb entries" >&2
    exit 1
  fi
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    sed 's/^Types: deb$/Types: deb-src/' "$f" >"/etc/apt/sources.list.d/stuntdrive-src-$(basename "$f")"
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >/etc/apt/sources.list.d/stuntdrive-src.list
  fi
  apt-get update -qq >&2
fi

# Emscripten's optimiser loads acorn from Debian's node modules.
export NODE_PATH=/usr/share/nodejs
emver=$(emcc --version | head -1 | sed -E 's/.* ([0-9][0-9.]*).*/\1/')
cache=${SD_WEB_CACHE:-$HOME/.cache/stuntdrive-web}
root=$cache/emsdk-$emver
prefix=$root/prefix
mkdir -p "$cache/src" "$root/build" "$prefix/licences"
jobs=${SD_WEB_JOBS:-6}

srcversion() {  # the newest version of a source package the archive offers
  apt-cache showsrc "$1" | awk '/^Version:/{print $2}' | sort -V | tail -1
}

# fetch NAME: unpacks the source package (Debian's patches applied); prints its folder.
fetch() {
  local name=$1 ver dir
  ver=$(srcversion "$name")
  [ -n "$ver" ] || { echo "no source package $name in the archive" >&2; exit 1; }
  dir=$root/build/$name-${ver//[:~+]/_}
  if [ ! -d "$dir/src" ]; then
    rm -rf "$dir" && mkdir -p "$dir/dl"
    (cd "$dir/dl" && apt-get source -qq --download-only "$name=$ver" >&2 2>/dev/null ||
      apt-get source -qq --download-only "$name=$ver" >&2)
    (cd "$dir/dl" && dpkg-source -x --skip-debianization *.dsc "$dir/src" >&2 ||
      dpkg-source -x *.dsc "$dir/src" >&2)
  fi
  echo "$dir"
}

# built NAME: true when the library of this Debian version is in the prefix already.
stamp() { echo "$prefix/.stamp-$1-$(srcversion "$1")"; }
built() { [ -f "$(stamp "$1")" ]; }
done_() { touch "$(stamp "$1")"; echo "built $1 $(srcversion "$1")" >&2; }

emcmake_build() {  # SRC BUILD [cmake args]: configure, build and install into the prefix
  local src=$1 b=$2; shift 2
  # The type sizes are given where a library asks: its size checks run a test program under
  # node, which reports nonsense here.
  emcmake cmake -S "$src" -B "$b" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POLICY_DEFAULT_CMP0074=NEW "$@" >"$b.log" 2>&1 || { tail -30 "$b.log" >&2; exit 1; }
  cmake --build "$b" -j"$jobs" >>"$b.log" 2>&1 || { tail -30 "$b.log" >&2; exit 1; }
  cmake --install "$b" >>"$b.log" 2>&1 || { tail -30 "$b.log" >&2; exit 1; }
}

copy_notice() {  # NAME FILE...: the licence notices kept with the page
  local name=$1; shift
  mkdir -p "$prefix/licences/$name"
  cp "$@" "$prefix/licences/$name/"
}

if ! built zlib; then
  d=$(fetch zlib)
  # Debian's zlib source leaves out the files its own CMake build lists for Windows, so the
  # library is compiled from its C files directly.
  mkdir -p "$d/b" "$prefix/include" "$prefix/lib"
  objs=()
  for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
           inftrees trees uncompr zutil; do
    emcc -O2 -DHAVE_UNISTD_H -c "$d/src/$c.c" -o "$d/b/$c.o"
    objs+=("$d/b/$c.o")
  done
  rm -f "$prefix/lib/libz.a"
  emar rcs "$prefix/lib/libz.a" "${objs[@]}"
  cp "$d/src/zlib.h" "$d/src/zconf.h" "$prefix/include/"
  mkdir -p "$prefix/lib/pkgconfig"
  printf 'prefix=%s\nName: zlib\nDescription: zlib\nVersion: %s\nLibs: -L${prefix}/lib -lz\nCflags: -I${prefix}/include\n' \
    "$prefix" "$(srcversion zlib)" >"$prefix/lib/pkgconfig/zlib.pc"
  copy_notice zlib "$d/src/README"
  done_ zlib
fi

if ! built libpng1.6; then
  d=$(fetch libpng1.6)
  emcmake_build "$d/src" "$d/b" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DM_LIBRARY=
  copy_notice libpng "$d/src/LICENSE"
  done_ libpng1.6
fi

if ! built libjpeg-turbo; then
  d=$(fetch libjpeg-turbo)
  emcmake_build "$d/src" "$d/b" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=0 \
    -DWITH_TURBOJPEG=0 -DWITH_JAVA=0 -DCMAKE_INSTALL_LIBDIR="$prefix/lib" \
    -DSIZE_T=4 -DHAVE_SIZE_T=TRUE -DUNSIGNED_LONG=4 -DHAVE_UNSIGNED_LONG=TRUE
  copy_notice libjpeg-turbo "$d/src/LICENSE.md" "$d/src/README.ijg"
  done_ libjpeg-turbo
fi

if ! built freetype; then
  d=$(fetch freetype)
  emcmake_build "$d/src" "$d/b" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
  copy_notice freetype "$d/src/LICENSE.TXT" "$d/src/docs/FTL.TXT"
  done_ freetype
fi

if ! built sqlite3; then
  d=$(fetch sqlite3)
  # The single-file library is generated by the source tree's own tools (host C and tclsh).
  if [ ! -f "$d/host/sqlite3.c" ]; then
    mkdir -p "$d/host"
    (cd "$d/host" && "$d/src/configure" >"$d/host.log" 2>&1 && make sqlite3.c >>"$d/host.log" 2>&1) ||
      { tail -30 "$d/host.log" >&2; exit 1; }
  fi
  mkdir -p "$prefix/include" "$prefix/lib"
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 \
    -c "$d/host/sqlite3.c" -o "$d/host/sqlite3.o"
  rm -f "$prefix/lib/libsqlite3.a"
  emar rcs "$prefix/lib/libsqlite3.a" "$d/host/sqlite3.o"
  cp "$d/host/sqlite3.h" "$d/src/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
    cp "$d/host/sqlite3.h" "$prefix/include/"
  mkdir -p "$prefix/licences/sqlite3"
  sed -n '1,12p' "$d/host/sqlite3.c" >"$prefix/licences/sqlite3/NOTICE"
  done_ sqlite3
fi

if ! built bullet; then
  d=$(fetch bullet)
  # Single precision and no SIMD, as Debian builds it for the desktop.
  emcmake_build "$d/src" "$d/b" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_DOUBLE_PRECISION=OFF -DCMAKE_INSTALL_LIBDIR=lib
  copy_notice bullet "$d/src/LICENSE.txt"
  done_ bullet
fi

if ! built libsdl2; then
  d=$(fetch libsdl2)
  emcmake_build "$d/src" "$d/b" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DCMAKE_INSTALL_LIBDIR=lib
  copy_notice SDL2 "$d/src/LICENSE.txt"
  done_ libsdl2
fi

# The font the game draws its labels with, and its licence.
mkdir -p "$prefix/licences/dejavu"
cp /usr/share/doc/fonts-dejavu-core/copyright "$prefix/licences/dejavu/" 2>/dev/null || true
echo "$prefix"
