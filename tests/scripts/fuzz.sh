#!/usr/bin/env bash
# Fuzzes the vocabulary loader for a bounded time (default 60 s), starting from
# the seed corpus; new inputs stay in the build folder.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-60}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target load_fuzzer
mkdir -p build-fuzz/corpus
./build-fuzz/load_fuzzer -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
    build-fuzz/corpus tests/fuzz/corpus
