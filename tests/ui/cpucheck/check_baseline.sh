#!/usr/bin/env bash
# Confirms that the processor check can run on any x86-64 processor: the program carries no
# "x86 ISA needed" marker above the baseline (the loader would refuse to start it before the check
# runs), and the check's object holds no instruction above the x86-64 baseline.
#   check_baseline.sh PROGRAM CHECK_OBJECT...
set -euo pipefail
program=$1
shift

if readelf -n "$program" | grep -E 'x86 ISA needed:.*x86-64-v[234]'; then
    echo "FAIL: $program asks the loader for more than the x86-64 baseline"
    exit 1
fi

# Instructions of SSE3 and later, of the v2, v3 and v4 levels, and anything VEX- or EVEX-encoded.
# cpuid and xgetbv are the check's own probes (xgetbv runs only after OSXSAVE was seen).
above='^(v[a-z0-9]+|popcnt|lzcnt|tzcnt|andn|bextr|blsi|blsmsk|blsr|bzhi|mulx|pdep|pext|rorx|sarx|shlx|shrx|movbe|crc32|cmpxchg16b|lahf|sahf|pshufb|palignr|pmaddubsw|phadd[a-z]*|phsub[a-z]*|pmulhrsw|pabs[bwd]|psign[bwd]|ptest|pblend[a-z]*|blendv?p[sd]|pmin[su][bdw]|pmax[su][bdw]|pinsr[bdq]|pextr[bdq]|round[ps][sd]|dpp[sd]|insertps|extractps|pmov[sz]x[a-z]*|pcmpeqq|pcmpgtq|pcmp[ei]str[im]|packusdw|pmuldq|pmulld|phminposuw|mpsadbw|movntdqa|hadd[a-z]*|hsub[a-z]*|addsubp[sd]|lddqu|movddup|movs[hl]dup|fisttp[a-z]*|f16c|xsave[a-z]*|adcx|adox)$'
status=0
for object in "$@"; do
    mnemonics=$(objdump -d --no-show-raw-insn "$object" | awk -F'\t' 'NF >= 2 && $1 ~ /^ *[0-9a-f]+:$/ {split($2, w, " "); print w[1]}')
    if [ -z "$mnemonics" ]; then
        echo "FAIL: no instructions found in $object"
        status=1
        continue
    fi
    if grep -qE '%[yz]mm|%k[0-7]' <(objdump -d "$object"); then
        echo "FAIL: $object uses AVX registers"
        status=1
    fi
    bad=$(printf '%s\n' "$mnemonics" | grep -E "$above" | sort -u || true)
    if [ -n "$bad" ]; then
        echo "FAIL: $object holds instructions above the x86-64 baseline: $bad"
        status=1
    fi
done
[ "$status" = 0 ] && echo "The processor check is baseline-only."
exit $status
