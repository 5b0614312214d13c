#!/usr/bin/env python3
"""Writes the object templates of the game to assets/templates/*.json.

The vehicles, the passenger figure, the hit effect, the parking slot, the garage, the road round
the lot and the screens' building blocks are composed here from the renderer's primitives
(Box, RoundedBox, Cylinder, Sphere, Capsule, Plane) and the game's components, with their sizes
taken from docs/level-geometry.md. Running the script again writes the same files.

Usage: tools/content/make_templates.py
"""

import math
import os

from lotgeometry import (GARAGE_DOOR, GARAGE_END, GARAGE_SIZE, LOT_MAX_X, LOT_MAX_Z, LOT_MIN_X, LOT_MIN_Z,
                         QUEUE_PICK, QUEUE_SPAWN, VEHICLE_SIZES)
from scenekit import (ASSETS, asset, button, canvas, comp, fill_rect, image, label, mesh, obj, panel, rect, ref,
                      template_doc, text_ui, ui, write_json)

# --- vehicles ----------------------------------------------------------------------------------------

# Box collider sizes of docs/level-geometry.md with the seat counts; the pivot is the box's centre,
# 0.5 above the ground, so the ground lies at local y = -0.5.
SEATS = {"Car": 4, "Van": 6, "Bus": 10}
VEHICLES = {kind: {"size": VEHICLE_SIZES[kind], "seats": seats} for kind, seats in SEATS.items()}
# Each kind is drawn on a smaller design grid (below) and stretched to its box: x and z by the box's
# size over the design's, y by a common factor that keeps the vehicles' height modest from above.
DESIGN = {"Car": (1.8, 3.0), "Van": (2.0, 4.0), "Bus": (2.2, 5.6)}
HEIGHT_STRETCH = 1.2
GROUND = -0.5


def _stretch_of(kind):
    width, _, length = VEHICLES[kind]["size"]
    return width / DESIGN[kind][0], HEIGHT_STRETCH, length / DESIGN[kind][1]


def stretched(kind, parts):
    """The design parts of `kind` (none of them rotated) stretched to its box; the ground stays at
    local y = -0.5."""
    fx, fy, fz = _stretch_of(kind)
    out = []
    for p in parts:
        q = dict(p)
        x, y, z = p.get("position", (0, 0, 0))
        q["position"] = [x * fx, GROUND + (y - GROUND) * fy, z * fz]
        sx, sy, sz = p.get("scale", (1, 1, 1))
        q["scale"] = [sx * fx, sy * fy, sz * fz]
        out.append(q)
    return out


def wheels(kind, x, zs, diameter, width=0.24):
    """The four wheels of a design, stretched like its body but kept round."""
    fx, _, fz = _stretch_of(kind)
    d = diameter * fz
    out = []
    for z, row in zip(zs, "FR"):
        for side, sx in (("L", -x), ("R", x)):
            out.append(mesh("Wheel%s%s" % (row, side), "Cylinder", "Tyre", position=(sx * fx, GROUND + d / 2, z * fz),
                            rotation=(0, 0, 90), scale=(d, width * fx, d),
                            children=[mesh("Hub", "Cylinder", "Hubcap", position=(0, 0.52 if sx > 0 else -0.52, 0),
                                           scale=(0.55, 0.06, 0.55))]))
    return out


def ends(length, width, top):
    """What tells the front from the back, from above and from the side: wide pale headlights on
    the front corners and a dark grille between them, narrow red tail lights and a plain bumper at
    the back. `top` is the height of the body's upper face in the design."""
    half = length / 2
    return [
        mesh("HeadLightL", "Box", "HeadLight", position=(-width * 0.3, top, half - 0.14), scale=(0.5, 0.06, 0.26)),
        mesh("HeadLightR", "Box", "HeadLight", position=(width * 0.3, top, half - 0.14), scale=(0.5, 0.06, 0.26)),
        mesh("Grille", "Box", "Bumper", position=(0, top, half - 0.1), scale=(width * 0.3, 0.05, 0.16)),
        mesh("TailLightL", "Box", "TailLight", position=(-width * 0.36, top, -half + 0.08), scale=(0.34, 0.05, 0.12)),
        mesh("TailLightR", "Box", "TailLight", position=(width * 0.36, top, -half + 0.08), scale=(0.34, 0.05, 0.12)),
        mesh("FrontBumper", "Box", "Bumper", position=(0, GROUND + 0.3, half + 0.02), scale=(width * 0.92, 0.16, 0.12)),
        mesh("RearBumper", "Box", "Bumper", position=(0, GROUND + 0.3, -half - 0.02), scale=(width * 0.92, 0.16, 0.1)),
    ]


def chevron(kind, z, y, size):
    """A white arrow head on the roof, pointing the way the vehicle drives (+z), sized in design units."""
    _, fy, f = _stretch_of(kind)
    arm, thick = size * 0.62 * f, size * 0.2 * f
    a = math.radians(40)
    bars = []
    for side, name in ((-1, "ArmL"), (1, "ArmR")):
        # Each arm runs from the tip back and out at 40 degrees.
        bars.append(mesh(name, "Box", "HeadingMark", position=(side * math.sin(a) * arm / 2, 0, -math.cos(a) * arm / 2),
                         rotation=(0, -side * 40, 0), scale=(thick, 0.04, arm)))
    return obj("Chevron", position=(0, GROUND + (y - GROUND) * fy, z * f), children=bars)


