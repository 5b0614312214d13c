"""Lays out the vehicles and garages of one level in the lot, so that the level can be cleared.

Vehicles are placed one at a time, each with its whole straight exit clear of every vehicle
placed before it; so taking them away in the reverse order of placement always works, and every
later vehicle may stand in the way of earlier ones, which is the puzzle. (A vehicle that only
clips another with its side sets off and bounces back from the contact, which the player reads
as blocked, the same as a bump.) Garages are placed first: their building and the spot in front
of the door where released vehicles wait are kept free, nothing drives through them, and the
lane beyond that spot holds the garage's obstacles (or stays empty); the released vehicles' ray
must see every obstacle, so a garage never lets its next vehicle out while one still blocks it.
"""

import math

from lotgeometry import (GARAGE_DOOR, GARAGE_END, GARAGE_SIZE, LOT_MAX_X, LOT_MAX_Z, LOT_MIN_X, LOT_MIN_Z,
                         VEHICLE_SIZES, Box, aims_at_corner, exit_reaches_border, gap, ray_hits)

# Length along the heading and width across it, per kind.
SIZES = {kind: (size[2], size[0]) for kind, size in VEHICLE_SIZES.items()}
# Boxes stand at least this far apart (docs/level-geometry.md) ...
SPACING = 0.2
# ... and an exit passes at least this far from what it does not hit.
EXIT_CLEARANCE = 0.1
# The released vehicles' spot may reach onto the road lane round the lot, short of the borders.
RELEASE_MIN_X, RELEASE_MAX_X = -16.75, 16.75
RELEASE_MIN_Z, RELEASE_MAX_Z = -15.6, 6.6


class Vehicle:
    def __init__(self, kind, box):
        self.kind = kind
        self.box = box
        self.sweep = box.swept()


class Garage:
    def __init__(self, x, z, heading, queue, wants_obstacles):
        self.x, self.z, self.heading = x, z, heading
        self.queue = queue
        self.wants_obstacles = wants_obstacles
        length = max(SIZES[k][0] for k in queue)
        width = max(SIZES[k][1] for k in queue)
        self.building = Box(x, z, heading, GARAGE_SIZE[0], GARAGE_SIZE[1])
        end = GARAGE_DOOR + GARAGE_END
        self.release = Box(x, z, heading, length, width).moved(end)
        # Released vehicles drive from the garage's centre to the end point: all of that stays free.
        self.path = Box(x, z, heading, length, width).swept(end)
        self.lane = self.release.swept()
        self.obstacles = []

    def statics(self):
        return [self.building, self.path]

    def fits(self):
        """The building stands in the lot; the released vehicles' spot may reach onto the yard
        round it, short of the borders."""
        return self.building.inside_lot() and all(
            RELEASE_MIN_X <= x <= RELEASE_MAX_X and RELEASE_MIN_Z <= z <= RELEASE_MAX_Z for x, z in self.path.corners())


class LayoutError(Exception):
    pass


def _grid(rng, lo, hi, step=0.25):
    n = int((hi - lo) / step)
    return lo + step * rng.randint(0, n)


def _lane_in_lot(g):
    """How far the garage's lane runs over the lot, in units."""
    inside = 0.0
    for i in range(40):
        t = i * 0.5
        x, z = g.release.x + g.release.fx * t, g.release.z + g.release.fz * t
        if LOT_MIN_X <= x <= LOT_MAX_X and LOT_MIN_Z <= z <= LOT_MAX_Z:
            inside += 0.5
    return inside


def place_garages(rng, garage_plans, attempts=1500):
    """Garages without obstacles face out of the lot, so their empty lane costs little room;
    garages with obstacles face across it, so there is room for vehicles in their way. None faces
    down the screen (see below)."""
    garages = []
    for garage_plan in garage_plans:
        best, best_score = None, None
        for _ in range(attempts):
            # Never facing down: after "Down" the side run slides to x = -20 in the garage's own
            # space, which a turned garage points away from the left border.
            heading = rng.choice([0, 90, 270])
            g = Garage(_grid(rng, LOT_MIN_X, LOT_MAX_X), _grid(rng, LOT_MIN_Z, LOT_MAX_Z), heading,
                       garage_plan["vehicles"], garage_plan.get("obstacles", False))
            if not g.fits():
                continue
            ok = True
            for other in garages:
                for a in g.statics():
                    for b in other.statics():
                        if gap(a, b) < 0.6:
                            ok = False
                if gap(g.lane, other.building) < EXIT_CLEARANCE or gap(g.lane, other.path) < EXIT_CLEARANCE:
                    ok = False
                if gap(other.lane, g.building) < EXIT_CLEARANCE or gap(other.lane, g.path) < EXIT_CLEARANCE:
                    ok = False
            if not ok:
                continue
            lane = _lane_in_lot(g)
            score = (lane if g.wants_obstacles else -lane) + rng.random() * 2.0
            if best_score is None or score > best_score:
                best, best_score = g, score
        if best is None:
            raise LayoutError("no room for garage %d" % (len(garages) + 1), [])
        garages.append(best)
    return garages


