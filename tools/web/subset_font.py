#!/usr/bin/env python3
"""Cuts the game's font down to the glyphs its texts use, for the browser build.

The texts are every string in the scene, template and other JSON files under the assets folder
and every string literal in the C++ sources (captions, popups, rich-text labels), plus printable
ASCII, so numbers and Latin names always show. The subset is made by fontTools' pyftsubset
(Debian's python3-fonttools), without hinting (the game's rasteriser ignores it).

usage: subset_font.py --font FONT [--font-number N] --assets DIR --sources DIR --output FILE.ttf
                      [--texts FILE.txt]
"""

import argparse
import json
import pathlib
import re
import sys

from fontTools import subset

# A C++ string literal, with escapes; raw strings are rare in the game and read the same way.
LITERAL = re.compile(r'(?:u8)?"((?:[^"\\\n]|\\.)*)"')


def json_strings(value, found):
    """Adds every string (keys too) inside a parsed JSON value."""
    if isinstance(value, str):
        found.add(value)
    elif isinstance(value, list):
        for item in value:
            json_strings(item, found)
    elif isinstance(value, dict):
        for key, item in value.items():
            found.add(key)
            json_strings(item, found)


def collect_texts(assets, sources):
    """Every text of the assets' JSON files and of the sources' string literals."""
    found = set()
    for path in sorted(pathlib.Path(assets).rglob("*.json")):
        try:
            json_strings(json.loads(path.read_text(encoding="utf-8")), found)
        except (UnicodeDecodeError, json.JSONDecodeError) as error:
            raise SystemExit(f"subset_font: cannot read {path}: {error}")
    for pattern in ("*.cpp", "*.h"):
        for path in sorted(pathlib.Path(sources).rglob(pattern)):
            for match in LITERAL.finditer(path.read_text(encoding="utf-8")):
                found.add(match.group(1))
    return found


def characters(texts):
    """The characters the font must draw: the texts' own and printable ASCII."""
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for text in texts:
        chars.update(ch for ch in text if ch.isprintable() or ch == "\u3000")
    return "".join(sorted(chars))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--font", required=True)
    parser.add_argument("--font-number", type=int, default=0)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--sources", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("--texts", help="also write the characters kept to this file")
    args = parser.parse_args(argv)

    chars = characters(collect_texts(args.assets, args.sources))
    output = pathlib.Path(args.output)
    output.parent.mkdir(parents=True, exist_ok=True)
    texts = pathlib.Path(args.texts) if args.texts else output.with_suffix(".txt")
    texts.write_text(chars, encoding="utf-8")
    subset.main([
        args.font,
        f"--font-number={args.font_number}",
        f"--text-file={texts}",
        f"--output-file={output}",
        "--no-hinting",
        "--layout-features=kern",
        "--name-IDs=*",
        "--notdef-outline",
    ])
    print(f"subset_font: {output} holds {len(chars)} characters ({output.stat().st_size} bytes)")


if __name__ == "__main__":
    main(sys.argv[1:])
