#!/bin/bash
# Builds the benchmarks (with OpenCV, used by them only) and prints the figures of the preview
# path: ShrinkBitmap against OpenCV's area resize on the same scans, single-threaded, and whole
# receipt preview on an A4 form and a whole delivery slip preview on the larger sample form
# (--benchmark_filter='ReceiptPreviewOnA4|DeliveryPreviewOnForm' for those alone; the arguments go
# to this part only), then the paper editor's: a redraw after one move and the line finder, on an
# A4 scan. Then the issue ledger's, on a generated ledger of 1,000,000 rows with a valid chain:
# opening it against a ledger of 100 rows, a search by month and name with the open, and
# "台帳の検証"; the 1,000-slip PDF batch on one core with the ledger recording and with
# "Record=0"; and the window's start-up with that ledger and ten print queues against an empty
# Qt window's (the queues the test print system lacks are added for the run and removed after).
# Last the ESC/P output's: one page encoded, and the head passes and travel its stream asks for
# against the least bands of the ink and against CUPS's generic 24-pin driver.
# Then how soon a list dropped into a watched folder starts printing (tobaro-print watch).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if ! dpkg-query -W -f='${Status}' libopencv-dev 2>/dev/null | grep -q "install ok installed"; then
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends libopencv-dev
fi
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTOBARO_BENCHMARKS=ON -DTOBARO_CORE_ONLY=OFF
cmake --build build-bench -j"$(nproc)" --target render_bench editor_bench ledger_bench batch_pdf_bench startup_bench escp_bench watch_bench
QT_QPA_PLATFORM=offscreen build-bench/bin/render_bench "$@"
QT_QPA_PLATFORM=offscreen build-bench/bin/editor_bench
build-bench/bin/ledger_bench --benchmark_filter='OpenLedger|OpenAndSearchMonthAndName|VerifyBigLedger'
QT_QPA_PLATFORM=offscreen taskset -c 0 build-bench/bin/batch_pdf_bench
QT_QPA_PLATFORM=offscreen build-bench/bin/watch_bench

# Ten print queues for the start-up, as a shop with many printers has.
bash scripts/start-cups.sh
sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"
added=()
remove_added() { for queue in "${added[@]}"; do $sudo lpadmin -x "$queue" || true; done; }
trap remove_added EXIT
for n in $(seq 1 10); do
  (( $(lpstat -e | wc -l) >= 10 )) && break
  queue=Tobaro_Bench_$n
  $sudo lpadmin -p "$queue" -E -v cups-pdf:/tobaro -P tests/printing/fixtures/TobaroPLQ.ppd 2> >(grep -v "drivers are deprecated" >&2)
  added+=("$queue")
done
QT_QPA_PLATFORM=offscreen build-bench/bin/startup_bench --benchmark_repetitions=15 \
  --benchmark_report_aggregates_only=true

# CUPS's "Epson 24-Pin Series" driver as a PPD file, for the comparison.
mkdir -p build-bench/ppd
ppdc -d build-bench/ppd /usr/share/cups/drv/sample.drv
QT_QPA_PLATFORM=offscreen TOBARO_EPSON24_PPD=build-bench/ppd/epson24.ppd build-bench/bin/escp_bench
