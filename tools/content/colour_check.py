#!/usr/bin/env python3
"""Measures how far apart the seven vehicle and figure colours are, for everyone and for the two
common red-green colour vision deficiencies, and can search for shades that keep them apart.

Each colour is taken from assets/materials/Vehicle_<Colour>.json and Stickman_<Colour>.json. A
colour is seen three ways: as it is, and as a deuteranope and a protanope see it, simulated with
the severity-1.0 matrices of Machado, Oliveira and Fernandes, "A Physiologically-based Model for
Simulation of Color Vision Deficiency" (IEEE TVCG 15(6), 2009), applied to linear sRGB. The
distance between two colours is CIEDE2000 (Sharma, Wu and Dalal's formulation, 2005) in CIELAB
under D65. The report gives, per way of seeing, the smallest distance over all pairs of the seven
and the pair it belongs to.

  colour_check.py                      report the colours in assets/materials
  colour_check.py --before REV         also report the colours as committed at git revision REV
  colour_check.py --search [--write]   look for shades that keep every pair as far apart as the
                                       seven hues allow, print them (and write the materials)

The search keeps each colour inside the hue, saturation and brightness box its name allows (red
stays red, brown stays a dark orange), so the names still fit; it maximises the smallest
distance over all pairs and all three ways of seeing, by a seeded hill climb, so running it again
gives the same shades. Figure colours are the body colours lightened by a fixed share.
"""

import argparse
import colorsys
import json
import math
import os
import random
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
MATERIALS = os.path.join(ROOT, "assets", "materials")
NAMES = ["Red", "Green", "Blue", "Yellow", "Orange", "Pink", "Brown"]
SEED = 20091101
# How much of the way to white a figure colour is from its body colour.
FIGURE_LIGHTEN = 0.12

# Severity 1.0 of Machado et al. 2009, linear RGB in, linear RGB out.
DEUTERANOPIA = ((0.367322, 0.860646, -0.227968),
                (0.280085, 0.672501, 0.047413),
                (-0.011820, 0.042940, 0.968881))
PROTANOPIA = ((0.152286, 1.052583, -0.204868),
              (0.114503, 0.786281, 0.099216),
              (-0.003882, -0.048116, 1.051998))
VISIONS = [("normal", None), ("deuteranopia", DEUTERANOPIA), ("protanopia", PROTANOPIA)]

# What each name allows, in HSV: hue in degrees (low may be negative for reds), saturation, value.
BOXES = {
    "Red": ((-8, 8), (0.70, 0.95), (0.75, 0.95)),
    "Green": ((105, 145), (0.60, 0.90), (0.55, 0.82)),
    "Blue": ((205, 228), (0.75, 0.95), (0.75, 0.95)),
    "Yellow": ((46, 56), (0.80, 0.95), (0.90, 1.00)),
    "Orange": ((20, 32), (0.85, 0.95), (0.90, 1.00)),
    "Pink": ((315, 340), (0.30, 0.60), (0.90, 1.00)),
    "Brown": ((18, 32), (0.55, 0.80), (0.30, 0.50)),
}


def parse_hex(text):
    h = text.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def to_hex(rgb):
    return "#" + "".join("%02X" % int(round(max(0.0, min(1.0, c)) * 255)) for c in rgb)


def linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def simulate(rgb, matrix):
    """The colour as seen through `matrix` (None: as it is), still sRGB."""
    if matrix is None:
        return rgb
    lin = [linear(c) for c in rgb]
    out = []
    for row in matrix:
        v = max(0.0, min(1.0, sum(m * c for m, c in zip(row, lin))))
        out.append(12.92 * v if v <= 0.0031308 else 1.055 * v ** (1 / 2.4) - 0.055)
    return tuple(out)


def lab(rgb):
    r, g, b = (linear(c) for c in rgb)
    x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047
    y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b
    z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883

    def f(t):
        return t ** (1 / 3) if t > 216 / 24389 else (24389 / 27 * t + 16) / 116
    fx, fy, fz = f(x), f(y), f(z)
    return 116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)


def ciede2000(lab1, lab2):
    l1, a1, b1 = lab1
    l2, a2, b2 = lab2
    c1, c2 = math.hypot(a1, b1), math.hypot(a2, b2)
    cm = (c1 + c2) / 2
    g = 0.5 * (1 - math.sqrt(cm ** 7 / (cm ** 7 + 25 ** 7)))
    a1p, a2p = a1 * (1 + g), a2 * (1 + g)
    c1p, c2p = math.hypot(a1p, b1), math.hypot(a2p, b2)
    h1p = math.degrees(math.atan2(b1, a1p)) % 360 if c1p else 0.0
    h2p = math.degrees(math.atan2(b2, a2p)) % 360 if c2p else 0.0
    dl = l2 - l1
    dc = c2p - c1p
    if c1p * c2p == 0:
        dh = 0.0
    elif abs(h2p - h1p) <= 180:
        dh = h2p - h1p
    elif h2p - h1p > 180:
        dh = h2p - h1p - 360
    else:
        dh = h2p - h1p + 360
    dhh = 2 * math.sqrt(c1p * c2p) * math.sin(math.radians(dh / 2))
    lm = (l1 + l2) / 2
    cmp_ = (c1p + c2p) / 2
    if c1p * c2p == 0:
        hm = h1p + h2p
    elif abs(h1p - h2p) <= 180:
        hm = (h1p + h2p) / 2
    elif h1p + h2p < 360:
        hm = (h1p + h2p + 360) / 2
    else:
        hm = (h1p + h2p - 360) / 2
    t = (1 - 0.17 * math.cos(math.radians(hm - 30)) + 0.24 * math.cos(math.radians(2 * hm))
         + 0.32 * math.cos(math.radians(3 * hm + 6)) - 0.20 * math.cos(math.radians(4 * hm - 63)))
    dtheta = 30 * math.exp(-((hm - 275) / 25) ** 2)
    rc = 2 * math.sqrt(cmp_ ** 7 / (cmp_ ** 7 + 25 ** 7))
    sl = 1 + 0.015 * (lm - 50) ** 2 / math.sqrt(20 + (lm - 50) ** 2)
    sc = 1 + 0.045 * cmp_
    sh = 1 + 0.015 * cmp_ * t
    rt = -math.sin(math.radians(2 * dtheta)) * rc
    return math.sqrt((dl / sl) ** 2 + (dc / sc) ** 2 + (dhh / sh) ** 2 + rt * (dc / sc) * (dhh / sh))


