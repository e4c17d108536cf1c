#!/usr/bin/env bash
# pullgen beside `wc -l` on the same 100 MB catalogs, run alternately: the median ratio against
# the goal (2.0 or less unless GOAL says otherwise), on each catalog.
# Usage: bench/pullgen_bench.sh [MEGABYTES]    (RUNS=9 pairs by default; GOAL=2.0 by default;
#        PROGRAM_CPUS=0,1 TOOL_CPUS=0 pin pullgen and wc, see catalog_bench_lib.sh;
#        LIST_DIR=/dev/shm writes the list on a file system in memory, where the sync that makes
#        the finished list safe on disk does not wait for the disk)
set -uo pipefail
cd "$(dirname "$0")/.."
mb=${1:-100}
source bench/catalog_bench_lib.sh
build_targets pullgen
while read -r label catalog; do
  compare "pullgen vs wc -l, $label" "${GOAL:-2.0}" --a "$(program "build/bin/pullgen $catalog ${LIST_DIR:-$work}/BENCH.DL")" \
    --b "$(tool "wc -l $catalog")"
done < <(catalogs "$mb")
exit $status
