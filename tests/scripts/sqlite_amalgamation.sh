#!/usr/bin/env bash
# SQLite's one-file source (sqlite3.c and sqlite3.h, public domain) for the
# Windows build, made from Debian's own sqlite3 source package with tclsh,
# so that it comes from the distribution's archive. Usage: sqlite_amalgamation.sh FOLDER
# (made if missing; nothing is done when FOLDER/sqlite3.c is already there).
# Needs root for the deb-src line and the build tools.
set -euo pipefail
folder="$(realpath -m "${1:?usage: sqlite_amalgamation.sh FOLDER}")"
[ -f "$folder/sqlite3.c" ] && exit 0

# apt-get source needs the archive's source index beside the binary one.
sources=/etc/apt/sources.list.d/brevlin-deb-src.sources
if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$sources"
    apt-get update -qq
fi
command -v tclsh >/dev/null || apt-get install -y -qq tcl >/dev/null
command -v dpkg-source >/dev/null || apt-get install -y -qq dpkg-dev >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get source -qq sqlite3 >/dev/null 2>&1)
tree="$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'sqlite3-*' | head -n 1)"
[ -n "$tree" ] || { echo "apt-get source sqlite3 gave no source tree" >&2; exit 1; }
(cd "$tree" && ./configure --quiet >/dev/null && make -s sqlite3.c >/dev/null)
mkdir -p "$folder"
cp "$tree/sqlite3.c" "$tree/sqlite3.h" "$folder/"
grep -m1 '#define SQLITE_VERSION ' "$folder/sqlite3.h"
