#!/usr/bin/env python3
"""Draws the interface's pictures (assets/textures/ui/*.png): icons, the logo, the hair progress pictures.

Every picture is a stack of filled shapes (discs, rounded boxes, polygons, strokes), sampled 3 x 3 per
pixel for smooth edges and written as RGBA PNG. Icons are white so the screens tint them.
Run:  python3 tools/ui/make_textures.py
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "textures", "ui")


def png(path, w, h, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


# Shapes: functions of (x, y) in a 0..1 square (y down), true inside.
def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r

def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1

def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1

def box(x0, y0, x1, y1, r=0.0):
    def f(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        dx = max(x0 + r - x, 0, x - (x1 - r))
        dy = max(y0 + r - y, 0, y - (y1 - r))
        return dx * dx + dy * dy <= r * r
    return f

def poly(*pts):
    def f(x, y):
        inside = False
        n = len(pts)
        for i in range(n):
            (ax, ay), (bx, by) = pts[i], pts[(i + 1) % n]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                inside = not inside
        return inside
    return f

def stroke(points, width):
    segs = list(zip(points, points[1:]))
    def f(x, y):
        for (ax, ay), (bx, by) in segs:
            dx, dy = bx - ax, by - ay
            l2 = dx * dx + dy * dy or 1e-9
            t = max(0, min(1, ((x - ax) * dx + (y - ay) * dy) / l2))
            px, py = ax + t * dx - x, ay + t * dy - y
            if px * px + py * py <= width * width / 4:
                return True
        return False
    return f

def arc(cx, cy, r, a0, a1, width, steps=24):
    return stroke([(cx + r * math.cos(a0 + (a1 - a0) * i / steps), cy + r * math.sin(a0 + (a1 - a0) * i / steps))
                   for i in range(steps + 1)], width)

def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)

def union(*fs):
    return lambda x, y: any(f(x, y) for f in fs)


def hexc(s):
    s = s.lstrip("#")
    return tuple(int(s[i:i + 2], 16) for i in (0, 2, 4)) + ((int(s[6:8], 16),) if len(s) == 8 else (255,))


def render(name, size, layers, ss=3):
    """layers: [(shape, colour "#RRGGBB[AA]")], painted in order."""
    cols = [(f, hexc(c)) for f, c in layers]
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(ss):
                for sx in range(ss):
                    x, y = (px + (sx + 0.5) / ss) / size, (py + (sy + 0.5) / ss) / size
                    r = g = b = a = 0.0
                    for f, (cr, cg, cb, ca) in cols:
                        if f(x, y):
                            k = ca / 255.0
                            r, g, b = r * (1 - k) + cr * k, g * (1 - k) + cg * k, b * (1 - k) + cb * k
                            a = a + k * (1 - a)
                    acc[0] += r * a; acc[1] += g * a; acc[2] += b * a; acc[3] += a
            n = ss * ss
            a = acc[3] / n
            if a > 0:
                row += [int(acc[0] / n / a + 0.5), int(acc[1] / n / a + 0.5), int(acc[2] / n / a + 0.5), int(a * 255 + 0.5)]
            else:
                row += [255, 255, 255, 0]
        rows.append(row)
    png(os.path.join(OUT, name + ".png"), size, size, rows)


W = "#FFFFFF"

def icons():
    render("diamond", 96, [
        (poly((0.22, 0.2), (0.78, 0.2), (0.96, 0.42), (0.5, 0.92), (0.04, 0.42)), "#3CC8F4"),
        (poly((0.22, 0.2), (0.5, 0.2), (0.36, 0.42), (0.04, 0.42)), "#9BE7FF"),
        (poly((0.5, 0.2), (0.78, 0.2), (0.64, 0.42), (0.36, 0.42)), "#C8F3FF"),
        (poly((0.36, 0.42), (0.64, 0.42), (0.5, 0.92)), "#7FDBFF"),
        (poly((0.64, 0.42), (0.96, 0.42), (0.5, 0.92)), "#1FA3D6"),
        (poly((0.26, 0.25), (0.36, 0.25), (0.3, 0.33)), "#FFFFFFCC"),
    ])
    render("play", 96, [(poly((0.3, 0.16), (0.86, 0.5), (0.3, 0.84)), W)])
    render("home", 96, [(minus(poly((0.5, 0.1), (0.94, 0.5), (0.82, 0.5), (0.82, 0.9), (0.18, 0.9), (0.18, 0.5), (0.06, 0.5)),
                               box(0.41, 0.6, 0.59, 0.95, 0.06)), W)])
    teeth = [box(0.44, 0.04, 0.56, 0.3, 0.03)]
    def rot(f, a):
        c, s = math.cos(a), math.sin(a)
        return lambda x, y: f(0.5 + (x - 0.5) * c - (y - 0.5) * s, 0.5 + (x - 0.5) * s + (y - 0.5) * c)
    gear = union(disc(0.5, 0.5, 0.33), *[rot(teeth[0], i * math.pi / 4) for i in range(8)])
    render("gear", 96, [(minus(gear, disc(0.5, 0.5, 0.14)), W)])
    render("retry", 96, [(arc(0.5, 0.52, 0.3, -0.6, 4.3, 0.13), W), (poly((0.72, 0.08), (0.9, 0.38), (0.58, 0.36)), W)])
    render("music", 96, [(ellipse(0.3, 0.76, 0.16, 0.12), W), (ellipse(0.74, 0.66, 0.16, 0.12), W),
                         (box(0.38, 0.18, 0.46, 0.76), W), (box(0.82, 0.1, 0.9, 0.66), W),
                         (poly((0.38, 0.18), (0.9, 0.08), (0.9, 0.24), (0.38, 0.34)), W)])
    render("sound", 96, [(poly((0.08, 0.36), (0.26, 0.36), (0.5, 0.14), (0.5, 0.86), (0.26, 0.64), (0.08, 0.64)), W),
                         (arc(0.5, 0.5, 0.2, -0.9, 0.9, 0.08), W), (arc(0.5, 0.5, 0.36, -0.9, 0.9, 0.08), W)])
    render("vibration", 96, [(minus(box(0.3, 0.1, 0.7, 0.9, 0.08), box(0.37, 0.2, 0.63, 0.76, 0.02)), W),
                             (disc(0.5, 0.83, 0.035), W),
                             (stroke([(0.18, 0.3), (0.1, 0.4), (0.18, 0.5), (0.1, 0.6), (0.18, 0.7)], 0.06), W),
                             (stroke([(0.82, 0.3), (0.9, 0.4), (0.82, 0.5), (0.9, 0.6), (0.82, 0.7)], 0.06), W)])
    render("arrow_left", 64, [(poly((0.15, 0.5), (0.7, 0.12), (0.7, 0.88)), W)])
    render("arrow_right", 64, [(poly((0.85, 0.5), (0.3, 0.12), (0.3, 0.88)), W)])
    # A pointing hand: finger up, palm, thumb; with a soft shadow and an outline so it reads on any ground.
    finger = box(0.4, 0.08, 0.56, 0.6, 0.08)
    palm = box(0.3, 0.45, 0.78, 0.92, 0.16)
    knuckles = union(box(0.56, 0.4, 0.68, 0.62, 0.06), box(0.67, 0.44, 0.79, 0.64, 0.06))
    thumb = stroke([(0.32, 0.7), (0.2, 0.56)], 0.13)
    hand = union(finger, palm, knuckles, thumb)
    def grow(f, d):
        return lambda x, y: any(f(x + dx * d, y + dy * d) for dx, dy in ((0, 0), (1, 0), (-1, 0), (0, 1), (0, -1)))
    render("hand", 128, [(grow(hand, 0.03), "#3A1A4A"), (hand, "#FFE2D0"), (disc(0.48, 0.12, 0.05), "#FFFFFF")], ss=2)


def logo():
    """A ball of yarn in the game's pink with a needle through it."""
    ball = disc(0.5, 0.52, 0.36)
    strands = [arc(0.5 + 0.5 * math.cos(a) * 0.2, 0.52 + 0.5 * math.sin(a) * 0.2, 0.34, a + 1.2, a + 3.0, 0.035)
               for a in (0.3, 1.9, 3.5, 5.0)]
    layers = [(disc(0.5, 0.55, 0.4), "#00000030"), (ball, "#FF4F8B")] + [
        ((lambda s: (lambda x, y: s(x, y) and ball(x, y)))(s), "#C22F66") for s in strands]
    layers += [(disc(0.38, 0.38, 0.08), "#FFFFFF55"),
               (stroke([(0.12, 0.9), (0.86, 0.14)], 0.05), "#FFC93C"), (disc(0.87, 0.13, 0.04), "#FFC93C"),
               (stroke([(0.14, 0.88), (0.06, 0.96)], 0.03), "#FFC93C"),
               (arc(0.5, 0.52, 0.42, 2.0, 2.9, 0.03), "#FF4F8B")]
    render("logo", 256, layers, ss=2)


