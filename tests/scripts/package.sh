#!/usr/bin/env bash
# Builds the packages and tries each as a user would: the .deb checked by
# lintian and installed (or unpacked where installing is impossible), `cmake
# --install` to a prefix, the manual pages linted and rendered without a
# warning, and the Windows .zip unpacked and run under wine. Each holds exactly
# what is ours, and each installed brevlin runs a quiz on the installed samples.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
for tool in lintian mandoc groff; do
    command -v "$tool" >/dev/null || { echo "$tool is needed (Debian package $tool)"; exit 1; }
done
work="$(mktemp -d)"
# A list of a user's own beside the samples, which no install may pick up.
own_list="notes/own-list-$$.txt"
printf 'mine|meins' >"$own_list"
wine_started=
cleanup() {
    rm -f "$own_list"
    [ -z "$wine_started" ] || wineserver --kill || true
    rm -rf "$work"
}
trap cleanup EXIT

# Every program has its manual page, so the pages name the programs.
programs=()
for page in man/*.1.in; do programs+=("$(basename "$page" .1.in)"); done
sample_lists=(capitals computing elements german)
documents=()
for document in docs/*.md docs/*.svg; do documents+=("$document"); done

# The files an install under prefix (usr/ in the .deb, none for a prefix) holds;
# the .deb adds its lintian override.
linux_files() {
    local prefix="$1"
    for program in "${programs[@]}"; do
        echo "${prefix}bin/$program"
        echo "${prefix}share/man/man1/$program.1.gz"
    done
    for list in "${sample_lists[@]}"; do echo "${prefix}share/brevlin/notes/$list.txt"; done
    for doc in README.md changelog.gz copyright "${documents[@]}"; do echo "${prefix}share/doc/brevlin/$doc"; done
}
windows_files() {
    for program in "${programs[@]}"; do echo "$program.exe"; done
    for list in "${sample_lists[@]}"; do echo "notes/$list.txt"; done
    printf '%s\n' README.md LICENSE "${documents[@]}"
}
files_under() { (cd "$1" && find . -type f | sed 's|^\./||'); }
# what, then the expected and the actual file names, one a line.
same_files() {
    diff <(sort <<<"$2") <(sort <<<"$3") >"$work/diff" || {
        echo "$1 holds other files than ours (< missing, > not ours):"; cat "$work/diff"; exit 1; }
}

# A quiz of two element symbols, then the menu's exit, in a folder holding a
# copy of the sample lists.
quiz_in() {
    local folder="$1"; shift
    (cd "$folder" && printf 'elements\n3\n2 b\nhydrogen\nkhelium\nkk5\n' | "$@") >"$folder/out.txt"
    grep -q 'Quiz Grade: ' "$folder/out.txt" || { echo "no quiz in $folder"; cat "$folder/out.txt"; exit 1; }
}

# Not a word from either checker, on the pages as configured.
lint_manual_pages() {
    local warnings
    for page in "${programs[@]}"; do
        warnings="$(mandoc -Tlint "build-release/man/$page.1" 2>&1; groff -man -ww -z "build-release/man/$page.1" 2>&1)"
        [ -z "$warnings" ] || { echo "$page.1: $warnings"; exit 1; }
    done
}

check_installed_pages() {
    local pages="$1" warnings
    for page in "${programs[@]}"; do
        warnings="$(gzip -dc "$pages/$page.1.gz" | groff -man -ww -z 2>&1)"
        [ -z "$warnings" ] || { echo "$page.1.gz: $warnings"; exit 1; }
    done
}

# lintian's errors, warnings and information, less what the package's own
# overrides explain.
lint_deb() {
    local findings
    findings="$(lintian --display-info "$1" 2>&1 | grep -E '^[EWI]: ' || true)"
    [ -z "$findings" ] || { echo "lintian on $1:"; echo "$findings"; exit 1; }
}

cmake --workflow --preset package >/dev/null
# lintian cannot see fortifying where no call needs a checked variant, and
# its override says so: the flag itself is checked here.
grep -q -- '-D_FORTIFY_SOURCE=2' build-release/CMakeFiles/brevlin.dir/flags.make ||
    { echo "the package build is not fortified"; exit 1; }
deb="$(ls build-release/packages/brevlin_*.deb)"
echo "built $deb and $(ls build-release/packages/*.tar.gz)"
lint_manual_pages
lint_deb "$deb"
same_files "$deb" "$(linux_files usr/; echo usr/share/lintian/overrides/brevlin)" "$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }')"
echo "the .deb and the manual pages: lintian, mandoc and groff silent"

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
# A spreadsheet's CSV made a list by the installed brevlin-import, which the installed brevlin-check accepts.
printf 'term,definition\r\nHaus,house\r\n"Hund, der",dog\r\n' >"$work/home/vocabulary/words.csv"
(cd "$work/home/vocabulary" && "$prefix/bin/brevlin-import" words.csv >/dev/null &&
    "$prefix/bin/brevlin-check" notes/words.txt | grep -q 'notes/words.txt: accepted, 2 records')
(cd "$work/home/vocabulary" && printf 'hallo\n\n' |
    "$prefix/bin/brevlin-review" --database "$work/reviews.sqlite3" --new 1 german |
    grep "Next: in 10 minutes" >/dev/null)  # all read: grep -q would close the pipe on the session
check_installed_pages "$prefix/share/man/man1"
[ "$prefix" = /usr ] && dpkg -r brevlin >/dev/null
echo "the .deb: installed, a quiz on its samples, its manual pages clean"

# cmake --install to a prefix, as the README says.
cmake --install build-release --prefix "$work/prefix" >/dev/null
same_files "cmake --install" "$(linux_files "")" "$(files_under "$work/prefix")"
mkdir -p "$work/mine"
cp -r "$work/prefix/share/brevlin/notes" "$work/mine/"
quiz_in "$work/mine" "$work/prefix/bin/brevlin"
check_installed_pages "$work/prefix/share/man/man1"
echo "cmake --install: exactly ours, and a quiz on the installed samples"

# The Windows .zip, unpacked anywhere and started from its folder.
tests/scripts/sqlite_amalgamation.sh build-sqlite
cmake --workflow --preset package-windows >/dev/null
zip="$(ls build-windows/packages/brevlin-*-win64.zip)"
(cd "$work" && cmake -E tar xf "$root/$zip")
unpacked="$work/$(basename "$zip" .zip)"
same_files "$zip" "$(windows_files)" "$(files_under "$unpacked")"
source tests/scripts/wine_server.sh
start_wine_server "$root"
wine_started=1
quiz_in "$unpacked" wine "$unpacked/brevlin.exe"
(cd "$unpacked" && wine brevlin-check.exe notes/german.txt) | grep -q 'notes/german.txt: accepted'
echo "the .zip: exactly ours, and a quiz under wine from its folder"
