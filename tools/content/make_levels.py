#!/usr/bin/env python3
"""Writes the level scenes assets/scenes/Level_NN.json from assets/levels-plan.json, and puts
them in the scene list after the loader and the map.

The plan gives, per level, the vehicles of the lot by kind, the garages with their hidden
vehicles and whether vehicles stand in their way, the usable and locked parking slots, the
walk-in shuffle and the power-up prices; `lotlayout` places the vehicles so that the level can
be cleared, from a seed that is the level number, so running the script again writes the same
files. Level 1 is the tutorial and has a fixed lot.

Usage: tools/content/make_levels.py [level numbers...]   (default: every level of the plan)
"""

import json
import os
import random
import sys

import lotlayout
from lotgeometry import QUEUE_PICK, QUEUE_SPAWN, VEHICLE_SIZES, Box
from scenekit import ASSETS, asset, comp, obj, ref, scene_doc, write_json

PLAN = os.path.join(ASSETS, "levels-plan.json")
SCENE_LIST = os.path.join(ASSETS, "scenes", "list.json")
LOADER = {"path": "Assets/Lumo/Scenes/Loader", "file": "scenes/Loader.json"}
MAP = {"path": "Assets/Map/Map", "file": "scenes/Map.json"}
SLOT_X = [-7.5, -2.5, 2.5, 7.5]
KIND_ORDER = ("Bus", "Van", "Car")
PLAN_KEYS = {"Car": "cars", "Van": "vans", "Bus": "buses"}
# Straight down from this height: the ring of borders just fits the screen's width (see
# docs/level-geometry.md).
CAMERA = (0, 64, 5.5)


def level_file(n):
    return "scenes/Level_%02d.json" % n


def level_path(n):
    return "Assets/Lumo/Scenes/Levels/Level_%02d" % n


# --- the parts every level has ----------------------------------------------------------------------

def camera_and_light():
    return [
        obj("Main Camera", [comp("Camera", fieldOfView=60)], tag="MainCamera", position=CAMERA,
            rotation=(90, 0, 0)),
        obj("Light", [comp("LightSettings", direction=[0.35, -1, 0.45], shadowStrength=0.4,
                           clearColor="#79B95AFF")]),
        obj("RoadRing", template="RoadRing"),
    ]


def managers(level):
    return [
        obj("GameManager", [comp("GameManager", vehMaterialHolder=asset("materialholder/Vehicles"),
                                 stickmanMaterialHolder=asset("materialholder/Stickmen")),
                            comp("GameScene")]),
        obj("EventManager", [comp("EventManager")]),
        obj("SoundController", template="SoundPlayer"),
        obj("EffectsManager", [comp("EffectsManager", hitEffect=asset("template/HitEffect"))]),
        obj("PickPoint", position=(QUEUE_PICK[0], 0, QUEUE_PICK[1]), rotation=(0, 90, 0)),
        obj("SpawnPoint", position=(QUEUE_SPAWN[0], 0, QUEUE_SPAWN[1])),
        obj("PlayerManager", [comp("PlayerManager", PlayerTemplate=asset("template/Passenger"),
                                   spawnPoint=ref("SpawnPoint"), pickPoint=ref("PickPoint"),
                                   canShuffle=level["canShuffle"], shuffleIntensity=level["shuffleIntensity"])]),
        obj("Road", position=(0, 0.5, 12)),
    ]


def borders():
    def border(name, tag, centre, size):
        return obj(name, [comp("BoxCollider", size=list(size), isTrigger=True)], tag=tag, position=centre)

    return obj("Borders", children=[
        border("Down", "Down", (0, 0.5, -17), (40, 4, 2)),
        border("Left", "Border", (-21, 0.5, -2), (2, 4, 34)),
        border("Right", "Border", (21, 0.5, -2), (2, 4, 34)),
        border("Up", "Upborder", (0, 0.5, 8), (40, 4, 2)),
    ])


