#!/usr/bin/env python3
"""Writes the level map scene assets/scenes/Map.json.

The map is one canvas: a grass backdrop, the scrolling road whose rows the map builds from the
MapRow and GiftRow templates, the coin display, the play button, the store's compliance panel and
the gift box panel. The row pitch and the four content positions are worked out here so that, up
to level 20, levels 1 to 20 fit on the screen, and above it the current row stands two thirds of
the way down with the rows before it above.

Usage: tools/content/make_map.py
"""

import os

from make_templates import MAP_ROW_HEIGHT, MAP_ROW_SPACING
from scenekit import ASSETS, asset, comp, fill_rect, image, obj, rect, ref, scene_doc, text_ui, ui, write_json

PITCH = MAP_ROW_HEIGHT + MAP_ROW_SPACING
# Top of the road below the top bar, in canvas units from the top; the scroll that shows a new
# level starts this many rows further down.
ROAD_TOP = 250
SCROLL_ROWS = 3
# Above level 20 the map starts 20 levels back, so the current row is row 20 (from 0).
CURRENT_ROW_ABOVE_20 = 20
CURRENT_ROW_Y = 1180


def content_positions():
    first = (0, ROAD_TOP, 0)
    second = (0, CURRENT_ROW_Y - CURRENT_ROW_ABOVE_20 * PITCH, 0)
    return {
        "firstPos": list(first),
        "firstPos02": [0, first[1] + SCROLL_ROWS * PITCH, 0],
        "secondPos": list(second),
        "secondPos02": [0, second[1] + SCROLL_ROWS * PITCH, 0],
    }


def map_canvas():
    content = ui("Content", rect((0.5, 0), None, (0.5, 0), (0, ROAD_TOP), (600, 0)), [
        comp("VerticalLayoutGroup", spacing=MAP_ROW_SPACING, childAlignment="UpperCenter"),
        comp("LevelMapInstantiator", levelImages=ref("MapCanvas/RowSize"), normalLevel=asset("template/MapRow"),
             giftLevel=asset("template/GiftRow"), currSprite=asset("sprite/marker_current"),
             _giftBox=ref("MapCanvas/GiftPanel/GiftBox", "GiftBox"), _playButton=ref("MapCanvas/PlayButton", "Button"),
             coins=ref("MapCanvas/Wallet/Amount", "Text"), **content_positions()),
    ])
    road = ui("Road", fill_rect(), [image("#FFFFFF00"), comp("ScrollRect", content=ref("./Content"), vertical=True,
                                                              horizontal=False)], [content])
    top = ui("TopBar", rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 220)), [image("#2E7D32FF")], [
        text_ui("Title", "关卡地图", 70, rect((0, 0), None, (0, 0), (40, 56), (400, 116)), align="MiddleLeft"),
    ])
    return obj("MapCanvas", [comp("Canvas", referenceResolution=[1080, 1920])], [
        ui("Backdrop", fill_rect(), [image("#79B95AFF", raycast=False)]),
        ui("RowSize", rect((0.5, 0), None, (0.5, 0), (0, 0), (600, MAP_ROW_HEIGHT))),
        road,
        top,
        {"name": "Wallet", "template": "Wallet"},
        {"name": "PlayButton", "template": "PlayButton", "components": [
            rect((0.5, 1), None, (0.5, 1), (0, -90), (640, 190))]},
        {"name": "Compliance", "template": "CompliancePanel", "components": [
            rect((0, 1), (1, 1), (0.5, 1), (0, -310), (0, 84))]},
        {"name": "GiftPanel", "template": "GiftBoxPanel"},
    ])


def main():
    objects = [
        obj("Config", [comp("AutoTester", platform="Oppo", ageType="Twelve")]),
        obj("SoundController", template="SoundPlayer"),
        obj("GameScene", [comp("GameScene")]),
        map_canvas(),
    ]
    write_json(os.path.join(ASSETS, "scenes", "Map.json"), scene_doc("Map", objects))
    print("Map.json")


if __name__ == "__main__":
    main()
