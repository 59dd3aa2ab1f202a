#!/usr/bin/env bash
# Builds Quorlin and starts it. Installs what it needs with apt-get when something is missing.
#
#   ./run.sh              start the stand-in game and Quorlin attached to it
#   ./run.sh --real ...   start Quorlin alone (it looks for a running game); other arguments go to Quorlin
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

baseline=OFF
grep -qw avx2 /proc/cpuinfo || baseline=ON
cmake -S . -B build/normal -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORLIN_BASELINE=$baseline >/dev/null
cmake --build build/normal -j "$(nproc)"

if [ ! -x build/normal/bin/quorlin ]; then
    echo "Quorlin is built as far as it goes: the main window is not assembled yet."
    echo "See README.md for what works so far; ./test.sh runs every test."
    exit 0
fi

if [ "${1:-}" = "--real" ]; then
    shift
    exec build/normal/bin/quorlin "$@"
fi

standin_pid=
cleanup() { [ -n "$standin_pid" ] && kill "$standin_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ -x build/normal/bin/quorlin-standin ]; then
    build/normal/bin/quorlin-standin --world norn &
    standin_pid=$!
    sleep 1
fi
build/normal/bin/quorlin "$@"
