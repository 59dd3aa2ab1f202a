#!/usr/bin/env bash
# Installs the Debian packages that building and testing Quorlin need, when any is missing.
# Does nothing (and needs no network) when they are all there.
set -euo pipefail

packages=(
    build-essential g++ cmake ninja-build pkg-config binutils
    clang libclang-rt-14-dev clang-format
    libgtest-dev libgmock-dev libbenchmark-dev
    libwxgtk3.2-dev
    xvfb xauth xdotool x11-utils imagemagick fonts-dejavu-core
    locales
)
# What the CSV read-back checks use (LibreOffice Calc reading every column as text, and pandas). They
# are tried after the rest, and a machine that cannot install them still builds and tests: those checks
# are then skipped and say so.
optional=(libreoffice-calc-nogui python3-pandas)

is_installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

missing=()
for p in "${packages[@]}"; do
    if ! is_installed "$p"; then
        missing+=("$p")
    fi
done
missing_optional=()
for p in "${optional[@]}"; do
    if ! is_installed "$p"; then
        missing_optional+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ] && [ ${#missing_optional[@]} -eq 0 ]; then
    exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq || true
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ ${#missing_optional[@]} -gt 0 ]; then
    echo "Installing: ${missing_optional[*]}"
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing_optional[@]}" ||
        echo "Could not install ${missing_optional[*]}: the CSV read-back checks that need them are skipped"
fi
