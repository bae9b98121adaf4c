#!/usr/bin/env bash
# Makes the Debian package of the program and prints the folder it is in.
#
#   bash scripts/package.sh                   the package a teacher installs: installs what the
#                                             build needs, builds the program for release in
#                                             build-package/ and packs it
#   bash scripts/package.sh --build-dir DIR   packs the program DIR has already built, as it is (the
#                                             test command packs its own build so)
#   --out DIR                                 where the package goes (default: <build dir>/package)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=""
OUT=""
while (($#)); do
  case "$1" in
  --build-dir) BUILD=${2:?--build-dir needs a folder}; shift 2 ;;
  --out) OUT=${2:?--out needs a folder}; shift 2 ;;
  *) echo "package.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done

if [[ -z "$BUILD" ]]; then
  bash scripts/install-deps.sh --program
  BUILD=build-package
  # Debian's own compiler and linker hardening; another compiler's new warning must not stop it.
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELBOR_TESTS=OFF -DKELBOR_BENCH=OFF \
    -DKELBOR_WERROR=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
  cmake --build "$BUILD"
  COMPRESSION=xz
else
  [[ -f "$BUILD/CPackConfig.cmake" ]] || { echo "package.sh: $BUILD is no configured build folder" >&2; exit 2; }
  # A package for checking, not for handing out: quicker to pack (the checker reads no zstd).
  COMPRESSION=gzip
fi

OUT=${OUT:-$BUILD/package}
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
rm -f "$OUT"/*.deb
cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$OUT" -D CPACK_DEBIAN_COMPRESSION_TYPE="$COMPRESSION" >/dev/null
rm -rf "$OUT/_CPack_Packages"
echo "$OUT"
