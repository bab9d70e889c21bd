#!/usr/bin/env bash
# The editor as a desktop program, from its Debian package: builds it
# (scripts/package.sh), checks what `cmake --install` puts under a prefix,
# runs lintian (no errors; its other remarks are printed), validates the menu
# entry, renders the manual page, installs the package with apt, runs
# tesro2 from the PATH, starts the installed editor from the menu entry's
# Exec line on a virtual display with a throwaway home and saves a shape
# that must land in the documents folder, then purges the package and checks
# that nothing of it is left. Installing needs root (CI runs as root on a
# throwaway machine); as another user the steps after lintian are skipped,
# and a banner at the end says so.
#
# Usage: tests/package/run.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
here=tests/package

fail() {
    echo "package test: FAIL: $*" >&2
    exit 1
}
step_start=$SECONDS
step() {
    echo "package test: $* ($((SECONDS - step_start)) s)"
    step_start=$SECONDS
}

scripts/ensure_packages.sh dpkg-dev lintian desktop-file-utils man-db groff-base xdg-user-dirs \
    xvfb xauth xdotool x11-apps python3
deb=$(scripts/package.sh | tail -n 1)
[[ -f $deb ]] || fail "scripts/package.sh did not end with the path of a package: '$deb'"
step "built $deb"

work=$(mktemp -d)
cleanup() { rm -rf "$work"; }
trap cleanup EXIT

# What the package holds, to check the prefix install against, the installed
# files and what the purge leaves.
readonly EXPECTED_FILES=(
    bin/tesro2
    share/applications/tessaro.desktop
    share/doc/tessaro/LICENSE
    share/doc/tessaro/README.md
    share/doc/tessaro/changelog.gz
    share/doc/tessaro/copyright
    share/icons/hicolor/128x128/apps/tessaro.png
    share/icons/hicolor/16x16/apps/tessaro.png
    share/icons/hicolor/24x24/apps/tessaro.png
    share/icons/hicolor/256x256/apps/tessaro.png
    share/icons/hicolor/32x32/apps/tessaro.png
    share/icons/hicolor/48x48/apps/tessaro.png
    share/icons/hicolor/64x64/apps/tessaro.png
    share/man/man1/tesro2.1.gz
)
expected=$(printf '%s\n' "${EXPECTED_FILES[@]}")

