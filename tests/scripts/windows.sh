#!/usr/bin/env bash
# Builds brevlin.exe with the MinGW-w64 cross compiler and runs the end-to-end
# tests against it under wine, with the same expectations as on Linux. The
# pseudo-terminal tests are POSIX only and stay out.
set -euo pipefail
cd "$(dirname "$0")/../.."

cmake --workflow --preset windows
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
