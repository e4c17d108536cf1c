#!/usr/bin/env bash
# recseq against GNU sort on index files of 62-byte records (the workbench's layout), run
# alternately: the median ratio recseq / sort against the goal (0.5 or less), sort with its
# default threads and memory, recseq within its RECSEQMEM budget (256 MiB unless set). Both
# outputs are checked to agree after the runs.
#
#   bench/recseq_bench.sh                       # 1e7 records, the workbench's keys and the default key
#   RECSEQ_BENCH_SIZES="1e6 1e7" RECSEQMEM=64M bench/recseq_bench.sh
#
# Environment: RECSEQ (the program, default build/bin/recseq beside this folder),
# RECSEQ_BENCH_DIR (work folder, default /tmp/recseq_bench; the generated files are kept there
# for the next run), RECSEQ_BENCH_SIZES, RECSEQTHREADS, RUNS (pairs of runs, default 5).
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
recseq=${RECSEQ:-$here/../build/bin/recseq}
work=${RECSEQ_BENCH_DIR:-/tmp/recseq_bench}
sizes=${RECSEQ_BENCH_SIZES:-1e7}
runs=${RUNS:-5}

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

# Key sets: name, recseq keys, sort keys. The workbench's keys are library, date descending,
# name, extension; the default key covers the whole 62-byte record, which for sort is the line.
key_names=("workbench keys" "default key")
recseq_keys=("22-23A 42-49D 1-6A 7-9A" "")
sort_keys=("-k1.22,1.23 -k1.42,1.49r -k1.1,1.6 -k1.7,1.9" "")

echo "recseq: memory ${RECSEQMEM:-256M (default)}, threads ${RECSEQTHREADS:-one per core};" \
     "sort: its default threads and memory"
status=0
for n in $sizes; do
    records=$(python3 -c "print(int(float('$n')))")
    source=$work/index_$records.txt
    [[ -s $source ]] || python3 "$here/recseq_gen_index.py" "$records" "$source"
    target=$work/WORK.IDX
    for k in "${!key_names[@]}"; do
        python3 "$here/compare.py" --runs "$runs" --goal 0.5 \
            --name "recseq vs sort -s, $records records, ${key_names[$k]}" \
            --prep "rm -f $work/WORK.BAK $work/sorted.txt && cp $source $target" \
            --a "$recseq $target 64 ${recseq_keys[$k]} /Q" \
            --b "LC_ALL=C sort -s -T $TEMP -t \$'\\001' ${sort_keys[$k]} -o $work/sorted.txt $source" \
            || status=1
        # The last turn was sort's; sort once more with recseq to compare the outputs.
        cp "$source" "$target"
        # shellcheck disable=SC2086
        "$recseq" "$target" 64 ${recseq_keys[$k]} /Q
        # shellcheck disable=SC2086
        LC_ALL=C sort -s -T "$TEMP" -t $'\001' ${sort_keys[$k]} -o "$work/sorted.txt" "$source"
        if cmp -s "$target" "$work/sorted.txt"; then
            echo "  outputs identical"
        else
            echo "  outputs DIFFER"
            status=1
        fi
    done
done
rm -f "$work/WORK.IDX" "$work/WORK.BAK" "$work/sorted.txt"
exit $status
