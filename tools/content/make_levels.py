#!/usr/bin/env python3
"""Writes the level scenes assets/scenes/Level_NN.json from assets/levels-plan.json, and puts
them in the scene list after the loader and the map.

The plan gives, per level, the vehicles of the lot by kind, the garages with their hidden
vehicles and whether vehicles stand in their way, the usable and locked parking slots, the
walk-in shuffle, and the difficulty band the level is designed to: the win rate of the greedy
player of `lumopark-level difficulty` (who taps a vehicle of the head passenger's colour when one
can drive out, else a random one) must fall in the band, and the solver must still win most
deals. `lotlayout` places the vehicles so that the level can be cleared; then the colours are
placed, from the order the vehicles can come out (easiest) to more and more of the colours the
queue asks for first hidden under others. The generator searches: for a few layouts it writes
candidates with colour placements from easy to hard, measures them all with the level tool on
the game's own deals, and keeps the first that lands in the band, checked again on the deals the
content tests use. So the files follow the geometry: after a change to the lot or the vehicles,
running the script again lands every level in its band again. Every choice is seeded from the
level number, so a run writes the same files as long as the measures are the same. Level 1 is
the tutorial and has a fixed lot. The power-up prices follow the curve (see `prices`).

Usage: tools/content/make_levels.py [--jobs N] [level numbers...]   (default: every level of the plan)
The level tool is $LUMOPARK_LEVEL, else the release build's, else the debug build's.
"""

import csv
import json
import multiprocessing
import os
import random
import shutil
import subprocess
import sys
import tempfile

import lotlayout
from lotgeometry import QUEUE_PICK, QUEUE_SPAWN, VEHICLE_SIZES, Box
from scenekit import ASSETS, ROOT, asset, comp, obj, ref, scene_doc, write_json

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


def roster_order(removal, garages, mix=0.0, hidden=0, rng=None, moves=0):
    """The roster: every vehicle of the level, garage vehicles included, in the order the colours
    are dealt.

    Vehicle i of the roster takes the i-th colour of the deal modulo 7, and the walk-in lines the
    passengers up colour by colour in order of first appearance, the first four colours ahead of
    the rest. So the vehicles that can leave first take the first colour (roster places 0, 7,
    14, ...), the next ones the second colour (places 1, 8, ...), and so on: the queue then asks
    for the vehicles about in the order they can come out, the easiest placement. A garage's
    vehicles can come out one after another from the start, or once its obstacles (and what
    stands in their way) have gone.

    `mix` (0 and up) loosens that order: each vehicle moves back or forth by up to `mix` times
    the vehicle count, so the colours the queue asks for early may stand under others. `hidden`
    gives the second to the (hidden + 1)-th colour the vehicles from the middle of the order on:
    colours the queue asks for among the first, buried under half the lot. (From the very end of
    the order they would need more vehicles parked out of the way than there are slots.)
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
    for _ in range(moves if total > 1 else 0):
        i = rng.randrange(total - 1)
        available.insert(min(total - 1, i + rng.randint(1, 4)), available.pop(i))
    if mix > 0:
        keys = [i + mix * total * rng.random() for i in range(total)]
        available = [e for _, e in sorted(zip(keys, available), key=lambda pair: pair[0])]
    sizes = [len(range(c, total, 7)) for c in range(7)]
    deep = sum(sizes[1:1 + hidden])
    middle = total // 2
    if deep and sizes[0] + deep <= middle:
        available = (available[:sizes[0]] + available[middle:middle + deep] + available[sizes[0]:middle] +
                     available[middle + deep:])
    places = sorted(range(total), key=lambda p: (p % 7, p))
    roster = [None] * total
    for entry, place in zip(available, places):
        roster[place] = entry
    return roster


def lot_layout(n, level, seed):
    """The placed vehicles, the garages and the order the lot can be cleared in, from `seed`."""
    rng = random.Random(seed)
    kinds = [k for k in KIND_ORDER for _ in range(level.get(PLAN_KEYS[k], 0))]
    garage_plans = level.get("garages", [])
    for attempt in range(30):
        try:
            if level["dense"]:
                placed, garages = lotlayout.dense_layout(rng, kinds, garage_plans, level["block"], tries=10)
            else:
                placed, garages = lotlayout.layout(rng, kinds, garage_plans, level["block"], level["diagonal"])
            return placed, garages, lotlayout.removal_order(placed, garages)
        except lotlayout.LayoutError as e:
            error = e
    raise SystemExit("level %d: %s" % (n, error.args[0]))


def lot_objects(layout, roster):
    placed, garages, _ = layout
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

def met_as(n):
    """The level number a player sees on scene n, or None for the scene nobody meets: the
    tutorial's win raises the counter from 1 to 2 and the next level opened is counter + 1."""
    if n == 2:
        return None
    return n if n == 1 else n - 1


