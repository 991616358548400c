#!/usr/bin/env bash
# Builds the packages and tries each as a user would: the .deb installed (or
# unpacked where installing is impossible), `cmake --install` to a prefix, the
# manual pages rendered without a warning, and the Windows .zip unpacked and
# run under wine. Each installed brevlin runs a quiz on the installed samples.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A quiz of two element symbols, then the menu's exit, in a folder holding a
# copy of the sample lists.
quiz_in() {
    local folder="$1"; shift
    (cd "$folder" && printf 'elements\n3\n2 b\nhydrogen\nkhelium\nkk5\n' | "$@") >"$folder/out.txt"
    grep -q 'Quiz Grade: ' "$folder/out.txt" || { echo "no quiz in $folder"; cat "$folder/out.txt"; exit 1; }
}

check_manual_pages() {
    local pages="$1" warnings
    for page in brevlin brevlin-check; do
        warnings="$(groff -man -ww -z "$pages/$page.1" 2>&1)"
        [ -z "$warnings" ] || { echo "$page.1: $warnings"; exit 1; }
    done
}

cmake --workflow --preset package >/dev/null
deb="$(ls build-release/packages/brevlin_*.deb)"
echo "built $deb and $(ls build-release/packages/*.tar.gz)"

# The .deb, as a user installs it.
if [ "$(id -u)" = 0 ] && command -v dpkg >/dev/null; then
    dpkg -i "$deb" >/dev/null
    prefix=/usr
    installed=(/usr/bin/brevlin)
else
    dpkg-deb -x "$deb" "$work/deb"
    prefix="$work/deb/usr"
    installed=("$prefix/bin/brevlin")
fi
mkdir -p "$work/home/vocabulary"
cp -r "$prefix/share/brevlin/notes" "$work/home/vocabulary/"
quiz_in "$work/home/vocabulary" "${installed[@]}"
(cd "$work/home/vocabulary" && "$prefix/bin/brevlin-check" notes/*.txt >/dev/null)  # 0: every list accepted
check_manual_pages "$prefix/share/man/man1"
[ "$prefix" = /usr ] && dpkg -r brevlin >/dev/null
echo "the .deb: installed, a quiz on its samples, its manual pages clean"

# cmake --install to a prefix, as the README says.
cmake --install build-release --prefix "$work/prefix" >/dev/null
mkdir -p "$work/mine"
cp -r "$work/prefix/share/brevlin/notes" "$work/mine/"
quiz_in "$work/mine" "$work/prefix/bin/brevlin"
check_manual_pages "$work/prefix/share/man/man1"
echo "cmake --install: a quiz on the installed samples"

# The Windows .zip, unpacked anywhere and started from its folder.
cmake --workflow --preset package-windows >/dev/null
zip="$(ls build-windows/packages/brevlin-*-win64.zip)"
(cd "$work" && cmake -E tar xf "$root/$zip")
unpacked="$work/$(basename "$zip" .zip)"
for file in brevlin.exe brevlin-check.exe README.md notes/elements.txt notes/german.txt; do
    [ -f "$unpacked/$file" ] || { echo "$zip lacks $file"; exit 1; }
done
source tests/wine_server.sh
start_wine_server "$root"
trap 'wineserver --kill || true; rm -rf "$work"' EXIT
quiz_in "$unpacked" wine "$unpacked/brevlin.exe"
(cd "$unpacked" && wine brevlin-check.exe notes/german.txt) | grep -q 'notes/german.txt: accepted'
echo "the .zip: complete, and a quiz under wine from its folder"
