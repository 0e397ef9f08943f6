#!/bin/bash
# Builds the benchmarks (with OpenCV, used by them only) and prints the figures of the preview
# path: ShrinkBitmap against OpenCV's area resize on the same scans, single-threaded, and whole
# receipt preview on an A4 form and a whole delivery slip preview on the larger sample form
# (--benchmark_filter='ReceiptPreviewOnA4|DeliveryPreviewOnForm' for those alone; the arguments go
# to this part only), then the paper editor's: a redraw after one move and the line finder, on an
# A4 scan; then the ESC/P output's: one page encoded, and the head passes and travel its stream
# asks for against the least bands of the ink and against CUPS's generic 24-pin driver.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if ! dpkg-query -W -f='${Status}' libopencv-dev 2>/dev/null | grep -q "install ok installed"; then
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends libopencv-dev
fi
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTOBARO_BENCHMARKS=ON -DTOBARO_CORE_ONLY=ON
cmake --build build-bench -j"$(nproc)" --target render_bench editor_bench escp_bench
QT_QPA_PLATFORM=offscreen build-bench/bin/render_bench "$@"
QT_QPA_PLATFORM=offscreen build-bench/bin/editor_bench
# CUPS's "Epson 24-Pin Series" driver as a PPD file, for the comparison.
mkdir -p build-bench/ppd
ppdc -d build-bench/ppd /usr/share/cups/drv/sample.drv
QT_QPA_PLATFORM=offscreen TOBARO_EPSON24_PPD=build-bench/ppd/epson24.ppd build-bench/bin/escp_bench