def load_plan():
    with open(PLAN, encoding="utf-8") as f:
        plan = json.load(f)
    if plan.get("format") != "lumopark-level-plan" or plan.get("version") != 2:
        raise SystemExit("%s: expected format \"lumopark-level-plan\", version 2" % PLAN)
    known = {"tutorial", "cars", "vans", "buses", "garages", "slots", "lockedSlots", "canShuffle", "shuffleIntensity",
             "block", "diagonal", "dense", "hidden", "band", "introduces"}
    bands = plan["bands"]
    levels = []
    for i, entry in enumerate(plan["levels"]):
        unknown = set(entry) - known
        if unknown:
            raise SystemExit("%s: level %d: unknown keys %s" % (PLAN, i + 1, ", ".join(sorted(unknown))))
        level = dict(plan["defaults"])
        level.update(entry)
        if level["slots"] + level["lockedSlots"] > len(SLOT_X) or level["slots"] < 1:
            raise SystemExit("%s: level %d: at most %d slots, at least one usable" % (PLAN, i + 1, len(SLOT_X)))
        if level.get("band") not in bands:
            raise SystemExit("%s: level %d: the band must be one of %s" % (PLAN, i + 1, ", ".join(sorted(bands))))
        for g in level.get("garages", []):
            if not 1 <= len(g["vehicles"]) <= 7 or any(k not in lotlayout.SIZES for k in g["vehicles"]):
                raise SystemExit("%s: level %d: a garage holds 1 to 7 vehicles of %s" % (PLAN, i + 1,
                                                                                         ", ".join(KIND_ORDER)))
        level.update(prices(plan, i + 1, len(plan["levels"]), level["band"]))
        levels.append(level)
    return plan, levels


def prices(plan, n, count, band):
    """The power-up prices of scene n: from the first to the last price of the plan along the
    levels as the player meets them, rounded to tens, and the plan's lower price on the levels of
    the bands it names (where a player is most likely to need a power-up)."""
    out = {}
    level = met_as(n) or 2
    last = met_as(count)
    for key, rule in plan["prices"].items():
        if band in rule.get("discountBands", []):
            out[key] = rule["discounted"]
        else:
            t = (level - 1) / max(1, last - 1)
            out[key] = int(round((rule["first"] + t * (rule["last"] - rule["first"])) / 10.0)) * 10
    return out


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


def scene_objects(level, lot):
    children, order, stats = lot
    objects = camera_and_light() + managers(level) + [borders(), parking(level["slots"], level["lockedSlots"]),
                                                      roster(children, order)] + screens(level)
    if level.get("tutorial"):
        objects = compliance() + objects + [tutorial_helper()]
    return objects, stats


def write_level(path, n, level, lot):
    objects, stats = scene_objects(level, lot)
    write_json(path, scene_doc("Level_%02d" % n, objects))
    return stats


# --- the search -------------------------------------------------------------------------------------

