#!/usr/bin/env python3
"""Splits the assets for the browser build into what the first playable frame needs and the rest.

The first package (the folder written to --out, preloaded by the page as /assets) is the assets
folder as it is, but for two kinds of file:

- a sprite picture its folder's atlas holds (`<folder>/atlas/atlas.json` lists it) is left out:
  the atlas has its very pixels, the game reads its size from the atlas's table, and a sprite
  drawn from its own texture is cut from the atlas picture (docs/web.md);
- the sounds (`sounds/*.wav`) go into the sound package (--sounds), their WAV files one after
  another by name, which the page fetches once the first frame is playable. Their table,
  `sounds/package.json`, stays in the first package: the package's size and each sound's place
  in it with its rate, channels and sample frames, so the game knows every clip's length before
  its samples arrive (engine/audio/SoundPackage.h).

Everything is written again on each run, in the same order, so the same assets give the same bytes.

usage: split_assets.py --assets DIR --out DIR --sounds FILE
"""

import argparse
import json
import pathlib
import shutil
import struct
import sys


def wav_format(path, data):
    """(rate, channels, frames) of a RIFF/WAVE file, read as the game's WAV reader reads it."""
    if len(data) < 12 or data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise SystemExit(f"split_assets: {path} is not a WAV file")
    at, fmt, size = 12, None, None
    while at + 8 <= len(data):
        kind, length = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        body = data[at + 8:at + 8 + length]
        if len(body) < length:
            raise SystemExit(f"split_assets: {path}: the {kind!r} chunk runs past the end of the file")
        if kind == b"fmt " and length >= 16:
            _, channels, rate, _, block = struct.unpack("<HHIIH", body[:14])
            fmt = (rate, channels, block)
        elif kind == b"data":
            size = length
        at += 8 + length + (length & 1)
    if fmt is None or size is None or fmt[2] == 0:
        raise SystemExit(f"split_assets: {path} has no format or no data chunk")
    rate, channels, block = fmt
    return rate, channels, size // block


def held_by_atlases(assets):
    """The sprite pictures below `assets` that their folder's atlas holds."""
    held = set()
    for table in sorted(assets.rglob("atlas/atlas.json")):
        folder = table.parent.parent
        try:
            sprites = json.loads(table.read_text(encoding="utf-8"))["sprites"]
        except (OSError, ValueError, KeyError, TypeError) as error:
            raise SystemExit(f"split_assets: cannot read {table}: {error}")
        if not (table.parent / "atlas.png").is_file():
            continue
        for name in sprites:
            picture = folder / f"{name}.png"
            if picture.is_file():
                held.add(picture)
    return held


def split(assets, out, sounds):
    if out.exists():
        shutil.rmtree(out)
    held = held_by_atlases(assets)
    sound_folder = assets / "sounds"
    waves = sorted(sound_folder.glob("*.wav")) if sound_folder.is_dir() else []
    kept = 0
    for path in sorted(assets.rglob("*")):
        if path.is_dir() or path in held or path in waves:
            continue
        target = out / path.relative_to(assets)
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(path, target)
        kept += path.stat().st_size

    package, table = bytearray(), {}
    for path in waves:
        data = path.read_bytes()
        rate, channels, frames = wav_format(path, data)
        table[path.stem] = {"at": len(package), "bytes": len(data), "rate": rate, "channels": channels,
                            "frames": frames}
        package += data
    sounds.parent.mkdir(parents=True, exist_ok=True)
    sounds.write_bytes(bytes(package))
    if waves:
        (out / "sounds").mkdir(parents=True, exist_ok=True)
        (out / "sounds" / "package.json").write_text(
            json.dumps({"size": len(package), "sounds": table}, indent=1, sort_keys=True) + "\n", encoding="utf-8")
    return kept, len(held), sum(p.stat().st_size for p in held), len(waves), len(package)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", required=True, help="the assets folder")
    parser.add_argument("--out", required=True, help="the first package's folder to write")
    parser.add_argument("--sounds", required=True, help="the sound package file to write")
    args = parser.parse_args(argv)
    kept, pictures, picture_bytes, waves, sound_bytes = split(
        pathlib.Path(args.assets).resolve(), pathlib.Path(args.out).resolve(), pathlib.Path(args.sounds).resolve())
    print(f"split_assets: {kept:,} bytes in the first package; {pictures} sprite pictures the atlas holds "
          f"({picture_bytes:,} bytes) left out; {waves} sounds ({sound_bytes:,} bytes) in the sound package")


if __name__ == "__main__":
    main(sys.argv[1:])
