#!/usr/bin/env bash
# catexport on the same 100 MB catalogs, run alternately with its yardsticks: CSV and JSON Lines
# beside pullgen (goal 2.0 or less), the database beside a CSV loaded by the sqlite3 shell with
# the same indexes and full-text index (goal 1.5 or less).
# Usage: bench/catexport_bench.sh [MEGABYTES]    (RUNS=9 pairs by default)
#   FORMATS="csv jsonl" measures only those of csv, jsonl and sqlite.
#   SETTLE=1 lets the disk settle before every run (a second, then sync): the disk's work left
#   behind by one run (writing back and freeing a large output) otherwise falls on the next one,
#   the peer's as often as its own.
set -uo pipefail
cd "$(dirname "$0")/.."
mb=${1:-100}
formats=${FORMATS:-csv jsonl sqlite}
source bench/catalog_bench_lib.sh
build_targets pullgen catexport
settle=()
[ -n "${SETTLE:-}" ] && settle=(--prep "sleep 1; sync")
measures() { [[ " $formats " == *" $1 "* ]]; }
if measures sqlite; then
  command -v sqlite3 >/dev/null || { echo "sqlite3 (the shell) is needed for the database's yardstick" >&2; exit 2; }
fi
while read -r label catalog; do
  measures csv && compare "catexport csv vs pullgen, $label" 2.0 "${settle[@]}" \
    --a "build/bin/catexport -o $work/BENCH.csv $catalog" --b "build/bin/pullgen $catalog $work/BENCH.DL"
  measures jsonl && compare "catexport jsonl vs pullgen, $label" 2.0 "${settle[@]}" \
    --a "build/bin/catexport -f jsonl -o $work/BENCH.jsonl $catalog" \
    --b "build/bin/pullgen $catalog $work/BENCH.DL"
  measures sqlite && compare "catexport sqlite vs csv and sqlite3 .import, $label" 1.5 \
    --a "build/bin/catexport -f sqlite -o $work/BENCH.db $catalog" \
    --b "bench/catexport_sqlite_baseline.sh $catalog $work/BASE.db"
done < <(catalogs "$mb")
rm -f "$work"/BENCH.csv "$work"/BENCH.jsonl "$work"/BENCH.db "$work"/BASE.db
exit $status
