#!/usr/bin/env bash
# Builds the benchmarks in Release (into build-bench/, or BENCH_BUILD_DIR)
# and runs every program of the "benchmarks" target, through qemu-i386 where
# the build found that i386 programs cannot run natively. Each benchmark's
# own output is shown; at the end come its comparisons, one line each:
#   ratio <name> <value>
# value = this runtime's time divided by the peer's (below 1: faster), except
# link100k: the linker's time before its chain check used a mark array
# divided by its time now (above 1: faster). Under the emulator the ratios
# are distorted (page faults, SIMD and thread switches cost far more there
# than natively), and the guest-instruction ratios ("<name>_insns", exact
# whatever the load) say more. Then bench/startup.py times whole processes:
# a console sample application against a plain C++ program linked against
# the same libraries (startup_console_linked; against a plain C program,
# startup_console, for information), a GUI sample application whose Window
# (a push button and a static text) ends at its first paint against a bare
# GTK 2 program with the same widgets that ends at its first expose
# (startup_window, and its guest instructions under the emulator, the
# figure its goal is judged by). Then one table gives every ratio with
# its goal (bench/goals.txt; under the emulator its emulated goal where one
# is given, marked so) and whether it is met. After each program comes its
# elapsed time ("== <program>: <seconds> s").
#
# The counting runs of the guest instructions are made in the background,
# BENCH_COUNT_JOBS at once (2 by default), while the timed runs go one at a
# time; BENCH_JOBS (default: all cores) builds.
#
# BENCH_BASELINE=<revision> (main, say) also measures that revision of the
# runtime in the same run: its tree is exported into BENCH_BUILD_DIR-baseline
# with this tree's bench/ folder in place of its own (the same benchmarks,
# data and peers), built there, and each of its benchmark programs runs just
# before the same program of this tree (its apprunner, in the same rounds as
# this tree's, for the start-up); the table then shows both ratios.
#
# BENCH_ONLY=<extended regex> runs only the benchmark programs whose names
# match it (bench_text, say), and the start-up comparison only when
# "startup" matches; the table then leaves out the goals not measured.
#
# Where the instructions of a benchmark's region go, function by function:
# scripts/bench_profile.py (the counting plug-in's profile mode).
#
# Exits non-zero when a benchmark fails.
set -euo pipefail
cd "$(dirname "$0")/.."
# The drawing benchmark needs a display: without one, run under a virtual one.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
BUILD_DIR=${BENCH_BUILD_DIR:-build-bench}
JOBS=${BENCH_JOBS:-$(nproc)}
BASELINE=${BENCH_BASELINE:-}
ONLY=${BENCH_ONLY:-}

# selected <name>: whether BENCH_ONLY lets the benchmark run.
selected() {
  [ -z "$ONLY" ] || [[ $1 =~ $ONLY ]]
}

# build_benchmarks <source folder> <build folder> <more targets...>
build_benchmarks() {
  if [ ! -f "$2/build.ninja" ]; then
    cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release
  fi
  cmake --build "$2" --target benchmarks "${@:3}" --parallel "$JOBS"
}

build_benchmarks . "$BUILD_DIR" startup_bench
base_build=""
if [ -n "$BASELINE" ]; then
  base_src="$BUILD_DIR-baseline/src"
  base_build="$BUILD_DIR-baseline/build"
  revision=$(git rev-parse --verify "$BASELINE^{commit}")
  # The revision is exported again only when it changed, so that an
  # unchanged baseline is not built anew.
  if [ "$(cat "$base_src/.revision" 2>/dev/null)" != "$revision" ]; then
    rm -rf "$base_src"
    mkdir -p "$base_src"
    git archive "$revision" | tar -x -C "$base_src"
    echo "$revision" > "$base_src/.revision"
  fi
  rm -rf "$base_src/bench"
  cp -a bench "$base_src/bench"
  build_benchmarks "$base_src" "$base_build" apprunner
fi