# Colour placements tried on each layout, from the easiest up, each with a few random draws: on
# one placement most deals play alike (they differ in the colours, which are symmetric, and in
# the walk-in shuffle), so the greedy rate of a placement is near 0 or 1 more often than between,
# and the search needs many placements to find one between.
MIXES = (0.0, 0.04, 0.08, 0.12, 0.17, 0.23, 0.3, 0.4, 0.55, 0.75, 1.0)
# ... and single moves (see roster_order), for the big lots.
MOVES = (1, 2, 3, 4, 6, 9)
DRAWS = 2
MOVE_DRAWS = 3
# Layouts tried per level before the nearest miss is kept.
LAYOUTS = 6
# Deals of a first look at the candidates, and the solver's budget per deal then (a search that
# runs out counts as a loss, which only makes a candidate look harder to win than it is).
SCOUT_DEALS = 40
SCOUT_BUDGET_MS = 250


def level_tool():
    named = os.environ.get("LUMOPARK_LEVEL")
    if named:
        return named
    for preset in ("release", "debug"):
        path = os.path.join(ROOT, "build", preset, "tools", "level", "lumopark-level")
        if os.path.exists(path):
            return path
    raise SystemExit("the level tool lumopark-level is not built (cmake --build --preset debug), "
                     "or set LUMOPARK_LEVEL to its path")


def measure(files, deals, budget_ms=None):
    """The tool's rows for `files` over `deals` deals from seed 1, by file name."""
    with tempfile.NamedTemporaryFile(suffix=".csv", delete=False) as f:
        table = f.name
    try:
        command = [level_tool(), "difficulty", *files, "--deals", str(deals), "--no-traps", "--sample", "0",
                   "--assets", ASSETS, "--csv", table]
        if budget_ms:
            command += ["--budget-ms", str(budget_ms)]
        run = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        if run.returncode != 0:
            raise SearchError("%s failed:\n%s" % (" ".join(command), run.stderr[-2000:] or run.stdout))
        with open(table, newline="", encoding="utf-8") as f:
            return {row["file"]: row for row in csv.DictReader(f)}
    finally:
        os.remove(table)


def band_miss(greedy, band, margin=0.0):
    """How far a greedy rate lies outside the band narrowed by `margin` on each side (0 inside)."""
    return max(0.0, band["greedyMin"] + margin - greedy, greedy - (band["greedyMax"] - margin))


def pick(candidates, band, final, best):
    """Scouts the candidates and checks the nearest to the band's middle on the final deals; returns
    the better of `best` and what it checked: (score, file, stats, row, in band, knobs)."""
    rows = measure([c[0] for c in candidates], SCOUT_DEALS, SCOUT_BUDGET_MS)
    # The scout's deals are few: aim inside the band by about one standard deviation.
    margin = min(0.06, (band["greedyMax"] - band["greedyMin"]) / 4)
    scored = []
    for file, stats, knobs in candidates:
        row = rows[os.path.basename(file)]
        greedy, winnable = float(row["greedy"]), float(row["winnable"])
        if winnable >= final["winnableMin"] + 0.05:
            scored.append((band_miss(greedy, band, margin), abs(greedy - band["target"]), file, stats, knobs))
    for _, _, file, stats, knobs in sorted(scored, key=lambda c: c[:2])[:2]:
        row = measure([file], final["deals"])[os.path.basename(file)]
        greedy, winnable = float(row["greedy"]), float(row["winnable"])
        ok = band_miss(greedy, band) == 0.0 and winnable >= final["winnableMin"] + 0.02 and float(row["unknown"]) == 0.0
        score = (not ok, band_miss(greedy, band) + max(0.0, final["winnableMin"] - winnable))
        if best is None or score < best[0]:
            best = (score, file, stats, row, ok, knobs)
        if ok:
            break
    return best


class SearchError(Exception):
    pass


def search_level(job):
    """search() for a pool's worker: a failure comes back as its message instead of ending the
    worker (which would leave the pool waiting for good)."""
    try:
        return search(*job)
    except (SystemExit, SearchError, lotlayout.LayoutError) as e:
        return job[0], None, None, None, False, str(e.args[0] if e.args else e)