def parking(usable, locked):
    """The slot row: usable slots from the left, then the locked ones, which start out of the list."""
    slots = []
    for i in range(usable + locked):
        is_locked = i >= usable
        slots.append(obj("Slot%d" % i, template="ParkingSlot", position=(SLOT_X[i], 0, 18), children=[
            {"name": "Normal", "active": not is_locked},
            {"name": "Locked", "active": is_locked},
        ]))
    return obj("Parking", [comp("ParkingManager", slots=[ref("Parking/Slot%d" % i, "ParkingSlots") for i in range(usable)],
                                exitPoint=ref("Parking/ExitPoint"))],
               slots + [obj("ExitPoint", position=(30, 0.5, 12), rotation=(0, 90, 0))])


def screens(level):
    def price(button, value):
        return {"name": button, "children": [{"name": "Price", "children": [
            {"name": "Amount", "components": [{"type": "Text", "text": str(value)}]}]}]}

    return [
        obj("LevelHud", template="LevelHud"),
        obj("LevelScreen", template="LevelScreen", components=[
            comp("UIManager", restartButtonForTest=ref("LevelHud/RestartButton", "Button"),
                 levelText=ref("LevelHud/CaptionPanel/Caption", "Text"))]),
        obj("Settings", template="SettingsPanel"),
        obj("PowerUps", template="PowerUps", components=[
            comp("PowerUps", shuffleCarCost=level["shuffleCarCost"], sortPlayerCost=level["sortPlayerCost"])],
            children=[{"name": "Buttons", "children": [price("ShuffleVehicles", level["shuffleCarCost"]),
                                                        price("SortPassengers", level["sortPlayerCost"])]}]),
    ]


def roster(children, order):
    """The roster with its vehicles in dealing order (see roster_order), not hierarchy order."""
    return obj("Vehicles", [comp("VehicleController", shuffle=False, vehicles=order,
                                 VehiclesMaterialHolder=asset("materialholder/Vehicles"),
                                 stickmanMaterialHolder=asset("materialholder/Stickmen"),
                                 playerManager=ref("PlayerManager"),
                                 totalPlayerDisplay=ref("LevelHud/PassengerPanel/Count", "Text"),
                                 Road=ref("Road"), leftCollider=ref("Borders/Left"))], children)


# --- the lot ----------------------------------------------------------------------------------------

def vehicle_entry(name, kind, box):
    return obj(name, template=kind, position=(box.x, 0.5, box.z), rotation=(0, box.heading, 0))


def roster_order(removal, garages):
    """The roster: every vehicle of the level, garage vehicles included, in the order the colours
    are dealt.

    Vehicle i of the roster takes the i-th colour of the deal modulo 7, and the walk-in lines the
    passengers up colour by colour in order of first appearance, the first four colours ahead of
    the rest. So the vehicles that can leave first take the first colour (roster places 0, 7,
    14, ...), the next ones the second colour (places 1, 8, ...), and so on: the queue then asks
    for the vehicles about in the order they can come out. A garage's vehicles can come out one
    after another from the start, or once its obstacles (and what stands in their way) have gone.
    """
    available = []
    for g in garages:
        if not g.obstacles:
            available.extend(("garage", g, i) for i in range(len(g.queue)))
    last_obstacle = {}
    for g in garages:
        if g.obstacles:
            last_obstacle.setdefault(id(max(g.obstacles, key=removal.index)), []).append(g)
    for v in removal:
        available.append(("lot", v, 0))
        for g in last_obstacle.get(id(v), []):
            available.extend(("garage", g, i) for i in range(len(g.queue)))
    total = len(available)
    places = sorted(range(total), key=lambda p: (p % 7, p))
    roster = [None] * total
    for entry, place in zip(available, places):
        roster[place] = entry
    return roster


