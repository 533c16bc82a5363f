#!/usr/bin/env bash
# Installs what the project needs on Debian 12 (run as root, or with sudo available).
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev poppler-utils
    python3 postgresql libsodium-dev libicu-dev qt6-translations-l10n ibus-table-wubi
    fonts-noto-cjk dpkg-dev libpq-dev libsqlite3-dev libqrencode-dev
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
