#!/usr/bin/env bash
# Builds Quorlin and runs every test under one Xvfb: the normal build with its tests and each benchmark
# once (minimal time), then an AddressSanitizer + UndefinedBehaviorSanitizer build, a ThreadSanitizer
# build of the session, and the fuzz targets for a short fixed time each. Installs what it needs with
# apt-get when something is missing.
#
#   ./test.sh            everything
#   QUORLIN_QUICK=1 ./test.sh    the normal build's tests only (for development)
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

./scripts/install-deps.sh

jobs=$(nproc)
baseline=$(scripts/needs-baseline.sh)
if [ "$baseline" = ON ]; then
    echo "This processor lacks a feature of x86-64-v3: building for the x86-64 baseline."
fi

# --- Formatting ----------------------------------------------------------------------------------
mapfile -t sources < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h' 2>/dev/null || true)
if [ ${#sources[@]} -gt 0 ]; then
    existing=()
    for f in "${sources[@]}"; do [ -f "$f" ] && existing+=("$f"); done
    if ! clang-format --dry-run -Werror "${existing[@]}" 2>/tmp/quorlin-format.$$; then
        head -n 40 /tmp/quorlin-format.$$
        rm -f /tmp/quorlin-format.$$
        echo "Some files are not formatted: run clang-format -i on them."
        exit 1
    fi
    rm -f /tmp/quorlin-format.$$
fi

quick=${QUORLIN_QUICK:-0}

# --- A comma-decimal locale, so that tests prove number handling ignores the process locale -------
work=$(mktemp -d /tmp/quorlin-test.XXXXXX)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/locale"
localedef -i de_DE -f UTF-8 "$work/locale/de_DE.UTF-8" 2>/dev/null || true
localedef -i C -f UTF-8 "$work/locale/C.UTF-8" 2>/dev/null || true
localedef -i en_US -f UTF-8 "$work/locale/en_US.UTF-8" 2>/dev/null || true
export LOCPATH="$work/locale"
export QUORLIN_REQUIRE_COMMA_LOCALE=1

# --- One Xvfb for the whole run ------------------------------------------------------------------
# -noreset: otherwise the server resets whenever its last client leaves and drops any test that is
# connecting at that moment ("Unable to initialize GTK+").
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display=
for _ in $(seq 1 100); do
    display=$(tr -dc '0-9' <"$work/display" 2>/dev/null || true)
    [ -n "$display" ] && break
    sleep 0.1
done
if [ -z "$display" ]; then
    echo "Xvfb did not start:"
    cat "$work/xvfb.log"
    exit 1
fi
export DISPLAY=":$display"
export GDK_BACKEND=x11
export NO_AT_BRIDGE=1

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"

failed=0
run_tests() { # dir, label, extra ctest args
    local dir=$1 label=$2
    shift 2
    echo "=== Tests: $label"
    if ! ctest --test-dir "$dir" -j "$jobs" --output-on-failure --no-tests=ignore "$@"; then
        echo "=== Tests failed: $label"
        failed=1
    fi
}

# Each build is made, tested and, when the disk runs short, removed before the next one starts, so
# that a run needs the space of its largest build rather than of all of them together. Debug
# information is kept to line tables: enough for the sanitizers' stack traces, a fraction of the size.
configure() { # dir, extra cmake options...
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORLIN_BASELINE=$baseline \
        -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
        "$@" >/dev/null
}

build() { # dir, cmake build args...
    local dir=$1
    shift
    if ! cmake --build "$dir" -j "$jobs" "$@"; then
        echo "=== Build failed: $dir ($(free_gib) GiB free on its disk)"
        exit 1
    fi
}

free_gib() { # the space left where the builds go, in whole GiB
    df -Pk . | awk 'NR == 2 { print int($4 / 1048576) }'
}

# A finished build is removed only when what is left would not comfortably hold the next one; a
# machine with room keeps every build, so that the next run is incremental.
keep_gib=${QUORLIN_KEEP_BUILDS_GIB:-12}
release() { # dir
    local dir=$1 left
    left=$(free_gib)
    if [ "$left" -lt "$keep_gib" ]; then
        echo "=== Only $left GiB free: removing $dir, whose tests have run"
        rm -rf "$dir"
    fi
}

echo "=== $(free_gib) GiB free for the builds"
configure build/normal
build build/normal
run_tests build/normal normal
if [ "$quick" != 1 ]; then
    echo "=== Benchmarks (one short run each, to keep them working)"
    for b in build/normal/bin/bench_*; do
        [ -x "$b" ] || continue
        echo "$(basename "$b")"
        if ! "$b" --benchmark_min_time=0.01 >"$work/bench.log" 2>&1; then
            cat "$work/bench.log"
            echo "=== Benchmark failed: $b"
            failed=1
        fi
    done
    release build/normal

    # The benchmarks run from the normal build only, so the sanitizer builds leave them out.
    configure build/asan -DQUORLIN_SANITIZE=ON -DQUORLIN_BENCH=OFF
    build build/asan
    run_tests build/asan "address and undefined-behaviour sanitizers"
    release build/asan

    if [ -d tests/session ] && compgen -G "tests/session/*.cpp" >/dev/null; then
        configure build/tsan -DQUORLIN_TSAN=ON -DQUORLIN_GUI=OFF -DQUORLIN_BENCH=OFF
        # The Creatures 2 reader hands work to threads of its own (the world probe, the parse crew).
        build build/tsan --target quorlin_session_tests quorlin_engine_tests
        run_tests build/tsan "thread sanitizer (session, Creatures 2 reader)" \
            -R '^(EngineSession|Session|C2|[A-Za-z]+/C2)'
        release build/tsan
    fi

    if compgen -G "fuzz/*.cpp" >/dev/null; then
        CC=clang CXX=clang++ configure build/fuzz -DQUORLIN_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
        build build/fuzz
        seconds=${QUORLIN_FUZZ_SECONDS:-20}
        echo "=== Fuzz targets ($seconds s each)"
        for f in build/fuzz/bin/fuzz_*; do
            [ -x "$f" ] || continue
            name=$(basename "$f")
            corpus_seed="fuzz/corpus/${name#fuzz_}"
            corpus="$work/corpus-$name"
            mkdir -p "$corpus"
            [ -d "$corpus_seed" ] && cp -r "$corpus_seed"/. "$corpus"/
            # Inputs of 1 MiB, run once each and then fuzzed with the rest: replies that large reach
            # every parser, and one that is slow on them fails on the time-out.
            large="$work/large-$name"
            if ! python3 fuzz/large_inputs.py "${name#fuzz_}" "$large"; then
                echo "=== No 1 MiB inputs for $name (python3 is needed)"
                failed=1
            elif ! "$f" -rss_limit_mb=2048 -timeout=10 "$large"/* >"$work/fuzz.log" 2>&1; then
                tail -n 60 "$work/fuzz.log"
                echo "=== Fuzz target failed on its 1 MiB inputs: $name"
                failed=1
            else
                cp "$large"/* "$corpus"/
            fi
            rm -rf "$large"
            if "$f" -max_total_time="$seconds" -max_len=1048576 -rss_limit_mb=2048 -timeout=10 \
                -print_final_stats=0 "$corpus" >"$work/fuzz.log" 2>&1; then
                echo "$name: $(grep -o 'Done [0-9]* runs' "$work/fuzz.log" | tail -n 1)"
            else
                tail -n 60 "$work/fuzz.log"
                echo "=== Fuzz target failed: $name"
                failed=1
            fi
            rm -rf "$corpus"
        done
        release build/fuzz
    fi
fi

if [ "$failed" != 0 ]; then
    echo "Some tests failed."
    exit 1
fi
echo "All tests passed."