def seat_points(kind, columns_x, rows_z, y):
    """Seat points front row first, left before right; a seat is free while it has no child."""
    fx, fy, fz = _stretch_of(kind)
    seats = []
    for z in rows_z:
        for x in columns_x:
            seats.append(obj("Seat%d" % len(seats), position=(x * fx, GROUND + (y - GROUND) * fy, z * fz)))
    return seats


def vehicle(name, body_parts, painted, removable, seats, engine_volume):
    kind = VEHICLES[name]
    assert len(seats) == kind["seats"]
    components = [
        comp("Vehicle", seats=[ref("Seats/" + s["name"]) for s in seats],
             vehMesh=[ref(p, "MeshRenderer") for p in painted],
             removableParts=[ref(p["name"]) for p in removable]),
        comp("BoxCollider", size=list(kind["size"]), isTrigger=True),
        comp("Rigidbody"),
        # The engine loop plays while the vehicle leaves the lot: the vehicle switches it on then.
        comp("AudioSource", clip=asset("sound/engine"), volume=engine_volume, loop=True, playOnAwake=True,
             enabled=False),
    ]
    # The body comes first: a garage's release shakes the first child's scale.
    children = [obj("Body", children=body_parts)] + removable + [obj("Seats", children=seats)]
    return obj(name, components, children)


def car():
    # A short open tub with a long bonnet; the cabin roof, its windscreen and the arrow come off in
    # the slot. The windscreen is the wide pale pane ahead of the roof; the rear window is narrow.
    body = stretched("Car", [
        mesh("Chassis", "RoundedBox", "Unpainted", position=(0, -0.12, 0), scale=(1.8, 0.56, 3.0), shadow=True),
        mesh("Interior", "Box", "Limb", position=(0, 0.16, -0.25), scale=(1.44, 0.02, 1.9)),
        mesh("Bonnet", "RoundedBox", "Unpainted", position=(0, 0.17, 1.1), scale=(1.6, 0.08, 0.75)),
    ] + ends(3.0, 1.8, 0.17)) + wheels("Car", 0.84, (0.95, -0.95), 0.62)
    roof = obj("Roof", children=stretched("Car", [
        mesh("Cabin", "RoundedBox", "Glass", position=(0, 0.4, -0.3), scale=(1.5, 0.46, 1.6)),
        mesh("Windscreen", "Box", "GlassShine", position=(0, 0.5, 0.36), scale=(1.3, 0.3, 0.3)),
        mesh("RoofPanel", "RoundedBox", "Unpainted", position=(0, 0.64, -0.42), scale=(1.3, 0.1, 1.1)),
    ]) + [chevron("Car", 0.3, 0.7, 0.5)])
    seats = seat_points("Car", (-0.4, 0.4), (0.25, -0.65), 0.5)
    return vehicle("Car", body, ["Body/Chassis", "Body/Bonnet", "Roof/RoofPanel"], [roof], seats, 0.35)


def van():
    # Longer and taller, a short sloping nose with a wide windscreen, a boxy roof with a rack, and a
    # ladder and a plain back door at the rear.
    body = stretched("Van", [
        mesh("Chassis", "RoundedBox", "Unpainted", position=(0, -0.08, 0), scale=(2.0, 0.64, 4.0), shadow=True),
        mesh("Interior", "Box", "Limb", position=(0, 0.25, -0.35), scale=(1.66, 0.02, 3.0)),
        mesh("Nose", "RoundedBox", "Unpainted", position=(0, 0.25, 1.62), scale=(1.84, 0.1, 0.62)),
    ] + ends(4.0, 2.0, 0.3)) + wheels("Van", 0.94, (1.3, -1.3), 0.66)
    roof = obj("Roof", children=stretched("Van", [
        mesh("Cabin", "RoundedBox", "Glass", position=(0, 0.52, -0.3), scale=(1.9, 0.56, 3.2)),
        mesh("Windscreen", "Box", "GlassShine", position=(0, 0.62, 1.22), scale=(1.7, 0.3, 0.34)),
        mesh("RoofPanel", "RoundedBox", "Unpainted", position=(0, 0.82, -0.5), scale=(1.78, 0.12, 2.6)),
        mesh("BackDoor", "Box", "Bumper", position=(0, 0.5, -1.93), scale=(1.2, 0.5, 0.04)),
    ]) + [chevron("Van", 0.45, 0.9, 0.55)])
    rack = obj("RoofRack", children=stretched("Van", [
        mesh("RailL", "Box", "RoofRack", position=(-0.62, 0.93, -0.75), scale=(0.1, 0.1, 1.5)),
        mesh("RailR", "Box", "RoofRack", position=(0.62, 0.93, -0.75), scale=(0.1, 0.1, 1.5)),
        mesh("Bar1", "Box", "RoofRack", position=(0, 0.93, -0.3), scale=(1.34, 0.08, 0.1)),
        mesh("Bar2", "Box", "RoofRack", position=(0, 0.93, -1.3), scale=(1.34, 0.08, 0.1)),
        mesh("Ladder", "Box", "Ladder", position=(0.55, 0.45, -2.06), scale=(0.42, 0.9, 0.06)),
    ]))
    seats = seat_points("Van", (-0.45, 0.45), (0.55, -0.4, -1.35), 0.55)
    return vehicle("Van", body, ["Body/Chassis", "Body/Nose", "Roof/RoofPanel"], [roof, rack], seats, 0.4)


