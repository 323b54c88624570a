#!/usr/bin/env python3
"""Writes the level templates, assets/levels/LevelNN.json, from the track recipes below.

Run by hand when a recipe changes (tools/levels/make_levels.py [ASSETS_DIR]); its output is committed, so
the game never needs it. Every template is a run of sections laid one after another along +z from the
character's start (x 0, y 0, z 0), each starting where the last one ended:

- walk: a wide platform with yarn rows, diamonds and obstacles on it;
- drop: the platform ends in a fall volume and the next one starts lower;
- lanes: narrow platforms side by side over a fail zone, reached by a short drop (one lane is a bridge,
  two or three are lanes that split and join again); fall volumes fill the gaps between them;
- zigzag: narrow lanes one after another, each a little lower and to the other side;
- climb: stair pieces in a row, full width or a narrow flight over a fail zone;
- gap: a drop onto a platform so far ahead that only a glide reaches it;
- doors: colour-door gates in series.

Numbers are world units (the track runs along +z, up is +y); the character walks 2 units a second, falls
1 to 2 units forward per second (2 while gliding) and climbs stairs at 12.
"""
import json
import os
import sys

WIDE = 12.0        # a full platform; the steering range is ±4.9
SIDE = 8.0         # fall volumes reach this far to the sides, beyond the steering range
FAIL_DEPTH = 6.0   # fail zones lie this far below the lanes they catch
# The least drop: a falling character lands only once its contact box (1.8 high) has left the fall
# volume it fell from, so the ground below an edge lies deeper than that.
DROP = 2.2


