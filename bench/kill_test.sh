#!/usr/bin/env bash
# Kill test: ends recseq and the workbench with SIGKILL at random moments of their work and checks
# that no file is lost and no scratch file outlives the next run.
#
#   bench/kill_test.sh [KILLS]          # default 120 kills, shared out over seven scenarios
#
# Scenarios (each kill is one line of the output):
#   recseq-runs    recseq on a large index file with a small RECSEQMEM: sorted runs in TEMP
#   recseq-window  the same file with a window larger than the file: one sort, one write
#   save           tarven (in tmux) saving a catalog after Delete matching removed entries
#   convert        tarven converting the catalog onto itself (File/Convert)
#   delete         tarven deleting the entries matching a search string, A answered
#   extract        tarven extracting those entries to a destination file, A answered
#   move           tarven moving them there, A answered
# After each kill the file the program was changing must be byte for byte its old contents or
# the contents a clean run made (the sorter's input; the catalog; for Delete the index, while the
# catalog stays as it was), never anything else. A destination of Extract and Move must hold its
# old bytes, or those bytes followed by whole entries of the clean run, in their order (its
# closing Ctrl-Z bytes gone and its last line ended, as a clean run leaves it), never part of an
# entry; for Move the index is old or new as for Delete (new only with every entry in the
# destination), and the catalog stays as it was. Then the same work is run again to the end on
# the same file, and every file left in the program, catalog, sort and TEMP directories that is
# not one of the files that belong there counts as leftover scratch.
#
# Environment: KILL_TEST_DIR (work folder, default /tmp/tarv_kill_test; generated inputs are kept
# there for the next run), KILL_TEST_RECORDS (index records for recseq, default 2e6),
# KILL_TEST_CATALOG_MB (catalog size, default 80), KILL_TEST_SEED (random seed).
# Exit status: 0 when every kill left whole files and no leftover scratch; 1 on any loss,
# leftover or step that could not be driven; 2 when the test could not be set up.
# Needs tmux and python3; builds tarven, recseq, their data files and gen_catalog in build/ first.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2

kills=${1:-120}
work=${KILL_TEST_DIR:-/tmp/tarv_kill_test}
records=$(python3 -c "print(int(float('${KILL_TEST_RECORDS:-2e6}')))")
catalog_mb=${KILL_TEST_CATALOG_MB:-80}
seed=${KILL_TEST_SEED:-$$}
RANDOM=$seed
search=virus                      # Delete matching takes the entries holding this word
sort_keys=(64 22-23A 42-49D 1-6A 7-9A /Q) # the workbench's own sort of its index
small_memory=16M                  # far less than the file: sorted runs in TEMP
large_memory=$((records * 62 * 4 / 1048576 + 64))M # room for the whole file and its entries

die() { echo "kill_test: $*" >&2; exit 2; }
[[ $kills =~ ^[0-9]+$ ]] && ((kills > 0)) || die "usage: bench/kill_test.sh [KILLS]"
command -v tmux >/dev/null || die "tmux is needed"
command -v python3 >/dev/null || die "python3 is needed"

prog=$work/prog   # a program directory of its own: TARVEN.CFG and TARVEN.REJ stay in it
cat_dir=$work/cat
temp=$work/temp   # TEMP for both programs: the index, the sorter's runs
sort_dir=$work/sort
ref=$work/ref     # old and new contents to compare with
catalog=$cat_dir/LIB.CAT
destination=$cat_dir/OUT.TXT # of Extract and Move; a DOS file whose last line has no line end
sort_file=$sort_dir/WORK.IDX
status_file=$work/tarven.status
socket=kill-test-$$
tmux_cmd=(tmux -L "$socket" -f /dev/null)
term=tmux-256color
infocmp "$term" >/dev/null 2>&1 || term=screen

# Files that belong in each directory; anything else there after a run is leftover scratch.
declare -A belongs=(
    [$prog]="tarven recseq TARVSTD.TPL TARVEN.HLP TARVEN.CFG TARVEN.REJ"
    [$cat_dir]="LIB.CAT OUT.TXT"
    [$temp]=""
    [$sort_dir]="WORK.IDX WORK.BAK"
)