def bus():
    # Long and flat-fronted: a wide windscreen across the whole front, a band of windows along the
    # sides, the air-conditioning box over the rear axle and the engine grille at the back.
    body = stretched("Bus", [
        mesh("Chassis", "RoundedBox", "Unpainted", position=(0, -0.05, 0), scale=(2.2, 0.7, 5.6), shadow=True),
        mesh("Interior", "Box", "Limb", position=(0, 0.31, 0), scale=(1.86, 0.02, 5.0)),
        mesh("Stripe", "Box", "LotPaint", position=(0, 0.02, 0), scale=(2.22, 0.1, 5.2)),
    ] + ends(5.6, 2.2, 0.32)) + wheels("Bus", 1.04, (1.85, -1.85), 0.72)
    roof = obj("Roof", children=stretched("Bus", [
        mesh("WindowBand", "RoundedBox", "Glass", position=(0, 0.6, 0), scale=(2.1, 0.56, 5.44)),
        mesh("Windscreen", "Box", "GlassShine", position=(0, 0.72, 2.5), scale=(1.96, 0.36, 0.4)),
        mesh("RoofPanel", "RoundedBox", "Unpainted", position=(0, 0.92, -0.2), scale=(1.92, 0.12, 4.7)),
    ]) + [chevron("Bus", 1.35, 1.0, 0.6)])
    aircon = obj("AirCon", children=stretched("Bus", [
        mesh("Unit", "RoundedBox", "RoofRack", position=(0, 1.04, -1.9), scale=(1.1, 0.16, 0.9)),
        mesh("Grille", "Box", "Bumper", position=(0, 1.13, -1.9), scale=(0.8, 0.03, 0.6)),
    ]))
    seats = seat_points("Bus", (-0.5, 0.5), (1.85, 0.95, 0.05, -0.85, -1.75), 0.62)
    return vehicle("Bus", body, ["Body/Chassis", "Roof/RoofPanel"], [roof, aircon], seats, 0.45)


# --- passenger figure -----------------------------------------------------------------------------

def passenger():
    """A bean-shaped figure: its coloured body is what the queue shows from above."""
    limbs = [
        mesh("LeftLeg", "Capsule", "Limb", position=(-0.14, 0.24, 0), scale=(0.36, 0.48, 0.36)),
        mesh("RightLeg", "Capsule", "Limb", position=(0.14, 0.24, 0), scale=(0.36, 0.48, 0.36)),
        mesh("LeftArm", "Capsule", "Limb", position=(-0.47, 0.78, 0), scale=(0.26, 0.42, 0.26)),
        mesh("RightArm", "Capsule", "Limb", position=(0.47, 0.78, 0), scale=(0.26, 0.42, 0.26)),
    ]
    body = mesh("Torso", "Capsule", "Unpainted", position=(0, 0.86, 0), scale=(1.7, 0.86, 1.7), shadow=True)
    eyes = [mesh("EyeL", "Sphere", "Limb", position=(-0.12, 1.08, 0.39), scale=(0.09, 0.11, 0.06)),
            mesh("EyeR", "Sphere", "Limb", position=(0.12, 1.08, 0.39), scale=(0.09, 0.11, 0.06))]
    # Scaled so that a queued figure stands about 15 px tall on a 540 x 960 screen.
    figure = obj("Figure", [comp("Animator", controller="Figure")], [body] + limbs + eyes, scale=(1.35, 1.35, 1.35))
    return obj("Passenger", [comp("Player", meshRenderer=ref("Figure/Torso", "MeshRenderer"), animGo=ref("Figure"))],
               [figure])


# --- effects --------------------------------------------------------------------------------------

def hit_effect():
    """A burst of sparks at the point of the bump; it removes itself after 0.4 s."""
    sparks = []
    for i in range(8):
        a = i * math.pi / 4 + math.pi / 8
        r = 0.75 if i % 2 == 0 else 0.55
        sparks.append(mesh("Spark%d" % i, "Box", "Spark", position=(r * math.cos(a), 0.6, r * math.sin(a)),
                           rotation=(0, -math.degrees(a), 0), scale=(0.42, 0.08, 0.12)))
    flash = mesh("Flash", "Sphere", "SparkCore", position=(0, 0.6, 0), scale=(0.55, 0.55, 0.55))
    return obj("HitEffect", [comp("ParticleEffect", duration=0.4)], [flash] + sparks)


# --- parking slot ---------------------------------------------------------------------------------

