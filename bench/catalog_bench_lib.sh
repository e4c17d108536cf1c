# Shared by the catalog benchmarks (sourced): the work directory, the catalogs and the comparer.

work=bench/work
mkdir -p "$work"
RUNS=${RUNS:-9}
# The second generator of catalogs, kept beside the project; its catalogs are skipped without it.
GEN_CATALOG_PY=${GEN_CATALOG_PY:-../shared/bench/gen_catalog.py}

# Builds the named targets quietly, with the generator of catalogs, in build/ as configured by
# the other scripts.
build_targets() {
  tools/configure-build.sh build >/dev/null
  cmake --build build -j "$(nproc)" --target gen_catalog tarv_data "$@" >/dev/null
}

# A generated catalog of at least MEGABYTES in FILE from our own generator, made once and kept.
make_catalog() {  # FILE MEGABYTES
  [ -f "$1" ] && [ "$(stat -c %s "$1")" -ge $(($2 * 1000 * 1000)) ] || build/bench/gen_catalog "$1" "$2"
}

# The catalogs to measure on, as "label file" lines: our generator's (CR LF) and, when the other
# generator is there, its catalogs with long description lines in CR LF and in LF.
catalogs() {  # MEGABYTES
  make_catalog "$work/OWN$1.CAT" "$1"
  echo "own-crlf $work/OWN$1.CAT"
  [ -f "$GEN_CATALOG_PY" ] || { echo "($GEN_CATALOG_PY not found: its catalogs are left out)" >&2; return 0; }
  local eol
  for eol in crlf lf; do
    local file=$work/GEN$1${eol^^}.CAT
    [ -f "$file" ] || python3 "$GEN_CATALOG_PY" --mb "$1" --seed 7 --eol "$eol" >"$file"
    echo "gen-$eol $file"
  done
}

# PROGRAM_CPUS and TOOL_CPUS, when set, pin our program and the plain tool to those processors
# (a `taskset -c` list): PROGRAM_CPUS=0,1 TOOL_CPUS=0 measures the program on two cores against
# the tool on one. The program sees only the processors it is given and runs as many threads.
pinned() {  # CPUS COMMAND
  if [ -n "$1" ]; then echo "taskset -c $1 $2"; else echo "$2"; fi
}
program() { pinned "${PROGRAM_CPUS:-}" "$1"; }
tool() { pinned "${TOOL_CPUS:-}" "$1"; }

# Runs two commands alternately; prints the medians and the ratio against the goal.
compare() {  # NAME GOAL compare.py-options...
  local name=$1 goal=$2
  shift 2
  python3 bench/compare.py --name "$name" --goal "$goal" --runs "$RUNS" "$@" || status=1
}
status=0
