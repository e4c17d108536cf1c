#!/usr/bin/env bash
# Times pullgen on a generated ~100 MB catalog beside `wc -l` on the same file.
# Usage: bench/pullgen_bench.sh [MEGABYTES] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
mb=${1:-100}
RUNS=${2:-5}
source bench/catalog_bench_lib.sh
build_targets pullgen
catalog=$work/BENCH.CAT
make_catalog "$catalog" "$mb"
echo "catalog: $catalog, $(stat -c %s "$catalog") bytes, $(wc -l <"$catalog") lines"
wc_ns=$(best_ns wc -l "$catalog")
pg_ns=$(best_ns build/bin/pullgen "$catalog" "$work/BENCH.DL")
build/bin/pullgen "$catalog" "$work/BENCH.DL" | sed -n 2,4p
awk -v w="$wc_ns" -v p="$pg_ns" 'BEGIN {
  printf "wc -l:   %8.3f s\npullgen: %8.3f s\nratio:   %8.2f (target: 3.00 or less)\n", w/1e9, p/1e9, p/w }'
