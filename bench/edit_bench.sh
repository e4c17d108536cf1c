#!/usr/bin/env bash
# The editing commands at scale, each against the tool a user would use instead, run
# alternately (bench/compare.py), with the index in catalog order and as a Sort by name leaves it:
#   Save after a Sort by name, index rebuilt      vs cp, then sync of the copy   goal 3.0
#   Save in catalog order, one entry deleted      vs cp, then sync of the copy   goal 2.0
#   Print to a file (TARVEN_LPT1)                 vs cp                          goal 3.0
#   Print using (the work file written)           vs cp                          goal 3.0
#   Search, View Newer, View Older, none found    vs grep -c -i                  goal 1.5
#   Extract / Delete matching, A at the first     vs grep -c -i of the same text goal 2.0
#   Convert, index rebuilt                        vs cp, then sync of the copy   goal 3.0
#   Select, then End                              under 100 ms
# The copying commands run on a catalog of EDIT_MB megabytes (default 100; 1000 for the 1 GB
# figures), the interactive ones on a catalog of EDIT_ENTRIES entries (default 1,000,000); both
# from /work/shared/bench/gen_catalog.py with seed 7.
# Usage: EDIT_MB=100 EDIT_ENTRIES=1000000 RUNS=5 bench/edit_bench.sh
#        ROWS=REGEX runs only the rows whose names it matches (grep -E), e.g. ROWS='Print'.
set -uo pipefail
cd "$(dirname "$0")/.."
source bench/catalog_bench_lib.sh
mb=${EDIT_MB:-100}
entries=${EDIT_ENTRIES:-1000000}
build_targets edit_bench
tool="build/bench/edit_bench"
template=build/bin/TARVSTD.TPL
[ -f "$GEN_CATALOG_PY" ] || { echo "$GEN_CATALOG_PY not found" >&2; exit 2; }
big=$work/EDIT${mb}MB.CAT
[ -f "$big" ] || python3 "$GEN_CATALOG_PY" --mb "$mb" --seed 7 >"$big"
many=$work/EDIT${entries}E.CAT
[ -f "$many" ] || python3 "$GEN_CATALOG_PY" --entries "$entries" --seed 7 >"$many"
copy=$work/COPY.CAT
nowhere="TEXT THAT IS NOWHERE"
# The text Extract and Delete match (edit_bench.cpp's kFoundInSome).
some="GAME"

# ROW-NAME GOAL CATALOG COMMAND ORDER PEER
row() {
  local name=$1 goal=$2 catalog=$3 command=$4 order=$5 peer=$6
  grep -qE -- "${ROWS:-.}" <<<"$name ($order)" || return 0
  compare "$name ($order)" "$goal" \
    --a "$tool $catalog $template $work $command $order" --a-seconds "$command: .*, ([0-9.]+) s" \
    --b "$peer"
}
cp_sync="cp $big $copy && sync $copy"
cp_only="cp $big $copy"
grep_many="grep -c -i '$nowhere' $many || true"
grep_some="grep -c -i '$some' $big || true"

echo "machine load: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
row "Save after Sort by name vs cp+sync" 3.0 "$big" save sorted "$cp_sync"
row "Save, one entry deleted vs cp+sync" 2.0 "$big" save-one-deleted catalog "$cp_sync"
for order in catalog sorted; do
  row "Print to a file vs cp" 3.0 "$big" print $order "$cp_only"
  row "Print using vs cp" 3.0 "$big" print-using $order "$cp_only"
done
for order in catalog sorted; do
  for command in search newer older; do
    row "$command, none found vs grep -c -i" 1.5 "$many" $command $order "$grep_many"
  done
done
for order in catalog sorted; do
  row "Extract matching, A vs grep -c -i" 2.0 "$big" extract $order "$grep_some"
  row "Delete matching, A vs grep -c -i" 2.0 "$big" delete $order "$grep_some"
  row "Convert vs cp+sync" 3.0 "$big" convert $order "$cp_sync"
  # Select, then End: the time of its own, against a goal of 100 ms.
  grep -qE -- "${ROWS:-.}" <<<"Select, then End ($order)" || continue
  for _ in 1 2 3; do "$tool" "$many" "$template" "$work" select-end $order; done |
    sed -n 's/.*, \([0-9.]*\) s$/\1/p' | sort -n | sed -n 2p |
    awk -v o=$order '{ ms = $1 * 1000; printf "Select, then End (%s)%27s %8.1f ms  goal < 100 ms: %s\n",
      o, "", ms, ms < 100 ? "meets" : "MISSES"; exit ms >= 100 }' || status=1
done
rm -f "$copy" "$work/SAVED.CAT" "$work/LPT1.PRN" "$work/TARVIX.\$\$W" "$work/EXTRACT.CAT"
exit $status
