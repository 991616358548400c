#!/usr/bin/env bash
# Fuzzes the vocabulary loader, the import readers and the Anki package
# reader, each for a bounded time (default 60 s), starting from their seed
# corpora; new inputs stay in the build folder.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-60}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j2 --target load_fuzzer import_fuzzer package_fuzzer
for target in load import package; do
    seeds=tests/fuzz/corpus
    longest=4096
    [[ $target == import ]] && seeds=tests/fuzz/import_corpus
    # Packages hold whole SQLite pages: the seeds run to some 20 KB.
    [[ $target == package ]] && seeds=tests/fuzz/package_corpus && longest=65536
    mkdir -p "build-fuzz/$target-corpus"
    "./build-fuzz/${target}_fuzzer" -max_total_time="$seconds" -max_len="$longest" -timeout=10 \
        -print_final_stats=1 "build-fuzz/$target-corpus" "$seeds"
done