def padlock():
    return obj("Padlock", position=(0, 0.06, 0.9), children=[
        mesh("ShackleL", "Box", "Ladder", position=(-0.36, 0.05, 0.62), scale=(0.16, 0.1, 0.7)),
        mesh("ShackleR", "Box", "Ladder", position=(0.36, 0.05, 0.62), scale=(0.16, 0.1, 0.7)),
        mesh("ShackleTop", "Box", "Ladder", position=(0, 0.05, 0.92), scale=(0.88, 0.1, 0.16)),
        mesh("LockBody", "RoundedBox", "LockBody", position=(0, 0.12, 0), scale=(1.3, 0.24, 1.0)),
        mesh("Keyhole", "Cylinder", "Limb", position=(0, 0.25, 0.05), scale=(0.22, 0.02, 0.22)),
    ])


# A bay holds the longest vehicle with a little to spare; the row's slots stand 5 apart.
BAY = (4.2, 1, 8.0)


def parking_slot():
    """A bay of the slot row: enter and stop points first, then the usable and the locked look."""
    lines = [
        mesh("LineL", "Box", "SlotMark", position=(-BAY[0] / 2, 0.02, 0), scale=(0.14, 0.02, BAY[2])),
        mesh("LineR", "Box", "SlotMark", position=(BAY[0] / 2, 0.02, 0), scale=(0.14, 0.02, BAY[2])),
        mesh("LineTop", "Box", "SlotMark", position=(0, 0.02, BAY[2] / 2 - 0.07), scale=(BAY[0] + 0.14, 0.02, 0.14)),
    ]
    normal = obj("Normal", children=[mesh("Bay", "Plane", "SlotFree", position=(0, 0.01, 0), scale=BAY)]
                 + lines)
    locked = obj("Locked", active=False, children=[
        mesh("Bay", "Plane", "SlotLocked", position=(0, 0.01, 0), scale=BAY),
        padlock(),
        obj("Caption", [label("看广告\n解锁", 105, "#FFE27AFF"), comp("BillBoard")], position=(0, 0.3, -1.3)),
    ] + lines)
    return obj("ParkingSlot", [
        comp("ParkingSlots", normal=ref("Normal"), locked=ref("Locked")),
        comp("BoxCollider", size=[BAY[0] + 0.2, 0.2, BAY[2] + 0.2]),
    ], [
        obj("EnterPoint", position=(0, 0.5, -3)),
        obj("StopPoint", position=(0, 0.5, 0)),
        normal,
        locked,
    ])


# --- garage ---------------------------------------------------------------------------------------

def garage():
    """A shed with a roll-up door on its front (+z) and a count on its roof.

    The root stands at a vehicle's pivot height (0.5), so its ground is at local y = -0.5; its
    hidden vehicles are added as children at its own position. The shed covers the building size
    of lotgeometry (z from minus the door distance to the door), and EndPoint lies GARAGE_END
    units in front of the door.
    """
    wall_h = 2.3
    half = GARAGE_DOOR
    w = GARAGE_SIZE[1]
    y = GROUND + wall_h / 2
    parts = [
        mesh("Floor", "Box", "Road", position=(0, GROUND + 0.02, 0), scale=(w - 0.2, 0.04, 2 * half)),
        mesh("WallL", "Box", "GarageWall", position=(-w / 2 + 0.2, y, 0), scale=(0.4, wall_h, 2 * half), shadow=True),
        mesh("WallR", "Box", "GarageWall", position=(w / 2 - 0.2, y, 0), scale=(0.4, wall_h, 2 * half), shadow=True),
        mesh("WallBack", "Box", "GarageWall", position=(0, y, -half + 0.2), scale=(w, wall_h, 0.4)),
        mesh("Roof", "RoundedBox", "GarageRoof", position=(0, GROUND + wall_h + 0.12, -0.05),
             scale=(w + 0.3, 0.3, 2 * half + 0.3)),
        mesh("RoofRidge", "Box", "GarageRoof", position=(0, GROUND + wall_h + 0.32, -0.05),
             scale=(0.6, 0.16, 2 * half + 0.3)),
        mesh("Lintel", "Box", "GarageWall", position=(0, GROUND + wall_h - 0.15, half - 0.2), scale=(w, 0.3, 0.4)),
    ]
    door_h = wall_h - 0.3
    door = mesh("Door", "Box", "GarageDoor", position=(0, GROUND + door_h / 2, half - 0.12),
                scale=(w - 0.8, door_h, 0.14), extra=[comp("Animator", controller="GarageDoor")])
    stripes = [mesh("Stripe%d" % i, "Box", "GarageDoorStripe", position=(0, GROUND + 0.35 + i * 0.45, half - 0.04),
                    scale=(w - 0.9, 0.07, 0.02)) for i in range(4)]
    badge = mesh("CountBadge", "Cylinder", "Bumper", position=(0, GROUND + wall_h + 0.36, -0.2), scale=(2.3, 0.06, 2.3))
    count = obj("Count", [label("", 190, "#FFFFFFFF"), comp("BillBoard")], position=(0, GROUND + wall_h + 0.5, -0.2))
    return obj("Garage", [
        comp("Garage", endPoint=ref("EndPoint"), animator=ref("Door", "Animator"), text=ref("Count", "Text")),
    ], [obj("Building", children=parts + stripes + [badge]), door, count,
        obj("EndPoint", position=(0, 0, half + GARAGE_END))])


# --- the ground, the lot and the road round it --------------------------------------------------------

