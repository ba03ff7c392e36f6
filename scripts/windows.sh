#!/usr/bin/env bash
# Builds the program for 64-bit Windows on this Debian machine:
#   bash scripts/windows.sh          dependencies (cached), program, build-windows/app/
#                                    and build-windows/zivozo-windows-x64.zip
#   bash scripts/windows.sh --test   the same, then the core tests and bc7conv.exe
#                                    under Wine, compared with the Linux build, and a
#                                    screenshot of zivozo.exe's login window
# The dependencies are built from Debian's source packages with the MinGW-w64
# cross compilers into $ZIVOZO_WINDOWS_CACHE (default /var/cache/zivozo-windows),
# one folder per package and version; a later run reuses them.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cache=${ZIVOZO_WINDOWS_CACHE:-/var/cache/zivozo-windows}
jobs=${JOBS:-2}
triplet=x86_64-w64-mingw32
toolchain=$root/scripts/windows-toolchain.cmake
out=$root/build-windows
test_mode=0
[ "${1:-}" = "--test" ] && test_mode=1

# Programs built here that the build itself runs (zivozo_appinit lays out the
# application folder) run under Wine, in a prefix of the build's own.
export WINEPREFIX=$out/wine WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml="

sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"

mkdir -p "$out"
times=$out/stage-times.txt
: >"$times"
# Runs one stage and notes how long it took.
stage() {
  local name=$1 start=$SECONDS
  shift
  echo "== $name"
  "$@"
  printf '%-28s %5d s\n' "$name" $((SECONDS - start)) | tee -a "$times"
}

# ---- packages -------------------------------------------------------------
install_packages() {
  local codename
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  local sources=/etc/apt/sources.list.d/zivozo-windows-src.sources
  local updated=0
  if [ ! -f "$sources" ]; then
    $sudo_cmd tee "$sources" >/dev/null <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    $sudo_cmd apt-get update
    updated=1
  fi
  local wanted=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine64
    dpkg-dev cmake ninja-build make python3 xvfb xauth x11-utils imagemagick
    poppler-utils zip unzip qt6-base-dev qt6-base-dev-tools)
  local missing=() p
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    [ $updated = 1 ] || $sudo_cmd apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
  fi
  # The Linux build, for its tools and as the reference of the comparisons.
  bash "$root/scripts/setup.sh"
}

