#!/usr/bin/env python3
"""Writes the city maps: for each row of Resources/dataCity.csv a ground file
Resources/MapDataGround/<mapName>.txt (the cells set over the ground recipe), an object file
Resources/MapDataObject/<mapName>.json and a top-down picture Resources/Sprites/Cities/<mapName>.png.

The output depends on nothing but this script: run it again and the files come out the same.
An object file that already exists is left alone (the city content fills it); pass
--reset-objects to write empty ones again. Other scripts may import `top_layer(map_name)` to see
which block each top cell of a map shows.
"""
import csv
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_placeholder_art import write_png  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Resources")

# Block ids of the ground; the looks are the ground's settings in Scenes/Home.json.
CLAY, ASPHALT, LANE, PAVEMENT, GRASS, WATER, CROP, WHEAT = 4, 5, 6, 7, 8, 9, 10, 11
CONCRETE, ROCK, SOIL = 17, 21, 22
EMPTY = -1
COLORS = {
    CLAY: (184, 115, 77), ASPHALT: (56, 56, 61), LANE: (242, 217, 64), PAVEMENT: (158, 158, 153),
    GRASS: (89, 158, 64), WATER: (51, 115, 204), CROP: (115, 179, 51), WHEAT: (217, 191, 89),
    CONCRETE: (191, 189, 179), ROCK: (102, 102, 107), SOIL: (115, 77, 46),
}

# The recipe's extent: x -60..59, z -90..89, top layer y -1.
X0, X1, Z0, Z1, TOP = -60, 60, -90, 90, -1


def street_grid(spacing_x, spacing_z, road, pavement, parks, water_rows=0):
    """Roads every `spacing` cells along both axes with a dashed centre line, pavements beside
    them, grass in the blocks listed in `parks` (block column, block row), and `water_rows` rows of
    harbour water along the far edge."""
    top = {}
    half = road // 2
    for z in range(Z0, Z1):
        for x in range(X0, X1):
            rx = (x - X0 - spacing_x // 2) % spacing_x
            rz = (z - Z0 - spacing_z // 2) % spacing_z
            on_x = rx < road  # a road running along z
            on_z = rz < road  # a road running along x
            cell = None
            if on_x or on_z:
                cell = ASPHALT
                if on_x and not on_z and rx in (half - 1, half) and (z // 3) % 2 == 0:
                    cell = LANE
                if on_z and not on_x and rz in (half - 1, half) and (x // 3) % 2 == 0:
                    cell = LANE
            elif rx < road + pavement or rx >= spacing_x - pavement or rz < road + pavement or rz >= spacing_z - pavement:
                cell = PAVEMENT
            else:
                block = ((x - X0 - spacing_x // 2) // spacing_x, (z - Z0 - spacing_z // 2) // spacing_z)
                if block in parks:
                    cell = GRASS
            if z >= Z1 - water_rows:
                cell = WATER
            if cell is not None:
                top[(x, z)] = cell
    return top


def farm():
    """Fields of crop rows and wheat around a farmyard, grass verges, a track and a pond."""
    top = {}
    for z in range(Z0, Z1):
        for x in range(X0, X1):
            cell = None
            if -3 <= x <= 2:
                cell = GRASS if x in (-3, 2) else SOIL  # the track is bare earth between verges
            elif x < -3 and z < 0:
                cell = CROP if (x // 2) % 2 == 0 else None
            elif x < -3:
                cell = WHEAT if (z // 2) % 2 == 0 else None
            elif x > 2 and z < -20:
                cell = CROP if (z // 2) % 2 == 0 else None
            else:
                cell = GRASS
            if cell is not None and cell != SOIL:
                top[(x, z)] = cell
    return top


POND_CENTRE, POND_RADIUS = (30, 40), 11


def pond_cells():
    cx, cz = POND_CENTRE
    for z in range(cz - POND_RADIUS, cz + POND_RADIUS + 1):
        for x in range(cx - POND_RADIUS, cx + POND_RADIUS + 1):
            if (x - cx) ** 2 + (z - cz) ** 2 <= POND_RADIUS ** 2:
                yield x, z


MAPS = {
    "city_1": lambda: street_grid(30, 30, 6, 2, {(1, 1), (2, 4)}),
    "city_2": lambda: street_grid(40, 36, 8, 2, {(0, 2)}, water_rows=8),
    "city_3": lambda: street_grid(24, 24, 4, 1, {(1, 1), (3, 2), (2, 5), (0, 6)}),
    "farm_1": farm,
}


def ground_cells(name):
    """The ground file's cells in the order they are first set, each once."""
    cells = {}
    for (x, z), cell in sorted(MAPS[name]().items(), key=lambda kv: (kv[0][1], kv[0][0])):
        cells[(x, TOP, z)] = cell
    if name.startswith("farm"):
        # The pond: the top layer dug out, water one layer down.
        for x, z in pond_cells():
            cells[(x, TOP, z)] = EMPTY
            cells[(x, TOP - 1, z)] = WATER
    return cells


def top_layer(name):
    """The block each top cell (x, z) of the map shows from above."""
    base = SOIL if name.startswith("farm") else CONCRETE
    top = {(x, z): base for z in range(Z0, Z1) for x in range(X0, X1)}
    cells = ground_cells(name)
    for (x, y, z), cell in cells.items():
        if y == TOP and cell != EMPTY:
            top[(x, z)] = cell
        elif y == TOP:  # dug out: the layer below shows
            top[(x, z)] = cells.get((x, TOP - 1, z), CLAY)
    return top


def thumbnail(name, path, scale=2):
    top = top_layer(name)
    rows = []
    for z in range(Z1 - 1, Z0 - 1, -1):  # far edge at the top of the picture
        row = bytearray()
        for x in range(X0, X1):
            r, g, b = COLORS[top[(x, z)]]
            row += bytes((r, g, b, 255)) * scale
        rows.extend([bytes(row)] * scale)
    write_png(path, (X1 - X0) * scale, (Z1 - Z0) * scale, rows)


def city_rows():
    with open(os.path.join(ROOT, "dataCity.csv"), newline="") as f:
        return list(csv.DictReader(f))


def main(argv):
    reset_objects = "--reset-objects" in argv
    for folder in ("MapDataGround", "MapDataObject", os.path.join("Sprites", "Cities")):
        os.makedirs(os.path.join(ROOT, folder), exist_ok=True)
    for row in city_rows():
        name = row["mapName"]
        cells = ground_cells(name)
        ground = {"dataMaps": [{"x": x, "y": y, "z": z, "id": cell} for (x, y, z), cell in cells.items()]}
        with open(os.path.join(ROOT, "MapDataGround", name + ".txt"), "w") as f:
            f.write(json.dumps(ground, separators=(",", ":")))
        objects = os.path.join(ROOT, "MapDataObject", name + ".json")
        if reset_objects or not os.path.exists(objects):
            with open(objects, "w") as f:
                f.write(json.dumps({"elements": []}))
        thumbnail(name, os.path.join(ROOT, "Sprites", "Cities", name + ".png"))
        print(name, len(cells), "cells")


if __name__ == "__main__":
    main(sys.argv[1:])