running_pid=""
cleanup() {
    [[ -n $running_pid ]] && kill -KILL "$running_pid" 2>/dev/null
    "${tmux_cmd[@]}" kill-server 2>/dev/null
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Starting a process can take tens of milliseconds, so what times a kill starts none: the clock
# is bash's own, a pause is a read that times out on a pipe nobody writes to, and results are left
# in variables (a $(...) would fork).
clock() { # sets ms, the time in milliseconds
    local t=${EPOCHREALTIME/[.,]/}
    ms=$((t / 1000))
}
exec {pause_fd}<> <(:)
sleep_ms() {
    local seconds
    printf -v seconds '%d.%03d' $(($1 / 1000)) $(($1 % 1000))
    read -r -t "$seconds" -u "$pause_fd"
}
# A random whole number from 0 to $1 - 1.
random_below() { echo $(((RANDOM * 32768 + RANDOM) % $1)); }

# Names in DIR that do not belong there, one a line.
strays() {
    local dir=$1 name
    while IFS= read -r name; do
        [[ " ${belongs[$dir]} " == *" $name "* ]] || printf '%s\n' "$name"
    done < <(ls -A "$dir")
}
# Every stray file, as one line of names.
all_strays() {
    local dir
    for dir in "$prog" "$cat_dir" "$temp" "$sort_dir"; do strays "$dir"; done | paste -sd ' '
}
remove_strays() {
    local dir name
    for dir in "$prog" "$cat_dir" "$temp" "$sort_dir"; do
        while IFS= read -r name; do rm -rf -- "${dir:?}/$name"; done < <(strays "$dir")
    done
}

# old / new / LOSS: what FILE holds compared with OLD and NEW.
whole_as() {
    if cmp -s "$1" "$2"; then echo old
    elif cmp -s "$1" "$3"; then echo new
    else echo LOSS
    fi
}

# What a destination of Extract or Move holds, compared with its OLD bytes and the NEW ones of a
# clean run: old; part (its text followed by some whole entries of the clean run, in order); new;
# or LOSS (anything else: half an entry, entries out of order, old bytes changed). With a fourth
# argument, the bytes a run to the end made of FILE: ok when they are FILE followed by the rest of
# the clean run's entries, else LOSS.
destination_as() {
    python3 - "$@" <<'PY'
import re, sys

old, new, got = (open(p, "rb").read() for p in sys.argv[1:4])
# The text the entries follow: the old one without its closing Ctrl-Z bytes, its last line ended.
base = old.rstrip(b"\x1a")
if base and base[-1:] not in (b"\n", b"\r"):
    base += b"\r\n"
entries = new[len(base):]
if not new.startswith(base) or not entries:
    sys.exit("the clean run did not append entries to the old text")
# An entry begins with a line holding "[" in column 1 and "Lib:".
ends = {m.start() for m in re.finditer(rb"(?m)^\[[^\r\n]*Lib:", entries)} - {0}
ends.add(len(entries))
if got == old:
    state, done = "old", 0
elif got.startswith(base) and len(got) - len(base) in ends and entries.startswith(got[len(base):]):
    done = len(got) - len(base)
    state = "new" if done == len(entries) else "part"
else:
    state, done = "LOSS", None
if len(sys.argv) > 4:
    after = open(sys.argv[4], "rb").read()
    state = "ok" if done is not None and after == base + entries[:done] + entries else "LOSS"
print(state)
PY
}

# ---- the sorter -------------------------------------------------------------------------------

# Starts recseq on the sort file in the background with MEMORY; its pid in running_pid.
recseq_start() {
    RECSEQMEM=$1 TEMP=$temp "$prog/recseq" "$sort_file" "${sort_keys[@]}" >/dev/null &
    running_pid=$!
}
recseq_wait() {
    local status
    { wait "$running_pid"; } 2>/dev/null # no "Killed" notice from the shell
    status=$?
    running_pid=""
    return $status
}

# ---- the workbench in tmux --------------------------------------------------------------------

screen() { "${tmux_cmd[@]}" capture-pane -p -t s 2>/dev/null; }
keys() { "${tmux_cmd[@]}" send-keys -t s "$@"; }
# Waits until the screen holds (or, with -n, no longer holds) TEXT; up to about 30 seconds.
wait_screen() {
    local absent=0
    [[ $1 == -n ]] && { absent=1; shift; }
    local i
    for ((i = 0; i < 1500; i++)); do
        if screen | grep -qF -- "$1"; then
            ((absent)) || return 0
        else
            ((absent)) && return 0
        fi
        sleep_ms 20
    done
    return 1
}

tarven_start() {
    rm -f "$status_file"
    "${tmux_cmd[@]}" new-session -d -s s -x 80 -y 25 -e LANG=C.UTF-8 -e LC_ALL=C.UTF-8 \
        -e TERM="$term" -e TEMP="$temp" -c "$work" \
        "'$prog/tarven'; echo \$? >'$status_file'" || return 1
    "${tmux_cmd[@]}" set-option -s escape-time 0 >/dev/null
    wait_screen "F1 - HELP"
}
# The tarven process: the one child of the pane's shell.
tarven_pid() {
    local shell
    shell=$("${tmux_cmd[@]}" display -p -t s '#{pane_pid}')
    awk '{ print $1 }' "/proc/$shell/task/$shell/children" 2>/dev/null
}
# Sets state to a process's state letter and the CPU ticks it has used ("S 123").
cpu_state() {
    local fields
    read -r -a fields 2>/dev/null <"/proc/$1/stat" || return 1
    state="${fields[2]} $((fields[13] + fields[14]))"
}
# Waits until tarven has finished its command: asleep without using the CPU for 60 ms, and no wait
# window or dialog on the screen. idle_since: when it last was seen at work.
wait_idle() {
    local pid=$1 last quiet=0 i
    cpu_state "$pid" || return 1
    last=$state
    clock
    idle_since=$ms
    for ((i = 0; i < 3000; i++)); do
        sleep_ms 10
        cpu_state "$pid" || return 1
        if [[ $state != "$last" || $state != S* ]]; then
            last=$state quiet=0
            clock
            idle_since=$ms
            continue
        fi
        if ((++quiet >= 6)) && ! screen | grep -qE "Please wait|SAVE CATALOG"; then
            return 0
        fi
    done
    return 1
}
tarven_open() {
    keys M-o && wait_screen "OPEN CATALOG" && keys Enter || return 1
    local i s
    for ((i = 0; i < 1500; i++)); do
        s=$(screen)
        if grep -q "entries rejected" <<<"$s"; then
            keys Enter
        elif ! grep -qE "OPEN CATALOG|Please wait" <<<"$s" &&
            grep -qE " [1-9][0-9]* Entries" <<<"$s"; then
            return 0
        fi
        sleep_ms 20
    done
    return 1
}
# Delete matching up to the first question, where A takes every match.
delete_prepare() {
    keys d && wait_screen "Delete matching" && keys Down Enter &&
        wait_screen "Enter search string" && keys -l "$search" && keys Enter &&
        wait_screen "A-Delete all"
}
delete_all() { keys a && wait_screen "Deleted" && keys Enter && wait_screen -n "Deleted"; }
# Extract (e) or Move (m) matching up to the first question, the destination typed.
copy_prepare() {
    local question=$2
    keys "$1" && wait_screen "$3 matching" && keys Down Enter &&
        wait_screen "Enter search string" && keys -l "$search" && keys Enter &&
        wait_screen "Destination file:" && keys C-y && keys -l "$destination" && keys Enter &&
        wait_screen "$question"
}
extract_prepare() { copy_prepare e "A-Extract all" Extract; }
move_prepare() { copy_prepare m "A-Move all" Move; }
# A at the first question; waits for the closing message NAME and leaves it.
copy_all() { keys a && wait_screen "$1" && keys Enter && wait_screen -n "$1"; }
convert_prepare() { keys f && wait_screen "Convert" && keys c && wait_screen "SAVE CATALOG"; }
save_prepare() { keys M-s && wait_screen "SAVE CATALOG"; }
save_go() { keys Enter && clock && save_started=$ms && wait_idle "$1"; }
# Exit; N at the save prompt when it comes. A Save of a catalog with rejected entries says that
# they are not in the saved catalog: that word is taken first.
tarven_exit() {
    if screen | grep -q "not in the saved catalog"; then
        keys Enter && wait_screen -n "not in the saved catalog" || return 1
    fi
    keys M-x || return 1
    local i
    for ((i = 0; i < 1500; i++)); do
        [[ -s $status_file ]] && { "${tmux_cmd[@]}" kill-server 2>/dev/null; return 0; }
        screen | grep -q "Save it now" && keys n
        sleep_ms 20
    done
    return 1
}
# SIGKILL to a process and every process below it, all held still first.
kill_tree() {
    local pid=$1 list=() child i
    kill -STOP "$pid" 2>/dev/null
    list=("$pid")
    for ((i = 0; i < ${#list[@]}; i++)); do
        for child in $(cat /proc/"${list[i]}"/task/*/children 2>/dev/null); do
            kill -STOP "$child" 2>/dev/null
            list+=("$child")
        done
    done
    kill -KILL "${list[@]}" 2>/dev/null
}
# Waits for the pane's shell to record tarven's end, then ends the session.
tarven_gone() {
    local i
    for ((i = 0; i < 500; i++)); do
        [[ -s $status_file ]] && break
        sleep_ms 20
    done
    "${tmux_cmd[@]}" kill-server 2>/dev/null
    [[ $(<"$status_file") == 137 ]] 2>/dev/null
}

# A new tarven with the catalog open; its pid in tarven.
open_catalog() { tarven_start && tarven_open && tarven=$(tarven_pid) && [[ -n $tarven ]]; }
# A new tarven at the Save dialog, after Delete matching took the entries with the search text.
up_to_save() { open_catalog && delete_prepare && delete_all && save_prepare; }
# A new tarven that opens the catalog, saves it unchanged and ends.
save_unchanged() { open_catalog && save_prepare && save_go "$tarven" && tarven_exit; }
# A new tarven that opens the catalog, converts it onto itself and ends.
convert_whole() { open_catalog && convert_prepare && save_go "$tarven" && tarven_exit; }
# The destination as Extract and Move find it.
fresh_destination() { cp "$ref/destination.old" "$destination"; }

# ---- set-up and clean runs --------------------------------------------------------------------

set_up() {
    echo "building tarven, recseq, their data files and gen_catalog in build/ ..."
    tools/configure-build.sh build >/dev/null || die "the build failed"
    cmake --build build -j "$(nproc)" --target tarven recseq gen_catalog tarv_data tarv_help \
        >/dev/null || die "the build failed"
    mkdir -p "$prog" "$cat_dir" "$temp" "$sort_dir" "$ref" || die "cannot make $work"
    local need_kb=$((records * 62 * 6 / 1024 + catalog_mb * 1024 * 5))
    local free_kb
    free_kb=$(df -Pk "$work" | awk 'NR == 2 { print $4 }')
    ((free_kb > need_kb)) ||
        die "not enough disk space in $work: need about $((need_kb / 1024)) MiB"
    local file
    for file in tarven recseq TARVSTD.TPL TARVEN.HLP; do
        cp "build/bin/$file" "$prog/" || die "no build/bin/$file"
    done
    printf 'PATH=%s\r\n' "$catalog" >"$prog/TARVEN.CFG"
    rm -rf "${temp:?}"/* "$prog/TARVEN.REJ"
    rm -f "$cat_dir"/* "$sort_dir"/*
    printf 'Entries kept from before; the last line has no line end\x1a\x1a' >"$ref/destination.old"
}

# A clean run of Extract or Move matching (PREPARE, then A) on a fresh destination, up to its
# closing message WORD; the time it took, and a fifth more, in copy_ms.
copy_clean_run() {
    local prepare=$1 word=$2 t0
    fresh_destination
    open_catalog && "$prepare" || die "could not start $prepare"
    keys a
    clock
    t0=$ms
    wait_idle "$tarven" && wait_screen "$word" || die "$prepare: the run did not finish"
    copy_ms=$(((idle_since - t0) * 6 / 5))
}
# Leaves the closing message WORD and the workbench.
copy_clean_end() {
    keys Enter && wait_screen -n "$1" && tarven_exit || die "could not leave the workbench"
}

# The workbench's kills come at random within the time a clean run of the command took, and a fifth
# more: the key's way through tmux takes a varying time.
#
# The catalog: a generated one, saved once by the workbench so that it holds only entries the
# template takes (a Save leaves out rejected ones, which would make every Save change it).
clean_catalog_runs() {
    local generated=$ref/generated_${catalog_mb}.cat
    [[ -s $generated ]] || build/bench/gen_catalog "$generated" "$catalog_mb" ||
        die "gen_catalog failed"
    cp "$generated" "$catalog"
    local t0
    save_unchanged || die "could not drive the workbench to save the generated catalog"
    rm -f "$prog/TARVEN.REJ"
    cp -p "$catalog" "$ref/catalog.old"

    # Delete: the index before and after.
    open_catalog || die "could not open the catalog"
    cp "$temp/TARVIX.\$" "$ref/index.old"
    delete_prepare || die "could not start Delete matching"
    keys a
    clock
    t0=$ms
    wait_idle "$tarven" && wait_screen "Deleted" || die "Delete matching did not finish"
    delete_ms=$(((idle_since - t0) * 6 / 5))
    cp "$temp/TARVIX.\$" "$ref/index.new"
    keys Enter && wait_screen -n "Deleted" && tarven_exit || die "could not leave the workbench"
    cmp -s "$catalog" "$ref/catalog.old" || die "Delete changed the catalog file"

    # Save after that Delete: the new catalog.
    up_to_save || die "could not prepare a Save"
    save_go "$tarven" || die "Save did not finish"
    save_ms=$(((idle_since - save_started) * 6 / 5))
    tarven_exit || die "could not leave the workbench"
    cp "$catalog" "$ref/catalog.new"
    cp -p "$ref/catalog.old" "$catalog"
    cmp -s "$ref/catalog.old" "$ref/catalog.new" && die "the Save changed nothing"

    # Convert onto the catalog itself.
    open_catalog && convert_prepare || die "could not start Convert"
    save_go "$tarven" || die "Convert did not finish"
    convert_ms=$(((idle_since - save_started) * 6 / 5))
    tarven_exit || die "could not leave the workbench"
    cp "$catalog" "$ref/catalog.converted"
    cp -p "$ref/catalog.old" "$catalog"
    cmp -s "$ref/catalog.old" "$ref/catalog.converted" && die "Convert changed nothing"

    # Extract and Move: the destination after them, and the index after Move.
    copy_clean_run extract_prepare Extracted
    extract_ms=$copy_ms
    copy_clean_end Extracted
    cp "$destination" "$ref/destination.extract"
    copy_clean_run move_prepare Moved
    move_ms=$copy_ms
    cp "$temp/TARVIX.\$" "$ref/index.moved"
    copy_clean_end Moved
    cp "$destination" "$ref/destination.move"
    fresh_destination
    cmp -s "$catalog" "$ref/catalog.old" || die "Extract or Move changed the catalog file"
    cmp -s "$ref/destination.extract" "$ref/destination.move" ||
        die "Extract and Move appended different entries"
    [[ $(destination_as "$ref/destination.old" "$ref/destination.move" \
        "$ref/destination.move") == new ]] || die "the destination is not its old text and entries"
    cmp -s "$ref/index.moved" "$ref/index.new" || die "Move and Delete left different indexes"

    [[ -z $(all_strays) ]] || die "clean runs left files: $(all_strays)"
    echo "catalog: $(stat -c %s "$ref/catalog.old") bytes, after Delete matching \"$search\" and" \
        "Save $(stat -c %s "$ref/catalog.new"), converted $(stat -c %s "$ref/catalog.converted");" \
        "Delete ${delete_ms} ms, Save ${save_ms} ms, Convert ${convert_ms} ms"
    echo "destination: $(stat -c %s "$ref/destination.move") bytes after Extract or Move" \
        "matching \"$search\"; Extract ${extract_ms} ms, Move ${move_ms} ms"
}

# Sorts a fresh copy of the old file with MEMORY: its time in run_ms, and in used_temp whether the
# sorter's temporary file in TEMP ever held data (sorted runs) meanwhile.
timed_sort() {
    local t0
    cp "$ref/sort.old" "$sort_file"
    used_temp=0
    recseq_start "$1"
    clock
    t0=$ms
    while cpu_state "$running_pid" && [[ $state != Z* ]]; do
        [[ -s $temp/WORK.\$\$\$ ]] && used_temp=1
        sleep_ms 10
    done
    clock
    run_ms=$((ms - t0))
    recseq_wait || die "recseq failed (RECSEQMEM=$1)"
}

clean_sort_runs() {
    local old=$ref/index_${records}.txt
    [[ -s $old ]] || python3 bench/recseq_gen_index.py "$records" "$old" || die "cannot make $old"
    ln -f "$old" "$ref/sort.old" 2>/dev/null || cp "$old" "$ref/sort.old"
    timed_sort "$small_memory"
    runs_ms=$run_ms
    ((used_temp)) || die "RECSEQMEM=$small_memory did not sort through runs in TEMP"
    cp "$sort_file" "$ref/sort.new"
    timed_sort "$large_memory"
    window_ms=$run_ms
    ((used_temp)) && die "RECSEQMEM=$large_memory still sorted through runs in TEMP"
    cmp -s "$sort_file" "$ref/sort.new" || die "the two sorts differ"
    cmp -s "$ref/sort.old" "$ref/sort.new" && die "the sort changed nothing"
    [[ -z $(all_strays) ]] || die "clean sorts left files: $(all_strays)"
    echo "sort file: $records records, $(stat -c %s "$ref/sort.old") bytes;" \
        "RECSEQMEM=$small_memory" \
        "(runs in TEMP) ${runs_ms} ms, RECSEQMEM=$large_memory (one window) ${window_ms} ms"
}

# ---- one kill of each kind --------------------------------------------------------------------

# Each sets: result (old, new, LOSS, or ERROR when it could not be driven), delay, span, after_kill
# (stray files right after the kill) and leftover (stray files after the run that follows).
result="" delay=0 span=0 after_kill="" leftover="" note=""

kill_recseq() {
    local memory=$1 span_ms=$2 status
    span=$span_ms
    cp "$ref/sort.old" "$sort_file"
    delay=$(random_below "$span_ms")
    recseq_start "$memory"
    sleep_ms "$delay"
    kill_tree "$running_pid"
    recseq_wait
    status=$?
    if ((status == 0)); then
        result=MISSED # ended before the kill came
        return
    elif ((status != 128 + 9)); then
        result=ERROR note="recseq failed with status $status"
        return
    fi
    result=$(whole_as "$sort_file" "$ref/sort.old" "$ref/sort.new")
    after_kill=$(all_strays)
    recseq_start "$memory"
    if ! recseq_wait || ! cmp -s "$sort_file" "$ref/sort.new"; then
        note="the sort after the kill did not give the sorted file"
        result=ERROR
    fi
    leftover=$(all_strays)
}

# Sends the key that starts the work, waits a random part of SPAN and kills tarven (and its
# children); false when it did not end. Sets delay.
kill_tarven_after() {  # KEY SPAN_MS
    delay=$(random_below "$2")
    keys "$1"
    sleep_ms "$delay"
    kill_tree "$tarven"
    tarven_gone
}

kill_save() {
    span=$save_ms
    cp -p "$ref/catalog.old" "$catalog"
    up_to_save || { result=ERROR note="could not bring tarven to the Save"; return; }
    kill_tarven_after Enter "$save_ms" ||
        { result=ERROR note="tarven did not end by the kill"; return; }
    result=$(whole_as "$catalog" "$ref/catalog.old" "$ref/catalog.new")
    after_kill=$(all_strays)
    [[ $result == LOSS ]] && cp "$catalog" "$work/lost-catalog.$((total + 1))"
    # The next run: the same catalog opened and saved again, which must not change it.
    local before=$work/before-rerun
    cp "$catalog" "$before"
    save_unchanged || { result=ERROR note="the Save after the kill could not be driven"; }
    cmp -s "$catalog" "$before" || { result=ERROR note="the Save after the kill changed it"; }
    rm -f "$before"
    leftover=$(all_strays)
}

kill_delete() {
    span=$delete_ms
    cp -p "$ref/catalog.old" "$catalog"
    open_catalog && delete_prepare ||
        { result=ERROR note="could not bring tarven to Delete matching"; return; }
    kill_tarven_after a "$delete_ms" ||
        { result=ERROR note="tarven did not end by the kill"; return; }
    # The catalog is never written by Delete; the index is replaced whole or not at all.
    result=$(whole_as "$temp/TARVIX.\$" "$ref/index.old" "$ref/index.new")
    cmp -s "$catalog" "$ref/catalog.old" || { result=LOSS note="the catalog changed"; }
    after_kill=$(all_strays)
    # The next run: the same Delete to its end, then Exit without saving.
    open_catalog && delete_prepare && delete_all && tarven_exit ||
        { result=ERROR note="the Delete after the kill could not be driven"; }
    cmp -s "$catalog" "$ref/catalog.old" || { result=LOSS note="the catalog changed"; }
    leftover=$(all_strays)
}

kill_convert() {
    span=$convert_ms
    cp -p "$ref/catalog.old" "$catalog"
    open_catalog && convert_prepare || { result=ERROR note="could not bring tarven to Convert"; return; }
    kill_tarven_after Enter "$convert_ms" ||
        { result=ERROR note="tarven did not end by the kill"; return; }
    result=$(whole_as "$catalog" "$ref/catalog.old" "$ref/catalog.converted")
    after_kill=$(all_strays)
    [[ $result == LOSS ]] && cp "$catalog" "$work/lost-catalog.$((total + 1))"
    # The next run: an old catalog converted to the end gives the converted one; a converted one
    # saved again stays as it is.
    if [[ $result == old ]]; then
        convert_whole || { result=ERROR note="the Convert after the kill could not be driven"; }
        cmp -s "$catalog" "$ref/catalog.converted" ||
            { result=LOSS note="the Convert after the kill gave another catalog"; }
    elif [[ $result == new ]]; then
        save_unchanged || { result=ERROR note="the Save after the kill could not be driven"; }
        cmp -s "$catalog" "$ref/catalog.converted" ||
            { result=LOSS note="the Save after the kill changed the converted catalog"; }
    fi
    leftover=$(all_strays)
}

# Extract (extract) or Move (move) matching with A, killed on the way.
kill_copy() {
    local kind=$1 span_ms done_text index_state=""
    if [[ $kind == extract ]]; then span_ms=$extract_ms done_text=Extracted
    else span_ms=$move_ms done_text=Moved
    fi
    span=$span_ms
    cp -p "$ref/catalog.old" "$catalog"
    fresh_destination
    open_catalog && "${kind}_prepare" ||
        { result=ERROR note="could not bring tarven to the $kind"; return; }
    cp "$temp/TARVIX.\$" "$work/index.before"
    kill_tarven_after a "$span_ms" ||
        { result=ERROR note="tarven did not end by the kill"; return; }
    result=$(destination_as "$ref/destination.old" "$ref/destination.$kind" "$destination")
    [[ -n $result ]] || { result=ERROR note="the destination could not be compared"; return; }
    [[ $result == LOSS ]] && cp "$destination" "$work/lost-destination.$((total + 1))"
    if [[ $kind == move ]]; then
        # The index is replaced whole or not at all, and only once every entry is in the
        # destination.
        index_state=$(whole_as "$temp/TARVIX.\$" "$ref/index.old" "$ref/index.new")
        note="index $index_state"
        if [[ $index_state == LOSS || ($index_state == new && $result != new) ]]; then
            result=LOSS
        fi
    else
        cmp -s "$temp/TARVIX.\$" "$work/index.before" || { result=LOSS note="the index changed"; }
    fi
    rm -f "$work/index.before"
    cmp -s "$catalog" "$ref/catalog.old" || { result=LOSS note="the catalog changed"; }
    after_kill=$(all_strays)
    # The next run: the same command to its end (the index is built anew from the catalog), then
    # Exit without saving. The destination gets every entry again behind what it holds.
    local killed=$work/destination.killed
    cp "$destination" "$killed"
    open_catalog && "${kind}_prepare" && copy_all "$done_text" && tarven_exit ||
        { result=ERROR note="the $kind after the kill could not be driven"; }
    [[ $result == ERROR ]] ||
        [[ $(destination_as "$ref/destination.old" "$ref/destination.$kind" "$killed" \
            "$destination") == ok ]] ||
        { result=LOSS note="the $kind after the kill left another destination"; }
    cmp -s "$catalog" "$ref/catalog.old" || { result=LOSS note="the catalog changed"; }
    rm -f "$killed"
    leftover=$(all_strays)
}

# ---- the run ----------------------------------------------------------------------------------

echo "seed $seed (KILL_TEST_SEED repeats the delays)"
set_up
clean_catalog_runs
clean_sort_runs

# Shares of the kills: sorter through runs, sorter in one window, Save, Convert, Delete, Extract,
# Move (the rest).
planned=()
rest=$kills
for share in recseq-runs:20 recseq-window:15 save:15 convert:15 delete:10 extract:10; do
    planned+=("${share%:*} $((kills * ${share#*:} / 100))")
    rest=$((rest - kills * ${share#*:} / 100))
done
planned+=("move $rest")

declare -A per_kind=()
total=0 olds=0 news=0 parts=0 losses=0 leftovers=0 errors=0 misses=0
for plan in "${planned[@]}"; do
    read -r kind count <<<"$plan"
    done_here=0
    while ((done_here < count)); do
        result="" after_kill="" leftover="" note=""
        case $kind in
        recseq-runs) kill_recseq "$small_memory" "$runs_ms" ;;
        recseq-window) kill_recseq "$large_memory" "$window_ms" ;;
        save) kill_save ;;
        convert) kill_convert ;;
        delete) kill_delete ;;
        extract | move) kill_copy "$kind" ;;
        esac
        if [[ $result == MISSED ]]; then
            # The program was done before the kill: not counted, tried again.
            misses=$((misses + 1))
            if ((misses > kills)); then
                echo "kill_test: too many kills came after the program had ended" >&2
                exit 1
            fi
            continue
        fi
        done_here=$((done_here + 1)) total=$((total + 1))
        case $result in
        old) olds=$((olds + 1)) ;;
        new) news=$((news + 1)) ;;
        part) parts=$((parts + 1)) ;;
        LOSS) losses=$((losses + 1)) ;;
        *) errors=$((errors + 1)) ;;
        esac
        leftovers=$((leftovers + $(wc -w <<<"$leftover")))
        printf '%4d %-13s delay %5d ms of %5d  %-5s  after kill: %-24s after next run: %s%s\n' \
            "$total" "$kind" "$delay" "$span" "$result" "${after_kill:-none}" \
            "${leftover:-none}" "${note:+  ($note)}"
        remove_strays
        cleanup
    done
    per_kind[$kind]=$done_here
done
cp -p "$ref/catalog.old" "$catalog"
fresh_destination

echo
echo "kills: $total (recseq-runs ${per_kind[recseq-runs]}," \
    "recseq-window ${per_kind[recseq-window]}, save ${per_kind[save]}," \
    "convert ${per_kind[convert]}, delete ${per_kind[delete]}, extract ${per_kind[extract]}," \
    "move ${per_kind[move]}); repeated because the program had already ended: $misses"
echo "whole-old: $olds  whole-new: $news  old with whole entries added: $parts  losses: $losses" \
    "  leftover scratch files: $leftovers  steps not driven: $errors"
((losses == 0 && leftovers == 0 && errors == 0))