def lot_objects(n, level, rng):
    kinds = [k for k in KIND_ORDER for _ in range(level.get(PLAN_KEYS[k], 0))]
    garage_plans = level.get("garages", [])
    for attempt in range(30):
        try:
            if level["dense"]:
                placed, garages = lotlayout.dense_layout(rng, kinds, garage_plans, level["block"], tries=10)
            else:
                placed, garages = lotlayout.layout(rng, kinds, garage_plans, level["block"], level["diagonal"])
            removal = lotlayout.removal_order(placed, garages)
            break
        except lotlayout.LayoutError as e:
            error = e
    else:
        raise SystemExit("level %d: %s" % (n, error.args[0]))
    roster = roster_order(removal, garages)
    names = {}
    counters = {}
    children = []
    for v in placed:
        counters[v.kind] = counters.get(v.kind, 0) + 1
        names[id(v)] = "Vehicles/%s_%02d" % (v.kind, counters[v.kind])
        children.append(vehicle_entry(names[id(v)].split("/")[1], v.kind, v.box))
    for gi, g in enumerate(garages):
        name = "Garage_%d" % (gi + 1)
        names[id(g)] = "Vehicles/" + name
        queued = [obj("Queued_%d" % i, template=kind, position=(0, 0, 0), active=False) for i, kind in enumerate(g.queue)]
        children.append(obj(name, template="Garage", position=(g.x, 0.5, g.z), rotation=(0, g.heading, 0),
                            components=[comp("Garage", obstacle=[ref(names[id(v)], "Vehicle") for v in g.obstacles])],
                            children=queued))
    order = [ref(names[id(item)] if where == "lot" else "%s/Queued_%d" % (names[id(item)], i), "Vehicle")
             for where, item, i in roster]
    return children, order, {"vehicles": len(roster), "lot": len(placed),
                             "depth": max(lotlayout.depth(placed)) if placed else 0}


def _upright(kind, x, z):
    width, _, length = VEHICLE_SIZES[kind]
    return Box(x, z, 0, length, width)


TUTORIAL = [("Car_01", "Car", _upright("Car", -7.0, -1.0)),
            ("Bus_01", "Bus", _upright("Bus", 0.0, -2.0)),
            ("Van_01", "Van", _upright("Van", 7.0, -1.5))]
TUTORIAL_START = "点击小汽车\n把它开进车位"
TUTORIAL_TEXTS = {"carTXT": "乘客只坐同色的车\n现在点击大巴车",
                  "busTXT": "很好!\n再点击面包车",
                  "vanTXT": "坐满的车会开走\n送走所有乘客就过关!"}


def tutorial_lot():
    """Level 1: a car, a bus and a van side by side, each free to drive straight up, in the order
    the tutorial points at them; their passengers queue in that order too. The scene stores their
    colliders switched off: the tutorial switches them on one at a time."""
    children = []
    for name, kind, box in TUTORIAL:
        entry = vehicle_entry(name, kind, box)
        entry["components"] = [comp("BoxCollider", enabled=False)]
        children.append(entry)
    order = [ref("Vehicles/" + name, "Vehicle") for name, _, _ in TUTORIAL]
    return children, order, {"vehicles": 3, "lot": 3, "depth": 0}


def tutorial_helper():
    """The pointing hand, one point above each vehicle in tapping order, and the instruction label."""
    points = [obj("Point%d" % i, position=(box.x + 0.2, 2.6, box.z - 0.2)) for i, (_, _, box) in enumerate(TUTORIAL)]
    first = points[0]["position"]
    return obj("Helper", [comp("Helper", points=[ref("Helper/Points/Point%d" % i) for i in range(len(points))],
                               vehicleColliders=[ref("Vehicles/" + name, "BoxCollider") for name, _, _ in TUTORIAL],
                               handIcon=ref("Helper/Hand"), info=ref("Helper/Info/Label", "Text"), **TUTORIAL_TEXTS)],
               [obj("Points", children=points),
                obj("Hand", template="TutorialHand", position=first, scale=(1.5, 1.5, 1.5)),
                obj("Info", position=(0, 0.1, -10.9), children=[
                    obj("Plate", [comp("MeshRenderer", mesh="RoundedBox", material=asset("material/Limb"),
                                       castShadow=False)], scale=(17, 0.1, 4.6)),
                    obj("Label", [comp("Text", text=TUTORIAL_START, fontSize=160, color="#FFFFFFFF"),
                                  comp("BillBoard")], position=(0, 0.2, 0)),
                ])])


