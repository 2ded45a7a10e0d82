#!/usr/bin/env python3
"""Reads the RESULT lines of the side-by-side set and prints one table of ratios.

Each row names a workload, the project's time and its peer's time, the ratio
in the sense of the target, the target and whether it is met. A workload
measured in several rounds is scored on each side's median over the rounds:
a best figure rewards the one round a neighbour left the core alone. The
table also shows each side's range (best-worst) over the rounds and the ratio
of the two bests beside the scored one, so that a noisy run shows as such."""
import statistics
import sys

# workload prefix: (peer variant, how the ratio reads, target, higher is better).
# A workload takes the first rule whose prefix it starts with, so that a
# longer prefix listed first can give one workload its own target.
RULES = [
    ("sse/", "node", "x node eventsource-parser", 3.0, True),
    ("remote/", "node", "x node eventsource-parser (relay dialect)", 3.0, True),
    ("global/", "node", "x node eventsource-parser+JSON.parse", 2.0, True),
    ("turn/", "node", "x node eventsource-parser+JSON.parse", 2.0, True),
    ("reader/", "qjson", "x QJsonDocument", 3.0, True),
    ("markdown/100x5KB", "cmark", "x cmark-gfm (parse+HTML)", 2.0, True),
    ("markdown/1MB", "cmark", "x cmark-gfm (parse+HTML)", 2.7, True),
]


def read_rounds(path):
    """Every figure of every round, by workload and variant."""
    rounds = {}
    for line in open(path):
        parts = line.split()
        if len(parts) == 4 and parts[0] == "RESULT":
            rounds.setdefault(parts[1], {}).setdefault(parts[2], []).append(float(parts[3]))
    return rounds


def main(path):
    rounds = read_rounds(path)
    # The scores use the median of the rounds, memory peaks included.
    results = {w: {v: statistics.median(xs) for v, xs in got.items()} for w, got in rounds.items()}
    rows = []
    for workload in results:
        got = results[workload]
        spread = rounds[workload]
        if workload.startswith("session/"):
            if workload.endswith("/memory"):
                if "ours" in got:
                    # The columns hold the peaks (x file size) of ours and of the floor.
                    peak = got["ours"] / 1000.0
                    floor = f"{got['floor'] / 1000.0:.2f}" if "floor" in got else "-"
                    rows.append((workload, f"{peak:.2f}", floor, f"{peak:.2f}", "peak x file size",
                                 "<= 3", peak <= 3.0, "-", "-", "-"))
                continue
            if "ours" in got and "floor" in got:
                ratio = got["ours"] / got["floor"]
                sense = "x simdjson floor (time)"
                if workload.endswith("/first"):
                    sense = "x simdjson floor, first open in a process"
                best = min(spread["ours"]) / min(spread["floor"])
                rows.append((workload, ms(got["ours"]), ms(got["floor"]), f"{ratio:.2f}",
                             sense, "<= 2", ratio <= 2.0, ranged(spread["ours"]),
                             ranged(spread["floor"]), f"{best:.2f}"))
            continue
        if workload.startswith("apppolicy/"):
            # Lower is better: the decode's time over the plain parse's.
            if "ours" in got and "reader" in got:
                ratio = got["ours"] / got["reader"]
                best = min(spread["ours"]) / min(spread["reader"])
                rows.append((workload, ms(got["ours"]), ms(got["reader"]), f"{ratio:.2f}",
                             "x strict reader parse (time)", "<= 2", ratio <= 2.0,
                             ranged(spread["ours"]), ranged(spread["reader"]), f"{best:.2f}"))
            continue
        for prefix, peer, sense, target, higher in RULES:
            if workload.startswith(prefix) and "ours" in got and peer in got:
                ratio = got[peer] / got["ours"]
                best = min(spread[peer]) / min(spread["ours"])
                rows.append((workload, ms(got["ours"]), ms(got[peer]), f"{ratio:.2f}", sense,
                             f">= {target:g}", ratio >= target, ranged(spread["ours"]),
                             ranged(spread[peer]), f"{best:.2f}"))
                break
    header = ("workload", "ours median ms", "peer median ms", "ratio", "ratio of", "target", "met",
              "ours best-worst", "peer best-worst", "ratio of bests")
    table = [header] + [r[:6] + ("yes" if r[6] else "NO",) + r[7:] for r in rows]
    count = max((len(xs) for got in rounds.values() for xs in got.values()), default=0)
    print(f"medians of {count} round(s); ratios and verdicts from the medians, "
          "the ratio of the bests beside them")
    print_table(table)


def ranged(values):
    return f"{ms(min(values))}-{ms(max(values))}"


def print_table(table):
    widths = [max(len(str(r[i])) for r in table) for i in range(len(table[0]))]
    for i, row in enumerate(table):
        print("  ".join(str(c).ljust(w) for c, w in zip(row, widths)).rstrip())
        if i == 0:
            print("  ".join("-" * w for w in widths))


def ms(ns):
    return f"{ns / 1e6:.2f}"


if __name__ == "__main__":
    main(sys.argv[1])
