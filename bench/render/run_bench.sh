#!/usr/bin/env bash
# Frame time of the scenes players meet (the Sandbox battle, the main menu, "BattleMap 1") as the
# player sees them: render_bench in a visible 1280x720 window with each graphics level's own
# settings (level 3's four samples; levels 1 and 2 without samples, their 3D view at five
# eighths of the screen's size), under a private virtual display, pinned to CORES (llvmpipe
# draws on those cores). Runs the whole benchmark RUNS times and prints every run (the spread is
# the noise of the machine); cpu_ms is a frame's processor time over all threads.
#
# Usage: bench/render/run_bench.sh [BUILD_DIR [OTHER_BUILD_DIR]]   (default build/release)
#   Given a second build (say, one from before a change), each run takes the two in turn
#   (A B A B), so both meet the same load of the machine, and the last lines give each case's
#   median over the runs for both builds and their ratio.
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
  for b in "${!builds[@]}"; do
    build=${builds[$b]}
    echo "run $r, $build:"
    taskset -c "$cores" "$build/bench/render/render_bench" --benchmark_counters_tabular=true \
      --benchmark_filter="$filter" --benchmark_out="$work/build$b-run$r.json" \
      --benchmark_out_format=json &
    bench_pid=$!
    wait "$bench_pid"
    bench_pid=""
  done
done

# Each case's median frame time over the runs, per build, and with two builds their ratio.
python3 - "$work" "${#builds[@]}" "${builds[@]}" <<'PY'
import glob, json, re, statistics, sys
work, count, names = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
def case(name):
    name = re.sub(r'/iterations:\d+$', '', name.removeprefix('BM_'))
    # Builds from before the menu and campaign scenes were measured named the battle SandboxFrame.
    return re.sub(r'^(\w+)Frame/', r'Frame/\1/', name)
medians = []
for b in range(count):
    frames = {}
    for path in sorted(glob.glob(f'{work}/build{b}-run*.json')):
        text = open(path).read()
        # A build whose cases the filter does not name writes nothing.
        for row in json.loads(text)['benchmarks'] if text.strip() else []:
            frames.setdefault(case(row['name']), []).append(row['median_ms'])
    medians.append({k: statistics.median(v) for k, v in frames.items()})
print('median frame over the runs, ms' + ''.join(f' | {n}' for n in names) +
      (' | ratio 1/2' if count == 2 else ''))
for key in medians[0]:
    values = [m.get(key) for m in medians]
    line = key + ''.join(' | ' + ('-' if v is None else f'{v:.1f}') for v in values)
    if count == 2 and None not in values:
        line += f' | {values[0] / values[1]:.2f}'
    print(line)
PY
