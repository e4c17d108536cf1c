#!/usr/bin/env python3
"""Writes an index file of workbench index records for the recseq benchmark.

Each record is 60 characters and CR LF: name (1-6), extension (7-9), uploader ID (10-21),
library (22-23), type (24-26), size (27-35), download count (36-41), date yyyymmdd (42-49) and
the entry's byte offset (50-60). Usage: recseq_gen_index.py COUNT OUTPUT [SEED]
"""
import random
import sys

LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
EXTENSIONS = ["TXT", "ZIP", "ARC", "GIF", "EXE", "DOC", "LZH", "BAS", "C  ", "PAS"]
TYPES = ["BIN", "TXT", "ASC"]


def main() -> None:
    count = int(float(sys.argv[1]))
    output = sys.argv[2]
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    letters = LETTERS
    offset = 0
    with open(output, "wb") as out:
        batch = []
        for _ in range(count):
            name = "".join(rng.choices(letters, k=rng.randint(3, 6))).ljust(6)
            year = rng.randint(1985, 1999)
            record = "%s%s%-12s%2d%s%9d%6d%04d%02d%02d%11d\r\n" % (
                name,
                rng.choice(EXTENSIONS),
                "%d,%d" % (rng.randint(70000, 77777), rng.randint(1, 3777)),
                rng.randint(0, 20),
                rng.choice(TYPES),
                rng.randint(100, 2000000),
                rng.randint(0, 9999),
                year, rng.randint(1, 12), rng.randint(1, 28),
                offset,
            )
            offset += rng.randint(200, 2000)
            batch.append(record)
            if len(batch) >= 100000:
                out.write("".join(batch).encode("ascii"))
                batch.clear()
        out.write("".join(batch).encode("ascii"))


if __name__ == "__main__":
    main()
