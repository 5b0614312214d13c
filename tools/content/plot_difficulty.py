#!/usr/bin/python3
"""Draws the difficulty table of `lumopark-level difficulty --csv` as docs/difficulty.png.

One line per measure over the level number as the player meets it: the counter the game shows
skips the second level scene (the tutorial's win raises it from 1 to 2 and the next level opened
is counter + 1), so Level_02 is never met and Level_NN (NN >= 3) is met as level NN - 1. The top
panel holds the shares (winnable, random player, greedy player, traps) with the greedy band each
level is designed to, from assets/levels-plan.json when it is there; the bottom one the counts.

Usage: tools/content/plot_difficulty.py CSV [PNG]   (default PNG: docs/difficulty.png)
"""

import csv
import json
import os
import re
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402  (the backend is chosen first)

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
PLAN = os.path.join(ROOT, "assets", "levels-plan.json")
SHARES = [("winnable", "winnable (solver)", "#2E7D32"), ("greedy", "greedy player", "#1565C0"),
          ("random", "random player", "#9E9E9E"), ("traps", "traps (first three moves)", "#C62828")]
COUNTS = [("vehicles", "vehicles", "#5D4037"), ("slots", "usable slots", "#00897B"),
          ("locked_slots", "locked slots", "#F9A825"), ("garages", "garages", "#6A1B9A")]


def met_as(scene_number):
    """The level number a player sees on the scene, or None for the scene nobody meets."""
    if scene_number == 2:
        return None
    return scene_number if scene_number == 1 else scene_number - 1


def read_rows(path):
    rows = []
    with open(path, newline="", encoding="utf-8") as f:
        for row in csv.DictReader(f):
            m = re.match(r"Level_(\d+)\.json$", row["file"])
            if not m:
                raise SystemExit("%s: %s is not a level scene (Level_NN.json)" % (path, row["file"]))
            level = met_as(int(m.group(1)))
            if level is not None:
                rows.append((level, int(m.group(1)), row))
    if not rows:
        raise SystemExit("%s: no level rows" % path)
    return sorted(rows)


def read_bands():
    """Per scene number, the greedy band (low, high) of the plan; empty without a plan."""
    if not os.path.exists(PLAN):
        return {}
    with open(PLAN, encoding="utf-8") as f:
        plan = json.load(f)
    bands = plan.get("bands", {})
    out = {}
    for i, level in enumerate(plan["levels"]):
        band = bands.get(level.get("band", ""))
        if band:
            out[i + 1] = (band["greedyMin"], band["greedyMax"])
    return out


def main():
    if len(sys.argv) not in (2, 3):
        raise SystemExit(__doc__.strip().splitlines()[-1])
    out = sys.argv[2] if len(sys.argv) == 3 else os.path.join(ROOT, "docs", "difficulty.png")
    rows = read_rows(sys.argv[1])
    bands = read_bands()
    levels = [level for level, _, _ in rows]

    fig, (top, bottom) = plt.subplots(2, 1, figsize=(13, 8.5), sharex=True, gridspec_kw={"height_ratios": [3, 1.6]})
    for level, scene, _ in rows:
        if scene in bands:
            low, high = bands[scene]
            top.fill_between([level - 0.45, level + 0.45], low, high, color="#1565C0", alpha=0.12, linewidth=0)
    for key, label, colour in SHARES:
        values = [float(r[key]) if r[key] != "" else float("nan") for _, _, r in rows]
        top.plot(levels, values, marker="o", markersize=3.5, linewidth=1.6, label=label, color=colour)
    if bands:
        top.fill_between([], [], [], color="#1565C0", alpha=0.12, label="greedy band of the plan")
    top.set_ylim(-0.02, 1.02)
    top.set_ylabel("share of %s deals" % rows[0][2]["deals"])
    top.grid(True, alpha=0.3)
    # Above the panel, so that it covers none of the lines near 0 and 1.
    top.legend(loc="lower center", bbox_to_anchor=(0.5, 1.0), fontsize=9, ncol=5, frameon=False)
    fig.suptitle("Lumo Park: how hard each level plays, as the player meets it")

    for key, label, colour in COUNTS:
        bottom.plot(levels, [int(r[key]) for _, _, r in rows], marker="o", markersize=3, linewidth=1.4, label=label,
                    color=colour)
    bottom.set_yscale("symlog", linthresh=4)
    counts = [0, 1, 2, 3, 4, 10, 20, 40]
    bottom.set_yticks(counts, [str(c) for c in counts])
    bottom.set_ylabel("count")
    bottom.set_xlabel("level (the number the game shows; scene Level_02 is never met)")
    bottom.grid(True, alpha=0.3)
    bottom.legend(loc="upper left", fontsize=9, ncol=4)
    step = 5 if levels[-1] > 20 else 1
    bottom.set_xticks([1] + list(range(step, levels[-1] + 1, step)))
    fig.tight_layout()
    fig.savefig(out, dpi=90)
    print(out)


if __name__ == "__main__":
    main()
