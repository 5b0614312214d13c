#!/usr/bin/env python3
"""The browser build's split of the assets (tools/web/split_assets.py), on the game's own assets.

The first package must hold every file but the sprite pictures the atlas holds and the WAV files,
the sound package exactly those WAV files with a table that places and describes each. Given the
desktop game (argv[1]), a level drawn with the colour-blind aid on (its symbols are world sprites,
drawn from their own textures: cut from the atlas when their files are gone) from the first
package must be the same picture, pixel for pixel, as from the full assets, with nothing on the log
about missing pictures or sounds.

usage: split_assets_test.py [GAME_BINARY]
"""

import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

REPO = pathlib.Path(__file__).resolve().parents[3]
SPLIT = REPO / "tools" / "web" / "split_assets.py"
ASSETS = REPO / "assets"
GAME = sys.argv.pop(1) if len(sys.argv) > 1 else None


class SplitAssets(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = pathlib.Path(tempfile.mkdtemp(prefix="lumo-split-"))
        cls.first = cls.tmp / "first"
        cls.sounds = cls.tmp / "sounds.data"
        subprocess.run([sys.executable, str(SPLIT), "--assets", str(ASSETS), "--out", str(cls.first),
                        "--sounds", str(cls.sounds)], check=True, capture_output=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def test_the_first_package_leaves_out_the_pictures_the_atlas_holds_and_the_sounds(self):
        held = json.loads((ASSETS / "sprites" / "atlas" / "atlas.json").read_text())["sprites"]
        self.assertTrue(held)
        source = {p.relative_to(ASSETS) for p in ASSETS.rglob("*") if p.is_file()}
        first = {p.relative_to(self.first) for p in self.first.rglob("*") if p.is_file()}
        left_out = {pathlib.Path("sprites") / f"{name}.png" for name in held}
        left_out |= {p for p in source if p.parts[0] == "sounds" and p.suffix == ".wav"}
        self.assertEqual(first, (source - left_out) | {pathlib.Path("sounds/package.json")})
        for name in first - {pathlib.Path("sounds/package.json")}:
            self.assertEqual((self.first / name).read_bytes(), (ASSETS / name).read_bytes(), name)
        self.assertTrue((self.first / "sprites" / "button.json").is_file(), "the nine-slice borders stay")

    def test_the_sound_package_holds_each_wav_file_where_its_table_says(self):
        table = json.loads((self.first / "sounds" / "package.json").read_text())
        package = self.sounds.read_bytes()
        self.assertEqual(table["size"], len(package))
        waves = sorted((ASSETS / "sounds").glob("*.wav"))
        self.assertEqual(sorted(table["sounds"]), [p.stem for p in waves])
        at = 0
        for wave in waves:
            entry = table["sounds"][wave.stem]
            data = wave.read_bytes()
            self.assertEqual((entry["at"], entry["bytes"]), (at, len(data)), wave.name)
            self.assertEqual(package[at:at + len(data)], data, wave.name)
            self.assertGreater(entry["rate"], 0)
            self.assertIn(entry["channels"], (1, 2))
            self.assertGreater(entry["frames"], 0)
            at += len(data)
        self.assertEqual(at, len(package))

    def test_a_second_split_gives_the_same_bytes(self):
        again = self.tmp / "again"
        subprocess.run([sys.executable, str(SPLIT), "--assets", str(ASSETS), "--out", str(again),
                        "--sounds", str(self.tmp / "again.data")], check=True, capture_output=True)
        self.assertEqual((self.tmp / "again.data").read_bytes(), self.sounds.read_bytes())
        self.assertEqual((again / "sounds" / "package.json").read_bytes(),
                         (self.first / "sounds" / "package.json").read_bytes())

    @unittest.skipUnless(GAME, "needs the desktop game")
    def test_the_first_package_draws_the_same_picture_as_the_full_assets(self):
        prefs = self.tmp / "prefs.json"
        shots = {}
        for name, assets in (("full", ASSETS), ("first", self.first)):
            prefs.write_text(json.dumps({"format": "lumopark-prefs", "version": 1, "ints": {"ColorAid": 1}, "strings": {}}))
            shot = self.tmp / f"{name}.png"
            run = subprocess.run(
                [GAME, "--assets", str(assets), "--prefs", str(prefs), "--seed", "7",
                 "--scene-file", str(assets / "scenes" / "Level_02.json"), "--offscreen", "--size", "270x480",
                 "--at", "1", "--screenshot", str(shot)],
                env=dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy"),
                capture_output=True, text=True, timeout=120)
            self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
            log = run.stdout + run.stderr
            for trouble in ("cannot be read", "cannot be cut", "not found", "drawn plain", "damaged"):
                self.assertNotIn(trouble, log, name)
            shots[name] = shot.read_bytes()
        self.assertEqual(shots["first"], shots["full"])


if __name__ == "__main__":
    unittest.main()
