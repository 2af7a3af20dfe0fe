#!/usr/bin/env python3
"""Writes the placeholder sprites under Resources/Sprites: flat shapes, rounded panels and
letter icons, white so that the game tints them. Standard library only; the output is the same
on every run, so the generated files can be committed and replaced by real art one by one.

Usage: tools/make_placeholder_art.py [output folder]   (default: Resources/Sprites)
"""
import json
import math
import os
import struct
import sys
import zlib

SUPERSAMPLE = 4

# A 5x7 pixel font for the letter icons.
GLYPHS = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "J": ["00111", "00010", "00010", "00010", "00010", "10010", "01100"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "10001", "11001", "10101", "10011", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11111", "00010", "00100", "00010", "00001", "10001", "01110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
}


def write_png(path, width, height, rgba_rows):
    """rgba_rows: top row first, each a bytes object of width*4."""
    raw = b"".join(b"\x00" + row for row in rgba_rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def render(width, height, inside, color=(255, 255, 255)):
    """inside(x, y) -> coverage 0..1 at a point in pixel units (y down); supersampled."""
    rows = []
    n = SUPERSAMPLE
    for py in range(height):
        row = bytearray()
        for px in range(width):
            cover = 0.0
            for sy in range(n):
                for sx in range(n):
                    cover += inside(px + (sx + 0.5) / n, py + (sy + 0.5) / n)
            a = int(round(255 * cover / (n * n)))
            row += bytes((color[0], color[1], color[2], a))
        rows.append(bytes(row))
    return rows


def rounded_rect(w, h, r):
    def inside(x, y):
        cx = min(max(x, r), w - r)
        cy = min(max(y, r), h - r)
        return 1.0 if (x - cx) ** 2 + (y - cy) ** 2 <= r * r else 0.0
    return inside


def circle(size, inner=0.0):
    c = size / 2
    def inside(x, y):
        d = math.hypot(x - c, y - c)
        return 1.0 if inner * c <= d <= c else 0.0
    return inside


def polygon(points):
    def inside(x, y):
        odd = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                odd = not odd
            j = i
        return 1.0 if odd else 0.0
    return inside


def letter_icon(ch, size=128):
    """A white rounded square with the letter cut out of it."""
    glyph = GLYPHS[ch]
    cell = size * 0.09
    gx = (size - 5 * cell) / 2
    gy = (size - 7 * cell) / 2
    box = rounded_rect(size, size, size * 0.22)

    def inside(x, y):
        if not box(x, y):
            return 0.0
        col = int((x - gx) // cell)
        row = int((y - gy) // cell)
        if 0 <= col < 5 and 0 <= row < 7 and glyph[row][col] == "1":
            return 0.0
        return 1.0
    return inside


def meta(path, border=None, pivot=None, ppu=None):
    data = {}
    if border:
        data["border"] = border
    if pivot:
        data["pivot"] = pivot
    if ppu:
        data["pixelsPerUnit"] = ppu
    with open(path[:-4] + ".meta.json", "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "Resources", "Sprites")
    out = os.path.normpath(out)
    shapes = os.path.join(out, "Shapes")
    write_png(os.path.join(shapes, "square.png"), 64, 64, render(64, 64, lambda x, y: 1.0))
    write_png(os.path.join(shapes, "circle.png"), 128, 128, render(128, 128, circle(128)))
    write_png(os.path.join(shapes, "ring.png"), 128, 128, render(128, 128, circle(128, 0.78)))
    write_png(os.path.join(shapes, "triangle.png"), 128, 128,
              render(128, 128, polygon([(64, 4), (124, 120), (4, 120)])))
    write_png(os.path.join(shapes, "diamond.png"), 128, 128,
              render(128, 128, polygon([(64, 2), (126, 64), (64, 126), (2, 64)])))
    write_png(os.path.join(shapes, "rounded_square.png"), 128, 128, render(128, 128, rounded_rect(128, 128, 28)))
    write_png(os.path.join(shapes, "pixel.png"), 4, 4, render(4, 4, lambda x, y: 1.0))

    ui = os.path.join(out, "UI")
    panel = os.path.join(ui, "panel_rounded.png")
    write_png(panel, 128, 128, render(128, 128, rounded_rect(128, 128, 40)))
    meta(panel, border=[48, 48, 48, 48])
    button = os.path.join(ui, "button.png")
    write_png(button, 96, 96, render(96, 96, rounded_rect(96, 96, 28)))
    meta(button, border=[36, 36, 36, 36])
    bar = os.path.join(ui, "bar.png")
    write_png(bar, 64, 32, render(64, 32, rounded_rect(64, 32, 16)))
    meta(bar, border=[16, 16, 16, 16])
    # A soft shadow for popups: alpha falls off towards the edge.
    def shadow(x, y, w=128.0, r=48.0):
        d = max(abs(x - w / 2) - (w / 2 - r), abs(y - w / 2) - (w / 2 - r), 0.0)
        return max(0.0, 1.0 - d / r) * 0.5
    sh = os.path.join(ui, "shadow.png")
    write_png(sh, 128, 128, render(128, 128, shadow))
    meta(sh, border=[56, 56, 56, 56])

    # Three lightning bolts for the life box's thunder, each a zigzag polygon.
    bolts = os.path.join(out, "LifeBox")
    for i, pts in enumerate([
        [(40, 0), (88, 0), (64, 52), (92, 52), (36, 127), (52, 70), (28, 70)],
        [(52, 0), (96, 0), (70, 44), (100, 44), (30, 127), (50, 62), (24, 62)],
        [(30, 0), (78, 0), (58, 48), (86, 48), (44, 127), (50, 76), (22, 76)],
    ]):
        write_png(os.path.join(bolts, "bolt_%d.png" % (i + 1)), 128, 128, render(128, 128, polygon(pts)))

    # The life box: one body sprite per kind and one button icon per button (the shape cut out of
    # a rounded square, like the letter icons).
    for name, shape in life_box_shapes():
        if name not in ("eraser", "clear", "thunder"):  # tools, and the bolts above
            write_png(os.path.join(bolts, name + ".png"), 128, 128, render(128, 128, shape))
        if name not in ("ash", "baby", "oldhuman", "spark"):  # kinds without a button
            write_png(os.path.join(bolts, "Icons", "icon_" + name + ".png"), 128, 128,
                      render(128, 128, cut_out_icon(shape)))

    # Humans are drawn without legs and arms: their limbs are bars of their own that wobble.
    for name, shape in human_torsos() + life_box_frames():
        write_png(os.path.join(bolts, name + ".png"), 128, 128, render(128, 128, shape))

    icons = os.path.join(out, "Icons")
    for ch in GLYPHS:
        write_png(os.path.join(icons, "icon_" + ch + ".png"), 128, 128, render(128, 128, letter_icon(ch)))

    planet_and_weapon_icons(out)

    particles = os.path.join(out, "Particles")
    write_png(os.path.join(particles, "soft_dot.png"), 64, 64, render(64, 64, soft_dot(64)))
    write_png(os.path.join(particles, "spark.png"), 64, 64, render(64, 64, spark(64)))
    write_png(os.path.join(particles, "smoke.png"), 64, 64, render(64, 64, smoke(64)))
    # The bolt's glow across its width (v, rows) and the same all along it (u, columns).
    write_png(os.path.join(particles, "bolt_glow.png"), 64, 16, render(64, 16, bolt_glow(16)))

    life_box_plants(os.path.join(out, "LifeBox"))
    city_weapon_icons(os.path.join(out, "CityWeapons"))


def disc_at(cx, cy, r):
    def inside(x, y):
        return 1.0 if math.hypot(x - cx, y - cy) <= r else 0.0
    return inside


def life_box_plants(folder):
    """Grass, flowers and leaves of the life box: white, tinted by their templates."""
    def png(name, inside):
        write_png(os.path.join(folder, name + ".png"), 128, 128, render(128, 128, inside))

    # Grass: tufts of pointed blades standing on the bottom edge.
    png("grass_1", union(polygon([(8, 127), (30, 20), (40, 127)]), polygon([(36, 127), (64, 4), (84, 127)]),
                         polygon([(80, 127), (104, 30), (120, 127)])))
    png("grass_2", union(polygon([(4, 127), (18, 40), (34, 127)]), polygon([(28, 127), (46, 10), (62, 127)]),
                         polygon([(58, 127), (84, 24), (96, 127)]), polygon([(90, 127), (116, 50), (124, 127)])))
    # Blossoms: petals round a centre.
    for i, petals in enumerate([5, 7]):
        parts = [disc_at(64, 64, 22)]
        for k in range(petals):
            a = 2 * math.pi * k / petals
            parts.append(disc_at(64 + 38 * math.cos(a), 64 + 38 * math.sin(a), 24))
        png("flower_%d" % (i + 1), union(*parts))
    # Stems with a leaf on one side or both.
    stem = polygon([(58, 0), (70, 0), (70, 127), (58, 127)])
    png("flower_body_1", union(stem, polygon([(70, 80), (118, 52), (70, 100)])))
    png("flower_body_2", union(stem, polygon([(70, 70), (116, 46), (70, 92)]), polygon([(58, 96), (12, 72), (58, 116)])))
    png("leaf", polygon([(4, 64), (40, 24), (96, 20), (124, 64), (96, 108), (40, 104)]))
    # The bomb and the virus are drawn with the other kinds (life_box_shapes).


def union(*shapes):
    def inside(x, y):
        return max(f(x, y) for f in shapes)
    return inside


def moved(shape, dx, dy):
    return lambda x, y: shape(x - dx, y - dy)


def planet_and_weapon_icons(out):
    """The planet screen: a disc per planet in its colour (Satun with its ring) and a white
    silhouette per weapon, tinted by the buttons."""
    planets = os.path.join(out, "Planets")
    colours = [("earth", (47, 111, 216)), ("mars", (200, 100, 60)), ("mercury", (169, 163, 154)),
               ("neptune", (42, 75, 184)), ("jupiter", (216, 184, 128)), ("satun", (216, 184, 128))]
    for name, colour in colours:
        shape = circle(128) if name != "satun" else union(
            moved(circle(84), 22, 22),
            polygon([(2, 70), (126, 52), (126, 60), (2, 78)]))
        write_png(os.path.join(planets, "planet_" + name + ".png"), 128, 128, render(128, 128, shape, colour))
    rocket = polygon([(64, 4), (84, 40), (84, 100), (100, 124), (28, 124), (44, 100), (44, 40)])
    rock = polygon([(30, 20), (80, 8), (118, 40), (112, 96), (70, 122), (20, 100), (8, 56)])
    small_rocks = union(moved(circle(56), 4, 10), moved(circle(44), 70, 30), moved(circle(40), 30, 80))
    ship = polygon([(64, 10), (124, 110), (64, 84), (4, 110)])
    wide_ship = polygon([(64, 20), (124, 70), (100, 104), (28, 104), (4, 70)])
    bomb = union(moved(circle(96), 16, 24), polygon([(58, 4), (70, 4), (70, 30), (58, 30)]))
    worm = union(*[moved(circle(40), 10 + 18 * i, 44 + (12 if i % 2 else -12)) for i in range(5)])
    hole = circle(128, 0.45)
    octopus = union(moved(circle(80), 24, 8), *[polygon([(20 + 22 * i, 64), (32 + 22 * i, 64), (28 + 22 * i, 124)]) for i in range(4)])
    butterfly = union(polygon([(64, 64), (8, 12), (4, 70)]), polygon([(64, 64), (120, 12), (124, 70)]),
                      polygon([(64, 64), (20, 120), (40, 70)]), polygon([(64, 64), (108, 120), (88, 70)]))
    pixie = union(moved(circle(48), 40, 14), polygon([(64, 60), (100, 124), (28, 124)]))
    drill = polygon([(30, 10), (98, 10), (98, 60), (64, 124), (30, 60)])
    robot = union(polygon([(40, 4), (88, 4), (88, 40), (40, 40)]), polygon([(24, 46), (104, 46), (104, 96), (24, 96)]),
                  polygon([(32, 100), (56, 100), (56, 124), (32, 124)]), polygon([(72, 100), (96, 100), (96, 124), (72, 124)]))
    saw = polygon([(64 + 60 * math.cos(a * math.pi / 8) * (1 if a % 2 == 0 else 0.72),
                    64 + 60 * math.sin(a * math.pi / 8) * (1 if a % 2 == 0 else 0.72)) for a in range(16)])
    laser = union(ship, polygon([(60, 84), (68, 84), (68, 126), (60, 126)]))
    mothership = union(polygon([(4, 64), (64, 30), (124, 64), (64, 98)]), moved(circle(40), 44, 24))
    ship6 = polygon([(64, 4), (90, 60), (124, 124), (64, 96), (4, 124), (38, 60)])
    thunder = polygon([(40, 0), (88, 0), (64, 52), (92, 52), (36, 127), (52, 70), (28, 70)])
    weapons = [("bigrocket", rocket), ("meteorite", rock), ("smallrocket", union(moved(rocket, -22, 0), moved(rocket, 22, 0))),
               ("warship", wide_ship), ("bomb", bomb), ("shower", small_rocks), ("worm", worm), ("blackhole", hole),
               ("octopus", octopus), ("butterfly", butterfly), ("pixie", pixie), ("digmachine", drill), ("robot", robot),
               ("shipsaw", saw), ("lasership", laser), ("mothership", mothership), ("ship6", ship6), ("thundership", thunder)]
    icons = os.path.join(out, "Weapons")
    for name, shape in weapons:
        write_png(os.path.join(icons, "weapon_" + name + ".png"), 128, 128, render(128, 128, shape))


def soft_dot(size):
    c = size / 2
    def inside(x, y):
        d = math.hypot(x - c, y - c) / c
        return max(0.0, 1.0 - d) ** 2
    return inside


def spark(size):
    # A bright centre with four thin rays.
    c = size / 2
    def inside(x, y):
        dx, dy = abs(x - c) / c, abs(y - c) / c
        core = max(0.0, 1.0 - math.hypot(dx, dy) * 3.0)
        ray = max(max(0.0, 1.0 - dx) * max(0.0, 1.0 - dy * 12.0), max(0.0, 1.0 - dy) * max(0.0, 1.0 - dx * 12.0))
        return min(1.0, core + ray)
    return inside


def smoke(size):
    # A soft blob with a fixed lumpy edge (sums of sines: the same bytes every run).
    c = size / 2
    def inside(x, y):
        a = math.atan2(y - c, x - c)
        edge = 0.8 + 0.08 * math.sin(3 * a) + 0.05 * math.sin(7 * a + 1.3)
        d = math.hypot(x - c, y - c) / (c * edge)
        return max(0.0, 1.0 - d) ** 1.5 * 0.8
    return inside


def bolt_glow(height):
    c = height / 2
    def inside(x, y):
        d = abs(y - c) / c
        return math.exp(-4.0 * d * d) if d < 1 else 0.0
    return inside


# Shapes of the life box, 128 x 128 pixel units (y down). Each is a coverage function; union()
# and minus() combine them.
def disc(cx, cy, r):
    return lambda x, y: 1.0 if (x - cx) ** 2 + (y - cy) ** 2 <= r * r else 0.0


def oval(cx, cy, rx, ry):
    return lambda x, y: 1.0 if ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0 else 0.0


def box(x0, y0, x1, y1):
    return lambda x, y: 1.0 if x0 <= x <= x1 and y0 <= y <= y1 else 0.0


def union(*shapes):
    return lambda x, y: 1.0 if any(s(x, y) for s in shapes) else 0.0


def minus(shape, *holes):
    return lambda x, y: 1.0 if shape(x, y) and not any(h(x, y) for h in holes) else 0.0


def person(dress=False, bent=False, small=False):
    k = 0.7 if small else 1.0
    ox = 64 - 64 * k
    oy = 128 - 124 * k
    def at(px, py):
        return (ox + px * k, oy + py * k)
    head = disc(*at(64, 22), 16 * k)
    if dress:
        body = polygon([at(64, 40), at(92, 96), at(36, 96)])
    else:
        body = polygon([at(48, 42), at(80, 42), at(84, 84), at(44, 84)])
    legs = union(box(*at(48, 84), *at(58, 122)), box(*at(70, 84), *at(80, 122)))
    parts = [head, body, legs]
    if bent:
        parts.append(box(*at(92, 50), *at(98, 122)))  # a walking stick
    return union(*parts)


def leg(x, top, stride):
    """A leg from (x, top) to the ground, its foot moved `stride` pixels along."""
    return polygon([(x, top), (x + 10, top), (x + 10 + stride, 118), (x + stride, 118)])


def quadruped(head_r=16, ears=None, tail=None, long_neck=False, stride=0):
    body = oval(60, 70, 38, 20)
    hx, hy = (104, 30) if long_neck else (98, 48)
    # A running frame swings each pair of legs against the other.
    parts = [body, disc(hx, hy, head_r),
             leg(28, 80, stride), leg(44, 82, -stride), leg(70, 82, -stride), leg(86, 80, stride)]
    if long_neck:
        parts.append(polygon([(84, 60), (96, 30), (110, 36), (98, 70)]))
    if ears == "pointed":
        parts += [polygon([(88, 40), (92, 20), (100, 36)]), polygon([(100, 34), (110, 16), (112, 38)])]
    elif ears == "round":
        parts += [disc(88, 34, 7), disc(108, 34, 7)]
    if tail == "long":
        parts.append(polygon([(24, 62), (4, 40), (10, 36), (28, 58)]))
    elif tail == "short":
        parts.append(polygon([(24, 62), (12, 54), (14, 50), (26, 58)]))
    return union(*parts)


def chicken(stride=0, wings=None):
    parts = [oval(60, 70, 36, 30), disc(94, 40, 16), polygon([(106, 36), (124, 42), (106, 48)]),
             polygon([(88, 22), (96, 12), (102, 24)]), leg(50, 96, stride), leg(66, 96, -stride)]
    if wings == "up":
        parts.append(polygon([(44, 60), (72, 60), (40, 16)]))
    elif wings == "down":
        parts.append(polygon([(44, 70), (72, 70), (36, 104)]))
    return union(*parts)


def life_box_frames():
    """Frames of the animals' animator states: (name, coverage)."""
    frames = []
    for name, kw in (("dog", dict(ears="round", tail="short")), ("cat", dict(head_r=14, ears="pointed", tail="long")),
                     ("tiger", dict(ears="round", tail="long")), ("dinosaur", dict(head_r=14, tail="long", long_neck=True))):
        for i, stride in enumerate((8, -8)):
            shape = quadruped(stride=stride, **kw)
            if name == "tiger":
                shape = minus(shape, box(44, 52, 50, 84), box(62, 50, 68, 86))
            frames.append(("%s_run_%d" % (name, i + 1), shape))
    for i, stride in enumerate((6, -6)):
        frames.append(("chicken_run_%d" % (i + 1), chicken(stride=stride)))
    for i, wings in enumerate(("up", "down")):
        frames.append(("chicken_fly_%d" % (i + 1), chicken(wings=wings)))
    return frames


def life_box_shapes():
    """(name, coverage) in a fixed order: the kinds' bodies, then the eraser and clear tools."""
    drop = union(disc(64, 80, 36), polygon([(64, 8), (96, 64), (32, 64)]))
    flame = union(disc(64, 86, 32), polygon([(64, 4), (96, 78), (32, 78)]), polygon([(40, 30), (52, 70), (34, 70)]))
    cloud = union(disc(42, 72, 24), disc(66, 56, 30), disc(92, 72, 24), box(42, 72, 92, 96))
    grains = union(disc(40, 84, 14), disc(70, 92, 14), disc(96, 76, 14), disc(58, 58, 14), disc(86, 48, 12))
    seed = oval(64, 70, 26, 38)
    fish = union(oval(56, 64, 38, 24), polygon([(86, 64), (122, 36), (122, 92)]))
    return [
        ("water", drop),
        ("fire", flame),
        ("stone", minus(box(4, 4, 124, 124), box(4, 60, 124, 66), box(60, 4, 66, 60))),
        ("cloud", cloud),
        ("male", person()),
        ("female", person(dress=True)),
        ("baby", person(small=True)),
        ("oldhuman", person(bent=True)),
        ("ash", grains),
        ("ladybug", minus(union(disc(64, 70, 44), disc(64, 26, 16)), box(62, 26, 66, 114),
                          disc(44, 60, 8), disc(84, 60, 8), disc(46, 92, 8), disc(82, 92, 8))),
        ("bird", union(oval(58, 70, 36, 22), disc(92, 48, 16), polygon([(104, 44), (124, 50), (104, 56)]),
                       polygon([(40, 64), (70, 64), (40, 24)]))),
        ("seedtree", union(seed, box(62, 20, 66, 34))),
        ("gunpowder", grains),
        ("spark", polygon([(64, 0), (76, 52), (128, 64), (76, 76), (64, 128), (52, 76), (0, 64), (52, 52)])),
        ("goldfish", minus(fish, disc(36, 58, 5))),
        ("seedgrass", union(oval(44, 72, 14, 24), oval(84, 72, 14, 24))),
        ("flowerSeed", minus(seed, disc(64, 70, 10))),
        ("bomb", union(disc(60, 74, 44), box(56, 20, 72, 34), polygon([(70, 22), (96, 4), (100, 10), (74, 28)]))),
        ("dog", quadruped(ears="round", tail="short")),
        ("cat", quadruped(head_r=14, ears="pointed", tail="long")),
        ("chicken", union(oval(60, 70, 36, 30), disc(94, 40, 16), polygon([(106, 36), (124, 42), (106, 48)]),
                          polygon([(88, 22), (96, 12), (102, 24)]), box(52, 96, 58, 122), box(68, 96, 74, 122))),
        ("dinosaur", quadruped(head_r=14, tail="long", long_neck=True)),
        ("shark", union(oval(60, 70, 48, 20), polygon([(56, 52), (72, 20), (80, 54)]),
                        polygon([(104, 70), (126, 44), (126, 96)]))),
        ("petFood", minus(union(box(28, 30, 100, 118), oval(64, 30, 36, 10)), box(40, 56, 88, 90))),
        ("acid", union(polygon([(48, 8), (80, 8), (80, 48), (112, 116), (16, 116), (48, 48)]))),
        ("toxic", minus(disc(64, 64, 56), disc(64, 64, 12), polygon([(64, 64), (40, 16), (88, 16)]),
                        polygon([(64, 64), (112, 92), (88, 120)]), polygon([(64, 64), (40, 120), (16, 92)]))),
        ("lianaSeed", union(seed, polygon([(64, 34), (96, 10), (100, 18), (68, 42)]))),
        ("tiger", minus(quadruped(ears="round", tail="long"), box(44, 52, 50, 84), box(62, 50, 68, 86))),
        ("virus", union(disc(64, 64, 34), *[disc(64 + 46 * math.cos(a * math.pi / 4), 64 + 46 * math.sin(a * math.pi / 4), 9)
                                              for a in range(8)])),
        ("thunder", polygon([(40, 0), (88, 0), (64, 52), (92, 52), (36, 127), (52, 70), (28, 70)])),
        ("eraser", polygon([(20, 88), (76, 32), (112, 68), (56, 124)])),
        ("clear", union(box(24, 28, 104, 38), box(52, 14, 76, 28), polygon([(32, 44), (96, 44), (88, 122), (40, 122)]))),
    ]


def human_torsos():
    """Head and body filling the sprite's height: a man, a woman (a dress), a child, an old man."""
    head = disc(64, 26, 22)
    return [
        ("male_torso", union(head, polygon([(40, 52), (88, 52), (92, 126), (36, 126)]))),
        ("female_torso", union(head, polygon([(64, 46), (104, 126), (24, 126)]))),
        ("baby_torso", union(disc(64, 34, 30), oval(64, 96, 30, 30))),
        ("oldhuman_torso", union(disc(70, 28, 22), polygon([(44, 58), (92, 50), (96, 126), (40, 126)]))),
    ]


def cut_out_icon(shape, size=128):
    """A white rounded square with the shape, shrunk to 70 %, cut out of it."""
    frame = rounded_rect(size, size, size * 0.22)
    k = 0.7
    off = size * (1 - k) / 2
    return lambda x, y: 1.0 if frame(x, y) and not shape((x - off) / k, (y - off) / k) else 0.0


def city_weapon_icons(folder):
    """The city screen's weapon bar: one white pictogram per weapon, tinted by the buttons."""
    def png(name, inside):
        write_png(os.path.join(folder, name + ".png"), 128, 128, render(128, 128, inside))

    def ring(cx, cy, r0, r1):
        return lambda x, y: 1.0 if r0 <= math.hypot(x - cx, y - cy) <= r1 else 0.0

    # A rocket flying up and to the right, with its fins and a flame.
    png("rocket", union(polygon([(112, 16), (96, 60), (68, 88), (40, 60), (68, 32)]),
                        polygon([(44, 64), (20, 64), (36, 48)]), polygon([(64, 84), (64, 108), (80, 92)]),
                        polygon([(44, 84), (12, 116), (52, 100), (28, 92)])))
    # A rock falling with three streaks behind it.
    png("meteor", union(disc(84, 84, 34), polygon([(8, 20), (20, 12), (68, 62), (60, 70)]),
                        polygon([(36, 6), (48, 2), (86, 48), (78, 54)]), polygon([(4, 52), (10, 42), (52, 82), (46, 88)])))
    # A plane seen from above: fuselage, swept wings, tail, and a bomb dropped behind it.
    png("bomber", union(oval(64, 56, 10, 50), polygon([(64, 36), (124, 62), (124, 72), (64, 58), (4, 72), (4, 62)]),
                        polygon([(40, 100), (88, 100), (88, 108), (40, 108)]), disc(64, 120, 7)))
    # A helicopter from the side: cabin, tail boom, rotor, skids.
    png("helicopter", union(oval(48, 70, 30, 22), box(60, 62, 116, 72), box(108, 48, 118, 72),
                            box(8, 34, 104, 40), box(44, 34, 52, 50), box(20, 100, 80, 106),
                            box(30, 90, 36, 100), box(62, 90, 68, 100)))
    # A dragon: a long neck and head, spread wings, a tail.
    png("dragon", union(oval(64, 76, 26, 16), polygon([(80, 70), (100, 30), (112, 24), (122, 34), (104, 38), (90, 76)]),
                        polygon([(52, 66), (20, 10), (64, 40)]), polygon([(70, 66), (112, 84), (72, 50)]),
                        polygon([(40, 80), (4, 118), (20, 90), (46, 88)])))
    # A funnel of stacked swirls, widest at the top.
    png("tornado", union(*[oval(64 + 8 * math.sin(i), 14 + 14 * i, 54 - 7 * i, 6) for i in range(8)]))
    # A rhino from the side: body, head with the horn, legs.
    png("rhino", union(oval(60, 64, 42, 26), oval(104, 70, 18, 14), polygon([(112, 62), (126, 36), (122, 66)]),
                       box(28, 80, 40, 112), box(76, 80, 88, 112), polygon([(96, 50), (100, 40), (104, 52)])))
    # The radiation sign: a centre dot and three blades in a ring.
    blades = [polygon([(64, 64)] + [(64 + 56 * math.cos(math.radians(a)), 64 + 56 * math.sin(math.radians(a)))
                                     for a in range(start, start + 61, 10)]) for start in (-120, 0, 120)]
    png("nuclear", union(disc(64, 64, 12), minus(union(*blades), disc(64, 64, 20))))
    # A black hole: a dark core in a bright ring with a thin outer ring.
    png("blackhole", union(ring(64, 64, 30, 44), ring(64, 64, 52, 58)))
    # Ground split by a zigzag crack, with the halves shifted.
    png("earthquake", union(polygon([(4, 60), (52, 60), (40, 80), (60, 96), (48, 124), (4, 124)]),
                            polygon([(62, 52), (124, 52), (124, 116), (58, 116), (70, 92), (50, 76)])))
    # A lightning bolt under a cloud.
    png("thunder", union(oval(64, 26, 50, 18), disc(44, 20, 18), disc(80, 16, 20),
                         polygon([(58, 44), (88, 44), (72, 76), (92, 76), (44, 126), (56, 86), (38, 86)])))


if __name__ == "__main__":
    main()