class Track:
    def __init__(self, name):
        self.name = name
        self.children = []
        self.z = -6.0   # the start platform begins behind the character
        self.y = 0.0
        self.count = {}

    def add(self, template, kind, position, **extra):
        n = self.count.get(kind, 0) + 1
        self.count[kind] = n
        entry = {"template": f"prefabs/{template}.json", "name": f"{kind}{n}",
                 "position": [round(v, 3) for v in position]}
        entry.update(extra)
        self.children.append(entry)
        return entry

    # ---- volumes ---------------------------------------------------------------------------------

    def platform(self, x, y, z0, z1, width=WIDE):
        self.add("level/Platform", "Platform", [x, y, (z0 + z1) / 2], scale=[width, 1.0, z1 - z0])

    def fall(self, x, y, z0, depth, width):
        self.add("level/FallZone", "FallZone", [x, y, z0], scale=[width, 3.0, depth])

    def fail(self, y, z0, z1):
        self.add("level/FailZone", "FailZone", [0, y, (z0 + z1) / 2], scale=[28.0, 1.0, z1 - z0])

    def edge(self, z=None, name=None):
        """A full-width fall volume where the ground ends."""
        entry = self.add("level/FallZone", "FallZone", [0, self.y, self.z if z is None else z], scale=[14.0, 3.0, 1.2])
        if name:
            entry["name"] = name
        return entry

    def beside(self, lanes, y, z0, z1):
        """Fall volumes across every stretch of [-SIDE, SIDE] that no lane covers, from z0 to z1."""
        at = -SIDE
        for x, w in sorted(lanes):
            if x - w / 2 > at:
                self.fall((at + x - w / 2) / 2, y, z0, z1 - z0, x - w / 2 - at)
            at = max(at, x + w / 2)
        if at < SIDE:
            self.fall((at + SIDE) / 2, y, z0, z1 - z0, SIDE - at)

    # ---- props -----------------------------------------------------------------------------------

    def yarn(self, x, dz, n=1, step=1.6, y=None):
        for i in range(n):
            self.add("level/YarnBall", "Yarn", [x, (self.y if y is None else y) + 0.75, self.z + dz + i * step])

    def diamonds(self, x, dz, n=1, step=1.5, y=None):
        for i in range(n):
            self.add("level/Diamond", "Diamond", [x, (self.y if y is None else y) + 0.9, self.z + dz + i * step])

    def slider(self, x, dz, move=6.0, duration=1.5, y=None):
        self.add("level/SlidingBlock", "Slider", [x, self.y if y is None else y, self.z + dz],
                 overrides=[{"type": "GroundObstacleController", "localMoveAmount": [move, 0, 0], "duration": duration}])

    def spinner(self, dz, x=0.0, duration=2.0):
        self.add("level/SpinnerBar", "Spinner", [x, self.y, self.z + dz],
                 overrides=[{"type": "GroundObstacleController", "duration": duration}])

    def roller(self, x, dz, duration=1.5):
        self.add("level/RollingBall", "Roller", [x, self.y, self.z + dz],
                 overrides=[{"type": "GroundObstacleController", "localMoveAmount": [0, 0, -5], "duration": duration}])

    def log(self, dz, duration=1.5):
        self.add("level/RollingLog", "Log", [-4, self.y, self.z + dz],
                 overrides=[{"type": "GroundObstacleController", "localMoveAmount": [8, 0, 0], "duration": duration}])

    def block(self, x, dz, width=3.0):
        self.add("level/ObstacleBlock", "Block", [x, self.y, self.z + dz], scale=[width, 1.5, 1])

    def pendulum(self, dz, duration=1.2):
        self.add("level/Pendulum", "Pendulum", [0, self.y + 6.0, self.z + dz], rotation=[0, 0, -55],
                 overrides=[{"type": "GroundObstacleController", "duration": duration}])

    def gate(self, dz, heights):
        self.add("level/TopObstacle", "Top", [0, self.y, self.z + dz],
                 overrides=[{"type": "TopObstacleController", "obstacleHeight": 6.0, "obstacleHeightPercents": heights}])

    def random_gate(self, dz):
        self.add("level/TopObstacleV2", "TopRandom", [0, self.y + 0.5, self.z + dz])

    def suction(self, dz, side):
        self.add("level/SuctionProp", "Suction", [7.5 * side, self.y, self.z + dz], rotation=[0, -90 * side, 0])

    def door(self, dz):
        self.add("doors/DoorGate", "Doors", [0, self.y, self.z + dz])

    # ---- sections --------------------------------------------------------------------------------

    def walk(self, length, props=()):
        """A wide platform; props(track) places things relative to its start. The first one starts
        behind the character: its length and props count from where she stands."""
        if not self.children:
            self.platform(0, self.y, self.z, length)
            self.z = 0.0
        else:
            self.platform(0, self.y, self.z, self.z + length)
        for p in props:
            p(self)
        self.guards(length, 3.5 if self.z > 0 else 10.0)  # the start itself stays clear
        self.z += length

    # Obstacles every few units of open ground, in turn two sliders, a rolling ball, a block on one side
    # and a swinging pendulum, so no stretch of a walk is empty; each leaves a way past it.
    GUARD_EVERY = 6.0

    def guards(self, length, dz):
        while dz < length - 1.5:
            n = self.count.get("Guard", 0)
            self.count["Guard"] = n + 1
            side = 1 if n % 2 else -1
            kind = n % 5
            if kind == 0:
                self.slider(-3.0 * side, dz, 6.0 * side, 1.3)
            elif kind == 1:
                self.slider(3.0 * side, dz, -6.0 * side, 1.7)
            elif kind == 2:
                self.roller(2.5 * side, dz, 1.4)
            elif kind == 3:
                self.block(3.0 * side, dz, 2.5)
            else:
                self.pendulum(dz, 1.1)
            dz += self.GUARD_EVERY

    def drop(self, height=2.5):
        assert height >= DROP, "a drop shallower than the character's height never lands"
        self.edge()
        self.y -= height

    def lanes(self, length, lanes, props=(), step=DROP):
        """Narrow lanes side by side over a fail zone, a short drop below the ground before them; they
        end in a drop of the same height onto the next ground."""
        self.edge()
        self.y -= step
        z0, z1 = self.z, self.z + length
        for x, w in lanes:
            self.platform(x, self.y, z0, z1, w)
        self.beside(lanes, self.y, z0, z1)
        self.fail(self.y - FAIL_DEPTH, z0 - 1.0, z1 + 3.0)
        for p in props:
            p(self)
        self.z = z1
        self.edge()
        self.y -= step

    def zigzag(self, pieces, props=(), step=DROP):
        """Narrow lanes one after another, each `step` lower: [(x, width, length), ...]."""
        self.edge()
        start = self.z
        for i, (x, w, length) in enumerate(pieces):
            self.y -= step
            z0, z1 = self.z, self.z + length
            self.platform(x, self.y, z0, z1, w)
            self.beside([(x, w)], self.y, z0, z1)
            if i + 1 < len(pieces):
                self.fall(x, self.y, z1, 1.2, w + 0.2)
            self.z = z1
        self.fail(self.y - FAIL_DEPTH, start - 1.0, self.z + 3.0)
        for p in props:
            p(self, start)
        self.edge()
        self.y -= step

    def climb(self, flights, x=0.0, width=WIDE, props=()):
        """Stair pieces in a row, each 6 long and 3 high; the ground after them lies half a unit below the
        top step. A narrow flight has fall volumes beside its foot and a fail zone below."""
        z0 = self.z
        for i in range(flights):
            self.add("level/RoadStairs6", "RoadStairs", [x, self.y + 3.0 * i, z0 + 6.0 * i], scale=[width, 1, 1])
        if width < WIDE:
            self.beside([(x, width)], self.y, z0, z0 + 6.0 * flights)
            self.fail(self.y - FAIL_DEPTH, z0 - 1.0, z0 + 6.0 * flights + 2.0)
        for p in props:
            p(self, z0)
        self.z = z0 + 6.0 * flights
        self.y += 3.0 * flights - 0.5

    def side_stairs(self, dz, side, length, props=()):
        """A narrow flight on one side of a wide platform (mirrored half of the time), with yarn and
        diamonds up its steps; the character falls back onto the platform after it."""
        z = self.z + dz
        stairs = {"name": f"SideStairs{self.count.get('SideStairs', 0) + 1}", "position": [3.5 * side, self.y, z],
                  "components": [{"type": "RoadStairSideChooser"}],
                  "children": [{"template": "prefabs/level/RoadStairs6.json", "name": "Stairs", "position": [0, 0, 0],
                                "scale": [4, 1, 1]},
                               {"template": "prefabs/level/YarnBall.json", "name": "Yarn1", "position": [0, 1.25, 0.5]},
                               {"template": "prefabs/level/YarnBall.json", "name": "Yarn2", "position": [0, 1.75, 1.5]},
                               {"template": "prefabs/level/Diamond.json", "name": "Diamond1", "position": [0, 2.4, 2.5]},
                               {"template": "prefabs/level/Diamond.json", "name": "Diamond2", "position": [0, 2.9, 3.5]},
                               {"template": "prefabs/level/YarnBall.json", "name": "Yarn3", "position": [0, 3.25, 4.5]}]}
        self.count["SideStairs"] = self.count.get("SideStairs", 0) + 1
        self.children.append(stairs)
        # The fall after the flight lands on ground of its own (the ground walked on before does not count).
        self.platform(0, self.y, self.z, z)
        self.platform(0, self.y, z, self.z + length)
        for p in props:
            p(self)
        self.z += length

    def gap(self, height, distance):
        """A drop onto ground `distance` ahead: a glide (2 units forward a second) reaches it, a plain fall
        (slowing to 1) drops into the fail zone below."""
        self.edge()
        self.fail(self.y - height - FAIL_DEPTH, self.z, self.z + distance + 2.0)
        self.z += distance
        self.y -= height

    def finish(self, length=4.0):
        """The last ground and the end marker: the finish steps lie beyond it."""
        self.platform(0, self.y, self.z, self.z + length)
        self.z += length
        self.edge(name="End")

    def write(self, folder):
        level = {"name": self.name,
                 "components": [{"type": "PrebuiltLevelController", "lastFallPlatformTransform": {"ref": "End"}}],
                 "children": self.children}
        with open(os.path.join(folder, f"{self.name}.json"), "w") as out:
            out.write('{"name": "%s", "components": %s, "children": [\n' % (self.name, json.dumps(level["components"])))
            out.write(",\n".join("  " + json.dumps(c) for c in self.children))
            out.write("\n]}\n")