emulator=$(cat "$BUILD_DIR/bench/emulator.txt")
# Where the kernel runs i386 programs through an emulator registered with
# binfmt_misc (scripts/binfmt_i386.sh), they run emulated even when the
# build named no emulator (the build names that one when it finds its file):
# the emulated goals are the ones to judge by.
binfmt=$(sh scripts/binfmt_i386.sh)
emulated_by=${emulator:-$binfmt}
failed=0
ratios=()
script_start=$SECONDS

# The guest-instruction counting runs (where i386 runs under the emulator)
# are exact whatever the load, so they run in the background, BENCH_COUNT_JOBS
# at once (2 by default) on other cores, while the timed runs stay one at a
# time. Each program's counting run is the one it would make itself after
# its timed rounds (bench/BenchInstructions.h), with the same plug-in
# arguments; QN_BENCH_INSN_LOG tells the timed program where its log is and
# it waits for "<log>.done" if the run has not ended yet.
count_dir=""
count_pids=()
declare -A count_log=()
stop_counting() {
  local pid
  for pid in "${count_pids[@]}"; do
    pkill -P "$pid" 2>/dev/null || true
    kill "$pid" 2>/dev/null || true
  done
  [ -z "$count_dir" ] || rm -rf "$count_dir"
}
trap stop_counting EXIT
# count_one <program> <threads on|off> <log>
count_one() {
  local plugin start status=0
  plugin="$(dirname "$1")/qemu_insn_count.so"
  [ "$2" = on ] && plugin+=",threads=on"
  start=$SECONDS
  $emulator -plugin "$plugin" -d plugin -D "$3" "$1" --count-instructions \
    >/dev/null 2>"$3.err" </dev/null || status=$?
  echo "$status $2 $((SECONDS - start))" > "$3.part"
  mv "$3.part" "$3.done"
}
if [ -n "$emulator" ]; then
  count_dir=$(mktemp -d /tmp/qn-bench-counts-XXXXXX)
  # In the order the timed runs will ask for them.
  counting=()
  while IFS= read -r program; do
    [ -n "$program" ] || continue
    name=$(basename "$program")
    selected "$name" || continue
    for build in ${base_build:+"$base_build"} "$BUILD_DIR"; do
      threads=$(awk -v name="$name" '{ n = split($1, p, "/") } p[n] == name { print $2 }' \
        "$build/bench/counting.txt" 2>/dev/null)
      [ -n "$threads" ] && [ -x "$build/bench/$name" ] || continue
      key=$(realpath "$build/bench/$name")
      count_log[$key]="$count_dir/${#counting[@]}.log"
      counting+=("$key $threads ${count_log[$key]}")
    done
  done < "$BUILD_DIR/bench/benchmarks.txt"
  lanes=${BENCH_COUNT_JOBS:-2}
  for ((lane = 0; lane < lanes; lane++)); do
    (
      for ((i = lane; i < ${#counting[@]}; i += lanes)); do
        count_one ${counting[$i]}
      done
    ) &
    count_pids+=($!)
  done
fi

# run_command <name> <label> <command...>: shows its output and adds its
# ratio lines, as "<label> <name> <value>", to ratios (and its own
# "baseline <name> <value>" lines as they are).
run_command() {
  local name=$1 label=$2 status output
  shift 2
  echo "== $name${label:+ ($label)}"
  status=0
  output=$("$@" 2>&1) || status=$?
  printf '%s\n' "$output"
  if [ "$status" -ne 0 ]; then
    echo "$name failed with status $status" >&2
    failed=1
  fi
  while IFS= read -r line; do
    case $line in
      ratio*) ratios+=("${label:-ratio} ${line#ratio }") ;;
      *) ratios+=("$line") ;;
    esac
  done < <(printf '%s\n' "$output" | grep -E '^(ratio|baseline) [A-Za-z0-9_]+ [-+0-9.eE]+$' || true)
  printf '%s\n' "$output" | grep -E '^ratio' | grep -vE '^ratio [A-Za-z0-9_]+ [-+0-9.eE]+$' |
    sed "s/^/$name: not a 'ratio <name> <value>' line: /" >&2 || true
}

# run <program> <label>: with the log of its counting run, where one is made.
run() {
  local start=$SECONDS
  QN_BENCH_INSN_LOG=${count_log[$(realpath "$1")]:-} run_command "$(basename "$1")" "$2" $emulator "$1"
  echo "== $(basename "$1")${2:+ ($2)}: $((SECONDS - start)) s"
}

while IFS= read -r program; do
  [ -n "$program" ] || continue
  selected "$(basename "$program")" || continue
  if [ -n "$base_build" ] && [ -x "$base_build/bench/$(basename "$program")" ]; then
    run "$base_build/bench/$(basename "$program")" baseline
  fi
  run "$program" ""
done < "$BUILD_DIR/bench/benchmarks.txt"

# Whole processes, this tree's and the baseline's apprunner in the same rounds.
if selected startup; then
  start=$SECONDS
  run_command startup "" python3 bench/startup.py --config "$BUILD_DIR/bench/startup.txt" \
    ${base_build:+--baseline "$base_build/src/apprunner"}
  echo "== startup: $((SECONDS - start)) s"
fi

if [ -n "$count_dir" ]; then
  echo
  echo "== counting runs (in the background, $lanes at once)"
  for entry in "${counting[@]}"; do
    read -r program threads log <<< "$entry"
    if [ -f "$log.done" ]; then
      read -r status threads seconds < "$log.done"
      label=""
      [ "$(dirname "$program")" = "$(realpath "$BUILD_DIR/bench")" ] || label=" (baseline)"
      echo "$(basename "$program")$label: $seconds s"
      [ "$status" = 0 ] || echo "  (failed with status $status: the program counted again itself)"
    else
      echo "$program: not ended"
    fi
  done
fi
echo "== whole run: $((SECONDS - script_start)) s after the build"

echo
echo "== ratios${emulated_by:+ (measured under $(basename "$emulated_by"))}"
printf '%s\n' "${ratios[@]}" | grep '^ratio ' || true

echo
echo "== goals${emulated_by:+ (measured under $(basename "$emulated_by"): native goals, except those marked (emulated))}"
printf '%s\n' "${ratios[@]}" | awk -v goals=bench/goals.txt -v baseline="$BASELINE" -v only="$ONLY" \
    -v emulated="${emulated_by:+1}" '
  BEGIN {
    while ((getline line < goals) > 0) {
      if (line ~ /^[ \t]*(#|$)/) continue
      split(line, f)
      op[f[1]] = f[2]; goal[f[1]] = f[3]; order[++n] = f[1]
      # "<name> <op> <native> emulated <value>": the goal under the emulator.
      if (emulated && f[4] == "emulated") { goal[f[1]] = f[5]; mark[f[1]] = " (emulated)" }
    }
  }
  $1 == "baseline" { old[$2] = $3; next }
  { names[++count] = $2; value[$2] = $3 }
  function row(name, shown, target, state) {
    if (baseline != "")
      printf "%-28s %10s %10s %18s  %s\n", name, name in old ? sprintf("%.3f", old[name]) : "-",
             shown, target, state
    else
      printf "%-28s %10s %18s  %s\n", name, shown, target, state
  }
  END {
    if (baseline != "") printf "%-28s %10s %10s %18s  %s\n", "ratio", baseline, "now", "goal", "state"
    else printf "%-28s %10s %18s  %s\n", "ratio", "value", "goal", "state"
    for (i = 1; i <= count; i++) {
      name = names[i]; v = value[name] + 0
      if (!(name in op)) { row(name, sprintf("%.3f", v), "-", "no goal"); continue }
      ok = op[name] == "<=" ? v <= goal[name] + 0 : v >= goal[name] + 0
      row(name, sprintf("%.3f", v), op[name] " " goal[name] mark[name], ok ? "met" : "NOT MET")
      if (ok) met++; else missed++
    }
    for (i = 1; i <= n; i++)
      if (!(order[i] in value) && only == "")
        row(order[i], "-", op[order[i]] " " goal[order[i]] mark[order[i]], "not measured")
    printf "%d met, %d not met\n", met, missed
  }'
exit "$failed"
