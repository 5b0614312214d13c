#!/usr/bin/env python3
"""Draws the browser build's app icons (icon-192.png, icon-512.png) with the sprite generator.

The icon is the game in one picture: a parking sign over three cars of the game's colours, on
the page's blue. The background fills the whole square and the picture keeps inside the middle
80 % circle, so a phone may cut the icon to any shape (a "maskable" icon). Shapes, soft edges and
the PNG writer are tools/content/make_sprites.py's, so the icons match the game's sprites and
the same run writes the same bytes.

usage: make_icons.py OUTPUT_FOLDER
"""

import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "content"))

from make_sprites import Canvas, WHITE, arc_points, box, hex_colour, polyline, segment, union  # noqa: E402

SIZES = (192, 512)
# The picture is drawn on a 512 grid and shrunk into the safe circle of a maskable icon.
GRID = 512.0
SAFE = 0.8


def draw_icon(size):
    """The icon at `size` x `size` pixels."""
    c = Canvas(size, size)
    k = size / GRID * SAFE
    mid = GRID / 2

    def at(d):
        # A shape drawn on the 512 grid, shrunk about the middle and scaled to the canvas.
        return lambda x, y: d((x / (size / GRID) - mid) / SAFE + mid, (y / (size / GRID) - mid) / SAFE + mid) * k

    def bounds(cx, cy, hw, hh):
        s = size / GRID
        return ((mid + (cx - hw - mid) * SAFE) * s - 2, (mid + (cy - hh - mid) * SAFE) * s - 2,
                (mid + (cx + hw - mid) * SAFE) * s + 2, (mid + (cy + hh - mid) * SAFE) * s + 2)

    c.fill(lambda x, y: -1.0, hex_colour("#2E6FD1"))
    # The parking sign: a white board with a blue P.
    c.fill(at(box(256, 196, 124, 124, 40)), hex_colour("#1D4F9E", 0.5), soft=8 * k,
           bounds=bounds(256, 206, 140, 140))
    c.fill(at(box(256, 190, 124, 124, 40)), WHITE, bounds=bounds(256, 190, 126, 126))
    letter = union(segment(212, 118, 212, 268, 24),
                   polyline([(212, 120), (262, 120)] + arc_points(262, 166, 46, -math.pi / 2, math.pi / 2) +
                            [(212, 212)], 24))
    c.fill(at(letter), hex_colour("#2E6FD1"), bounds=bounds(246, 194, 82, 100))
    # Three cars seen from above, in three of the game's colours.
    for cx, colour in ((150, "#E74C3C"), (256, "#FFC928"), (362, "#2EAD5B")):
        c.fill(at(box(cx, 408, 42, 60, 18)), hex_colour("#0E2A57", 0.45), soft=6 * k, bounds=bounds(cx, 412, 50, 68))
        c.fill(at(box(cx, 402, 42, 60, 18)), hex_colour(colour), bounds=bounds(cx, 402, 44, 62))
        c.fill(at(box(cx, 382, 30, 14, 6)), hex_colour("#1B2330", 0.75), bounds=bounds(cx, 382, 32, 16))
        c.fill(at(box(cx, 432, 30, 10, 5)), hex_colour("#1B2330", 0.55), bounds=bounds(cx, 432, 32, 12))
    return c


def main(argv):
    if len(argv) != 1:
        raise SystemExit("usage: make_icons.py OUTPUT_FOLDER")
    out = pathlib.Path(argv[0])
    out.mkdir(parents=True, exist_ok=True)
    for size in SIZES:
        (out / f"icon-{size}.png").write_bytes(draw_icon(size).png())
    print(f"make_icons: {', '.join(f'icon-{s}.png' for s in SIZES)} in {out}")


if __name__ == "__main__":
    main(sys.argv[1:])
