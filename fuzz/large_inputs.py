#!/usr/bin/env python3
"""Writes inputs of exactly 1 MiB for one fuzz target into a folder, so that every target also meets
replies as large as the transports accept: each seed's bytes repeated after its first byte (which picks
the parser), and, for the Creatures 1 and 2 reply targets, replies made of markers and separators that
never close a record.

    large_inputs.py TARGET FOLDER      (TARGET as in fuzz/corpus/TARGET)
"""
import os
import struct
import sys

SIZE = 1 << 20
HERE = os.path.dirname(os.path.abspath(__file__))


def fill(head, piece, tail=b""):
    room = SIZE - len(head) - len(tail)
    body = piece * (room // len(piece) + 1)
    return head + body[:room] + tail


def numbers(count, value=b"0"):
    return (value + b"|") * count


C1_SNAPSHOT = b"100|1800|1|2|0|0|0|3|4|-1|77|Bob|" + numbers(16) + numbers(256) + b"1|4|" + numbers(8, b"1") + b"|"
C2_SNAPSHOT = b"100|1800|1|2|0|0|0|0|0|3|4|-1|77|Bob|" + numbers(17) + numbers(256) + b"1|4|" + numbers(8, b"1") + b"|"
END = b"~QL~END|ENDCAPTURE|"
SNAP = b"~QL~SNAP|"
CAPTURE = b"QLC1BUILD|6|QLC1CAP1|"


def c1_replies():
    return {
        "overview_pieces": fill(b"\x01", b"a|b|c&"),
        "capture_end_markers": fill(b"\x05" + CAPTURE, END),
        "capture_snapshot_markers": fill(b"\x05" + CAPTURE + b"~QL~CORE|" + C1_SNAPSHOT + b"7|", SNAP, END),
        "capture_both_markers": fill(b"\x05" + CAPTURE + b"~QL~CORE|" + C1_SNAPSHOT, SNAP + END),
    }


def framed(*parts):
    return b"".join(struct.pack("<I", len(part)) + part for part in parts)


def c2_read_cycle():
    discovery = (b"QLC2BUILD|46|QLC2DISC1|5000|0|ENTRY|2FAEBFCC|1010|1|Alba|ENDROSTER|SELECTED|2FAEBFCC|1010|"
                 b"ENDDISC")
    head = b"QLC2BUILD|46|QLC2CAP2|5000|0|2FAEBFCC|1010|" + C2_SNAPSHOT + b"7|"
    room = SIZE - 8 - len(discovery)
    capture = fill(head, SNAP)[: room]
    return {"capture_snapshot_markers": framed(discovery, capture)}


def classic_sfc_caos():
    header = b"SFC-CAOS/1 OK %d\n"
    body_size = SIZE - len(header % SIZE)
    body = fill(b"", b"line\n", b"game=2")[SIZE - body_size:]
    return {"info_lines_without_equals": (header % len(body)) + body}


def main():
    target, folder = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    inputs = {}
    seeds = os.path.join(HERE, "corpus", target)
    if os.path.isdir(seeds):
        for name in sorted(os.listdir(seeds))[:6]:
            with open(os.path.join(seeds, name), "rb") as seed:
                data = seed.read()
            if len(data) > 1:
                inputs["repeated_" + name] = fill(data[:1], data[1:])
    inputs.update({"c1_replies": c1_replies, "c2_read_cycle": c2_read_cycle,
                   "classic_sfc_caos": classic_sfc_caos}.get(target, dict)())
    for name, data in inputs.items():
        assert len(data) == SIZE, name
        with open(os.path.join(folder, "large_" + name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