def _valid(candidate, placed, garages):
    """Whether `candidate` may join the lot; returns (ok, number of vehicles it stands in front of)."""
    box = candidate
    if not box.inside_lot() or aims_at_corner(box) or not exit_reaches_border(box):
        return False, 0
    sweep = box.swept()
    for g in garages:
        for s in g.statics():
            if gap(box, s, SPACING + 0.2) < SPACING + 0.2 or gap(sweep, s, EXIT_CLEARANCE) < EXIT_CLEARANCE:
                return False, 0
        if gap(g.lane, box, EXIT_CLEARANCE) < EXIT_CLEARANCE:
            if not g.wants_obstacles or not ray_hits(g.release, box):
                return False, 0
            if any(gap(other.lane, box, EXIT_CLEARANCE) < EXIT_CLEARANCE for other in garages if other is not g):
                return False, 0
    blocks = 0
    for v in placed:
        if gap(box, v.box, SPACING) < SPACING:
            return False, 0
        if gap(sweep, v.box, EXIT_CLEARANCE) < EXIT_CLEARANCE:
            return False, 0
        if gap(v.sweep, box, EXIT_CLEARANCE) < EXIT_CLEARANCE:
            blocks += 1
    return True, blocks


def _neighbour_score(box, placed, garages):
    """How snugly the box sits: small gaps to its nearest neighbours score high. The lot's edges
    count only a little, so small lots gather round the middle instead of along an edge."""
    gaps = sorted([gap(box, v.box) for v in placed] + [gap(box, s) for g in garages for s in g.statics()])
    corners = box.corners()
    edge = min(min(x - LOT_MIN_X for x, _ in corners), min(LOT_MAX_X - x for x, _ in corners),
               min(z - LOT_MIN_Z for _, z in corners), min(LOT_MAX_Z - z for _, z in corners))
    near = gaps[:2] or [4.0]
    return -sum(near) / len(near) - 0.15 * edge - 0.05 * math.hypot(box.x, box.z + 4.5)


def _heading(rng, diagonal):
    if rng.random() < diagonal:
        return rng.choice([45, 135, 225, 315])
    return rng.choice([0, 90, 180, 270])


def _extent(box):
    """Half extents along x and z of a box standing square to the lot."""
    if box.heading % 180 == 0:
        return box.width / 2, box.length / 2
    return box.length / 2, box.width / 2


def _candidates(rng, placed, garages, length, width, diagonal, count):
    """Boxes to try. The lot fills from the middle outwards: once something stands, most tries
    sit right beside a placed vehicle or garage, flush with one of its ends or centred on it, so
    no gaps are left that nothing could use later."""
    neighbours = [v.box for v in placed if v.box.heading % 90 == 0]
    neighbours += [s for g in garages for s in g.statics()]
    for i in range(count):
        heading = _heading(rng, diagonal)
        if not placed and not garages and i < count // 2:
            x, z = rng.uniform(-2.0, 2.0), rng.uniform(-6.5, -2.5)
            yield Box(round(x * 4) / 4, round(z * 4) / 4, heading, length, width)
            continue
        if neighbours and rng.random() < 0.85:
            n = rng.choice(neighbours)
            if heading % 90 != 0:
                heading = rng.choice([0, 90, 180, 270])
            probe = Box(0, 0, heading, length, width)
            nx, nz = _extent(n)
            hx, hz = _extent(probe)
            d = SPACING + 0.05
            side = rng.randrange(4)
            align = rng.randrange(3)
            if side < 2:
                x = n.x + (nx + hx + d) * (1 if side == 0 else -1)
                z = (n.z - nz + hz, n.z, n.z + nz - hz)[align]
            else:
                z = n.z + (nz + hz + d) * (1 if side == 2 else -1)
                x = (n.x - nx + hx, n.x, n.x + nx - hx)[align]
            yield Box(round(x * 4) / 4, round(z * 4) / 4, heading, length, width)
            continue
        yield Box(_grid(rng, LOT_MIN_X, LOT_MAX_X), _grid(rng, LOT_MIN_Z, LOT_MAX_Z), heading, length, width)


