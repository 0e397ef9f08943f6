#!/bin/bash
# Builds everything and runs every test, then the Debian package test, then the core tests again
# under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/start-cups.sh
# The ledger's tests on a PostgreSQL server of their own, stopped when the tests end.
eval "$(bash scripts/start-postgres.sh)"
trap '"$TOBARO_TEST_PGCTL" stop || true; rm -rf "$TOBARO_TEST_PGDIR"' EXIT

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
# The tests that share the CUPS queues or the PostgreSQL server hold one CTest lock between them.
(cd build && ctest --output-on-failure -j"$(nproc)")
# The Debian package: built, installed, started as a new user and removed again.
bash scripts/test-package.sh

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTOBARO_CORE_ONLY=ON -DTOBARO_SANITIZE=ON
cmake --build build-sanitize -j"$(nproc)"
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j"$(nproc)")