def road_ring():
    """Grass, the lot's asphalt and the road that vehicles follow from the lot to the slot row.

    Vehicles leave the lot (LOT_MIN_X..LOT_MAX_X, LOT_MIN_Z..LOT_MAX_Z of lotgeometry), run along
    the lower edge (z about -14), up a side edge (x about ±18) onto the road line z = 12 and into
    the slots at z = 18. The side lanes run between the lot's paint and the borders' outer faces.
    """
    edge = 0.35  # the lot's paint line stands this far outside the lot
    left, right = LOT_MIN_X - edge, LOT_MAX_X + edge
    down, up = LOT_MIN_Z - edge, LOT_MAX_Z + edge
    lane_in, lane_out = right + 0.15, 22.0
    lane_x = (lane_in + lane_out) / 2
    parts = [
        mesh("Grass", "Plane", "Grass", position=(0, -0.03, 7), scale=(80, 1, 110)),
        mesh("Yard", "Plane", "Asphalt", position=(0, -0.02, (down + 9.5) / 2), scale=(2 * lane_in, 1, 9.5 - down)),
        mesh("LotLineDown", "Plane", "LotPaint", position=(0, -0.005, down), scale=(right - left + 0.2, 1, 0.2)),
        mesh("LotLineUp", "Plane", "LotPaint", position=(0, -0.005, up), scale=(right - left + 0.2, 1, 0.2)),
        mesh("LotLineLeft", "Plane", "LotPaint", position=(left, -0.005, (down + up) / 2), scale=(0.2, 1, up - down)),
        mesh("LotLineRight", "Plane", "LotPaint", position=(right, -0.005, (down + up) / 2), scale=(0.2, 1, up - down)),
        mesh("RoadDown", "Plane", "Road", position=(0, -0.01, (down - 18.5) / 2), scale=(44, 1, down + 18.5)),
        mesh("RoadLeft", "Plane", "Road", position=(-lane_x, -0.01, -2), scale=(lane_out - lane_in, 1, 33)),
        mesh("RoadRight", "Plane", "Road", position=(lane_x, -0.01, -2), scale=(lane_out - lane_in, 1, 33)),
        mesh("RoadTop", "Plane", "Road", position=(0, -0.01, 11.75), scale=(44, 1, 4.5)),
        mesh("SlotApron", "Plane", "Pavement", position=(0, -0.012, 18), scale=(21, 1, 8.6)),
    ]
    dashes = []
    road_down = (down - 18.5) / 2
    for i, x in enumerate(range(-18, 19, 4)):
        dashes.append(mesh("DashTop%d" % i, "Plane", "RoadLine", position=(x, 0.0, 12), scale=(1.6, 1, 0.18)))
        dashes.append(mesh("DashDown%d" % i, "Plane", "RoadLine", position=(x, 0.0, road_down), scale=(1.6, 1, 0.18)))
    for i, z in enumerate(range(-14, 11, 4)):
        dashes.append(mesh("DashLeft%d" % i, "Plane", "RoadLine", position=(-lane_x, 0.0, z), scale=(0.18, 1, 1.6)))
        dashes.append(mesh("DashRight%d" % i, "Plane", "RoadLine", position=(lane_x, 0.0, z), scale=(0.18, 1, 1.6)))
    (px, pz), (sx, sz) = QUEUE_PICK, QUEUE_SPAWN
    queue = [mesh("QueuePathFront", "Plane", "Pavement", position=((px + sx) / 2, -0.004, pz),
                  scale=(px - sx + 2.0, 1, 2.0)),
             mesh("QueuePathBack", "Plane", "Pavement", position=(sx, -0.004, (pz + sz) / 2 + 0.5),
                  scale=(2.0, 1, sz - pz + 1.0))]
    trees = []
    for i, (x, z) in enumerate([(-21, 27), (-22, 36), (13, 33), (19, 40), (21, 27), (-20, 44), (8, 42), (-6, 40)]):
        trees.append(obj("Tree%d" % i, position=(x, 0, z), children=[
            mesh("Trunk", "Cylinder", "Bark", position=(0, 0.6, 0), scale=(0.5, 1.2, 0.5)),
            mesh("Crown", "Sphere", "Foliage", position=(0, 1.9, 0), scale=(2.6, 2.2, 2.6), shadow=True),
        ]))
    return obj("RoadRing", children=parts + dashes + queue + trees)


# --- screens ------------------------------------------------------------------------------------------

INK_TEXT = "#3A3D4AFF"
DIM = "#0B1220B0"


def sound_player():
    """The scene's sound player: one silent-at-start source and the game's nine clips."""
    clips = {"tapSound": "tap", "buttonSound": "button", "hitSound": "hit", "sort": "sort", "full": "full",
             "win": "win", "fail": "fail", "nocoinPOP": "nocoinPOP", "moving": "moving"}
    fields = {field: asset("sound/" + clip) for field, clip in clips.items()}
    return obj("SoundController", [comp("AudioSource", loop=False, playOnAwake=False),
                                   comp("SoundController", audioSource=ref(".", "AudioSource"), **fields)])


