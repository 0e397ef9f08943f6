#!/bin/bash
# Starts the print system for the print tests and adds the test queues, each a printer whose pages
# come back as PDF files. Safe to run again.
#   Tobaro_PLQ180  the test PPD at its default 180 dpi
#   Tobaro_PLQ360  the same printer set to 360 dpi
#   Tobaro_PLQ360_Bottom9  the printer at 360 dpi with a bottom margin of 9 pt on its passbook sheet
#   Tobaro_Refusing  the same printer refusing every job
#   Tobaro_PLQ180_PassbookOnly  the printer at 180 dpi with its passbook sheet alone (no other
#                  fixed sheet, no custom sizes): a paper wider than 146 mm does not fit
#   Tobaro_PLQ_ESCP  a raw queue (ESC/P from the program): its jobs' bytes are captured to
#                  /var/spool/tobaro-capture/job-ID.prn by the test backend tobaro-capture
#   Tobaro_Epson24  CUPS's generic "Epson 24-Pin Series" driver (rastertoepson) at 180 dpi, its
#                  output captured the same way: what a passbook printer gets through a driver
# Every queue but the last two also takes a few fixed sheets and custom sizes up to 240 mm wide.
# Needs root (cupsd and lpadmin); scripts/setup.sh installs cups and printer-driver-cups-pdf.
set -euo pipefail
cd "$(dirname "$0")/.."
fixtures=tests/printing/fixtures

sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"

# The test backend that captures what a printer on a cable would receive; mode 0700 runs it as root.
$sudo install -m 700 "$fixtures/tobaro-capture" "$(cups-config --serverbin 2>/dev/null || echo /usr/lib/cups)/backend/tobaro-capture"
$sudo mkdir -p /var/spool/tobaro-capture
$sudo chmod 755 /var/spool/tobaro-capture

# The backend reads the settings of its instance from cups-pdf-<instance>.conf.
$sudo install -m 644 "$fixtures/cups-pdf-tobaro.conf" /etc/cups/cups-pdf-tobaro.conf
$sudo mkdir -p /var/spool/cups-pdf/tobaro
$sudo chmod 1777 /var/spool/cups-pdf/tobaro

if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  # No systemd here: run the scheduler directly, as its own daemon.
  $sudo cupsd
  for _ in $(seq 50); do
    lpstat -r 2>/dev/null | grep -q "is running" && break
    sleep 0.2
  done
  lpstat -r | grep -q "is running" || { echo "cupsd did not start" >&2; exit 1; }
fi

add_queue() {  # name resolution [ppd]; adding a queue again brings it up to date with the fixture
  local name=$1 resolution=$2 ppd=${3:-$fixtures/TobaroPLQ.ppd}
  $sudo lpadmin -p "$name" -E -v cups-pdf:/tobaro -P "$ppd" \
    -o "Resolution=$resolution" -o printer-error-policy=abort-job \
    2> >(grep -v "drivers are deprecated" >&2)
}
add_queue Tobaro_PLQ180 180dpi
add_queue Tobaro_PLQ360 360dpi

# A margin that is no whole number of dots at 180 dpi and 45 dots at 360.
bottom9=$(mktemp --suffix=.ppd)
sed 's/^\*ImageableArea Passbook\(.*\): "12 24 396 784"/*ImageableArea Passbook\1: "12 9 396 784"/' \
  "$fixtures/TobaroPLQ.ppd" >"$bottom9"
grep -q '"12 9 396 784"' "$bottom9" || { echo "the passbook sheet's printable area was not found" >&2; exit 1; }
add_queue Tobaro_PLQ360_Bottom9 360dpi "$bottom9"
rm -f "$bottom9"

# The printer with its passbook sheet alone.
passbook=$(mktemp --suffix=.ppd)
sed -E -e '/^\*(PageSize|PageRegion|ImageableArea|PaperDimension) (A5|B5|A4)\//d' \
  -e '/^\*(VariablePaperSize|MaxMedia|HWMargins|CustomPageSize|ParamCustomPageSize)/d' \
  "$fixtures/TobaroPLQ.ppd" >"$passbook"
! grep -qE '^\*(PageSize (A5|B5|A4)|CustomPageSize)' "$passbook" || { echo "the other sheets were not removed" >&2; exit 1; }
add_queue Tobaro_PLQ180_PassbookOnly 180dpi "$passbook"
rm -f "$passbook"

# The passbook printer spoken to in ESC/P by the program: a raw queue, nothing converted.
$sudo lpadmin -p Tobaro_PLQ_ESCP -E -v tobaro-capture:/var/spool/tobaro-capture -m raw \
  2> >(grep -v "deprecated" >&2)

# The generic driver a shop could pick for a passbook printer, measured against the program's own
# ESC/P (its filter chain, pdftoraster and rastertoepson, comes with cups).
$sudo lpadmin -p Tobaro_Epson24 -E -v tobaro-capture:/var/spool/tobaro-capture \
  -m drv:///sample.drv/epson24.ppd -o Resolution=180dpi -o printer-error-policy=abort-job \
  2> >(grep -v "deprecated" >&2)

# A printer that refuses every job, for the failure paths.
add_queue Tobaro_Refusing 180dpi
$sudo cupsreject -r "test printer that refuses jobs" Tobaro_Refusing
