#!/bin/bash
# Fuzzes the layout definition reader and the paper-list reader, then the two saved-document
# readers, with libFuzzer, each for the given number of seconds (default 60). Findings are written to build-fuzz/ as crash-* files.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
bash scripts/setup.sh

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTOBARO_CORE_ONLY=ON -DTOBARO_FUZZ=ON
cmake --build build-fuzz -j"$(nproc)" --target layout_fuzz document_fuzz

corpus=build-fuzz/corpus
mkdir -p "$corpus" build-fuzz/corpus-documents
cp fuzz/seeds/* "$corpus"/
cp fuzz/seeds/*-document.txt build-fuzz/corpus-documents/
for f in forms/*.txt; do [[ -f $f ]] && cp "$f" "$corpus"/; done
cd build-fuzz
# The paper list goes through a real file for every input: keep it in memory when possible.
[[ -w /dev/shm ]] && export TMPDIR=/dev/shm
ASAN_OPTIONS=detect_leaks=0 ./bin/layout_fuzz -dict=../fuzz/layout.dict -max_total_time="$seconds" -print_final_stats=1 corpus
ASAN_OPTIONS=detect_leaks=0 ./bin/document_fuzz -max_total_time="$seconds" -print_final_stats=1 corpus-documents
