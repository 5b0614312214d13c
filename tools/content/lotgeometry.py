"""Boxes, straight exits and ray tests on the ground plane of the car park.

Everything here works in (x, z) on the ground, with headings in degrees as in
docs/level-geometry.md: 0 faces +z, 90 faces +x. A vehicle is an oriented box; its straight exit
is the same box swept forward, and the game's ray is the line from its centre along its heading.
"""

import math

# Box collider sizes of the vehicle kinds (x across, y up, z along the heading), as in
# docs/level-geometry.md: the templates, the lot layout and the tutorial take them from here.
VEHICLE_SIZES = {"Car": (2.7, 1.0, 4.5), "Van": (2.9, 1.2, 5.8), "Bus": (3.1, 1.4, 7.8)}
# A garage's building (length along its heading, width), the door's distance from its centre
# and the end point's distance in front of the door.
GARAGE_SIZE = (6.4, 4.4)
GARAGE_DOOR = 3.2
GARAGE_END = 4.0
# The passenger queue's head and tail on the ground: 13 steps along x from the corner to the head,
# 10 along z from the corner to the tail, each a little longer than a figure.
QUEUE_PICK = (0.0, 24.0)
QUEUE_SPAWN = (-16.0, 35.0)
# The lot fills the ring's inside up to a road lane along each edge.
LOT_MIN_X, LOT_MAX_X = -16.25, 16.25
LOT_MIN_Z, LOT_MAX_Z = -13.5, 5.0
EXIT_LENGTH = 30.0
# Inner faces of the ring of borders, and the corners a diagonal exit must keep away from.
BORDER_X = 20.0
BORDER_UP_Z = 7.0
BORDER_DOWN_Z = -16.0
CORNER_CLEARANCE = 3.5


class Box:
    """An oriented rectangle: centre, heading, length along the heading and width across it."""

    def __init__(self, x, z, heading, length, width):
        self.x, self.z, self.heading = x, z, heading
        self.length, self.width = length, width
        a = math.radians(heading)
        self.fx, self.fz = math.sin(a), math.cos(a)
        self.rx, self.rz = math.cos(a), -math.sin(a)

        hl, hw = length / 2, width / 2
        self._corners = [(x + self.fx * sl * hl + self.rx * sw * hw, z + self.fz * sl * hl + self.rz * sw * hw)
                         for sl, sw in ((1, 1), (1, -1), (-1, -1), (-1, 1))]
        self.radius = math.hypot(hl, hw)

    def corners(self):
        return self._corners

    def swept(self, distance=EXIT_LENGTH):
        """The area the box covers while it drives `distance` forward."""
        return Box(self.x + self.fx * distance / 2, self.z + self.fz * distance / 2, self.heading,
                   self.length + distance, self.width)

    def moved(self, distance):
        return Box(self.x + self.fx * distance, self.z + self.fz * distance, self.heading, self.length, self.width)

    def inside_lot(self):
        return all(LOT_MIN_X <= x <= LOT_MAX_X and LOT_MIN_Z <= z <= LOT_MAX_Z for x, z in self.corners())


def _project(box, ax, az):
    values = [x * ax + z * az for x, z in box.corners()]
    return min(values), max(values)


def gap(a, b, enough=None):
    """The widest gap between the boxes along any of their axes; negative when they overlap.

    With `enough`, boxes whose bounding circles are clearly farther apart than that return a
    value above it at once (the gap along the best axis is at least the circles' gap over the
    square root of two).
    """
    if enough is not None:
        apart = math.hypot(a.x - b.x, a.z - b.z) - a.radius - b.radius
        if apart > enough * 1.5 + 0.01:
            return apart
    best = -float("inf")
    for ax, az in ((a.fx, a.fz), (a.rx, a.rz), (b.fx, b.fz), (b.rx, b.rz)):
        a0, a1 = _project(a, ax, az)
        b0, b1 = _project(b, ax, az)
        best = max(best, b0 - a1, a0 - b1)
    return best


def ray_hits(origin_box, target, inset=0.15):
    """Whether the ray from `origin_box`'s centre along its heading crosses `target` well inside
    its edges (`inset` in from each side), ahead of the origin."""
    ox, oz = origin_box.x - target.x, origin_box.z - target.z
    px, pz = ox * target.rx + oz * target.rz, ox * target.fx + oz * target.fz
    dx = origin_box.fx * target.rx + origin_box.fz * target.rz
    dz = origin_box.fx * target.fx + origin_box.fz * target.fz
    t0, t1 = 0.0, float("inf")
    for p, d, half in ((px, dx, target.width / 2 - inset), (pz, dz, target.length / 2 - inset)):
        if abs(d) < 1e-9:
            if abs(p) >= half:
                return False
            continue
        ta, tb = (-half - p) / d, (half - p) / d
        if ta > tb:
            ta, tb = tb, ta
        t0, t1 = max(t0, ta), min(t1, tb)
        if t0 > t1:
            return False
    return t1 > 0.0


def exit_point(box):
    """Where the centre line of a straight exit first reaches the inner faces of the borders."""
    best = None
    for t in _crossings(box.x, box.fx, BORDER_X) + _crossings(box.z, box.fz, BORDER_UP_Z, BORDER_DOWN_Z):
        if t > 0 and (best is None or t < best):
            best = t
    return box.x + box.fx * best, box.z + box.fz * best


def _crossings(p, d, *faces):
    if abs(d) < 1e-9:
        return []
    out = []
    for face in faces:
        out.append((face - p) / d)
        if face == BORDER_X:
            out.append((-face - p) / d)
    return out


def exit_reaches_border(box):
    """Whether the centre line of the straight exit reaches a border's inner face well before the
    exit's end point, so the exit ends in a border contact even if the vehicle were a point."""
    x, z = exit_point(box)
    return math.hypot(x - box.x, z - box.z) < EXIT_LENGTH - 0.5


def aims_at_corner(box):
    """True when a diagonal exit would meet two borders at about the same moment."""
    if box.heading % 90 == 0:
        return False
    x, z = exit_point(box)
    return any(math.hypot(x - cx, z - cz) < CORNER_CLEARANCE
               for cx in (-BORDER_X, BORDER_X) for cz in (BORDER_UP_Z, BORDER_DOWN_Z))
