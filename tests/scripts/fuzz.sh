#!/usr/bin/env bash
# Fuzzes the vocabulary loader and the import readers, each for a bounded
# time (default 60 s), starting from their seed corpora; new inputs stay in
# the build folder.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-60}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target load_fuzzer import_fuzzer
for target in load import; do
    seeds=tests/fuzz/corpus
    [[ $target == import ]] && seeds=tests/fuzz/import_corpus
    mkdir -p "build-fuzz/$target-corpus"
    "./build-fuzz/${target}_fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=10 -print_final_stats=1 \
        "build-fuzz/$target-corpus" "$seeds"
done