# ---- sources --------------------------------------------------------------
# Fetches (once) and unpacks the Debian source package $1; sets src_dir and
# src_version (the Debian version, which names the cache folder).
fetch_source() {
  local pkg=$1 dsc
  mkdir -p "$cache/src/$pkg"
  # Listed from an empty folder: apt leaves out files it finds already there.
  mkdir -p "$cache/src/.probe-$pkg"
  dsc=$(cd "$cache/src/.probe-$pkg" && apt-get source --print-uris "$pkg" 2>/dev/null |
    awk '$2 ~ /\.dsc$/ {print $2; exit}')
  [ -n "$dsc" ] || { echo "No source package $pkg (is the deb-src entry there?)" >&2; exit 1; }
  src_version=${dsc#"${pkg}"_}
  src_version=${src_version%.dsc}
  src_dir=$cache/src/$pkg/$pkg-$src_version
  if [ ! -f "$src_dir/.unpacked" ]; then
    (cd "$cache/src/$pkg" && apt-get source --download-only "$pkg" >/dev/null)
    rm -rf "$src_dir"
    (cd "$cache/src/$pkg" && dpkg-source --no-check -x "$dsc" "$src_dir" >/dev/null)
    touch "$src_dir/.unpacked"
  fi
}

# Builds dependency $1 with function $2 into $cache/$1-<version>, unless that
# folder is already complete. Output goes to $cache/logs/$1.log.
deps=()
build_dependency() {
  local pkg=$1 builder=$2
  fetch_source "$pkg"
  local prefix=$cache/$pkg-$src_version
  deps+=("$prefix")
  # One build of a package at a time, even from two runs of this script.
  mkdir -p "$cache/locks"
  local lock status=0
  exec {lock}>"$cache/locks/$pkg"
  flock "$lock"
  build_dependency_locked "$pkg" "$builder" "$prefix" || status=$?
  exec {lock}>&-
  return $status
}

build_dependency_locked() {
  local pkg=$1 builder=$2 prefix=$3
  if [ -f "$prefix/.complete" ]; then
    echo "   $pkg $src_version: cached in $prefix"
    return 0
  fi
  echo "   $pkg $src_version: building into $prefix (log: $cache/logs/$pkg.log)"
  rm -rf "$prefix"
  # A build stopped half way (a Qt build stopped with its session) goes on
  # where it was, as long as it was of the same version.
  if [ "$(cat "$cache/build/$pkg/.version" 2>/dev/null)" != "$src_version" ] || [ "$pkg" != qt6-base ]; then
    rm -rf "$cache/build/$pkg"
  fi
  mkdir -p "$cache/build/$pkg" "$cache/logs"
  echo "$src_version" >"$cache/build/$pkg/.version"
  local start=$SECONDS
  # A background job, so that set -e holds inside the builder.
  (set -e && cd "$cache/build/$pkg" && "$builder" "$src_dir" "$prefix") >"$cache/logs/$pkg.log" 2>&1 &
  if ! wait $!; then
    tail -n 40 "$cache/logs/$pkg.log" >&2
    echo "Building $pkg failed; the whole log is $cache/logs/$pkg.log" >&2
    return 1
  fi
  touch "$prefix/.complete"
  rm -rf "$cache/build/$pkg"
  echo "   $pkg $src_version: built in $((SECONDS - start)) s" | tee -a "$cache/logs/build-times.txt"
}

# Every long step runs at the lowest priority: the machine is shared.
run() { nice -n 19 "$@"; }

cmake_configure() {
  local src=$1 prefix=$2
  shift 2
  run cmake -S "$src" -B . -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DZIVOZO_WINDOWS_DEPS="$(IFS=';' && echo "${deps[*]}")" "$@"
}

cmake_build_install() {
  run cmake --build . -j "$jobs"
  run cmake --install .
}

cmake_dependency() {
  cmake_configure "$@"
  cmake_build_install
}

# Debian's zlib source leaves out win32/, whose resource file (the DLL's version
# information) the MinGW build wants: a short one stands in for it.
build_zlib() {
  cp -a "$1" src
  mkdir -p src/win32
  cat >src/win32/zlib1.rc <<'EOF'
1 VERSIONINFO
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "040904E4"
    BEGIN
      VALUE "FileDescription", "zlib data compression library"
    END
  END
END
EOF
  cmake_dependency "$PWD/src" "$2"
  # zlib.pc (and so libzip's) asks for -lz; the MinGW build names it zlib.
  cp "$2/lib/libzlib.dll.a" "$2/lib/libz.dll.a"
}

# Debian's security fixes test `XML_DTD == 1`, as the autotools header has it;
# the CMake header defines the macro empty, so it gets its value here.
build_expat() {
  local src=$1
  [ -f "$src/CMakeLists.txt" ] || src=$src/expat
  cmake_configure "$src" "$2" -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
    -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_SHARED_LIBS=ON
  sed -i 's/^#define XML_DTD$/#define XML_DTD 1/; s/^#define XML_GE$/#define XML_GE 1/' expat_config.h
  cmake_build_install
}

# The amalgamation (sqlite3.c) is made by the source's own generators, built
# for this machine; it is then compiled into sqlite3.dll.
build_sqlite3() {
  local src=$1 prefix=$2
  run "$src/configure" --disable-tcl --disable-readline
  run make sqlite3.c sqlite3.h
  mkdir -p "$prefix/bin" "$prefix/include" "$prefix/lib"
  run $triplet-gcc-posix -O2 -shared -DSQLITE_OS_WIN=1 -DSQLITE_THREADSAFE=1 \
    -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_SECURE_DELETE -DSQLITE_ENABLE_UNLOCK_NOTIFY \
    -o "$prefix/bin/sqlite3.dll" -Wl,--out-implib,"$prefix/lib/libsqlite3.dll.a" sqlite3.c
  cp sqlite3.h "$src/src/sqlite3ext.h" "$prefix/include/"
}

build_libzip() {
  cmake_dependency "$1" "$2" -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
    -DENABLE_GNUTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF \
    -DENABLE_WINDOWS_CRYPTO=ON -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF \
    -DBUILD_DOC=OFF -DBUILD_SHARED_LIBS=ON
}

build_libxlsxwriter() {
  cmake_dependency "$1" "$2" -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_SHARED_LIBS=ON
}

build_googletest() {
  cmake_dependency "$1" "$2" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=ON
}

# ICU's cross build runs its own tools (icupkg, pkgdata) on this machine: they
# come from a native build of the same source, tools only.
build_icu() {
  local src=$1/source prefix=$2
  mkdir native cross
  (cd native && run "$src/configure" --disable-tests --disable-samples --disable-extras \
    --disable-icuio --disable-layoutex && run make -j "$jobs")
  (cd cross && run "$src/configure" --host=$triplet --prefix="$prefix" \
    CC=$triplet-gcc-posix CXX=$triplet-g++-posix \
    --with-cross-build="$PWD/../native" --disable-tests --disable-samples --disable-extras \
    --disable-tools --disable-icuio --disable-layoutex --enable-shared --disable-static \
    && run make -j "$jobs" && run make install)
}

# Qt Core, Gui, Widgets and PrintSupport from Debian's qtbase, with the host
# tools (moc, rcc, uic) of the installed Qt of the same version.
build_qt6_base() {
  local src=$1 prefix=$2
  [ -f build.ninja ] || run "$src/configure" -prefix "$prefix" -release -shared \
    -xplatform win32-g++ -qt-host-path /usr \
    -nomake examples -nomake tests \
    -qt-zlib -qt-pcre -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz \
    -no-opengl -no-dbus -no-icu -no-feature-sql -no-feature-network -no-feature-testlib \
    -no-feature-concurrent -no-feature-xml -no-feature-tabletevent \
    -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  run cmake --build . -j "$jobs"
  run cmake --install .
}

# Qt is by far the longest: it builds in the background beside the rest.
qt_job=""
start_qt() {
  mkdir -p "$cache/logs"
  rm -f "$cache/logs/qt6-base.status"
  (
    start=$SECONDS
    if build_dependency qt6-base build_qt6_base; then
      echo ok >"$cache/logs/qt6-base.status"
    else
      echo failed >"$cache/logs/qt6-base.status"
    fi
    echo "$((SECONDS - start))" >"$cache/logs/qt6-base.seconds"
  ) &
  qt_job=$!
}

wait_qt() {
  wait "$qt_job" || true
  [ "$(cat "$cache/logs/qt6-base.status" 2>/dev/null)" = ok ] || {
    echo "Qt failed to build; see $cache/logs/qt6-base.log" >&2
    exit 1
  }
  fetch_source qt6-base
  deps+=("$cache/qt6-base-$src_version")
  echo "   Qt took $(cat "$cache/logs/qt6-base.seconds") s in the background"
}

build_dependencies() {
  build_dependency zlib build_zlib
  build_dependency expat build_expat
  build_dependency sqlite3 build_sqlite3
  build_dependency libzip build_libzip
  build_dependency libxlsxwriter build_libxlsxwriter
  build_dependency googletest build_googletest
  build_dependency icu build_icu
}

# ---- the program ------------------------------------------------------------
# Configures and builds the project into build-windows/; $1 is ON for the
# whole program, OFF for the core and its tests alone (while Qt still builds).
build_program() {
  # The DLLs of the dependencies and of the MinGW run-time, for the programs
  # run under Wine outside the application folder.
  local gcc_dir d
  gcc_dir=$(dirname "$($triplet-g++-posix -print-file-name=libstdc++-6.dll)")
  WINEPATH=""
  for d in "$out/app" "${deps[@]/%//bin}" "$gcc_dir" "/usr/$triplet/lib"; do WINEPATH+="Z:${d//\//\\};"; done
  export WINEPATH
  export PKG_CONFIG_LIBDIR
  PKG_CONFIG_LIBDIR=$(printf '%s/lib/pkgconfig:' "${deps[@]}")
  unset PKG_CONFIG_PATH
  local qt=()
  [ "$1" = ON ] && qt=(-DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
  run cmake -S "$root" -B "$out" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DZIVOZO_WINDOWS_DEPS="$(IFS=';' && echo "${deps[*]}")" "${qt[@]}" \
    -DZIVOZO_QT="$1" -DBUILD_TESTING=ON -DZIVOZO_GUI_TESTS=OFF -DZIVOZO_BENCH=OFF
  run cmake --build "$out" -j "$jobs"
}

# Every DLL the programs load, from the dependencies, Qt and the MinGW runtime,
# found by reading the import tables (objdump) from the executables outward.
gather_dlls() {
  local app=$out/app qt=${deps[-1]}
  local search=("${deps[@]/%//bin}" "$qt/bin")
  local gcc_dir
  gcc_dir=$(dirname "$($triplet-g++-posix -print-file-name=libstdc++-6.dll)")
  search+=("$gcc_dir" "/usr/$triplet/lib")
  mkdir -p "$app/platforms" "$app/styles" "$app/printsupport" "$app/imageformats"
  # The Windows platform for the windows; the offscreen one for bc7conv's PDF.
  cp "$qt/plugins/platforms/qwindows.dll" "$qt/plugins/platforms/qoffscreen.dll" "$app/platforms/"
  cp "$qt"/plugins/styles/*.dll "$app/styles/" 2>/dev/null || true
  cp "$qt"/plugins/printsupport/*.dll "$app/printsupport/" 2>/dev/null || true
  local queue=("$app"/*.exe "$app"/platforms/*.dll "$app"/styles/*.dll "$app"/printsupport/*.dll)
  local seen=" " file dll dir
  while [ ${#queue[@]} -gt 0 ]; do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    [ -f "$file" ] || continue
    for dll in $($triplet-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
      case "$seen" in *" ${dll,,} "*) continue ;; esac
      seen+="${dll,,} "
      for dir in "${search[@]}"; do
        if [ -f "$dir/$dll" ]; then
          cp "$dir/$dll" "$app/"
          queue+=("$app/$dll")
          break
        fi
      done
    done
  done
  rmdir "$app/imageformats" 2>/dev/null || true
}

package_app() {
  gather_dlls
  rm -f "$out/zivozo-windows-x64.zip"
  # The lock file and leftovers of runs under Wine are no part of the program.
  (cd "$out/app" && zip -qr -X ../zivozo-windows-x64.zip . -x zivozo.lock -x '*.tmp*')
  ls -l "$out/zivozo-windows-x64.zip"
}

# ---- tests under Wine -------------------------------------------------------
# $1: core (the GoogleTest suites) or programs (bc7conv.exe and zivozo.exe).
# A failing part does not stop the build; the script's status tells at the end.
tests_failed=0
windows_tests() {
  bash "$root/scripts/windows-test.sh" "$1" "$out" || tests_failed=1
}

# The whole script is read before it runs, so that editing it meanwhile is safe.
main() {
  echo "Cache of the Windows dependencies: $cache"
  stage "packages" install_packages
  start_qt
  stage "dependencies but Qt" build_dependencies
  stage "core and its tests" build_program OFF
  if [ $test_mode = 1 ]; then
    stage "core tests under Wine" windows_tests core
  fi
  stage "Qt (rest of its build)" wait_qt
  stage "program" build_program ON
  stage "application folder + zip" package_app
  if [ $test_mode = 1 ]; then
    stage "programs under Wine" windows_tests programs
  fi
  echo "Stage times:"
  cat "$times"
  [ $tests_failed = 0 ] || { echo "Some tests under Wine failed (logs in $out/test-work)" >&2; exit 1; }
}

main "$@"
