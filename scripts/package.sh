#!/bin/bash
# Builds the Debian package build/tobaro-rh_<version>_amd64.deb; install it with
#   apt-get install ./build/tobaro-rh_<version>_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target Tobaro_RH tobaro-print package_files
(cd build && cpack -G DEB)
