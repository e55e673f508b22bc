#!/usr/bin/env bash
# Installs what building and testing need on a fresh Debian machine (run as root);
# a second run finds everything present and installs nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake pkg-config git
  libsqlite3-dev libcurl4-openssl-dev nlohmann-json3-dev libsimdjson-dev libssl-dev libzip-dev zlib1g-dev
  libbrotli-dev libsodium-dev libsecret-1-dev libjpeg-dev iso-codes libgtk-3-dev libwebkit2gtk-4.1-dev libcpp-httplib-dev
  googletest libgtest-dev
  chromium xvfb xauth x11-utils xdotool imagemagick python3 curl dbus-x11 gnome-keyring sqlite3
  # Makes the signing key and signs the release files of the update tests
  minisign
  # Example files written by Gramps, read by the import tests
  gramps
  # The Unicode font the chart PDFs embed; the checks of the chart files
  fonts-dejavu-core qpdf poppler-utils libxml2-utils
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  missing+=(nodejs npm)
fi

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "missing packages: ${missing[*]}; run 'make setup' as root" >&2
    exit 1
  fi
  echo "installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# npm ci only when the lock file changed since the last install.
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund
fi
