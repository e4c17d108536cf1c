#!/usr/bin/env python3
"""Runs two commands alternately and prints their medians and the ratio against a goal.

    compare.py --name NAME --goal 2.0 --runs 9 \\
        --a 'build/bin/pullgen CAT OUT.DL' --b 'wc -l CAT' [--prep 'cp SRC DST'] \\
        [--a-seconds REGEX]

A and B run in turns (A B A B ...), so a change in the machine's load falls on both alike. Each
command runs directly (through `bash -c` when it holds shell syntax) with its output sent to a
scratch file, not /dev/null (GNU grep stops at its first match when its output is /dev/null,
which would make a matching search look fast), or captured when a --*-seconds pattern is given: then the figure the command prints itself is
taken instead of its wall time, for a program that times its own part of the work. --prep runs
untimed before every run of A and of B. The ratio printed is median(A) / median(B); the exit
status is 0 when it meets the goal (at most the goal), 1 when not, 2 when a command failed.
"""
import argparse
import re
import shlex
import statistics
import subprocess
import sys
import tempfile
import time


def run_once(command: str, pattern: str | None, prep: str | None) -> float:
    if prep:
        subprocess.run(prep, shell=True, executable="/bin/bash", check=True)
    # A plain command line runs without a shell, whose start would weigh on short runs.
    plain = not any(c in command for c in "|&;<>$`(){}*?")
    with tempfile.TemporaryFile() as sink:
        start = time.perf_counter()
        done = subprocess.run(shlex.split(command) if plain else command, shell=not plain,
                              executable=None if plain else "/bin/bash",
                              stdout=subprocess.PIPE if pattern else sink,
                              stderr=subprocess.DEVNULL, text=True)
        elapsed = time.perf_counter() - start
    if done.returncode != 0 and not pattern:
        raise RuntimeError(f"failed ({done.returncode}): {command}")
    if pattern:
        found = re.search(pattern, done.stdout)
        if not found:
            raise RuntimeError(f"no figure matching {pattern!r} in the output of: {command}")
        return float(found.group(1))
    return elapsed


def main() -> int:
    p = argparse.ArgumentParser()
    p.add_argument("--name", required=True)
    p.add_argument("--goal", type=float, required=True)
    p.add_argument("--runs", type=int, default=9)
    p.add_argument("--a", required=True)
    p.add_argument("--b", required=True)
    p.add_argument("--prep")
    p.add_argument("--a-seconds")
    p.add_argument("--b-seconds")
    args = p.parse_args()

    a_times: list[float] = []
    b_times: list[float] = []
    try:
        # One untimed turn of each first, so both meet a warm page cache.
        run_once(args.a, args.a_seconds, args.prep)
        run_once(args.b, args.b_seconds, args.prep)
        for _ in range(args.runs):
            a_times.append(run_once(args.a, args.a_seconds, args.prep))
            b_times.append(run_once(args.b, args.b_seconds, args.prep))
    except (RuntimeError, subprocess.CalledProcessError) as error:
        print(f"{args.name}: {error}")
        return 2
    a = statistics.median(a_times)
    b = statistics.median(b_times)
    ratio = a / b
    verdict = "meets" if ratio <= args.goal else "MISSES"
    print(f"{args.name:<44} {a:8.3f} s {b:8.3f} s  ratio {ratio:5.2f}  "
          f"goal <= {args.goal:.2f}: {verdict}")
    return 0 if ratio <= args.goal else 1


if __name__ == "__main__":
    sys.exit(main())
