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

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq || true
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
