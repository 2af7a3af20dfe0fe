#!/usr/bin/env python3
"""Writes the planet mode's placeholder weapon models under Resources/Models: rocks, rockets, the
electric bomb, the drilling machine's parts, the saw ship, the cannon ship, the black hole's swirl, the
creatures' parts (the glowing Pixie, the butterfly, the walker robot and their shots), the octopus (a
body and one leg segment that its template scales per bone) and the space worm (a head and a body
segment, front toward -x). Each model
is a list of coloured boxes turned into a mesh as tools/make_placeholder_models.py does; forward
is +z (rockets and the saw fly along it), the drill bores along -y. Standard library only; the
output is the same on every run.

Usage: tools/make_planet_models.py [resources folder]   (default: Resources)
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_placeholder_models import box_mesh  # noqa: E402


def cube(centre, half, color):
    return (tuple(c - half for c in centre), tuple(c + half for c in centre), color)


def rock(size, lumps, dark, light):
    """A block of rock with lumps on its faces; `lumps` are (axis, sign, offset a, offset b)."""
    boxes = [cube((0, 0, 0), size, dark)]
    for axis, sign, a, b in lumps:
        centre = [0.0, 0.0, 0.0]
        centre[axis] = sign * size * 0.8
        others = [i for i in range(3) if i != axis]
        centre[others[0]] = a * size
        centre[others[1]] = b * size
        boxes.append(cube(tuple(centre), size * 0.45, light))
    return boxes


ROCK_LUMPS = [
    [(0, 1, 0.2, -0.1), (1, 1, -0.3, 0.2), (2, -1, 0.1, 0.3), (1, -1, 0.3, -0.2)],
    [(0, -1, -0.2, 0.3), (2, 1, 0.3, -0.1), (1, 1, 0.1, 0.1)],
    [(0, 1, -0.3, -0.3), (0, -1, 0.3, 0.1), (2, 1, -0.1, 0.2), (2, -1, 0.2, -0.3), (1, -1, 0, 0)],
]


def rocket(length, radius, body, nose, fin):
    half = length / 2
    return [((-radius, -radius, -half), (radius, radius, half * 0.6), body),
            ((-radius * 0.6, -radius * 0.6, half * 0.6), (radius * 0.6, radius * 0.6, half), nose),
            ((-radius * 2, -radius * 0.15, -half), (radius * 2, radius * 0.15, -half * 0.5), fin),
            ((-radius * 0.15, -radius * 2, -half), (radius * 0.15, radius * 2, -half * 0.5), fin)]


def saw_disc(radius, teeth):
    """A disc in the x-z plane: a hub, a ring of rim boxes and teeth beyond it, with a cabin on top."""
    boxes = [((-radius * 0.35, -0.25, -radius * 0.35), (radius * 0.35, 0.25, radius * 0.35), "#5B6470"),
             ((-0.6, 0.25, -0.9), (0.6, 1.0, 0.9), "#3B82C4")]
    for i in range(teeth):
        angle = 2 * math.pi * i / teeth
        for r, half, color in ((radius * 0.75, radius * 0.18, "#C9CED6"), (radius, radius * 0.1, "#F2F4F7")):
            x, z = round(r * math.cos(angle), 4), round(r * math.sin(angle), 4)
            boxes.append(((x - half, -0.15, z - half), (x + half, 0.15, z + half), color))
    return boxes


def swirl(radius, arms, color_core, color_arm):
    """A dark core and spiral arms in the x-y plane, facing -z (the camera's side)."""
    boxes = [cube((0, 0, 0), radius * 0.3, color_core)]
    for arm in range(arms):
        for step in range(5):
            angle = 2 * math.pi * arm / arms + step * 0.5
            r = radius * (0.4 + 0.13 * step)
            x, y = round(r * math.cos(angle), 4), round(r * math.sin(angle), 4)
            half = radius * (0.12 - 0.015 * step)
            boxes.append(((x - half, y - half, -0.1), (x + half, y + half, 0.1), color_arm))
    return boxes


def mirror_x(boxes):
    """The same boxes mirrored across the y-z plane (a left wing from a right one)."""
    return [((-hi[0], lo[1], lo[2]), (-lo[0], hi[1], hi[2]), color) for lo, hi, color in boxes]


def sparkle(half, core, ray):
    """A glowing orb: a core with a short ray on each of its six faces."""
    boxes = [cube((0, 0, 0), half, core)]
    for axis in range(3):
        for sign in (1, -1):
            centre = [0.0, 0.0, 0.0]
            centre[axis] = sign * half * 1.3
            boxes.append(cube(tuple(centre), half * 0.35, ray))
    return boxes


# Creature parts. The Pixie and the robot face +z (toward the planet when they attack); the
# butterfly flies along +z with its wings in the x-z plane. Wings and legs hinge at their origin.
PIXIE_WING = [((0, 0, -0.04), (1.4, 1.1, 0.04), "#C8F4FF"), ((0, -0.7, -0.04), (0.9, 0, 0.04), "#9FE3FF"),
              ((0.5, 0.4, 0.04), (0.9, 0.8, 0.06), "#FFFFFF")]
BUTTERFLY_WING = [((0, -0.04, -0.1), (2.2, 0.04, 1.5), "#F2892B"), ((0, -0.04, -1.4), (1.6, 0.04, -0.1), "#E3562A"),
                  ((1.3, 0.04, 0.6), (1.9, 0.08, 1.2), "#2B1B10"), ((0.8, 0.04, -1.1), (1.2, 0.08, -0.7), "#FFF1C9"),
                  ((1.3, -0.08, 0.6), (1.9, -0.04, 1.2), "#2B1B10")]


MODELS = {
    "planet_asteroid1": rock(1.5, ROCK_LUMPS[0], "#6B5B4B", "#8A7660"),
    "planet_asteroid2": rock(1.5, ROCK_LUMPS[1], "#5E5A55", "#7E7972"),
    "planet_asteroid3": rock(1.5, ROCK_LUMPS[2], "#704A36", "#9A6A4C"),
    "planet_smallrock1": rock(0.6, ROCK_LUMPS[0], "#7A4A2E", "#D97A2B"),
    "planet_smallrock2": rock(0.6, ROCK_LUMPS[1], "#6A5040", "#C9662A"),
    "planet_smallrock3": rock(0.6, ROCK_LUMPS[2], "#5C4A3E", "#E08B3A"),
    "planet_bigrocket": rocket(5, 0.6, "#E8E8E8", "#D93B3B", "#3B5BD9"),
    "planet_smallrocket": rocket(2, 0.25, "#F0E6C8", "#E0702C", "#555555"),
    "planet_bomb": [cube((0, 0, 0), 0.6, "#2E3A59"), cube((0, 0.75, 0), 0.2, "#7FE0FF"),
                    cube((0, -0.75, 0), 0.2, "#7FE0FF"), cube((0.75, 0, 0), 0.2, "#7FE0FF"),
                    cube((-0.75, 0, 0), 0.2, "#7FE0FF"), cube((0, 0, 0.75), 0.2, "#7FE0FF"),
                    cube((0, 0, -0.75), 0.2, "#7FE0FF")],
    "planet_drill_body": [((-1, -0.5, -1), (1, 1.5, 1), "#D9A21B"), ((-0.7, 1.5, -0.7), (0.7, 2.0, 0.7), "#8C6A12")],
    "planet_drill_wing": [((-2.2, -0.08, -0.3), (2.2, 0.08, 0.3), "#555B66"),
                          ((-0.3, -0.08, -2.2), (0.3, 0.08, 2.2), "#555B66")],
    "planet_drill_tip": [((-0.8, -1.0, -0.8), (0.8, -0.5, 0.8), "#9BA3AE"), ((-0.5, -1.5, -0.5), (0.5, -1.0, 0.5), "#C9CED6"),
                         ((-0.2, -2.0, -0.2), (0.2, -1.5, 0.2), "#F2F4F7")],
    "planet_saw": saw_disc(4, 12),
    "planet_blackhole": swirl(4, 3, "#05020A", "#6A2BD9"),
    "planet_ship6_hull": [((-2, -0.8, -3), (2, 0.8, 2), "#4A5568"), ((-0.7, -0.7, 2), (0.7, 0.7, 4), "#2D3748"),
                          ((-1.2, 0.8, -2), (1.2, 1.6, 0.5), "#63B3ED")],
    "planet_ship6_wing": [((-4, -0.1, -0.6), (4, 0.1, 0.6), "#A0AEC0"), ((-0.6, -0.1, -4), (0.6, 0.1, 4), "#A0AEC0")],
    "planet_warship1_hull": [((-1, -0.6, -3), (1, 0.6, 2.5), "#5A6B7D"), ((-0.5, -0.4, 2.5), (0.5, 0.4, 3.5), "#39434F"),
                             ((-0.6, 0.6, -2), (0.6, 1.3, 0.2), "#E0A83B"), ((-3, -0.15, -2), (3, 0.15, 0), "#7D8FA3"),
                             ((-2.7, -0.35, -0.5), (-2.1, 0.35, 1.8), "#39434F"), ((2.1, -0.35, -0.5), (2.7, 0.35, 1.8), "#39434F")],
    "planet_warship1_bullet": [((-0.12, -0.12, -0.6), (0.12, 0.12, 0.6), "#FFD25A")],
    "planet_pixie_body": [cube((0, 0, 0), 0.45, "#FFF6B0"), cube((0, 0.75, 0), 0.35, "#FFE3F2"),
                          ((-0.22, 0.72, 0.35), (-0.08, 0.9, 0.4), "#3A2A6A"), ((0.08, 0.72, 0.35), (0.22, 0.9, 0.4), "#3A2A6A"),
                          cube((0, -0.7, 0), 0.22, "#FFD36E"), cube((0, -1.05, 0), 0.12, "#FFF6B0")],
    "planet_pixie_wing_right": PIXIE_WING,
    "planet_pixie_wing_left": mirror_x(PIXIE_WING),
    "planet_pixie_orb": sparkle(0.25, "#FFF2A8", "#FFFFFF"),
    "planet_butterfly_body": [((-0.25, -0.25, -0.4), (0.25, 0.25, 0.6), "#3B2A1E"),
                              ((-0.18, -0.18, -1.6), (0.18, 0.18, -0.4), "#4A3626"),
                              ((-0.22, -0.2, 0.6), (0.22, 0.22, 1.0), "#2A1D14"),
                              ((-0.3, 0.15, 1.0), (-0.24, 0.21, 1.7), "#2A1D14"), ((0.24, 0.15, 1.0), (0.3, 0.21, 1.7), "#2A1D14")],
    "planet_butterfly_wing_right": BUTTERFLY_WING,
    "planet_butterfly_wing_left": mirror_x(BUTTERFLY_WING),
    "planet_pollen": rock(0.35, ROCK_LUMPS[1], "#E8B923", "#FFF07A"),
    "planet_robot_body": [((-0.9, -0.7, -0.9), (0.9, 0.7, 0.5), "#9AA7B2"), ((-0.6, -0.5, -1.4), (0.6, 0.5, -0.9), "#6C7A86"),
                          ((-0.06, -0.06, -2.0), (0.06, 0.06, -1.4), "#C9CED6"), cube((0, 0, -2.05), 0.12, "#FF5050"),
                          ((-0.5, 0.7, -0.5), (0.5, 0.8, 0.1), "#53D8FB")],
    "planet_robot_gun": [((-0.2, -0.2, -0.6), (0.2, 0.2, 0.45), "#4A525C"), ((-0.1, -0.1, 0.45), (0.1, 0.1, 0.75), "#2F353C")],
    "planet_robot_leg": [((-0.18, -0.18, 0), (0.18, 0.18, 1.2), "#7D8A95"), cube((0, 0, 1.2), 0.22, "#5B6670"),
                         ((-0.15, -0.15, 1.2), (0.15, 0.15, 2.0), "#7D8A95"), ((-0.35, -0.2, 2.0), (0.35, 0.45, 2.25), "#3E4852")],
    "planet_robot_bolt": [((-0.1, -0.1, -0.35), (0.1, 0.1, 0.35), "#FFE066"), ((-0.05, -0.05, 0.35), (0.05, 0.05, 0.45), "#FFFFFF")],
    "planet_robot_rocket": rocket(1.6, 0.2, "#C0C8D0", "#E03A3A", "#40484F"),
    "planet_lasership_hull": [((-1.5, -0.6, -2.5), (1.5, 0.6, 1.5), "#6B7280"), ((-3.5, -0.15, -1.5), (3.5, 0.15, 0.5), "#9CA3AF"),
                              ((-0.8, 0.6, -1.5), (0.8, 1.2, 0.5), "#93C5FD"), ((-0.4, -0.4, 1.5), (0.4, 0.4, 2.5), "#FF2D6F")],
    # The beam: length 1 along +z from its origin, stretched by its z scale.
    "planet_laser_beam": [((-0.35, -0.35, 0), (0.35, 0.35, 1), "#FF2D6F")],
    "planet_thundership_hull": [((-1.8, -0.7, -2.5), (1.8, 0.7, 1.8), "#374151"), ((-0.9, 0.7, -1.5), (0.9, 1.3, 0.8), "#A5B4FC"),
                                ((-0.5, -0.5, 1.8), (0.5, 0.5, 2.6), "#E0E7FF")],
    # A ring of blades in the x-y plane around the ship's nose axis.
    "planet_thundership_pivot": [((-3.2, -0.3, -0.2), (-1.2, 0.3, 0.2), "#818CF8"), ((1.2, -0.3, -0.2), (3.2, 0.3, 0.2), "#818CF8"),
                                 ((-0.3, -3.2, -0.2), (0.3, -1.2, 0.2), "#818CF8"), ((-0.3, 1.2, -0.2), (0.3, 3.2, 0.2), "#818CF8")],
    # Broad in x and y, thin in z: it shows its face to the view as it crosses.
    "planet_mothership_hull": [((-7, -1.5, -1), (7, 1.5, 1), "#4B5563"), ((-4, 1.5, -0.8), (4, 2.8, 0.8), "#6B7280"),
                               ((-1.8, 2.8, -0.6), (1.8, 3.6, 0.6), "#FBBF24"), ((-9, -0.4, -0.6), (9, 0.4, 0.6), "#9CA3AF"),
                               ((-5, -2.2, -0.7), (5, -1.5, 0.7), "#1F2937")],
    "planet_mothership_gun": [cube((0, 0, 0), 0.45, "#1F2937"), ((-0.18, -0.18, 0.3), (0.18, 0.18, 1.8), "#9CA3AF")],
    "planet_bullet_mothership": [((-0.15, -0.15, -0.45), (0.15, 0.15, 0.45), "#FDE047")],
    # Legs hang along -y from the body's underside; a segment is one unit long along +z.
    "planet_octopus_body": [((-3, -2, -3), (3, 2.5, 3), "#8E44AD"), ((-2.4, 2.5, -2.4), (2.4, 4.5, 2.4), "#9B59B6"),
                            ((-1.6, 4.5, -1.6), (1.6, 5.5, 1.6), "#A569BD"), ((-2.6, -2.6, -2.6), (2.6, -2, 2.6), "#7D3C98"),
                            ((-1.8, 0.6, 2.9), (-0.6, 1.8, 3.3), "#F7F7F7"), ((0.6, 0.6, 2.9), (1.8, 1.8, 3.3), "#F7F7F7"),
                            ((-1.4, 0.9, 3.3), (-0.9, 1.4, 3.5), "#1B1B1B"), ((0.9, 0.9, 3.3), (1.4, 1.4, 3.5), "#1B1B1B")],
    "planet_octopus_leg": [((-0.5, -0.5, -0.55), (0.5, 0.5, 0.55), "#8E44AD"), ((-0.35, -0.62, -0.4), (0.35, -0.5, 0.4), "#E8B4D8")],
    "planet_worm_head": [((-1.6, -1.3, -1.3), (1.2, 1.3, 1.3), "#C0392B"), ((-2.2, -0.9, -0.9), (-1.6, 0.9, 0.9), "#7B241C"),
                         ((-2.6, 0.4, -0.9), (-2.2, 0.8, -0.5), "#F2F4F7"), ((-2.6, 0.4, 0.5), (-2.2, 0.8, 0.9), "#F2F4F7"),
                         ((-2.6, -0.8, -0.9), (-2.2, -0.4, -0.5), "#F2F4F7"), ((-2.6, -0.8, 0.5), (-2.2, -0.4, 0.9), "#F2F4F7"),
                         ((-1.2, 1.3, -0.9), (-0.6, 1.6, -0.3), "#F4D03F"), ((-1.2, 1.3, 0.3), (-0.6, 1.6, 0.9), "#F4D03F")],
    "planet_worm_segment": [((-0.8, -1.1, -1.1), (0.8, 1.1, 1.1), "#D35400"), ((-0.85, -0.6, -1.2), (0.85, 0.6, 1.2), "#A04000"),
                            ((-0.6, 1.1, -0.5), (0.6, 1.35, 0.5), "#E59866")],
}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "Resources"
    models = os.path.join(root, "Models")
    os.makedirs(models, exist_ok=True)
    for name, boxes in MODELS.items():
        with open(os.path.join(models, name + ".json"), "w") as f:
            json.dump(box_mesh(boxes), f, separators=(",", ":"))
            f.write("\n")


if __name__ == "__main__":
    main()