# cmake --install under a prefix gives the same files.
cmake --install build-package --prefix "$work/prefix" >/dev/null
installed=$(cd "$work/prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[[ $installed == "$expected" ]] || fail "cmake --install put other files:"$'\n'"$installed"
step "cmake --install --prefix: the program, menu entry, ${#EXPECTED_FILES[@]} files in all"

# The package's files, its dependencies and its program.
dpkg-deb -x "$deb" "$work/root"
in_deb=$(cd "$work/root/usr" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[[ $in_deb == "$expected" ]] || fail "the package holds other files:"$'\n'"$in_deb"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libsdl2-2.0-0 libpng16-16 libstdc++6; do
    [[ $depends == *"$library "* ]] || fail "Depends lacks $library: $depends"
done
file "$work/root/usr/bin/tesro2" | grep -q ', stripped' || fail "usr/bin/tesro2 is not stripped"
description=$(dpkg-deb -f "$deb" Description)
grep -qF "$(sed -n 's/^\(Tessaro is a keyboard-driven sprite editor for pupils who write animation\)$/\1/p' README.md)" \
    <<<"$description" || fail "the description is not the README's opening: $description"
for size in 16 24 32 48 64 128 256; do
    file "$work/root/usr/share/icons/hicolor/${size}x${size}/apps/tessaro.png" |
        grep -q "PNG image data, $size x $size" || fail "the ${size}x${size} icon is not a PNG of that size"
done
step "package: Depends: $depends"

lintian_out=$(lintian --pedantic --display-info "$deb" 2>&1) || true
if grep -q '^E: ' <<<"$lintian_out"; then
    echo "$lintian_out" >&2
    fail "lintian reports errors"
fi
remarks=$(grep -E '^[WIPX]: ' <<<"$lintian_out" || true)
step "lintian: no errors; its remarks: ${remarks:-none}"

validate=$(desktop-file-validate "$work/root/usr/share/applications/tessaro.desktop" 2>&1) || {
    echo "$validate" >&2
    fail "desktop-file-validate refuses the menu entry"
}
grep -qE 'error|warning' <<<"$validate" && fail "desktop-file-validate: $validate"
exec_line=$(sed -n 's/^Exec=//p' "$work/root/usr/share/applications/tessaro.desktop")
[[ $exec_line == "tesro2 --documents" ]] || fail "the menu entry runs '$exec_line'"
step "desktop-file-validate: valid; ${validate:-no remarks}"

# As lintian renders manual pages: any warning of man or groff fails.
man_warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$work/root/usr/share/man/man1/tesro2.1.gz" 2>&1 >/dev/null)
[[ -z $man_warnings ]] || fail "man -l warns: $man_warnings"
page=$(MANWIDTH=80 man -l "$work/root/usr/share/man/man1/tesro2.1.gz" 2>/dev/null)
for section in OPTIONS KEYS FILES "EXIT STATUS" ENVIRONMENT; do
    grep -q "^$section" <<<"$page" || fail "the manual page has no $section section"
done
build-package/tesro2 --help | grep -oE '^  (--[a-z-]+|-h)' | sed 's/^  //' | while read -r option; do
    grep -qe "$option" <<<"$page" || fail "the manual page does not name $option of --help"
done
step "man -l: rendered without warnings"

if [[ $(id -u) -ne 0 ]]; then
    cat >&2 <<'NOTROOT'
************************************************************************
  The package was built and checked, but NOT installed: installing it
  with apt needs root (CI runs ./test.sh as root).
************************************************************************
NOTROOT
    exit 0
fi

# A machine with the package on it (the user's own copy, in any state dpkg
# knows) is left as it is: installing over it and purging would take it away.
if status=$(dpkg-query -W -f='${Status}' tessaro 2>/dev/null) && [[ $status != *not-installed* && -n $status ]]; then
    cat >&2 <<INSTALLED
************************************************************************
  The package was built and checked, but NOT installed: tessaro is on
  this machine already ($status), and it is left as it is.
  To run this part, remove it first (apt-get purge tessaro).
************************************************************************
INSTALLED
    exit 0
fi
# The places the package touches, as they are before it comes.
readonly PLACES=(/usr/bin /usr/share/applications /usr/share/icons/hicolor /usr/share/man/man1 /usr/share/doc)
snapshot() { find "${PLACES[@]}" -path '*/tessaro*' -o -name 'tesro2*' | LC_ALL=C sort; }
before=$(snapshot)

export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; fail "apt-get install $deb failed"; }
installed_here=1
purge() {
    [[ -n ${installed_here:-} ]] || return 0
    installed_here=
    apt-get purge -y -qq tessaro >"$work/purge.log" 2>&1 || { cat "$work/purge.log" >&2; return 1; }
}
trap 'purge; cleanup' EXIT
[[ $(command -v tesro2) == /usr/bin/tesro2 ]] || fail "tesro2 on the PATH is $(command -v tesro2)"
version=$(cd / && tesro2 --version)
[[ $version == "Tessaro Ver 2.0" ]] || fail "tesro2 --version printed '$version'"
[[ $(man -w tesro2) == /usr/share/man/man1/tesro2.1.gz ]] || fail "man does not find tesro2(1)"
step "apt install: tesro2 on the PATH: $version"

# The menu entry's Exec line, started as the desktop starts it, in a home of
# its own whose documents folder is not ~/Documents.
home="$work/home"
mkdir -p "$home"
HOME=$home XDG_CONFIG_HOME= LC_ALL=C xdg-user-dirs-update --set DOCUMENTS "$home/Schoolwork"
documents=$(HOME=$home XDG_CONFIG_HOME= xdg-user-dir DOCUMENTS)
[[ $documents == "$home/Schoolwork" ]] || fail "xdg-user-dir DOCUMENTS gives $documents"
read -r -a exec_words <<<"$(sed -n 's/^Exec=//p' /usr/share/applications/tessaro.desktop)"
env -u XDG_CONFIG_HOME HOME="$home" "$here/menu_entry.sh" "$documents/Tessaro" "${exec_words[@]}" ||
    fail "the editor started from the menu entry"
step "menu entry: title shown, shape saved in $documents/Tessaro"

purge || fail "apt-get purge tessaro failed"
dpkg-query -W -f='${Status}' tessaro 2>/dev/null | grep -q 'installed' && fail "tessaro is still installed"
for file in "${EXPECTED_FILES[@]}"; do
    [[ ! -e /usr/$file ]] || fail "/usr/$file is left after the purge"
done
after=$(snapshot)
[[ $after == "$before" ]] || fail "the purge left: $(comm -13 <(echo "$before") <(echo "$after"))"
command -v tesro2 >/dev/null && fail "tesro2 is still on the PATH"
step "apt purge: nothing of the package left"
echo "package test: ok"
