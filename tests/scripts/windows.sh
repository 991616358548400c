#!/usr/bin/env bash
# Builds brevlin.exe with the MinGW-w64 cross compiler and runs the end-to-end
# tests against it under wine, with the same expectations as on Linux. The
# pseudo-terminal tests are POSIX only and stay out.
set -euo pipefail
cd "$(dirname "$0")/../.."

# brevlin-review.exe compiles SQLite's own source, made from Debian's package.
tests/scripts/sqlite_amalgamation.sh build-sqlite
cmake --workflow --preset windows
# Without SQLite's source the other three programs are built all the same.
cmake --preset windows -B build-windows-nosqlite -DBREVLIN_SQLITE_SOURCE= >/dev/null
cmake --build build-windows-nosqlite -j2 --target brevlin brevlin-check brevlin-import brevlin_windows_headers
cmake --preset default >/dev/null
cmake --build --preset default --target brevlin_e2e

source tests/scripts/wine_server.sh
start_wine_server "$PWD"

run_e2e() {
    BREVLIN_COMMAND="wine $PWD/build-windows/brevlin.exe" BREVLIN_CRLF=1 \
        BREVLIN_CHECK_COMMAND="wine $PWD/build-windows/brevlin-check.exe" \
        ./build/brevlin_e2e --gtest_brief=1 "$@"
}

# Now and then wine itself fails to start a program (exit status 1, no output)
# on a fresh prefix. The tests are deterministic, so a test that fails is run
# once more on its own: a fault of brevlin.exe fails both times.
log="$(mktemp)"
trap 'wineserver --kill || true; rm -f "$log"' EXIT
if ! run_e2e --gtest_filter='-AtATerminal.*' | tee "$log"; then
    # Only a run that went to its end has named every test that failed.
    grep -q '^\[==========\] .* ran\.' "$log" || exit 1
    failed="$(sed -n 's/^\[  FAILED  \] \([A-Za-z0-9_./]*\) (.*/\1/p' "$log" | paste -sd:)"
    [ -n "$failed" ] || exit 1
    echo "under wine, once more: $failed"
    run_e2e --gtest_filter="$failed"
fi

# brevlin-review.exe: a session through a pipe, its progress kept in SQLite.
review="$(mktemp -d)"
mkdir "$review/notes"
printf 'hello|hallo\nthank you|danke' >"$review/notes/german.txt"
(cd "$review" && printf 'hallo\n\n' |
    wine "$OLDPWD/build-windows/brevlin-review.exe" --database r.sqlite3 --ask definitions --new 1 german) |
    grep -q "That's correct!"
(cd "$review" && wine "$OLDPWD/build-windows/brevlin-review.exe" --database r.sqlite3 --export-log log.csv)
[ "$(wc -l <"$review/log.csv")" = 2 ]
rm -rf "$review"
echo "brevlin-review.exe: a session under wine, its answer kept"
