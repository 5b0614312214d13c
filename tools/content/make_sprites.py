#!/usr/bin/env python3
"""Writes the game's sprites to assets/sprites/*.png (and nine-slice borders to *.json).

Every picture is drawn here from signed distance shapes (circles, rounded boxes, strokes,
polygons) with a one-pixel soft edge, composited in straight alpha and written as RGBA PNG with
zlib and struct only. Nothing is random except the sparkles of the open gift, which come from a
fixed seed, so running the script again writes the same bytes.

Plain shapes that the game tints (buttons, panels) are drawn white; icons carry their own colours.

Usage: tools/content/make_sprites.py [output-folder]   (default: assets/sprites)
"""

import json
import math
import os
import random
import struct
import sys
import zlib

SEED = 20240611


def hex_colour(h, alpha=1.0):
    h = h.lstrip("#")
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0, int(h[4:6], 16) / 255.0, alpha)


# --- distance functions (pixel units, negative inside) -------------------------------------------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry):
    # Scaled circle distance: close enough to exact for the soft edge at these proportions.
    k = min(rx, ry)
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * k


def box(cx, cy, hw, hh, r=0.0):
    def d(x, y):
        qx = abs(x - cx) - hw + r
        qy = abs(y - cy) - hh + r
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - r
    return d


def segment(ax, ay, bx, by, r):
    def d(x, y):
        px, py = x - ax, y - ay
        vx, vy = bx - ax, by - ay
        length2 = vx * vx + vy * vy
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, (px * vx + py * vy) / length2))
        return math.hypot(px - vx * t, py - vy * t) - r
    return d


def polyline(points, r):
    parts = [segment(a[0], a[1], b[0], b[1], r) for a, b in zip(points, points[1:])]
    return union(*parts)


