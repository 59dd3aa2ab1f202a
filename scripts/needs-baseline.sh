#!/usr/bin/env bash
# Prints ON when this processor lacks a feature of x86-64-v3 (so the program must be built for the
# x86-64 baseline), OFF otherwise.
flags=$(grep -m1 '^flags' /proc/cpuinfo 2>/dev/null || true)
for feature in avx avx2 bmi1 bmi2 f16c fma abm movbe xsave sse4_1 sse4_2 ssse3 popcnt cx16; do
    case " ${flags#*:} " in
    *" $feature "*) ;;
    *) echo ON; exit 0 ;;
    esac
done
echo OFF
