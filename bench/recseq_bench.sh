#!/usr/bin/env bash
# recseq against GNU sort on index files of 62-byte records (the workbench's layout).
#
# For each size and memory budget, sorts the same file with recseq and with
# `LC_ALL=C sort -s --parallel=1 -S <memory>` on the equivalent keys, prints both times (the best
# of RECSEQ_BENCH_REPEAT runs each, default 3, so a busy machine disturbs the figures less) and
# their ratio (recseq / sort; 1.0 or less is the target), and checks that both outputs agree.
#
#   bench/recseq_bench.sh                      # sizes 1e5 1e6 1e7, memory 256M and 16M
#   RECSEQ_BENCH_SIZES="1e5 1e6" bench/recseq_bench.sh
#
# Environment: RECSEQ (the program, default build/bin/recseq beside this folder),
# RECSEQ_BENCH_DIR (work folder, default /tmp/recseq_bench; the generated files are kept there
# for the next run), RECSEQ_BENCH_SIZES, RECSEQ_BENCH_MEMORY, RECSEQ_BENCH_REPEAT.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
recseq=${RECSEQ:-$here/../build/bin/recseq}
work=${RECSEQ_BENCH_DIR:-/tmp/recseq_bench}
sizes=${RECSEQ_BENCH_SIZES:-1e5 1e6 1e7}
memories=${RECSEQ_BENCH_MEMORY:-256M 16M}
repeat=${RECSEQ_BENCH_REPEAT:-3}

[[ -x $recseq ]] || { echo "recseq not found at $recseq (build it first)" >&2; exit 1; }
mkdir -p "$work"
export TEMP=$work/tmp
mkdir -p "$TEMP"

# The largest file, its copy, both outputs, the backup and the runs: about 6 times its size.
largest=0
for n in $sizes; do
    records=$(python3 -c "print(int(float('$n')))")
    (( records > largest )) && largest=$records
done
need_kb=$(( largest * 62 * 6 / 1024 ))
free_kb=$(df -Pk "$work" | awk 'NR == 2 { print $4 }')
if (( free_kb < need_kb )); then
    echo "not enough disk space in $work: need about $((need_kb / 1024)) MiB, have $((free_kb / 1024)) MiB" >&2
    exit 1
fi

now() { date +%s.%N; }
elapsed() { python3 -c "print('%.3f' % ($2 - $1))"; }
least() { python3 -c "print('%.3f' % min($1, $2))"; }

# Key sets: name, recseq keys, sort keys. The workbench's keys are library, date descending,
# name, extension; the default key covers the whole 62-byte record, which for sort is the line.
key_names=("workbench" "default")
recseq_keys=("22-23A 42-49D 1-6A 7-9A" "")
sort_keys=("-k1.22,1.23 -k1.42,1.49r -k1.1,1.6 -k1.7,1.9" "")

printf '%-9s %-6s %-10s %10s %10s %7s  %s\n' records memory keys recseq_s sort_s ratio outputs
for n in $sizes; do
    records=$(python3 -c "print(int(float('$n')))")
    source=$work/index_$records.txt
    if [[ ! -s $source ]]; then
        python3 "$here/recseq_gen_index.py" "$records" "$source"
    fi
    for memory in $memories; do
        for k in "${!key_names[@]}"; do
            target=$work/WORK.IDX
            r=999999
            s=999999
            for ((i = 0; i < repeat; i++)); do
                rm -f "$target" "$work/WORK.BAK" "$work/sorted.txt"
                cp "$source" "$target"
                sync "$target"

                t0=$(now)
                # shellcheck disable=SC2086
                RECSEQMEM=$memory "$recseq" "$target" 64 ${recseq_keys[$k]} /Q
                t1=$(now)
                # shellcheck disable=SC2086
                LC_ALL=C sort -s --parallel=1 -S "$memory" -T "$TEMP" -t $'\001' ${sort_keys[$k]} \
                    -o "$work/sorted.txt" "$source"
                t2=$(now)
                r=$(least "$r" "$(elapsed "$t0" "$t1")")
                s=$(least "$s" "$(elapsed "$t1" "$t2")")
            done

            if cmp -s "$target" "$work/sorted.txt"; then
                agree="identical"
            elif cmp -s <(sort "$target") <(sort "$work/sorted.txt") && \
                 LC_ALL=C sort -c -s -t $'\001' ${sort_keys[$k]} "$target" 2>/dev/null; then
                agree="same key order"
            else
                agree="DIFFER"
            fi
            ratio=$(python3 -c "print('%.2f' % ($r / $s))")
            printf '%-9s %-6s %-10s %10s %10s %7s  %s\n' "$records" "$memory" "${key_names[$k]}" \
                "$r" "$s" "$ratio" "$agree"
        done
    done
done
rm -f "$work/WORK.IDX" "$work/WORK.BAK" "$work/sorted.txt"