def compliance():
    """The store's compliance panel and the configuration that names the store, for the first
    screen a new player sees. The configuration comes first, so it is there when the panel wakes."""
    return [obj("Config", [comp("AutoTester", platform="Oppo", ageType="Twelve")]),
            # Its own screen layer, under the power-ups and the result panels, which dim it.
            obj("ComplianceScreen", [comp("Canvas", referenceResolution=[1080, 1920], sortingOrder=5)],
                [obj("Compliance", template="CompliancePanel")])]


# --- plan and scene list --------------------------------------------------------------------------

def load_plan():
    with open(PLAN, encoding="utf-8") as f:
        plan = json.load(f)
    if plan.get("format") != "lumopark-level-plan" or plan.get("version") != 1:
        raise SystemExit("%s: expected format \"lumopark-level-plan\", version 1" % PLAN)
    known = {"tutorial", "cars", "vans", "buses", "garages", "slots", "lockedSlots", "canShuffle", "shuffleIntensity",
             "shuffleCarCost", "sortPlayerCost", "block", "diagonal", "dense"}
    levels = []
    for i, entry in enumerate(plan["levels"]):
        unknown = set(entry) - known
        if unknown:
            raise SystemExit("%s: level %d: unknown keys %s" % (PLAN, i + 1, ", ".join(sorted(unknown))))
        level = dict(plan["defaults"])
        level.update(entry)
        if level["slots"] + level["lockedSlots"] > len(SLOT_X) or level["slots"] < 1:
            raise SystemExit("%s: level %d: at most %d slots, at least one usable" % (PLAN, i + 1, len(SLOT_X)))
        for g in level.get("garages", []):
            if not 1 <= len(g["vehicles"]) <= 7 or any(k not in lotlayout.SIZES for k in g["vehicles"]):
                raise SystemExit("%s: level %d: a garage holds 1 to 7 vehicles of %s" % (PLAN, i + 1,
                                                                                         ", ".join(KIND_ORDER)))
        levels.append(level)
    return levels


def write_scene_list(count):
    """Loader, map, then the levels; entries others added to the list are kept after them."""
    with open(SCENE_LIST, encoding="utf-8") as f:
        current = json.load(f)
    ours = {LOADER["path"], MAP["path"]} | {level_path(n) for n in range(1, 1000)}
    others = [e for e in current["scenes"] if e["path"] not in ours]
    for e in others:
        print("note: %s stays in the scene list after the levels" % e["path"])
    scenes = [LOADER, MAP] + [{"path": level_path(n), "file": level_file(n)} for n in range(1, count + 1)] + others
    doc = {"format": "lumopark-scene-list", "version": 1, "scenes": scenes}
    with open(SCENE_LIST, "w", encoding="utf-8") as f:
        f.write("{\n  \"format\": \"lumopark-scene-list\",\n  \"version\": 1,\n  \"scenes\": [\n")
        f.write(",\n".join("    " + json.dumps(e, ensure_ascii=False) for e in doc["scenes"]))
        f.write("\n  ]\n}\n")


def build_level(n, level):
    rng = random.Random(n)
    if level.get("tutorial"):
        children, order, stats = tutorial_lot()
    else:
        children, order, stats = lot_objects(n, level, rng)
    objects = camera_and_light() + managers(level) + [borders(), parking(level["slots"], level["lockedSlots"]),
                                                      roster(children, order)] + screens(level)
    if level.get("tutorial"):
        objects = compliance() + objects + [tutorial_helper()]
    write_json(os.path.join(ASSETS, level_file(n)), scene_doc("Level_%02d" % n, objects))
    return stats


def main():
    levels = load_plan()
    wanted = [int(a) for a in sys.argv[1:]] or range(1, len(levels) + 1)
    for n in wanted:
        stats = build_level(n, levels[n - 1])
        print("Level_%02d: %d vehicles (%d in the lot), longest chain %d" % (n, stats["vehicles"], stats["lot"],
                                                                            stats["depth"]))
    write_scene_list(len(levels))


if __name__ == "__main__":
    main()
