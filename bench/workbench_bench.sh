#!/usr/bin/env bash
# The workbench at scale, each against a plain tool on the same file, run alternately:
#   the File/Open scan (index and reject file) vs `wc -l`          goal: ratio 2.0 or less
#   a search matching nothing over every entry vs `grep -c -i`     goal: ratio 1.5 or less
# on 100 MB catalogs of both generators, and the browse view's jumps on a catalog of a million
# entries (goal: under 1 ms each).
# Usage: bench/workbench_bench.sh [MEGABYTES] [BROWSE_MEGABYTES]    (RUNS=9 pairs by default;
#        SCAN_GOAL=2.0 by default; PROGRAM_CPUS=0,1 TOOL_CPUS=0 pin the workbench's passes and
#        the plain tools, see catalog_bench_lib.sh)
set -uo pipefail
cd "$(dirname "$0")/.."
mb=${1:-100}
browse_mb=${2:-300}
source bench/catalog_bench_lib.sh
build_targets workbench_bench browse_bench
bench_tool="build/bench/workbench_bench"
template=build/bin/TARVSTD.TPL
nowhere="TEXT THAT IS NOWHERE"
while read -r label catalog; do
  # The reject file is appended to by every scan.
  compare "scan vs wc -l, $label" "${SCAN_GOAL:-2.0}" --prep "rm -f $work/TARVEN.REJ" \
    --a "$(program "$bench_tool $catalog $template $work scan")" --a-seconds 'scan: .*, ([0-9.]+) s' \
    --b "$(tool "wc -l $catalog")"
  compare "search vs grep -c -i, $label" 1.5 --prep "rm -f $work/TARVEN.REJ" \
    --a "$(program "$bench_tool $catalog $template $work")" --a-seconds 'search: .*, ([0-9.]+) s' \
    --b "$(tool "grep -c -i '$nowhere' $catalog") || true"
done < <(catalogs "$mb")

big=$work/OWN$browse_mb.CAT
make_catalog "$big" "$browse_mb"
rm -f "$work/TARVEN.REJ"
build/bench/browse_bench "$big" "$template" "$work" | tee "$work/browse.txt"
# The goal is on the medians; the largest time is shown for what a busy machine adds.
awk '/median/ { for (i = 1; i < NF; ++i) if ($i == "median" && $(i+1) + 0 >= 1.0) bad = 1 } END {
  print bad ? "browse jumps: MISS the goal of under 1 ms" : "browse jumps: all under 1 ms (goal met)"
  exit bad }' "$work/browse.txt" || status=1
exit $status