def add_vehicles(rng, placed, garages, kinds, block=0.5, diagonal=0.0, attempts=500):
    """Adds the vehicles of `kinds` to `placed` one at a time, each with a clear exit."""
    for kind in kinds:
        length, width = SIZES[kind]
        best, best_score = None, None
        for box in _candidates(rng, placed, garages, length, width, diagonal, attempts):
            ok, blocks = _valid(box, placed, garages)
            if not ok:
                continue
            score = block * min(blocks, 3) + (1 - block) * _neighbour_score(box, placed, garages) + rng.random() * 0.05
            if best_score is None or score > best_score:
                best, best_score = box, score
        if best is None:
            raise LayoutError("no room for vehicle %d (%s)" % (len(placed) + 1, kind), placed)
        placed.append(Vehicle(kind, best))


def _find_obstacles(placed, garages):
    for g in garages:
        g.obstacles = [v for v in placed if gap(g.lane, v.box) < EXIT_CLEARANCE]
        if g.wants_obstacles and not g.obstacles:
            raise LayoutError("garage at (%.1f, %.1f) has no obstacle" % (g.x, g.z), placed)


def layout(rng, kinds, garage_plans, block=0.5, diagonal=0.0, attempts=500):
    """Places the garages and then the lot vehicles of `kinds`; raises LayoutError when they do not fit.

    `block` (0 to 1) is how much a new vehicle is chosen for standing in the way of others rather
    than for packing snugly; `diagonal` is the share of 45-degree headings tried.
    """
    garages = place_garages(rng, garage_plans)
    placed = []
    add_vehicles(rng, placed, garages, kinds, block, diagonal, attempts)
    _find_obstacles(placed, garages)
    return placed, garages


def blockers(placed):
    """For each vehicle (by index), the vehicles that stand in its way at the start: those placed
    after it that its exit runs into."""
    return [[j for j in range(i + 1, len(placed)) if gap(placed[i].sweep, placed[j].box, EXIT_CLEARANCE)
             < EXIT_CLEARANCE] for i in range(len(placed))]


def removal_order(placed, garages=()):
    """The lot vehicles in an order in which each one can drive out once those before it have:
    the garages' obstacles (with whatever stands in their way) first, so garages open early, then
    the rest with the last placed first."""
    ahead = blockers(placed)
    index = {id(v): i for i, v in enumerate(placed)}
    order, done = [], set()

    def take(i):
        if i in done:
            return
        for j in sorted(ahead[i], reverse=True):
            take(j)
        done.add(i)
        order.append(placed[i])

    for g in garages:
        for v in g.obstacles:
            take(index[id(v)])
    for i in reversed(range(len(placed))):
        take(i)
    return order


def depth(placed):
    """For each vehicle, how many vehicles must leave before it can (the longest chain in front)."""
    ahead = blockers(placed)
    memo = {}

    def d(i):
        if i not in memo:
            memo[i] = max((d(j) + 1 for j in ahead[i]), default=0)
        return memo[i]

    return [d(i) for i in range(len(placed))]


# --- dense lots --------------------------------------------------------------------------------------

LANE_GAP = 0.25


def _fill_lane(rng, pool, span, width):
    """Kinds for one lane of length `span` whose vehicles are at most `width` wide, taken from
    `pool`: the longest that still fit first, so buses and vans are used up before cars."""
    kinds, used = [], 0.0
    while True:
        fitting = sorted({k for k in pool if SIZES[k][1] <= width and
                          used + SIZES[k][0] + (LANE_GAP if kinds else 0.0) <= span},
                         key=lambda k: -SIZES[k][0])
        if not fitting:
            return kinds, used
        kind = fitting[0] if rng.random() < 0.7 else rng.choice(fitting)
        used += SIZES[kind][0] + (LANE_GAP if kinds else 0.0)
        kinds.append(kind)
        pool.remove(kind)