# ---- props as recipes use them ---------------------------------------------------------------------

def Y(x, dz, n=3, step=1.6, y=None):
    return lambda t: t.yarn(x, dz, n, step, y)


def D(x, dz, n=1, step=1.5, y=None):
    return lambda t: t.diamonds(x, dz, n, step, y)


def S(x, dz, move=6.0, duration=1.5):
    return lambda t: t.slider(x, dz, move, duration)


def SP(dz, duration=2.0):
    return lambda t: t.spinner(dz, 0.0, duration)


def R(x, dz, duration=1.5):
    return lambda t: t.roller(x, dz, duration)


def L(dz, duration=1.5):
    return lambda t: t.log(dz, duration)


def B(x, dz, width=3.0):
    return lambda t: t.block(x, dz, width)


def P(dz, duration=1.2):
    return lambda t: t.pendulum(dz, duration)


def G(dz, heights):
    return lambda t: t.gate(dz, heights)


def GR(dz):
    return lambda t: t.random_gate(dz)


def DOOR(dz):
    return lambda t: t.door(dz)


def SUCK(dz, side):
    return lambda t: t.suction(dz, side)


def ON_LANES(*things):
    """Props for lanes and zigzags: (x, dz, what) with what "y" (yarn) or "d" (diamond), along the lane."""
    def place(t, start=None):
        z = t.z if start is None else start
        for x, dz, what in things:
            if what == "y":
                t.add("level/YarnBall", "Yarn", [x, t.y + 0.75, z + dz])
            else:
                t.add("level/Diamond", "Diamond", [x, t.y + 0.9, z + dz])
    return place