HAIR_COLOURS = ["#6B4B3E", "#3B2A20", "#C98B4A", "#8A3B2E", "#E8C07A", "#2B1B14", "#B0507A", "#5A3A8A"]


def head():
    return [(ellipse(0.5, 0.56, 0.2, 0.25), "#FFD9C2"), (disc(0.42, 0.58, 0.018), "#3A1A4A"),
            (disc(0.58, 0.58, 0.018), "#3A1A4A"), (arc(0.5, 0.64, 0.07, 0.5, 2.64, 0.018), "#D6577A"),
            (disc(0.37, 0.66, 0.03), "#FFB3C0AA"), (disc(0.63, 0.66, 0.03), "#FFB3C0AA")]


def hair(i):
    c = HAIR_COLOURS[i % len(HAIR_COLOURS)]
    top = ellipse(0.5, 0.42, 0.26, 0.22)
    fringe = [(minus(top, ellipse(0.5, 0.6, 0.2, 0.2)), c)]
    styles = {
        0: [],
        1: [(box(0.24, 0.4, 0.76, 0.72, 0.12), c)],                                      # bob
        2: [(box(0.25, 0.4, 0.75, 0.62, 0.1), c), (stroke([(0.74, 0.36), (0.9, 0.6), (0.84, 0.86)], 0.1), c),
            (disc(0.76, 0.36, 0.05), "#FF4F8B")],                                        # ponytail
        3: [(box(0.23, 0.4, 0.77, 0.95, 0.12), c)],                                      # long straight
        4: [(disc(0.5 + 0.3 * math.cos(a), 0.55 + 0.34 * math.sin(a), 0.1), c)
            for a in [k * math.pi / 6 for k in range(-6, 7)] if math.sin(a) > -0.95],   # curls
        5: [(box(0.25, 0.4, 0.75, 0.66, 0.1), c)] + [(disc(0.5, 0.78 + k * 0.07, 0.055), c) for k in range(3)]
           + [(disc(0.5, 0.985, 0.03), "#FFC93C")],                                      # braid
        6: [(disc(0.5, 0.16, 0.12), c), (box(0.22, 0.38, 0.78, 0.98, 0.14), c),
            (stroke([(0.38, 0.1), (0.62, 0.1)], 0.03), "#FFC93C")],                      # bun and long hair
        7: [(box(0.2, 0.36, 0.8, 0.99, 0.16), c), (disc(0.5, 0.2, 0.16), c)],             # big volume
    }
    back = styles[i]
    layers = back + head() + (fringe if i else [])
    if i == 0:
        layers = head()
    render("hair_%d" % i, 192, layers, ss=2)


def silhouette():
    sil = union(ellipse(0.5, 0.42, 0.27, 0.23), box(0.22, 0.38, 0.78, 0.98, 0.14))
    render("hair_silhouette", 192, [(sil, "#D9CCE3"), (ellipse(0.5, 0.56, 0.2, 0.25), "#EDE4F2")], ss=2)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    icons()
    logo()
    silhouette()
    for i in range(8):
        hair(i)