def search(n, level, band, final):
    """Finds a layout and colour placement of scene n in its band; returns its file's text, the
    lot's statistics, the measure on the final deals, whether it is in the band and how it was
    found."""
    work = tempfile.mkdtemp(prefix="lumo-level-%02d-" % n)
    try:
        path = os.path.join(work, "Level_%02d.json" % n)
        if level.get("tutorial"):
            stats = write_level(path, n, level, tutorial_lot())
            row = measure([path], final["deals"])["Level_%02d.json" % n]
            return n, open(path, encoding="utf-8").read(), stats, row, True, "tutorial"
        best = None
        for attempt in range(LAYOUTS):
            layout = lot_layout(n, level, n * 1000 + attempt)
            # Loose orders first, then single moves when none of those lands.
            groups = [[(mix, 0, draw, i * 10 + draw) for i, mix in enumerate(MIXES) for draw in range(DRAWS if mix else 1)],
                      [(0.0, moves, draw, 500 + i * 10 + draw) for i, moves in enumerate(MOVES)
                       for draw in range(MOVE_DRAWS)]]
            for group in groups:
                candidates = []
                for mix, moves, draw, salt in group:
                    roster = roster_order(layout[2], layout[1], mix, level.get("hidden", 0),
                                          random.Random(n * 100000 + attempt * 1000 + salt), moves)
                    file = os.path.join(work, "Level_%02d_%d_%d.json" % (n, attempt, salt))
                    stats = write_level(file, n, level, lot_objects(layout, roster))
                    knobs = ("%d moves" % moves) if moves else ("mix %.2f" % mix)
                    candidates.append((file, stats, "layout %d, %s, draw %d" % (attempt, knobs, draw)))
                best = pick(candidates, band, final, best)
                if best and best[4]:
                    break
            if best and best[4]:
                break
        if best is None:
            raise SearchError("level %d: no layout is winnable in %.0f%% of its deals" % (n, 100 * final["winnableMin"]))
        _, file, stats, row, ok, knobs = best
        return n, open(file, encoding="utf-8").read(), stats, row, ok, knobs
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    args = sys.argv[1:]
    jobs = 4
    if args[:1] == ["--jobs"]:
        if len(args) < 2 or not args[1].isdigit() or int(args[1]) < 1:
            raise SystemExit("--jobs needs a whole number of at least 1")
        jobs, args = int(args[1]), args[2:]
    plan, levels = load_plan()
    try:
        wanted = [int(a) for a in args] or list(range(1, len(levels) + 1))
    except ValueError:
        raise SystemExit(__doc__.strip().splitlines()[-2])
    if any(not 1 <= n <= len(levels) for n in wanted):
        raise SystemExit("the plan has levels 1 to %d" % len(levels))
    final = plan["measure"]
    bands = {}
    for name, band in plan["bands"].items():
        bands[name] = dict(band, target=(band["greedyMin"] + band["greedyMax"]) / 2)
    work = [(n, levels[n - 1], bands[levels[n - 1]["band"]], final) for n in wanted]
    misses = []
    failures = []
    with multiprocessing.Pool(min(jobs, len(work))) as pool:
        for n, text, stats, row, ok, knobs in pool.imap_unordered(search_level, work):
            if text is None:
                print("Level_%02d: %s" % (n, knobs), file=sys.stderr, flush=True)
                failures.append(n)
                continue
            with open(os.path.join(ASSETS, level_file(n)), "w", encoding="utf-8") as f:
                f.write(text)
            band = levels[n - 1]["band"]
            print("Level_%02d: %d vehicles (%d in the lot), longest chain %d; %s: winnable %.3f, greedy %.3f "
                  "(band %s %.2f-%.2f)%s" % (n, stats["vehicles"], stats["lot"], stats["depth"], knobs,
                                             float(row["winnable"]), float(row["greedy"]), band,
                                             bands[band]["greedyMin"], bands[band]["greedyMax"],
                                             "" if ok else "  OFF BAND"), flush=True)
            if not ok:
                misses.append(n)
    write_scene_list(len(levels))
    if failures:
        raise SystemExit("levels not written: %s" % " ".join(map(str, sorted(failures))))
    if misses:
        raise SystemExit("levels off their band or below the winnable share: %s" % " ".join(map(str, sorted(misses))))


if __name__ == "__main__":
    main()
