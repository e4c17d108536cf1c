# Shared by the catalog benchmarks (sourced): the work directory, generated catalogs and timing.

work=bench/work
mkdir -p "$work"

# Builds the named targets quietly, with the generator of catalogs.
build_targets() {
  cmake -S . -B build >/dev/null
  cmake --build build -j "$(nproc)" --target gen_catalog tarv_data "$@" >/dev/null
}

# A generated catalog of at least MEGABYTES in FILE, made once and kept.
make_catalog() {  # FILE MEGABYTES
  [ -f "$1" ] && [ "$(stat -c %s "$1")" -ge $(($2 * 1024 * 1024)) ] || build/bench/gen_catalog "$1" "$2"
  cat "$1" >/dev/null  # warm the cache
}

# The best of RUNS runs of a command, in nanoseconds.
best_ns() {
  local best="" t0 t1
  for _ in $(seq "${RUNS:-9}"); do
    t0=$(date +%s%N); "$@" >/dev/null 2>&1 || true; t1=$(date +%s%N)
    if [ -z "$best" ] || [ $((t1 - t0)) -lt "$best" ]; then best=$((t1 - t0)); fi
  done
  echo "$best"
}
