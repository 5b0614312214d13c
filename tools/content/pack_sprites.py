#!/usr/bin/env python3
"""Packs the game's sprites into one atlas: assets/sprites/atlas/atlas.png and atlas.json.

The renderer draws every sprite found in the atlas from that one texture, so a screen's canvases
cost one draw per change of clip rectangle instead of one per change of picture. Each sprite
keeps its own pixels; around it lie two pixels copied from its edge, so linear filtering at the
rim reads the sprite's own colour and never its neighbour's. Sprites are placed on shelves,
tallest first (then by name), so the same sprites always give the same bytes.

atlas.json: {"size": [width, height], "sprites": {"coin": [x, y, width, height], ...}}, in
pixels from the top-left corner, without the padding.

Usage: tools/content/pack_sprites.py [--check] [sprites-folder]   (default: assets/sprites)
--check writes nothing and exits 1 when the atlas in the folder is not what the sprites give.
"""

import json
import os
import struct
import sys
import zlib

WIDTH = 1024
PAD = 2


def read_png(path):
    """Decodes an 8-bit RGBA, non-interlaced PNG (what make_sprites.py writes) into rows of bytes."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, header = 8, bytearray(), None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour != 6 or interlace:
        raise ValueError(f"{path}: only 8-bit RGBA non-interlaced pictures can be packed")
    raw = zlib.decompress(bytes(idat))
    stride = width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up = previous[i]
            corner = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, rows


def write_png(width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def pack(sprites):
    """Places {name: (w, h, rows)} on shelves; returns (width, height, {name: [x, y, w, h]})."""
    order = sorted(sprites, key=lambda n: (-sprites[n][1], n))
    places, x, y, shelf = {}, 0, 0, 0
    for name in order:
        w, h, _ = sprites[name]
        if w + 2 * PAD > WIDTH:
            raise ValueError(f"{name}: {w} pixels wide does not fit an atlas {WIDTH} wide")
        if x + w + 2 * PAD > WIDTH:
            x, y, shelf = 0, y + shelf, 0
        places[name] = [x + PAD, y + PAD, w, h]
        x += w + 2 * PAD
        shelf = max(shelf, h + 2 * PAD)
    height = (y + shelf + 3) // 4 * 4
    return WIDTH, height, places


def draw(width, height, sprites, places):
    pixels = [bytearray(width * 4) for _ in range(height)]
    for name, (px, py, w, h) in places.items():
        rows = sprites[name][2]
        for dy in range(-PAD, h + PAD):
            source = rows[min(max(dy, 0), h - 1)]
            # The row with its edge pixels repeated PAD times on each side.
            padded = source[:4] * PAD + source + source[-4:] * PAD
            target = pixels[py + dy]
            target[(px - PAD) * 4:(px + w + PAD) * 4] = padded
    return [bytes(row) for row in pixels]


def build(folder):
    sprites = {}
    for file in sorted(os.listdir(folder)):
        if file.endswith(".png"):
            sprites[file[:-4]] = read_png(os.path.join(folder, file))
    width, height, places = pack(sprites)
    picture = write_png(width, height, draw(width, height, sprites, places))
    lines = [f" {json.dumps(n)}: {json.dumps(places[n])}" for n in sorted(places)]
    table = "{\"size\": %s, \"sprites\": {\n%s\n}}\n" % (json.dumps([width, height]), ",\n".join(lines))
    return picture, table.encode(), len(sprites), (width, height)


def main():
    args = sys.argv[1:]
    check = "--check" in args
    args = [a for a in args if a != "--check"]
    folder = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "..", "assets", "sprites")
    picture, table, count, size = build(folder)
    out = os.path.join(folder, "atlas")
    files = {"atlas.png": picture, "atlas.json": table}
    if check:
        stale = [n for n, b in files.items()
                 if not os.path.exists(os.path.join(out, n)) or open(os.path.join(out, n), "rb").read() != b]
        if stale:
            print(f"pack_sprites: {', '.join(stale)} in {out} differ from the sprites; run tools/content/pack_sprites.py",
                  file=sys.stderr)
            return 1
        print(f"pack_sprites: the atlas in {out} holds the {count} sprites as they are")
        return 0
    os.makedirs(out, exist_ok=True)
    for name, body in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(body)
    print(f"atlas.png  {size[0]}x{size[1]}, {count} sprites")
    return 0


if __name__ == "__main__":
    sys.exit(main())