def polygon(points):
    n = len(points)

    def d(x, y):
        best = float("inf")
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            length2 = ex * ex + ey * ey
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / length2))
            best = min(best, math.hypot(wx - ex * t, wy - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -best if inside else best
    return d


def union(*ds):
    return lambda x, y: min(d(x, y) for d in ds)


def grow(d, amount):
    return lambda x, y: d(x, y) - amount


def offset(d, dx, dy):
    return lambda x, y: d(x - dx, y - dy)


def ring(cx, cy, r, half_width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - half_width


def star(cx, cy, outer, inner, points=5, turn=-math.pi / 2):
    pts = []
    for i in range(points * 2):
        a = turn + i * math.pi / points
        r = outer if i % 2 == 0 else inner
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


def arc_points(cx, cy, r, a0, a1, steps=24):
    return [(cx + r * math.cos(a0 + (a1 - a0) * i / steps), cy + r * math.sin(a0 + (a1 - a0) * i / steps))
            for i in range(steps + 1)]


def bezier_points(p0, p1, p2, p3, steps=24):
    out = []
    for i in range(steps + 1):
        t = i / steps
        u = 1 - t
        out.append((u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
                    u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]))
    return out


# --- canvas -----------------------------------------------------------------------------------------

class Canvas:
    def __init__(self, width, height):
        self.w = width
        self.h = height
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def fill(self, d, colour, soft=1.0, bounds=None):
        """Paints `colour` over the canvas where `d` < 0, with a soft edge `soft` pixels wide."""
        x0, y0, x1, y1 = bounds if bounds else (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        r, g, b, a = colour
        for y in range(y0, y1):
            row = y * self.w
            for x in range(x0, x1):
                cover = 0.5 - d(x + 0.5, y + 0.5) / soft
                if cover <= 0.0:
                    continue
                alpha = a * min(1.0, cover)
                p = self.px[row + x]
                out_a = alpha + p[3] * (1.0 - alpha)
                if out_a <= 0.0:
                    continue
                keep = p[3] * (1.0 - alpha)
                p[0] = (r * alpha + p[0] * keep) / out_a
                p[1] = (g * alpha + p[1] * keep) / out_a
                p[2] = (b * alpha + p[2] * keep) / out_a
                p[3] = out_a

    def shadow(self, d, strength=0.35, dy=4.0, blur=6.0):
        """A soft dark copy of the shape, a little lower, under what comes next."""
        self.fill(offset(grow(d, blur * 0.3), 0.0, dy), (0.0, 0.0, 0.0, strength), soft=blur)

    def outlined(self, d, colour, outline=(0.12, 0.13, 0.16, 1.0), width=4.0):
        self.fill(grow(d, width), outline)
        self.fill(d, colour)

    def png(self):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                p = self.px[y * self.w + x]
                raw.extend(int(round(max(0.0, min(1.0, c)) * 255)) for c in p)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
                + chunk(b"IEND", b""))


WHITE = (1.0, 1.0, 1.0, 1.0)
INK = (0.12, 0.13, 0.16, 1.0)


# --- pictures ---------------------------------------------------------------------------------------

def draw_button():
    """White pill-cornered button with a darker lower lip; tinted by the Image colour."""
    c = Canvas(96, 96)
    c.fill(box(48, 50, 46, 44, 28), hex_colour("#C9CED6"))
    c.fill(box(48, 45, 46, 43, 28), WHITE)
    c.fill(box(48, 26, 38, 14, 14), (1.0, 1.0, 1.0, 0.35))
    return c, [34, 34, 34, 34]


def draw_panel():
    """White rounded panel with a light rim; tinted by the Image colour."""
    c = Canvas(128, 128)
    c.fill(box(64, 64, 64, 64, 44), hex_colour("#DDE2E8"))
    c.fill(box(64, 62, 58, 58, 38), WHITE)
    return c, [48, 48, 48, 48]


def draw_coin():
    c = Canvas(128, 128)
    c.shadow(circle(64, 64, 56), 0.3, 3, 5)
    c.fill(circle(64, 64, 57), hex_colour("#B7770A"))
    c.fill(circle(64, 61, 54), hex_colour("#FFC928"))
    c.fill(ring(64, 61, 42, 3.5), hex_colour("#E39B05"))
    c.fill(star(64, 62, 27, 12), hex_colour("#E39B05"))
    c.fill(star(64, 60, 25, 11), hex_colour("#FFE27A"))
    c.fill(ellipse(44, 36, 14, 7), (1.0, 1.0, 1.0, 0.45))
    return c


def draw_lock():
    c = Canvas(128, 128)
    shackle = polyline([(40, 64)] + arc_points(64, 44, 24, math.pi, 2 * math.pi) + [(88, 64)], 8)
    body = box(64, 84, 40, 32, 12)
    c.shadow(union(shackle, body), 0.3, 4, 6)
    c.outlined(shackle, hex_colour("#C3CAD3"), width=3)
    c.outlined(body, hex_colour("#FFC21A"), width=3)
    c.fill(box(64, 62, 34, 6, 6), (1.0, 1.0, 1.0, 0.35))
    keyhole = union(circle(64, 80, 9), polygon([(58, 84), (70, 84), (74, 104), (54, 104)]))
    c.fill(keyhole, hex_colour("#5A3B00"))
    return c


def draw_advert():
    """A video badge: the game's sign for "watch an advert"."""
    c = Canvas(128, 128)
    body = box(64, 66, 54, 40, 16)
    c.shadow(body, 0.3, 4, 6)
    c.outlined(body, hex_colour("#27AE60"), width=3)
    c.fill(box(64, 40, 44, 8, 8), (1.0, 1.0, 1.0, 0.25))
    c.fill(polygon([(50, 44), (90, 66), (50, 88)]), WHITE)
    return c


def arrow_head(tip, direction, size):
    dx, dy = direction
    n = math.hypot(dx, dy)
    dx, dy = dx / n, dy / n
    bx, by = tip[0] - dx * size, tip[1] - dy * size
    return polygon([tip, (bx - dy * size * 0.75, by + dx * size * 0.75), (bx + dy * size * 0.75, by - dx * size * 0.75)])


def draw_shuffle():
    """Two crossing arrows: the vehicles swap colours."""
    c = Canvas(128, 128)
    a = bezier_points((14, 96), (60, 96), (62, 34), (98, 34))
    b = bezier_points((14, 34), (60, 34), (62, 96), (98, 96))
    shape = union(polyline(a, 7), polyline(b, 7), arrow_head((120, 34), (1, 0), 24), arrow_head((120, 96), (1, 0), 24))
    c.shadow(shape, 0.35, 4, 5)
    c.outlined(shape, WHITE, width=3)
    return c


def figure(cx, cy, scale):
    head = circle(cx, cy - 26 * scale, 11 * scale)
    body = segment(cx, cy - 8 * scale, cx, cy + 14 * scale, 10 * scale)
    legs = union(segment(cx - 5 * scale, cy + 14 * scale, cx - 7 * scale, cy + 30 * scale, 4.5 * scale),
                 segment(cx + 5 * scale, cy + 14 * scale, cx + 7 * scale, cy + 30 * scale, 4.5 * scale))
    return head, union(body, legs)


def draw_sort():
    """Passengers lined up by colour, with the arrow of the queue."""
    c = Canvas(128, 128)
    colours = ["#F04438", "#F04438", "#3A86F5", "#3A86F5"]
    for i, col in enumerate(colours):
        head, body = figure(22 + i * 28, 56, 1.0)
        c.shadow(union(head, body), 0.3, 3, 4)
        c.outlined(body, hex_colour(col), width=2.5)
        c.outlined(head, hex_colour("#F5CBA7"), width=2.5)
    arrow = union(segment(14, 106, 98, 106, 6), arrow_head((122, 106), (1, 0), 20))
    c.shadow(arrow, 0.3, 3, 4)
    c.outlined(arrow, WHITE, width=3)
    return c


def draw_passenger():
    """One waiting passenger: the sign of the remaining-passenger count."""
    c = Canvas(96, 96)
    head, body = figure(48, 50, 1.25)
    c.shadow(union(head, body), 0.3, 3, 4)
    c.outlined(body, hex_colour("#FF9F1A"), width=3)
    c.outlined(head, hex_colour("#F5CBA7"), width=3)
    return c


def gift_shape(c, cx, cy, s, box_colour="#E74C3C", ribbon="#FFD21F"):
    body = box(cx, cy + 14 * s, 40 * s, 30 * s, 6 * s)
    lid = box(cx, cy - 18 * s, 46 * s, 10 * s, 5 * s)
    bow = union(ellipse(cx - 15 * s, cy - 36 * s, 15 * s, 9 * s), ellipse(cx + 15 * s, cy - 36 * s, 15 * s, 9 * s))
    c.shadow(union(body, lid, bow), 0.3, 4 * s, 6 * s)
    c.outlined(bow, hex_colour(ribbon), width=3 * s)
    c.outlined(body, hex_colour(box_colour), width=3 * s)
    c.outlined(lid, hex_colour(box_colour), width=3 * s)
    c.fill(box(cx, cy - 22 * s, 42 * s, 3 * s, 2 * s), (1.0, 1.0, 1.0, 0.3))
    c.fill(box(cx, cy + 6 * s, 8 * s, 40 * s), hex_colour(ribbon))
    c.fill(circle(cx, cy - 30 * s, 7 * s), hex_colour("#E0A800"))


def draw_gift():
    c = Canvas(256, 256)
    gift_shape(c, 128, 136, 2.3)
    return c


def draw_gift_open():
    """The opened box: lid off, coins and light springing out."""
    c = Canvas(256, 256)
    rng = random.Random(f"{SEED}:gift_open")
    for i in range(12):
        a = -math.pi + i * math.pi / 11
        c.fill(polygon([(128, 150), (128 + 130 * math.cos(a - 0.08), 150 + 130 * math.sin(a - 0.08)),
                        (128 + 130 * math.cos(a + 0.08), 150 + 130 * math.sin(a + 0.08))]), (1.0, 0.93, 0.55, 0.45))
    body = box(128, 184, 84, 56, 10)
    c.shadow(body, 0.3, 5, 8)
    c.outlined(body, hex_colour("#E74C3C"), width=5)
    c.fill(box(128, 184, 16, 56), hex_colour("#FFD21F"))
    c.fill(box(128, 132, 84, 8, 4), hex_colour("#B83227"))
    for _ in range(5):
        x, y = rng.uniform(70, 186), rng.uniform(50, 110)
        c.fill(circle(x, y + 2, 17), hex_colour("#B7770A"))
        c.fill(circle(x, y, 16), hex_colour("#FFC928"))
        c.fill(ring(x, y, 10, 2), hex_colour("#E39B05"))
    for _ in range(8):
        x, y = rng.uniform(30, 226), rng.uniform(20, 120)
        c.fill(star(x, y, 8, 3, 4, 0.0), WHITE)
    return c


def marker(base, rim="#FFFFFF", glow=None):
    c = Canvas(128, 128)
    if glow:
        c.fill(circle(64, 64, 62), hex_colour(glow, 0.35), soft=6)
    c.shadow(circle(64, 64, 50), 0.35, 4, 6)
    c.fill(circle(64, 64, 52), hex_colour(rim))
    c.fill(circle(64, 64, 44), hex_colour(base))
    c.fill(ellipse(64, 40, 30, 12), (1.0, 1.0, 1.0, 0.22))
    return c


def draw_marker_normal():
    return marker("#3D7BE0")


def draw_marker_current():
    return marker("#FF9F1A", glow="#FFE27A")


def draw_marker_gift():
    c = marker("#9B59B6")
    gift_shape(c, 64, 68, 0.62)
    return c


def draw_road():
    """A stretch of the map's road, seamless from top to bottom so rows join."""
    c = Canvas(128, 256)
    c.fill(box(64, 128, 46, 140), hex_colour("#DDE3EA"))
    c.fill(box(64, 128, 40, 140), hex_colour("#5B6470"))
    for y in (32, 160):
        c.fill(box(64, y, 4, 34, 4), hex_colour("#F2D64B"))
    return c


def draw_star():
    c = Canvas(128, 128)
    s = star(64, 68, 58, 26)
    c.shadow(s, 0.3, 4, 6)
    c.fill(grow(s, 4), hex_colour("#C07A00"), soft=1.5)
    c.fill(s, hex_colour("#FFC928"))
    c.fill(star(64, 62, 30, 14), (1.0, 1.0, 1.0, 0.3))
    return c


def draw_close():
    c = Canvas(96, 96)
    cross = union(segment(28, 28, 68, 68, 8), segment(68, 28, 28, 68, 8))
    c.shadow(cross, 0.35, 3, 4)
    c.outlined(cross, WHITE, width=3)
    return c


def heart(cx, cy, r):
    """A heart `r` wide on each side of its cleft: two round lobes over a point."""
    lobes = union(circle(cx - r * 0.5, cy - r * 0.15, r * 0.52), circle(cx + r * 0.5, cy - r * 0.15, r * 0.52))
    point = polygon([(cx - r * 0.98, cy + r * 0.02), (cx + r * 0.98, cy + r * 0.02), (cx, cy + r * 0.98)])
    return union(lobes, point)


# The colour-blind aid's symbols, one per colour in colour order; the shapes differ in outline so
# they read apart at a glance even when the colours do not.
SYMBOL_SHAPES = {
    "symbol_circle": lambda: circle(32, 32, 21),
    "symbol_square": lambda: box(32, 32, 18, 18, 3),
    "symbol_triangle": lambda: polygon([(32, 9), (55, 51), (9, 51)]),
    "symbol_star": lambda: star(32, 34, 28, 12.5),
    "symbol_diamond": lambda: polygon([(32, 6), (55, 32), (32, 58), (9, 32)]),
    "symbol_heart": lambda: heart(32, 30, 24),
    "symbol_cross": lambda: union(box(32, 32, 22, 8, 2), box(32, 32, 8, 22, 2)),
}


def draw_symbol(name):
    """A colour symbol: white with a dark edge, so it reads on every body colour."""
    c = Canvas(64, 64)
    c.outlined(SYMBOL_SHAPES[name](), WHITE, width=4.5)
    return c


def draw_gear():
    """The settings button's gear: a toothed wheel with a hole."""
    c = Canvas(96, 96)
    parts = []
    for i in range(4):
        a = i * math.pi / 4
        ca, sa = math.cos(a), math.sin(a)
        # A tooth pair as a rotated bar through the centre.
        parts.append(polygon([(48 + ca * 38 - sa * 8, 48 + sa * 38 + ca * 8), (48 + ca * 38 + sa * 8, 48 + sa * 38 - ca * 8),
                              (48 - ca * 38 + sa * 8, 48 - sa * 38 - ca * 8), (48 - ca * 38 - sa * 8, 48 - sa * 38 + ca * 8)]))
    wheel = union(circle(48, 48, 28), *parts)
    hole = circle(48, 48, 12)
    gear = lambda x, y: max(wheel(x, y), -hole(x, y))
    c.shadow(gear, 0.35, 3, 4)
    c.outlined(gear, WHITE, width=3)
    return c


# Seven-segment strokes for the age badges' digits, in a 1 x 2 cell.
SEGMENTS = {"a": ((0, 0), (1, 0)), "b": ((1, 0), (1, 1)), "c": ((1, 1), (1, 2)), "d": ((0, 2), (1, 2)),
            "e": ((0, 1), (0, 2)), "f": ((0, 0), (0, 1)), "g": ((0, 1), (1, 1))}
DIGITS = {"1": "bc", "2": "abged", "6": "afgedc"}


def digit(ch, x, y, w, h, r):
    if ch == "+":
        return union(segment(x, y + h, x + w, y + h, r), segment(x + w / 2, y + h / 2, x + w / 2, y + 1.5 * h, r))
    parts = [segment(x + a[0] * w, y + a[1] * h, x + b[0] * w, y + b[1] * h, r) for a, b in
             (SEGMENTS[s] for s in DIGITS[ch])]
    return union(*parts)


def age_badge(text, colour):
    """The age-rating badge shown on the compliance panel."""
    c = Canvas(128, 160)
    plate = box(64, 80, 60, 76, 18)
    c.shadow(plate, 0.3, 4, 6)
    c.fill(grow(plate, 3), WHITE)
    c.fill(plate, hex_colour(colour))
    c.fill(box(64, 80, 50, 66, 12), (1.0, 1.0, 1.0, 0.15))
    cell_w, cell_h, gap = 22, 28, 12
    width = len(text) * cell_w + (len(text) - 1) * gap
    x = 64 - width / 2
    glyphs = []
    for ch in text:
        glyphs.append(digit(ch, x, 52, cell_w, cell_h, 5))
        x += cell_w + gap
    c.fill(union(*glyphs), WHITE)
    return c


SPRITES = {
    "button": draw_button,
    "panel": draw_panel,
    "coin": draw_coin,
    "icon_lock": draw_lock,
    "icon_advert": draw_advert,
    "icon_shuffle": draw_shuffle,
    "icon_sort": draw_sort,
    "gift": draw_gift,
    "gift_open": draw_gift_open,
    "marker_normal": draw_marker_normal,
    "marker_current": draw_marker_current,
    "marker_gift": draw_marker_gift,
    "road": draw_road,
    "star": draw_star,
    "icon_close": draw_close,
    "icon_passenger": draw_passenger,
    "age_12": lambda: age_badge("12+", "#2F7FD8"),
    "age_16": lambda: age_badge("16+", "#F08C1A"),
    "icon_gear": draw_gear,
}
SPRITES.update({name: (lambda n=name: draw_symbol(n)) for name in SYMBOL_SHAPES})


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..",
                                                                   "assets", "sprites")
    os.makedirs(out_dir, exist_ok=True)
    only = set(sys.argv[2:])
    for name, draw in SPRITES.items():
        if only and name not in only:
            continue
        result = draw()
        canvas, border = result if isinstance(result, tuple) else (result, None)
        with open(os.path.join(out_dir, name + ".png"), "wb") as f:
            f.write(canvas.png())
        if border:
            with open(os.path.join(out_dir, name + ".json"), "w") as f:
                f.write(json.dumps({"border": border}) + "\n")
        print(f"{name}.png  {canvas.w}x{canvas.h}")


if __name__ == "__main__":
    main()
