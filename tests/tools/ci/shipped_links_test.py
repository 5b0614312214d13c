#!/usr/bin/env python3
"""The shipped game carries no bot code, and the headless driver, built from the same libraries,
does (so the check can tell the two apart).

usage: shipped_links_test.py GAME_BINARY SIM_BINARY
"""

import subprocess
import sys
import unittest

GAME, SIM = sys.argv[1], sys.argv[2]


def bot_symbols(binary):
    names = subprocess.run(["nm", "-C", binary], capture_output=True, text=True, check=True).stdout
    return [line for line in names.splitlines() if "Lumo::Bot::" in line]


class ShippedLinksTest(unittest.TestCase):
    def test_the_game_links_no_bot_code(self):
        self.assertEqual(bot_symbols(GAME)[:5], [])

    def test_the_driver_links_the_bot(self):
        self.assertTrue(bot_symbols(SIM), "lumopark-sim shows no bot symbols: the check reads nothing")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
