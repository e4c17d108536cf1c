#!/usr/bin/env bash
# Times pullgen on a generated ~100 MB catalog beside `wc -l` on the same file.
# Usage: bench/pullgen_bench.sh [MEGABYTES] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
mb=${1:-100}
runs=${2:-5}
cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc)" --target pullgen gen_catalog tarv_data >/dev/null
work=bench/work
mkdir -p "$work"
catalog=$work/BENCH.CAT
[ -f "$catalog" ] && [ "$(stat -c %s "$catalog")" -ge $((mb * 1024 * 1024)) ] ||
  build/bench/gen_catalog "$catalog" "$mb"
echo "catalog: $catalog, $(stat -c %s "$catalog") bytes, $(wc -l <"$catalog") lines"

# Best of N runs of a command, in nanoseconds (warm cache).
best_ns() {
  local best_t="" t0 t1 t
  for _ in $(seq "$runs"); do
    t0=$(date +%s%N); "$@" >/dev/null 2>&1 || true; t1=$(date +%s%N)
    t=$((t1 - t0))
    if [ -z "$best_t" ] || [ "$t" -lt "$best_t" ]; then best_t=$t; fi
  done
  echo "$best_t"
}
cat "$catalog" >/dev/null
wc_ns=$(best_ns wc -l "$catalog")
pg_ns=$(best_ns build/bin/pullgen "$catalog" "$work/BENCH.DL")
build/bin/pullgen "$catalog" "$work/BENCH.DL" | sed -n 2,4p
awk -v w="$wc_ns" -v p="$pg_ns" 'BEGIN {
  printf "wc -l:   %8.3f s\npullgen: %8.3f s\nratio:   %8.2f (target: 3.00 or less)\n", w/1e9, p/1e9, p/w }'
