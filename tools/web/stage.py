#!/usr/bin/env python3
"""Stages the browser build's site: the folder a web host (or serve.py) publishes as it is.

From the linker's lumopark.js, .wasm and .data, the sound package (lumopark-sounds.data, from
split_assets.py), the icons and the page's templates it writes:

- the glue, module, data, sound package and icons under names carrying the first 12 hex digits of their
  SHA-256 (`lumopark.0123456789ab.wasm`), so a host can cache them for ever;
- the page (`lumopark.html`) from its template, told those names and each file's size;
- the web app manifest (`lumopark.webmanifest`) from its template, naming the icons;
- the service worker (`sw.js`) from its template, with the list of every file above and a cache
  name carrying the build's own hash (of all those files), so a new build gets a new cache;
- a brotli (`.br`, quality 11) and a gzip (`.gz`, level 9) copy of every file that compresses,
  made by Debian's `brotli` and `gzip` and kept only when smaller.

Templates name what is filled in as {{BUILD}} (the page's JSON of files), {{ICON_192}},
{{ICON_512}}, {{CACHE}} and {{FILES}}. The site is written beside the old one and swapped in
with two renames, so a server running on it never sends a mix of two builds.

usage: stage.py --module DIR --icons DIR --templates DIR --out SITE
"""

import argparse
import concurrent.futures
import hashlib
import json
import pathlib
import shutil
import subprocess
import sys

# The linker's files the page loads, by role.
MODULE_FILES = ("lumopark.js", "lumopark.wasm", "lumopark.data", "lumopark-sounds.data")
ICONS = ("icon-192.png", "icon-512.png")
# Files worth compressing (the icons are PNGs already).
COMPRESSED = {".html", ".js", ".wasm", ".data", ".webmanifest"}
HASH_DIGITS = 12


def digest(data):
    return hashlib.sha256(data).hexdigest()[:HASH_DIGITS]


def hashed_name(name, data):
    stem, dot, ext = name.rpartition(".")
    return f"{stem}.{digest(data)}.{ext}"


def fill(template, values):
    """The template with each {{KEY}} replaced; an unknown or missing key is an error."""
    text = template
    for key, value in values.items():
        marker = "{{" + key + "}}"
        if marker not in text:
            raise SystemExit(f"stage: the template has no {marker}")
        text = text.replace(marker, value)
    if "{{" in text and "}}" in text[text.index("{{"):]:
        start = text.index("{{")
        raise SystemExit(f"stage: the template names {text[start:text.index('}}', start) + 2]}, which is not filled in")
    return text


def compress(path):
    """Writes path.br and path.gz beside `path`, each only when smaller than the file."""
    size = path.stat().st_size
    for suffix, command in ((".br", ["brotli", "-q", "11", "-f", "-o"]), (".gz", None)):
        copy = path.with_name(path.name + suffix)
        try:
            if command:
                subprocess.run(command + [str(copy), str(path)], check=True, capture_output=True)
            else:
                with open(copy, "wb") as out:
                    subprocess.run(["gzip", "-9", "-n", "-c", str(path)], check=True, stdout=out,
                                   stderr=subprocess.PIPE)
        except FileNotFoundError as error:
            raise SystemExit(f"stage: {error.filename} is missing (Debian's brotli and gzip packages)")
        except subprocess.CalledProcessError as error:
            raise SystemExit(f"stage: compressing {path.name} failed: {error.stderr.decode(errors='replace')}")
        if copy.stat().st_size >= size:
            copy.unlink()


def stage(module, icons, templates, out):
    """Writes the site into `out` (replacing it) and returns its file list."""
    work = out.with_name(out.name + ".new")
    if work.exists():
        shutil.rmtree(work)
    work.mkdir(parents=True)

    files = {}
    for folder, names in ((module, MODULE_FILES), (icons, ICONS)):
        for name in names:
            source = folder / name
            try:
                data = source.read_bytes()
            except OSError as error:
                raise SystemExit(f"stage: cannot read {source}: {error.strerror}")
            target = hashed_name(name, data)
            (work / target).write_bytes(data)
            files[name] = {"url": target, "size": len(data)}

    def template(name):
        try:
            return (templates / name).read_text(encoding="utf-8")
        except OSError as error:
            raise SystemExit(f"stage: cannot read the template {templates / name}: {error.strerror}")

    manifest = fill(template("lumopark.webmanifest"),
                    {"ICON_192": files["icon-192.png"]["url"], "ICON_512": files["icon-512.png"]["url"]})
    json.loads(manifest)
    (work / "lumopark.webmanifest").write_text(manifest, encoding="utf-8")
    page = fill(template("shell.html"),
                {"BUILD": json.dumps({name: files[name] for name in MODULE_FILES}, sort_keys=True),
                 "ICON_192": files["icon-192.png"]["url"]})
    (work / "lumopark.html").write_text(page, encoding="utf-8")

    listed = ["lumopark.html", "lumopark.webmanifest"] + sorted(f["url"] for f in files.values())
    build = hashlib.sha256()
    for name in listed:
        build.update(name.encode() + b"\0" + (work / name).read_bytes())
    cache = "lumopark-" + build.hexdigest()[:HASH_DIGITS]
    worker = fill(template("sw.js"), {"CACHE": json.dumps(cache), "FILES": json.dumps(listed)})
    (work / "sw.js").write_text(worker, encoding="utf-8")

    targets = [work / name for name in listed + ["sw.js"] if (work / name).suffix in COMPRESSED]
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        list(pool.map(compress, targets))

    # Swap the new site in; a server on the old one sees either build whole.
    old = out.with_name(out.name + ".old")
    if old.exists():
        shutil.rmtree(old)
    if out.exists():
        out.rename(old)
    work.rename(out)
    if old.exists():
        shutil.rmtree(old)
    return cache, listed


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--module", required=True,
                        help="folder of the linker's lumopark.js, .wasm and .data and of lumopark-sounds.data")
    parser.add_argument("--icons", required=True, help="folder of icon-192.png and icon-512.png")
    parser.add_argument("--templates", required=True, help="folder of shell.html, lumopark.webmanifest and sw.js")
    parser.add_argument("--out", required=True, help="the site folder to write")
    args = parser.parse_args(argv)
    out = pathlib.Path(args.out).resolve()
    cache, listed = stage(pathlib.Path(args.module), pathlib.Path(args.icons), pathlib.Path(args.templates), out)
    total = sum((out / name).stat().st_size for name in listed)
    sent = 0
    for name in listed:
        copy = out / (name + ".br")
        sent += (copy if copy.is_file() else out / name).stat().st_size
    print(f"stage: {out} holds {len(listed)} files as {cache}: {total:,} bytes, {sent:,} with brotli")


if __name__ == "__main__":
    main(sys.argv[1:])
