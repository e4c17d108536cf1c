#!/usr/bin/env bash
# pullgen beside `wc -l` on the same 100 MB catalogs, run alternately: the median ratio against
# the goal (2.0 or less), on each catalog.
# Usage: bench/pullgen_bench.sh [MEGABYTES]    (RUNS=9 pairs by default)
set -uo pipefail
cd "$(dirname "$0")/.."
mb=${1:-100}
source bench/catalog_bench_lib.sh
build_targets pullgen
while read -r label catalog; do
  compare "pullgen vs wc -l, $label" 2.0 --a "build/bin/pullgen $catalog $work/BENCH.DL" \
    --b "wc -l $catalog"
done < <(catalogs "$mb")
exit $status