def _tile(rng, pool, x0, x1, z0, z1, vertical):
    """Lanes of vehicles across a rectangle of the lot: columns (vertical) or rows."""
    boxes = []
    across = (x1 - x0) if vertical else (z1 - z0)
    along = (z1 - z0) if vertical else (x1 - x0)
    pos = 0.0
    while pool:
        width = max(SIZES[k][1] for k in pool)
        if pos + width > across + 1e-6:
            width = max([SIZES[k][1] for k in pool if pos + SIZES[k][1] <= across + 1e-6] or [0])
            if not width:
                break
        lane_kinds, used = _fill_lane(rng, pool, along, width)
        if not lane_kinds:
            break
        width = max(SIZES[k][1] for k in lane_kinds)
        centre = pos + width / 2
        start = rng.uniform(0.0, along - used)
        for k in lane_kinds:
            length = SIZES[k][0]
            mid = start + length / 2
            if vertical:
                boxes.append((k, Box(x0 + centre, z0 + mid, 0, length, SIZES[k][1])))
            else:
                boxes.append((k, Box(x0 + mid, z0 + centre, 90, length, SIZES[k][1])))
            start += length + LANE_GAP
        pos += width + LANE_GAP
    return boxes


def _exit_clear(box, others, garages):
    if aims_at_corner(box) or not exit_reaches_border(box):
        return False
    sweep = box.swept()
    for g in garages:
        for s in g.statics():
            if gap(sweep, s, EXIT_CLEARANCE) < EXIT_CLEARANCE:
                return False
    return all(gap(sweep, o, EXIT_CLEARANCE) >= EXIT_CLEARANCE for o in others)


def dense_layout(rng, kinds, garage_plans, block=0.5, tries=40):
    """Packs the lot in lanes (two rectangles, one of columns and one of rows), works out headings
    by taking vehicles away one at a time, each facing a way that is clear of those still
    standing, and reverses that order into the placing order; vehicles that found no room in the
    lanes (next to garages, say) are then added one at a time. Raises LayoutError when the
    vehicles do not all fit."""
    last = None
    for _ in range(tries):
        try:
            return _dense_once(rng, kinds, garage_plans, block)
        except LayoutError as e:
            last = e
    raise last


def _dense_once(rng, kinds, garage_plans, block):
    garages = place_garages(rng, garage_plans)
    pool = list(kinds)
    rng.shuffle(pool)
    split = rng.uniform(LOT_MIN_Z + 5.0, LOT_MAX_Z - 5.0)
    vertical_low = rng.random() < 0.5
    boxes = _tile(rng, pool, LOT_MIN_X, LOT_MAX_X, LOT_MIN_Z, split, vertical_low)
    boxes += _tile(rng, pool, LOT_MIN_X, LOT_MAX_X, split + LANE_GAP, LOT_MAX_Z, not vertical_low)
    # Keep clear what garages need, and keep out of an obstacle lane what its ray would not see.
    kept = []
    for kind, box in boxes:
        bad = False
        for g in garages:
            if any(gap(box, s) < SPACING + 0.2 for s in g.statics()):
                bad = True
            elif gap(g.lane, box) < EXIT_CLEARANCE and (not g.wants_obstacles or not ray_hits(g.release, box)):
                bad = True
        if bad:
            pool.append(kind)
        else:
            kept.append((kind, box))
    standing = list(kept)
    taken = []
    while standing:
        options = []
        for i, (kind, box) in enumerate(standing):
            others = [b for j, (_, b) in enumerate(standing) if j != i]
            for turn in (0, 180):
                turned = Box(box.x, box.z, (box.heading + turn) % 360, box.length, box.width)
                if _exit_clear(turned, others, garages):
                    options.append((i, turned))
        if not options:
            raise LayoutError("lanes jam with %d vehicles left" % len(standing), [])
        # Facing across vehicles already taken away makes them stand in its way at the start.
        weights = [1.0 + 4.0 * block * sum(1 for v in taken if gap(turned.swept(), v.box, EXIT_CLEARANCE)
                                              < EXIT_CLEARANCE) for _, turned in options]
        i, turned = rng.choices(options, weights)[0]
        taken.append(Vehicle(standing[i][0], turned))
        standing.pop(i)
    placed = list(reversed(taken))
    add_vehicles(rng, placed, garages, sorted(pool, key=lambda k: -SIZES[k][0]), block, 0.0, 300)
    _find_obstacles(placed, garages)
    return placed, garages
