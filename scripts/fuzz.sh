#!/bin/bash
# Fuzzes with libFuzzer the layout definition reader with the paper-list reader, the settings
# reader, the two saved-document readers, the CSV batch reader, the order list readers (B2, Shopify,
# Amazon, e飛伝Ⅲ, ゆうパックプリントR, ネクストエンジン, caption CSV, a saved mapping)
# and the postcode files and index: each target for the given
# number of seconds (default 60), or for FUZZ_RUNS inputs when that is set. Findings are written to build-fuzz/ as
# crash-* files.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
bash scripts/setup.sh

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTOBARO_CORE_ONLY=ON -DTOBARO_FUZZ=ON
cmake --build build-fuzz -j"$(nproc)" --target layout_fuzz settings_fuzz document_fuzz csv_fuzz order_fuzz postcode_fuzz

mkdir -p build-fuzz/corpus build-fuzz/corpus-settings build-fuzz/corpus-documents build-fuzz/corpus-csv \
  build-fuzz/corpus-orders build-fuzz/corpus-postcodes
cp fuzz/seeds/* build-fuzz/corpus/
for f in forms/*.txt; do [[ -f $f ]] && cp "$f" build-fuzz/corpus/; done
cp fuzz/seeds-settings/* build-fuzz/corpus-settings/
cp fuzz/seeds/*-document.txt build-fuzz/corpus-documents/
cp fuzz/seeds-csv/* build-fuzz/corpus-csv/
# The order target's first byte chooses how the rest is read (see fuzz/OrderFuzz.cpp): every seed
# list goes in behind each of its 9 ways, so that every format starts from real headers.
for f in fuzz/seeds-orders/* fuzz/seeds-csv/* tests/orders/lists/*; do
  for way in 0 1 2 3 4 5 6 7 8; do
    { printf "\\x0$way"; cat "$f"; } >"build-fuzz/corpus-orders/$way-$(basename "$f")"
  done
done
cp tests/postcode/data/* build-fuzz/corpus-postcodes/
cd build-fuzz
# The targets read their inputs as real files: keep them in memory when possible.
[[ -w /dev/shm ]] && export TMPDIR=/dev/shm
limit=(-max_total_time="$seconds")
[[ -n ${FUZZ_RUNS:-} ]] && limit=(-runs="$FUZZ_RUNS")
# A smaller quarantine of freed memory: the default one cycles every input through fresh pages, and
# the page faults cost more than the readers; a freed block is still held long past its input.
export ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=16
./bin/layout_fuzz -dict=../fuzz/layout.dict "${limit[@]}" -print_final_stats=1 corpus
./bin/settings_fuzz "${limit[@]}" -print_final_stats=1 corpus-settings
./bin/document_fuzz "${limit[@]}" -print_final_stats=1 corpus-documents
./bin/csv_fuzz "${limit[@]}" -print_final_stats=1 corpus-csv
./bin/order_fuzz "${limit[@]}" -print_final_stats=1 corpus-orders
./bin/postcode_fuzz "${limit[@]}" -print_final_stats=1 corpus-postcodes
