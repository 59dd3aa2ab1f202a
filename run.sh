#!/usr/bin/env bash
# Builds Quorlin and starts it. Installs what it needs with apt-get when something is missing.
#
#   ./run.sh              starts the stand-in game (a Docking Station world) and Quorlin attached to it
#   ./run.sh --real ...   starts Quorlin alone: it looks for a running game (C3/DS, then C2, then C1);
#                         further arguments go to Quorlin, e.g. ./run.sh --real --game c2 --socket
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

baseline=$(scripts/needs-baseline.sh)
cmake -S . -B build/normal -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORLIN_BASELINE=$baseline >/dev/null
# Only what runs here (the program, with its label files and processor check, and the stand-in); the
# tests and benchmarks are ./test.sh's.
targets=(quorlin)
[ "${1:-}" = "--real" ] || targets+=(quorlin-standin)
cmake --build build/normal -j "$(nproc)" --target "${targets[@]}"
bin=$(pwd)/build/normal/bin

if [ "${1:-}" = "--real" ]; then
    shift
    exec "$bin/quorlin" "$@"
fi

# The stand-in gets a home folder of its own, so that the port file of a real engine is left alone, and
# in it a small installation (machine.cfg and catalogue files) that it runs in, as a game runs in its
# folder; Quorlin finds it over shared memory and the installation through the engine's folder.
work=$(mktemp -d /tmp/quorlin-run.XXXXXX)
standin_pid=
cleanup() {
    [ -n "$standin_pid" ] && kill "$standin_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap "exit 130" INT TERM
mkfifo "$work/ready"
cp -r tools/standin/installation "$work/Docking Station"
(cd "$work/Docking Station" &&
    HOME="$work" exec "$bin/quorlin-standin" --world "Standin World" --community-edition 1 >"$work/ready" 2>"$work/standin.log") &
standin_pid=$!
if ! read -r -t 20 line <"$work/ready"; then
    echo "The stand-in game did not start:"
    cat "$work/standin.log"
    exit 1
fi
echo "$line"
cat "$work/ready" >/dev/null &
"$bin/quorlin" --game c3 "$@"
