#!/usr/bin/env bash
# Builds brevlin.exe with the MinGW-w64 cross compiler and runs the end-to-end
# tests against it under wine, with the same expectations as on Linux. The
# pseudo-terminal tests are POSIX only and stay out.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --workflow --preset windows
cmake --preset default >/dev/null
cmake --build --preset default --target brevlin_e2e

export WINEDEBUG=-all
export WINEPREFIX="$PWD/build-windows/wineprefix"
wineboot --init >/dev/null 2>&1 || true

BREVLIN_COMMAND="wine $PWD/build-windows/brevlin.exe" BREVLIN_CRLF=1 \
    ./build/brevlin_e2e --gtest_filter='-AtATerminal.*' --gtest_brief=1
wineserver --kill || true
