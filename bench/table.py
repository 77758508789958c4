"""Prints the benchmark results as one table per history size: operation, median, floor, ratio."""
import json
import sys

folder, sizes = sys.argv[1], sys.argv[2:]
for n in sizes:
    runs = json.load(open(f"{folder}/n{n}.json"))["benchmarks"]
    medians = {}
    for run in runs:
        if run.get("aggregate_name") == "median":
            name = run["run_name"].split("/iterations")[0]
            medians[name] = run["real_time"]
    memory = json.load(open(f"{folder}/n{n}.memory.json"))
    print(f"\nHistory of {int(n):,} answers\n")
    print(f"| {'operation':<24} | {'median ms':>10} | {'floor ms':>9} | {'ratio':>6} |")
    print(f"|{'-' * 26}|{'-' * 12}|{'-' * 11}|{'-' * 8}|")
    for name, median in medians.items():
        if not name.startswith("op/"):
            continue
        op = name[3:]
        floor = medians.get("floor/" + op)
        ratio = f"{median / floor:.1f}" if floor and floor > 0.01 else "–"
        floor_text = f"{floor:.2f}" if floor is not None else "–"
        print(f"| {op:<24} | {median:>10.2f} | {floor_text:>9} | {ratio:>6} |")
    for key, label in (("memory/startup_kb", "peak memory after start-up"), ("memory/100answers_kb", "peak memory after 100 answers")):
        print(f"| {label:<24} | {memory[key] / 1024:>8.0f} MB | {'':>9} | {'':>6} |")