def wallet():
    """The coin display: coin, balance and, as its third child, the add-coins button (an advert)."""
    return ui("Wallet", rect((1, 0), None, (1, 0), (-36, 56), (300, 116)), [
        image("#1F2A3AD0", "button"),
        comp("CoinsManager", coinTxt=ref("Amount", "Text")),
    ], [
        ui("Coin", rect((0, 0.5), None, (0, 0.5), (10, 0), (96, 96)), [image("#FFFFFFFF", "coin", raycast=False)]),
        text_ui("Amount", "0", 54, rect((0, 0), (1, 1), (0, 0.5), (112, 0), (-212, 0)), align="MiddleLeft"),
        button("AddCoins", rect((1, 0.5), None, (1, 0.5), (-10, 0), (96, 96)), "#2EAD5BFF", [
            text_ui("Plus", "+", 80, fill_rect()),
        ]),
    ])


def card_button(name, text, colour, pos, size=(560, 150), icon=None, text_size=60):
    children = []
    if icon:
        children.append(ui("Icon", rect((0, 0.5), None, (0, 0.5), (34, -4), (96, 96)), [image("#FFFFFFFF", icon,
                                                                                            raycast=False)]))
        children.append(text_ui("Label", text, text_size, rect((0, 0), (1, 1), (0.5, 0.5), (50, -6), (-120, 0))))
    else:
        children.append(text_ui("Label", text, text_size, rect((0, 0), (1, 1), (0.5, 0.5), (0, -6), (0, 0))))
    return button(name, rect((0.5, 0), None, (0.5, 0), pos, size), colour, children)


def result_panel(name, title, subtitle, banner_colour, buttons, extra=None, components=None):
    """A result panel: the screen dimmed, a card with a banner, a line of text and its buttons."""
    card = panel("Card", rect((0.5, 0.5), None, (0.5, 0.5), (0, 40), (820, 900)), children=[
        panel("Banner", rect((0.5, 0), None, (0.5, 0.5), (0, 0), (700, 170)), banner_colour, [
            text_ui("Title", title, 84),
        ], sprite="button"),
        text_ui("Subtitle", subtitle, 52, rect((0.5, 0), None, (0.5, 0), (0, 380), (720, 140)), INK_TEXT),
    ] + (extra or []) + buttons)
    return ui(name, fill_rect(), [image(DIM)] + (components or []), [card], active=False)


def level_screen():
    """The level's result panels, over everything else of the level, with the UIManager on the
    root; the level scene gives it the restart button and the caption of the LevelHud."""
    stars = [ui("Star%d" % i, rect((0.5, 0), None, (0.5, 0.5), (x, y), (s, s)), [image("#FFFFFFFF", "star",
                                                                                         raycast=False)])
             for i, (x, y, s) in enumerate([(-210, 250, 150), (0, 215, 190), (210, 250, 150)])]
    win = result_panel("WinPanel", "恭喜过关!", "所有乘客都坐上车啦", "#2EAD5BFF", [
        card_button("Next", "下一关", "#2EAD5BFF", (0, 600), (600, 170), text_size=68),
    ], extra=stars)
    lose = result_panel("GameOverPanel", "车位满了", "没有乘客能上车了\n再试一次吧!", "#E5533DFF", [
        card_button("Restart", "重新开始", "#FF9F1AFF", (0, 540), (600, 160), text_size=64),
        card_button("Skip", "跳过本关", "#5C7A99FF", (0, 720), (460, 120), text_size=50),
    ], components=[comp("W_ShwoAd")])
    return canvas("LevelScreen", [win, lose], components=[
        comp("UIManager", gameOverPanle=ref("GameOverPanel"), winPanel=ref("WinPanel"),
             btnRestart=ref("GameOverPanel/Card/Restart", "Button"), btnNext=ref("WinPanel/Card/Next", "Button"),
             skipButton=ref("GameOverPanel/Card/Skip", "Button")),
    ], sorting=20)


def level_hud():
    """The level's heads-up layer, under the power-up panel and the result panels: the restart
    button, the level caption, the wallet and the count of passengers still to seat. The level
    scene hands the restart button and the caption to the UIManager of its LevelScreen."""
    return canvas("LevelHud", [
        button("RestartButton", rect((0, 0), None, (0, 0), (36, 56), (140, 116)), "#1F2A3AD0", [
            text_ui("Label", "重玩", 48),
        ]),
        ui("CaptionPanel", rect((0.5, 0), None, (0.5, 0), (-20, 56), (330, 116)), [image("#1F2A3AD0", "button")], [
            text_ui("Caption", "关卡", 64),
        ]),
        {"name": "Wallet", "template": "Wallet"},
        ui("PassengerPanel", rect((0, 0), None, (0, 0.5), (590, 250), (260, 100)), [image("#1F2A3AD0", "button")], [
            ui("Icon", rect((0, 0.5), None, (0, 0.5), (8, 0), (84, 84)), [image("#FFFFFFFF", "icon_passenger",
                                                                                raycast=False)]),
            text_ui("Count", "0", 56, rect((0, 0), (1, 1), (0, 0.5), (100, 0), (-110, 0)), align="MiddleLeft"),
        ]),
    ])


