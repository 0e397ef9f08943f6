#!/bin/bash
# Installs what building, running and testing need on Debian 12; only what is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev qt6-translations-l10n
  libjpeg62-turbo-dev libcups2-dev libfontconfig-dev
  libqt6sql6-sqlite libqt6sql6-psql  # the issue ledger's database drivers
  libsqlite3-dev  # the check of a ledger file reads its rows straight from SQLite
  postgresql  # the server the ledger's tests start
  zlib1g-dev  # the zip files of Japan Post's postcode data
  libgtest-dev libbenchmark-dev
  fonts-ipafont-gothic fonts-ipafont-mincho
  cups printer-driver-cups-pdf poppler-utils
  cups-ppdc  # ppdc makes CUPS's generic 24-pin ESC/P driver a PPD file, measured against ours
  unicode-data
  clang libclang-rt-14-dev
  xvfb imagemagick xdotool  # screenshots of the windows
  librsvg2-bin lintian desktop-file-utils appstream openbox  # the Debian package and its test
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
