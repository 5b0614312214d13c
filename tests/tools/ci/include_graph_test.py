#!/usr/bin/env python3
"""tools/ci/include-graph: the real src/ keeps its layering, and each rule catches its own break in
a small made-up tree."""

import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[3]
SCRIPT = ROOT / "tools" / "ci" / "include-graph"

# A tree that keeps every rule: each file names the headers it includes.
CLEAN = {
    "engine/scene/World.h": [],
    "engine/scene/World.cpp": ["engine/scene/World.h", "engine/assets/AssetStore.h"],
    "engine/assets/AssetStore.h": [],
    "engine/assets/AssetStore.cpp": ["engine/assets/AssetStore.h", "engine/scene/World.h"],
    "game/presentation/Sound.h": ["engine/scene/World.h"],
    "game/level/Lot.h": ["game/presentation/Sound.h", "game/vehicles/Car.h"],
    "game/vehicles/Car.h": ["game/level/Lot.h", "services/Ads.h"],
    "game/economy/Coins.h": ["game/level/Lot.h"],
    "game/map/Map.h": ["game/economy/Coins.h"],
    "services/Ads.h": ["engine/scene/World.h"],
    "bot/Model.h": ["game/vehicles/Car.h"],
    "render/Renderer.h": ["engine/scene/World.h"],
    "platform/App.h": ["render/Renderer.h", "game/map/Map.h"],
    "apps/SimMain.cpp": ["bot/Model.h"],
}

# Each broken rule: the includes added to the clean tree, and a word its report must hold.
BREAKS = [
    ("the engine includes the game", {"engine/scene/World.cpp": ["game/level/Lot.h"]}, "engine includes game"),
    ("the game includes the renderer", {"game/level/Lot.h": ["render/Renderer.h"]}, "game includes render"),
    ("the game includes the bot", {"game/map/Map.h": ["bot/Model.h"]}, "game includes bot"),
    ("the platform includes the bot", {"platform/App.h": ["bot/Model.h"]}, "platform includes bot"),
    ("a leaf includes the core", {"game/presentation/Sound.h": ["game/level/Lot.h"]}, "game/presentation includes"),
    ("one leaf includes the other", {"game/presentation/Sound.h": ["game/bridge/Door.h"]}, "game/presentation includes"),
    ("the core includes economy", {"game/vehicles/Car.h": ["game/economy/Coins.h"]}, "game/vehicles includes"),
    ("economy includes the map", {"game/economy/Coins.h": ["game/map/Map.h"]}, "game/economy includes"),
    ("an unranked game folder", {"game/level/Lot.h": ["game/extras/Hat.h"]}, "no rank"),
    ("two engine headers include each other", {"engine/scene/World.h": ["engine/assets/AssetStore.h"],
                                               "engine/assets/AssetStore.h": ["engine/scene/World.h"]},
     "include loop in the engine"),
]


def write_tree(root, files):
    for path, includes in files.items():
        full = pathlib.Path(root) / path
        full.parent.mkdir(parents=True, exist_ok=True)
        full.write_text("".join(f'#include "{i}"\n' for i in includes) + "#include <vector>\n")


def run(src):
    return subprocess.run([sys.executable, str(SCRIPT), "--src", str(src)], capture_output=True, text=True)


class IncludeGraphTest(unittest.TestCase):
    def test_the_real_tree_keeps_every_rule(self):
        result = run(ROOT / "src")
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_a_clean_tree_passes(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, CLEAN)
            result = run(root)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
            self.assertIn("0 broken rules", result.stdout)

    def test_each_broken_rule_is_reported_with_the_include_behind_it(self):
        for name, added, expected in BREAKS:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                files = {path: list(includes) for path, includes in CLEAN.items()}
                for path, includes in added.items():
                    files.setdefault(path, []).extend(includes)
                    for header in includes:
                        files.setdefault(header, [])
                write_tree(root, files)
                result = run(root)
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(expected, result.stdout)
                first_path = next(iter(added))
                self.assertIn(first_path, result.stdout)

    def test_dot_draws_every_folder_edge(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, CLEAN)
            result = subprocess.run([sys.executable, str(SCRIPT), "--src", root, "--dot"], capture_output=True,
                                    text=True, check=True)
            self.assertIn('"game/map" -> "game/economy"', result.stdout)
            self.assertIn('"apps" -> "bot"', result.stdout)


if __name__ == "__main__":
    unittest.main()
