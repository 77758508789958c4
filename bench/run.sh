#!/usr/bin/env bash
# Builds everything, writes the full-size databases (kept in build/bench-data) and prints, for each
# history size, the median of every operation beside the engine's floor and their ratio.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
command -v python3 >/dev/null || { sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"; $sudo apt-get install -y python3; }
data=build/bench-data
mkdir -p "$data"
for n in ${BENCH_SIZES:-10000 100000 1000000}; do
  [ -f "$data/n$n.nx1" ] || build/bench/tessaly-benchdb --db "$data/n$n.nx1" --history "$n" 2>/dev/null
  # Another PC's record of as many answers, for the import rows (up to 100,000 answers).
  if [ "$n" -le 100000 ]; then
    [ -f "$data/n$n-other.nx1" ] || build/bench/tessaly-benchdb --db "$data/n$n-other.nx1" --history "$n" --seed 7 2>/dev/null
  fi
  work=$(mktemp -d)
  cp "$data/n$n.nx1" "$work/Qorvex.nx1"
  [ ! -f "$data/n$n-other.nx1" ] || cp "$data/n$n-other.nx1" "$work/other.nx1"
  build/bench/tessaly-bench --folder "$work" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_format=json --benchmark_out="$data/n$n.json" --benchmark_out_format=json >/dev/null 2>&1
  cp "$data/n$n.nx1" "$work/Qorvex.nx1"
  build/bench/tessaly-bench --folder "$work" --memory 2>/dev/null | tail -1 > "$data/n$n.memory.json"
  rm -rf "$work"
done
python3 bench/table.py "$data" ${BENCH_SIZES:-10000 100000 1000000}
