#!/bin/bash
# Builds the Debian package and checks it: lintian, the menu entry and the metainfo; installs it,
# starts the installed program from its menu entry as a new user with an empty home
# (tests/package/first-start.sh) and removes the package again, leaving nothing in /usr.
# Needs root (apt-get, useradd). Screenshots of the first start go to build/package-test/.
set -euo pipefail
cd "$(dirname "$0")/.."
[[ $(id -u) -eq 0 ]] || { echo "the package test needs root" >&2; exit 1; }

bash scripts/package.sh
deb=$(ls -t build/tobaro-rh_*_amd64.deb | head -1)
echo "== lintian $deb"
lintian --fail-on error,warning --info "$deb"

apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -qq "$@"; }
user=tobaro-pkg-$$
home=$(mktemp -d /tmp/tobaro-pkg-home.XXXXXX)
shots=build/package-test
rm -rf "$shots"
mkdir -p "$shots"
cleanup() {
  userdel "$user" 2>/dev/null || true
  rm -rf "$home"
  if dpkg-query -W -f='${Status}' tobaro-rh 2>/dev/null | grep -q "install ok installed"; then
    apt_get purge tobaro-rh >/dev/null || true
  fi
}
trap cleanup EXIT

echo "== install"
apt_get install --no-install-recommends "./$deb" >/dev/null
desktop-file-validate /usr/share/applications/jp.tobaro.TobaroRH.desktop
appstreamcli validate --no-net /usr/share/metainfo/jp.tobaro.TobaroRH.metainfo.xml

echo "== first start as a new user"
useradd --home-dir "$home" --no-create-home --shell /bin/bash "$user"
chown "$user:" "$home"
chmod 700 "$home"
chmod 1777 "$shots"
install -m 755 tests/package/first-start.sh "$home/first-start.sh"
runuser -u "$user" -- env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 USER="$user" \
  bash "$home/first-start.sh" "$(realpath "$shots")"

echo "== remove"
apt_get purge tobaro-rh >/dev/null
# The test backend that scripts/start-cups.sh installs belongs to the test set-up, not the package.
left=$(find /usr \( -ipath '*tobaro*' -o -name 'jp.tobaro.*' \) -not -path /usr/lib/cups/backend/tobaro-capture -print)
[[ -z $left ]] || { echo "left in /usr after removing the package:" >&2; echo "$left" >&2; exit 1; }
echo "package test passed"