def smallest(colours, matrix):
    """The smallest distance between two of `colours` seen through `matrix`, and the pair."""
    labs = [lab(simulate(c, matrix)) for c in colours]
    best = (float("inf"), None)
    for i in range(len(labs)):
        for j in range(i + 1, len(labs)):
            d = ciede2000(labs[i], labs[j])
            if d < best[0]:
                best = (d, (NAMES[i], NAMES[j]))
    return best


def worst(colours):
    return min(smallest(colours, m)[0] for _, m in VISIONS)


def figure_of(rgb):
    return tuple(c + (1 - c) * FIGURE_LIGHTEN for c in rgb)


def read_set(read):
    """The body and figure colours, each a list in colour order, from `read(file name)`."""
    def colour(name):
        return parse_hex(json.loads(read(name + ".json"))["color"])
    return [colour("Vehicle_" + n) for n in NAMES], [colour("Stickman_" + n) for n in NAMES]


def read_files():
    def read(name):
        with open(os.path.join(MATERIALS, name), encoding="utf-8") as f:
            return f.read()
    return read_set(read)


def read_revision(rev):
    def read(name):
        try:
            return subprocess.run(["git", "-C", ROOT, "show", "%s:assets/materials/%s" % (rev, name)], check=True,
                                  capture_output=True, text=True).stdout
        except subprocess.CalledProcessError as e:
            raise SystemExit("cannot read %s at %s: %s" % (name, rev, e.stderr.strip()))
    return read_set(read)


def report(title, bodies, figures):
    print(title)
    for label, colours in (("bodies", bodies), ("figures", figures)):
        print("  %-8s %s" % (label, " ".join(to_hex(c) for c in colours)))
        for vision, matrix in VISIONS:
            d, pair = smallest(colours, matrix)
            print("    %-13s smallest CIEDE2000 %5.1f (%s / %s)" % (vision, d, pair[0], pair[1]))


def random_in(box, rng):
    (h0, h1), (s0, s1), (v0, v1) = box
    return [rng.uniform(h0, h1), rng.uniform(s0, s1), rng.uniform(v0, v1)]


def to_rgb(hsv):
    h, s, v = hsv
    return colorsys.hsv_to_rgb((h % 360) / 360.0, s, v)


def clamp_to(box, hsv):
    return [max(lo, min(hi, x)) for x, (lo, hi) in zip(hsv, box)]


def search(start):
    """A seeded hill climb inside the boxes from the shades `start`; prints progress each round."""
    rng = random.Random(SEED)
    boxes = [BOXES[n] for n in NAMES]
    current = []
    for rgb, box in zip(start, boxes):
        h, s, v = colorsys.rgb_to_hsv(*rgb)
        h *= 360
        if h > 180 and box[0][0] < 0:
            h -= 360
        current.append(clamp_to(box, [h, s, v]))

    def score(hsvs):
        bodies = [to_rgb(c) for c in hsvs]
        return min(worst(bodies), worst([figure_of(b) for b in bodies]))

    best = score(current)
    steps = (8.0, 0.08, 0.08)
    rounds = 12
    for r in range(rounds):
        for _ in range(250):
            i = rng.randrange(len(current))
            trial = [list(c) for c in current]
            trial[i] = clamp_to(boxes[i], [x + rng.uniform(-s, s) for x, s in zip(trial[i], steps)])
            value = score(trial)
            if value > best:
                best, current = value, trial
        steps = tuple(s * 0.8 for s in steps)
        print("  round %d/%d: smallest distance %.1f" % (r + 1, rounds, best), file=sys.stderr)
    return [to_rgb(c) for c in current]


def write(bodies):
    for prefix, colours in (("Vehicle_", bodies), ("Stickman_", [figure_of(b) for b in bodies])):
        for name, rgb in zip(NAMES, colours):
            path = os.path.join(MATERIALS, prefix + name + ".json")
            with open(path, "w", encoding="utf-8") as f:
                f.write(json.dumps({"name": prefix + name, "color": to_hex(rgb)}) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--before", metavar="REV", help="also report the colours committed at this git revision")
    parser.add_argument("--search", action="store_true", help="search for shades that stay apart")
    parser.add_argument("--write", action="store_true", help="with --search, write the shades found")
    args = parser.parse_args()
    if args.write and not args.search:
        parser.error("--write needs --search")
    if args.before:
        report("before (%s)" % args.before, *read_revision(args.before))
    bodies, figures = read_files()
    report("now (assets/materials)", bodies, figures)
    if args.search:
        found = search(bodies)
        # Round as the files store them, so the report is of what would be written.
        found = [parse_hex(to_hex(c)) for c in found]
        report("found", found, [parse_hex(to_hex(figure_of(c))) for c in found])
        if args.write:
            write(found)
            print("wrote %d materials to %s" % (2 * len(found), MATERIALS))


if __name__ == "__main__":
    main()