def power_up_button(name, icon, title, colour, x):
    return button(name, rect((0.5, 1), None, (0.5, 1), (x, -70), (330, 230)), colour, [
        ui("Icon", rect((0.5, 0), None, (0.5, 0), (0, 14), (120, 120)), [image("#FFFFFFFF", icon, raycast=False)]),
        text_ui("Title", title, 52, rect((0.5, 0), None, (0.5, 0), (0, 128), (300, 60))),
        ui("Price", rect((0.5, 1), None, (0.5, 0.5), (0, 0), (200, 64)), [image("#1F2A3AE0", "button")], [
            ui("Coin", rect((0, 0.5), None, (0, 0.5), (6, 0), (52, 52)), [image("#FFFFFFFF", "coin", raycast=False)]),
            text_ui("Amount", "0", 44, rect((0, 0), (1, 1), (0, 0.5), (64, 0), (-72, 0)), align="MiddleLeft"),
        ]),
    ])


def power_ups():
    """The two power-up buttons at the foot of the screen and their shared offer panel.

    The root must be named PowerUps with the offer panel as its child Panel: the parking slots
    ignore taps while "PowerUps/Panel" is shown. Each level writes its prices onto the buttons.
    """
    buttons = ui("Buttons", fill_rect(), [], [
        power_up_button("ShuffleVehicles", "icon_shuffle", "洗牌", "#3D7BE0FF", -200),
        power_up_button("SortPassengers", "icon_sort", "排序", "#9B59B6FF", 200),
    ])
    background = ui("Background", fill_rect(), [image(DIM)], active=False)
    card = panel("Panel", rect((0.5, 0.5), None, (0.5, 0.5), (0, 0), (840, 1000)), active=False, children=[
        panel("Banner", rect((0.5, 0), None, (0.5, 0.5), (0, 0), (620, 160)), "#3D7BE0FF", [
            text_ui("Title", "", 80),
        ], sprite="button"),
        button("Close", rect((1, 0), None, (0.5, 0.5), (-30, 30), (120, 120)), "#E5533DFF", [
            ui("Cross", fill_rect(14), [image("#FFFFFFFF", "icon_close", raycast=False)]),
        ]),
        panel("IconBack", rect((0.5, 0), None, (0.5, 0), (0, 120), (330, 320)), "#3D7BE030", sprite="button"),
        ui("Icon", rect((0.5, 0), None, (0.5, 0), (0, 140), (280, 280)), [image("#FFFFFFFF", None, raycast=False)]),
        text_ui("Info", "", 50, rect((0.5, 0), None, (0.5, 0), (0, 470), (720, 150)), INK_TEXT),
        card_button("UseWithCoins", "金币购买", "#FFB300FF", (0, 650), (620, 140), icon="coin", text_size=56),
        card_button("UseWithAds", "看广告免费", "#2EAD5BFF", (0, 820), (620, 140), icon="icon_advert", text_size=56),
    ])
    popup = ui("NotEnoughCoins", rect((0.5, 0.5), None, (0.5, 0.5), (0, 560), (760, 140)), [image("#1F2A3AF0", "button")],
               [text_ui("Message", "", 56, fill_rect(), "#FFE27AFF")])
    return canvas("PowerUps", [buttons, background, card, popup], components=[
        comp("PowerUps", title=ref("Panel/Banner/Title", "Text"), info=ref("Panel/Info", "Text"),
             icon=ref("Panel/Icon", "Image"), carShuffleSprite=asset("sprite/icon_shuffle"),
             playerSortSprite=asset("sprite/icon_sort"), panel=ref("Panel"), background=ref("Background"),
             panelCloseButton=ref("Panel/Close", "Button"), useWithCoinsButton=ref("Panel/UseWithCoins", "Button"),
             useWithAdsButton=ref("Panel/UseWithAds", "Button"),
             btn_ShuffleVehicles=ref("Buttons/ShuffleVehicles", "Button"),
             btn_ShufflePlayers=ref("Buttons/SortPassengers", "Button"), notEnoughCoinsPopup=ref("NotEnoughCoins"),
             coinsPriceText=ref("Panel/UseWithCoins/Label", "Text")),
    ], sorting=10)


# The colour-blind aid's symbols in colour order (Red, Green, Blue, Yellow, Orange, Pink, Brown).
COLOUR_SYMBOLS = ["circle", "square", "triangle", "star", "diamond", "heart", "cross"]