def ON_ZIGZAG(pieces, per=3):
    """Yarn along every piece of a zigzag, at its own height."""
    def place(t, start):
        z, y = start, t.y + DROP * len(pieces)
        for x, w, length in pieces:
            y -= DROP
            for i in range(per):
                t.add("level/YarnBall", "Yarn", [x, y + 0.75, z + 1.5 + i * (length - 2.0) / max(1, per - 1)])
            z += length
    return place


def ON_STAIRS(x, what="y"):
    """Yarn (or diamonds) up a climb, one on every other step."""
    def place(t, z0):
        flights = 0
        for c in t.children:
            if c["name"].startswith("RoadStairs") and c["position"][2] >= z0 - 1e-3:
                flights += 1
        for i in range(0, 6 * flights, 2):
            template, kind, lift = ("level/YarnBall", "Yarn", 0.75) if what == "y" else ("level/Diamond", "Diamond", 0.9)
            t.add(template, kind, [x, t.y + 0.5 * (i + 1) + lift, z0 + i + 0.5])
    return place


# ---- the templates, from the gentlest ----------------------------------------------------------------

def recipes():
    out = []

    def level(build):
        t = Track(f"Level{len(out) + 1:02d}")
        build(t)
        t.finish()
        out.append(t)

    # 1. A wide warm-up: yarn lines, a drop, a door, a climb.
    level(lambda t: (
        t.walk(16, [Y(0, 2, 2, 2.0), Y(-2.5, 6, 3), D(2.5, 8, 2), Y(2.5, 11, 3), R(-3, 14, 1.5)]),
        t.drop(),
        t.side_stairs(4, 1, 12, [Y(-2.5, 2, 3), DOOR(9)]),
        t.climb(1, props=[ON_STAIRS(0)]),
        t.walk(8, [Y(2, 1, 3), D(-2, 2, 2)])))
    # 2. A split around a gap in the middle.
    level(lambda t: (
        t.walk(12, [Y(-2, 2, 4), S(-3, 9, 6, 1.5)]),
        t.lanes(5, [(-3.0, 5.0), (3.0, 5.0)], [ON_LANES((-3, 1.0, "y"), (-3, 2.5, "y"), (3, 2.0, "d"), (3, 4.0, "y"))]),
        t.walk(12, [Y(2, 1.5, 3), DOOR(6), B(-2.5, 9.5, 3), D(2.5, 9, 2)]),
        t.climb(1, props=[ON_STAIRS(0)]),
        t.walk(6, [Y(0, 1, 3)])))
    # 3. A wide bridge between two doors.
    level(lambda t: (
        t.walk(10, [Y(0, 2, 3), DOOR(7)]),
        t.lanes(6, [(0.0, 7.0)], [ON_LANES((-1.5, 1.5, "y"), (-1.5, 3.0, "y"), (1.5, 4.0, "d"), (1.5, 5.0, "y"))]),
        t.walk(12, [R(2.5, 4), Y(-2.5, 2, 4), DOOR(8), D(0, 10.5, 1)]),
        t.drop(),
        t.walk(10, [SP(3, 2.0), Y(2.5, 5, 3), D(-2.5, 6, 2)])))
    # 4. Long stair climbs with yarn up the steps.
    level(lambda t: (
        t.walk(8, [Y(0, 2, 3), B(2.5, 6, 3)]),
        t.climb(2, props=[ON_STAIRS(-2.5), ON_STAIRS(2.5, "d")]),
        t.walk(10, [Y(2.5, 1.5, 3), G(6, [0.85, 0.25, 0.85]), D(-2.5, 3, 2)]),
        t.lanes(5, [(-2.0, 6.0)], [ON_LANES((-2, 1.5, "y"), (-2, 3.0, "y"), (-2, 4.5, "d"))]),
        t.climb(2, props=[ON_STAIRS(0)]),
        t.walk(8, [Y(-2, 1.5, 3), S(0, 5, 5, 1.2)])))
    # 5. Moving obstacles guarding the yarn.
    level(lambda t: (
        t.walk(14, [Y(0, 2, 4), S(-3, 4, 6, 1.3), L(10, 1.6), Y(-3, 10, 3)]),
        t.drop(),
        t.walk(14, [SP(3, 1.8), Y(2.5, 1.5, 3), D(-2.5, 6, 2), R(-2, 11, 1.4), Y(2, 9, 3)]),
        t.lanes(5, [(1.5, 6.0)], [ON_LANES((1.5, 1.5, "y"), (1.5, 3.0, "y"), (1.5, 4.5, "d"))]),
        t.walk(8, [P(3, 1.1), Y(-2, 4, 3), DOOR(7)])))
    # 6. Doors in series.
    level(lambda t: (
        t.walk(10, [Y(0, 1.5, 3), DOOR(6), D(2.5, 8, 2)]),
        t.drop(),
        t.side_stairs(4, -1, 10, [DOOR(8), Y(2.5, 2, 3)]),
        t.lanes(6, [(-2.75, 4.5), (2.75, 4.5)], [ON_LANES((-2.75, 1.5, "y"), (-2.75, 4, "y"), (2.75, 2.5, "d"), (2.75, 5, "y"))]),
        t.walk(12, [DOOR(3), B(0, 6.5, 3), Y(-2.5, 6, 3), DOOR(10), D(2.5, 10.5, 1)])))
    # 7. A zigzag of side lanes.
    zig7 = [(-1.5, 5.5, 5.0), (1.0, 5.5, 5.0)]
    level(lambda t: (
        t.walk(10, [Y(0, 2, 3), S(2, 7, 5, 1.3), D(-2.5, 7, 2)]),
        t.zigzag(zig7, [ON_ZIGZAG(zig7)]),
        t.walk(10, [DOOR(3), Y(2.5, 5, 3), SP(8, 2.0)]),
        t.climb(1, props=[ON_STAIRS(0, "d")]),
        t.walk(6, [Y(-2, 1, 3)])))
    # 8. A narrow bridge over the fail zone.
    level(lambda t: (
        t.walk(10, [Y(-2, 1.5, 3), SP(6, 2.2), D(2.5, 7, 2)]),
        t.lanes(6, [(1.5, 5.0)], [ON_LANES((1.5, 1.5, "y"), (1.5, 3.0, "y"), (1.5, 4.0, "d"), (1.5, 5.0, "y"))]),
        t.walk(10, [DOOR(3), Y(-2.5, 5, 3), R(2, 8, 1.5)]),
        t.drop(),
        t.walk(8, [Y(0, 1, 4), G(5, [0.25, 0.85, 0.85])])))
    # 9. A glide to a far platform.
    level(lambda t: (
        t.walk(12, [Y(0, 2, 4), S(-2.5, 8, 5, 1.4), D(2.5, 8, 2)]),
        t.gap(4, 3.2),
        t.walk(12, [Y(-2.5, 1.5, 3), DOOR(6), L(10, 1.5)]),
        t.climb(1, props=[ON_STAIRS(2.5)]),
        t.walk(12, [Y(-2, 1, 3), SP(5, 2.0), D(2.5, 7, 2), Y(0, 9.5, 2)])))
    # 10. Three lanes that split and join.
    level(lambda t: (
        t.walk(10, [Y(0, 1.5, 3), B(-2.5, 7, 3), D(2.5, 6, 2)]),
        t.lanes(5, [(-3.4, 3.0), (0.0, 3.0), (3.4, 3.0)],
                [ON_LANES((-3.4, 1.5, "y"), (0, 2, "d"), (3.4, 1.5, "y"), (-3.4, 3.5, "y"), (0, 4, "y"), (3.4, 3.5, "d"))]),
        t.walk(10, [DOOR(3), Y(2, 5, 3), SP(8, 1.8)]),
        t.climb(2, props=[ON_STAIRS(-2.5)]),
        t.walk(6, [Y(0, 1, 3)])))
    # 11. Stairs up a narrow flight.
    level(lambda t: (
        t.walk(10, [Y(0, 1.5, 3), S(2, 6, 5, 1.2), D(-2.5, 6, 2)]),
        t.climb(2, x=-1.5, width=4.0, props=[ON_STAIRS(-1.5)]),
        t.walk(10, [Y(2, 1.5, 3), DOOR(6), D(-2, 8, 1)]),
        t.lanes(5, [(2.0, 4.5)], [ON_LANES((2, 1.5, "y"), (2, 3.0, "d"), (2, 4.5, "y"))]),
        t.walk(12, [P(3, 1.0), Y(-2, 4, 3), D(2, 9, 2)])))
    # 12. A zigzag, then doors.
    zig12 = [(1.5, 5.0, 4.0), (-1.0, 5.0, 4.0), (1.5, 5.0, 4.0)]
    level(lambda t: (
        t.walk(8, [Y(0, 1.5, 3), D(-2.5, 5, 2)]),
        t.zigzag(zig12, [ON_ZIGZAG(zig12)]),
        t.walk(10, [DOOR(2), Y(-2.5, 4, 3), DOOR(8)]),
        t.drop(),
        t.walk(10, [SP(3, 1.8), Y(2.5, 5, 3), R(-2, 8, 1.3), D(0, 9, 1)])))
    # 13. Two bridges with a glide between them.
    level(lambda t: (
        t.walk(8, [Y(0, 1.5, 3), D(2.5, 5, 2)]),
        t.lanes(4, [(-1.5, 4.5)], [ON_LANES((-1.5, 1.0, "y"), (-1.5, 2.5, "y"), (-1.5, 3.5, "d"))]),
        t.walk(8, [Y(2, 1.5, 3), S(-2, 5, 5, 1.3)]),
        t.gap(4, 3.2),
        t.walk(8, [DOOR(3), Y(-2, 5, 2)]),
        t.lanes(5, [(2.0, 4.5)], [ON_LANES((2, 1.5, "y"), (2, 3.0, "d"), (2, 4.5, "y"))]),
        t.walk(6, [Y(0, 1, 3)])))
    # 14. Obstacles on a split.
    level(lambda t: (
        t.walk(10, [Y(0, 1.5, 3), L(6, 1.4), D(2.5, 8, 2)]),
        t.lanes(6, [(-2.75, 4.5), (2.75, 4.5)],
                [ON_LANES((-2.75, 1.5, "y"), (-2.75, 3.5, "y"), (2.75, 2.5, "d"), (2.75, 4.5, "y"), (-2.75, 5.5, "d")),
                 lambda t: t.slider(-4.0, 2.5, 2.0, 1.0), lambda t: t.slider(2.0, 4.0, 2.0, 1.2)]),
        t.walk(8, [DOOR(3), Y(-2.5, 4, 3)]),
        t.climb(2, props=[ON_STAIRS(2.5), ON_STAIRS(-2.5, "d")]),
        t.walk(12, [Y(0, 1, 3), SP(4, 2.0), D(2, 6, 1), Y(-2, 9, 2)])))
    # 15. A long zigzag down.
    zig15 = [(-2.0, 5.0, 3.5), (0.5, 5.0, 3.5), (-1.5, 5.0, 3.5), (1.0, 5.0, 3.5)]
    level(lambda t: (
        t.walk(8, [Y(0, 1.5, 3), S(-2, 6, 5, 1.2)]),
        t.zigzag(zig15, [ON_ZIGZAG(zig15)]),
        t.walk(10, [DOOR(3), Y(-2, 5, 3), D(2.5, 6, 2), GR(9)]),
        t.climb(1, props=[ON_STAIRS(0)]),
        t.walk(6, [Y(2, 1, 3)])))
    # 16. Narrow stairs, then a narrow bridge.
    level(lambda t: (
        t.walk(8, [Y(0, 1.5, 3), D(2.5, 4, 2)]),
        t.climb(2, x=2.0, width=4.5, props=[ON_STAIRS(2.0)]),
        t.walk(8, [Y(-2, 1.5, 3), DOOR(5), SP(7.5, 1.8)]),
        t.lanes(5, [(-1.5, 4.5)], [ON_LANES((-1.5, 1.5, "y"), (-1.5, 3.0, "y"), (-1.5, 4.0, "d"), (-1.5, 5.0, "y"))]),
        t.walk(12, [Y(2, 1.5, 3), P(4, 1.0), D(-2, 6, 1), Y(-2, 8.5, 2)])))
    # 17. Glide, split, drop.
    level(lambda t: (
        t.walk(8, [Y(0, 1.5, 3), S(2, 6, 4, 1.2)]),
        t.gap(4, 3.2),
        t.walk(6, [Y(-2, 1, 3), D(2, 2, 2)]),
        t.lanes(5, [(-2.75, 4.5), (2.75, 4.5)], [ON_LANES((-2.75, 1.5, "y"), (2.75, 2.5, "d"), (-2.75, 3.5, "y"), (2.75, 4.5, "y"))]),
        t.walk(6, [DOOR(3)]),
        t.drop(3),
        t.walk(6, [Y(0, 1, 3)])))
    # 18. A zigzag of narrow lanes over doors.
    zig18 = [(2.0, 5.0, 3.5), (-0.5, 5.0, 3.5), (2.0, 5.0, 3.5)]
    level(lambda t: (
        t.walk(8, [Y(0, 1.5, 3), DOOR(6)]),
        t.zigzag(zig18, [ON_ZIGZAG(zig18)]),
        t.walk(8, [DOOR(2), Y(-2, 4, 3), DOOR(7)]),
        t.lanes(4, [(-1.5, 5.0)], [ON_LANES((-1.5, 1.0, "y"), (-1.5, 2.5, "d"), (-1.5, 3.5, "y"))]),
        t.walk(6, [Y(2, 1, 3), SP(4, 1.8)])))
    # 19. Bridges and a narrow climb.
    level(lambda t: (
        t.walk(8, [Y(0, 1.5, 3), R(2.5, 5, 1.3)]),
        t.lanes(4, [(2.0, 5.0)], [ON_LANES((2, 1.0, "y"), (2, 2.5, "y"), (2, 3.5, "d"))]),
        t.climb(2, x=-1.5, width=4.5, props=[ON_STAIRS(-1.5)]),
        t.walk(6, [Y(2, 1, 3), DOOR(4)]),
        t.lanes(4, [(-2.75, 4.5), (2.75, 4.5)], [ON_LANES((-2.75, 1.5, "y"), (2.75, 2.5, "d"), (-2.75, 3.5, "y"))]),
        t.walk(10, [Y(0, 1, 3), D(-2, 6, 2)])))
    # 20. The long way: zigzag, glide and bridge.
    zig20 = [(-1.5, 5.0, 4.0), (1.0, 5.0, 4.0)]
    level(lambda t: (
        t.walk(6, [Y(0, 1.5, 3)]),
        t.zigzag(zig20, [ON_ZIGZAG(zig20, 2)]),
        t.walk(6, [DOOR(3), D(2, 1.5, 2)]),
        t.gap(4, 3.2),
        t.walk(6, [Y(-2, 1, 3), S(2, 4, 3, 1.1)]),
        t.lanes(4, [(1.5, 5.5)], [ON_LANES((1.5, 1.0, "y"), (1.5, 2.5, "d"), (1.5, 3.5, "y"))]),
        t.walk(4, [Y(0, 0.5, 2)])))
    # 21. Narrow everything.
    zig21 = [(1.5, 5.0, 4.0), (-1.0, 5.0, 4.0)]
    level(lambda t: (
        t.walk(6, [Y(0, 1.5, 3)]),
        t.lanes(4, [(-2.0, 5.0)], [ON_LANES((-2, 1.0, "y"), (-2, 2.5, "d"), (-2, 3.5, "y"))]),
        t.zigzag(zig21, [ON_ZIGZAG(zig21, 2)]),
        t.walk(6, [DOOR(3), Y(-2, 2, 2)]),
        t.climb(2, x=1.5, width=4.0, props=[ON_STAIRS(1.5)]),
        t.walk(6, [Y(-1, 1, 3), SP(4, 1.8)])))
    # 22. The gauntlet: bridge, glide, three lanes.
    level(lambda t: (
        t.walk(6, [Y(0, 1.5, 3)]),
        t.lanes(4, [(2.0, 5.0)], [ON_LANES((2, 1.0, "y"), (2, 2.5, "d"), (2, 3.5, "y"))]),
        t.gap(4, 3.2),
        t.walk(6, [Y(-2, 1, 3), DOOR(4)]),
        t.lanes(4, [(-3.4, 3.0), (0.0, 3.0), (3.4, 3.0)], [ON_LANES((-3.4, 1.5, "y"), (0, 2, "d"), (3.4, 3.0, "y"))]),
        t.walk(6, [S(0, 3, 5, 1.2), Y(-2, 2, 3)]),
        t.walk(6, [Y(0, 1, 3)])))
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets")
    folder = os.path.join(assets, "levels")
    os.makedirs(folder, exist_ok=True)
    for old in os.listdir(folder):
        if old.startswith("Level") and old.endswith(".json"):
            os.remove(os.path.join(folder, old))
    for t in recipes():
        t.write(folder)
    return 0


if __name__ == "__main__":
    sys.exit(main())
