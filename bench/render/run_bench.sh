#!/usr/bin/env bash
# Frame time of the scenes players meet (the Sandbox battle, the main menu, "BattleMap 1") as the
# player sees them: render_bench in a visible 1280x720 window with each graphics level's own
# settings (level 3's four samples; levels 1 and 2 without samples, their 3D view at three
# quarters of the screen's size), under a private virtual display, pinned to CORES (llvmpipe
# draws on those cores). Runs the whole benchmark RUNS times and prints every run (the spread is
# the noise of the machine); cpu_ms is a frame's processor time over all threads.
#
# Usage: bench/render/run_bench.sh [BUILD_DIR [OTHER_BUILD_DIR]]   (default build/release)
#   Given a second build (say, one from before a change), each run takes the two in turn
#   (A B A B), so both meet the same load of the machine.
#   CORES (12,13)  RUNS (3)  LP_NUM_THREADS (llvmpipe's threads: one per core)
#   FILTER (all): render_bench's --benchmark_filter, e.g. 'Sandbox/quality:2'
# Duration: about 2 minutes a run on 2 cores, a third of that for one scene:
#   bench/render/run_bench.sh build/release
#   FILTER=Sandbox bench/render/run_bench.sh build/release
set -euo pipefail
cd "$(dirname "$0")/../.."
builds=("${1:-build/release}")
[ $# -ge 2 ] && builds+=("$2")
cores=${CORES:-12,13}
runs=${RUNS:-3}
filter=${FILTER:-.}
IFS=, read -ra listed <<<"$cores"
export LP_NUM_THREADS=${LP_NUM_THREADS:-${#listed[@]}}

work=$(mktemp -d)
xvfb_pid=""
bench_pid=""
cleanup() {
  if [ -n "$bench_pid" ]; then kill "$bench_pid" 2>/dev/null || true; wait "$bench_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

Xvfb -displayfd 1 -screen 0 1280x720x24 -nolisten tcp >"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"

echo "render_bench on cores $cores (LP_NUM_THREADS=$LP_NUM_THREADS), visible window on $DISPLAY"
for ((r = 1; r <= runs; r++)); do
  for build in "${builds[@]}"; do
    echo "run $r, $build:"
    taskset -c "$cores" "$build/bench/render/render_bench" --benchmark_counters_tabular=true \
      --benchmark_filter="$filter" &
    bench_pid=$!
    wait "$bench_pid"
    bench_pid=""
  done
done