def settings_panel():
    """The gear button and the settings panel it opens: sound and colour-blind aid switches and a
    close button over a background that takes every press. The root carries the panel's
    component and the aid's colour symbols; the gear lies on a canvas of its own under the
    power-up panel (which covers it while open), the panel on one over the power-up panel. The
    gear stands under the level screen's restart button; the map moves it to the top corner."""
    def row(name, text, y):
        return [
            text_ui(name + "Label", text, 60, rect((0, 0), None, (0, 0.5), (80, y), (440, 120)), INK_TEXT,
                    align="MiddleLeft"),
            button(name, rect((1, 0), None, (1, 0.5), (-80, y), (220, 120)), "#2EAD5BFF", [
                text_ui("State", "开", 60),
            ]),
        ]

    gear = button("Gear", rect((0, 0), None, (0, 0), (36, 196), (116, 116)), "#1F2A3AD0", [
        ui("Icon", fill_rect(16), [image("#FFFFFFFF", "icon_gear", raycast=False)]),
    ])
    background = ui("Background", fill_rect(), [image(DIM)], active=False)
    card = panel("Panel", rect((0.5, 0.5), None, (0.5, 0.5), (0, 0), (820, 640)), active=False, children=[
        panel("Banner", rect((0.5, 0), None, (0.5, 0.5), (0, 0), (560, 150)), "#3D7BE0FF", [
            text_ui("Title", "设置", 76),
        ], sprite="button"),
        button("Close", rect((1, 0), None, (0.5, 0.5), (-30, 30), (120, 120)), "#E5533DFF", [
            ui("Cross", fill_rect(14), [image("#FFFFFFFF", "icon_close", raycast=False)]),
        ]),
    ] + row("Sound", "声音", 200) + row("ColorAid", "色盲辅助", 370) + [
        text_ui("Hint", "车辆和乘客显示颜色符号", 40, rect((0.5, 0), None, (0.5, 0.5), (0, 490), (700, 70)), INK_TEXT),
    ])
    return obj("Settings", [
        comp("ColorSymbols", symbols=[asset("sprite/symbol_" + s) for s in COLOUR_SYMBOLS]),
        comp("SettingsPanel", openButton=ref("Hud/Gear", "Button"), panel=ref("Screen/Panel"),
             background=ref("Screen/Background"), closeButton=ref("Screen/Panel/Close", "Button"),
             soundButton=ref("Screen/Panel/Sound", "Button"), soundState=ref("Screen/Panel/Sound/State", "Text"),
             aidButton=ref("Screen/Panel/ColorAid", "Button"), aidState=ref("Screen/Panel/ColorAid/State", "Text"),
             colorSymbols=ref(".", "ColorSymbols")),
    ], [canvas("Hud", [gear], sorting=9), canvas("Screen", [background, card], sorting=15)])


def tutorial_hand():
    """A white glove pointing up the screen; its origin is the fingertip, so a point of the
    tutorial is where the finger touches."""
    parts = [
        mesh("Finger", "Capsule", "SlotMark", position=(0, 0, -0.7), rotation=(90, 0, 0), scale=(0.9, 1.5, 0.9)),
        mesh("Palm", "RoundedBox", "SlotMark", position=(0.35, 0, -1.95), scale=(1.5, 0.5, 1.3)),
        mesh("Knuckle1", "Capsule", "SlotMark", position=(0.45, 0, -1.25), rotation=(90, 0, 0), scale=(0.7, 0.7, 0.7)),
        mesh("Knuckle2", "Capsule", "SlotMark", position=(0.85, 0, -1.35), rotation=(90, 0, 0), scale=(0.66, 0.6, 0.66)),
        mesh("Thumb", "Capsule", "SlotMark", position=(-0.55, 0, -1.75), rotation=(90, -35, 0), scale=(0.7, 0.9, 0.7)),
        mesh("Cuff", "RoundedBox", "Vehicle_Blue", position=(0.35, 0, -2.85), scale=(1.6, 0.55, 0.5)),
        mesh("Outline", "RoundedBox", "Limb", position=(0.3, -0.3, -1.7), scale=(1.9, 0.1, 2.9)),
    ]
    return obj("TutorialHand", children=parts)


def compliance_panel():
    """The store's compliance elements: the age-rating badge and the four page buttons, which the
    panel shows or hides for the configured store. They stand in a column at the right edge, on
    the grass beside the queue and above the slot row, so none of them covers the lot, the road or
    a slot."""
    def page_button(name, text, i):
        return button(name, rect((0.5, 0), None, (0.5, 0), (0, 132 + i * 80), (196, 68)), "#1F2A3AC0", [
            text_ui("Label", text, 34),
        ])

    return ui("Compliance", rect((1, 0), None, (1, 0), (-14, 196), (196, 452)), [
        comp("APKManager", privacy=ref("Privacy"), service=ref("Service"), more=ref("More"), clean=ref("Clean"),
             age=ref("Age"), twelve=asset("sprite/age_12"), sixteen=asset("sprite/age_16")),
    ], [
        page_button("Privacy", "隐私政策", 0),
        page_button("Service", "联系客服", 1),
        page_button("More", "更多游戏", 2),
        page_button("Clean", "清除数据", 3),
        ui("Age", rect((0.5, 0), None, (0.5, 0), (0, 0), (96, 120)), [image("#FFFFFFFF", "age_12", raycast=False)]),
    ])


TEMPLATES = {
    "Car": car,
    "Van": van,
    "Bus": bus,
    "Passenger": passenger,
    "HitEffect": hit_effect,
    "ParkingSlot": parking_slot,
    "Garage": garage,
    "RoadRing": road_ring,
    "SoundPlayer": sound_player,
    "Wallet": wallet,
    "LevelHud": level_hud,
    "LevelScreen": level_screen,
    "PowerUps": power_ups,
    "SettingsPanel": settings_panel,
    "TutorialHand": tutorial_hand,
    "CompliancePanel": compliance_panel,
}


def main():
    out_dir = os.path.join(ASSETS, "templates")
    for name, build in TEMPLATES.items():
        write_json(os.path.join(out_dir, name + ".json"), template_doc(build()))
        print(name + ".json")


if __name__ == "__main__":
    main()
