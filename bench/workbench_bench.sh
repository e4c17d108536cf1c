#!/usr/bin/env bash
# The workbench at scale: the scan of a generated 100 MB catalog (the code File/Open runs) beside
# `wc -l` on the same file, and a full search that matches nothing over a million entries.
# Usage: bench/workbench_bench.sh [MEGABYTES] [SEARCH_MEGABYTES]
set -euo pipefail
cd "$(dirname "$0")/.."
mb=${1:-100}
search_mb=${2:-300}
source bench/catalog_bench_lib.sh
build_targets workbench_bench

catalog=$work/BENCH.CAT
rm -f "$work/TARVEN.REJ"  # appended to by every scan
make_catalog "$catalog" "$mb"
echo "catalog: $(stat -c %s "$catalog") bytes"
wc_ns=$(best_ns wc -l "$catalog")
best_scan=""
for _ in 1 2 3 4 5; do
  out=$(build/bench/workbench_bench "$catalog" build/bin/TARVSTD.TPL "$work")
  s=$(echo "$out" | sed -n 's/^scan: .*, \([0-9.]*\) s$/\1/p')
  if [ -z "$best_scan" ] || awk "BEGIN{exit !($s < $best_scan)}"; then best_scan=$s; fi
done
echo "$out" | head -1
awk -v w="$wc_ns" -v s="$best_scan" 'BEGIN {
  printf "wc -l:  %8.3f s\nscan:   %8.3f s\nratio:  %8.2f (target: 3.00 or less)\n", w/1e9, s, s/(w/1e9) }'

big=$work/BENCH-1M.CAT
make_catalog "$big" "$search_mb"
build/bench/workbench_bench "$big" build/bin/TARVSTD.TPL "$work" | sed 's/^/1M catalog: /'
