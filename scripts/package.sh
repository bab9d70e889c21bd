#!/usr/bin/env bash
# Builds the Debian package of the editor in build-package/ with CPack and
# prints its path as the last line. The program is built with Debian's
# hardening flags (dpkg-buildflags) and stripped; its dependencies are the
# packages of the libraries it links, as dpkg-shlibdeps finds them. Install
# it with: sudo apt install ./build-package/deb/tessaro_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure_packages.sh cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev libgtest-dev libbenchmark-dev \
  dpkg-dev
dir=build-package
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
[[ -f $dir/build.ninja ]] || echo "Configuring $dir (the first build takes a minute or two) ..." >&2
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
# Only what the package holds, not the tests.
ninja -C "$dir" tesro2 tessaro_install_files >&2
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$dir/CPackConfig.cmake")
deb="$PWD/$dir/deb/tessaro_${version}_$(dpkg --print-architecture).deb"
rm -f "$deb"
(cd "$dir" && cpack -G DEB) >&2
[[ -f $deb ]] || { echo "package.sh: cpack made no $deb" >&2; exit 1; }
echo "$deb"
