#!/bin/bash
# Builds the program and starts it beside the sample paper forms and their DirList.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target Tobaro_RH
cd build/bin
exec ./Tobaro_RH
