#!/usr/bin/env python3
"""Writes the city mode's object templates: breakable towers and their storeys, shops, trees, farm
buildings and pens with animals, props, traffic cars, the fire and the car explosion, with the
box meshes they draw (vertex colours) and the farm animals' animator.

Every breakable piece follows one layout: its root carries a GroupFractionController, a box
collider around its fragments and a body; each fragment is a direct child with a body and a box
collider, tagged "debris" on the layer "debris" (kinematic, its collider off, until the piece
breaks). A car's root is tagged "car" with a BaseCarController and the body; its collider child
is tagged "car" on "debris"; "pointRaycast" sits ahead of that collider and "firePoint" is an
empty child for its fire. An animal is one object with its collider, body and component, tagged
"animal" on "debris". Crates and straw are "cube".

Standard library only; the output is the same on every run.

Usage: tools/make_city_content.py [resources folder] [--maps]   (default: Resources)
  --maps also writes the object file of every map (Resources/MapDataObject/<mapName>.json),
  laid out over the ground that tools/make_city_maps.py makes.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_placeholder_models import box_mesh  # noqa: E402

MATERIAL = "Materials/Voxel-Lit"
MESH_DIR = "Models/City"

# Meshes to write: resource name -> list of (min corner, max corner, colour).
MESHES = {}


def cube_mesh(colour):
    """The unit cube of one colour (fragments are scaled copies of it)."""
    name = "cube_" + colour.lstrip("#").lower()
    MESHES[name] = [((-0.5, -0.5, -0.5), (0.5, 0.5, 0.5), colour)]
    return MESH_DIR + "/" + name


def model_mesh(name, boxes):
    MESHES[name] = boxes
    return MESH_DIR + "/" + name


def drawn(mesh):
    return [{"type": "MeshFilter", "mesh": mesh}, {"type": "MeshRenderer", "materials": [MATERIAL]}]


def fragment(name, centre, size, colour, tag="debris", in_piece=True):
    """A block: a body with a unit box collider, scaled to its size. A piece's fragments start
    kinematic with their collider off, as the piece holds them while intact."""
    return {
        "name": name, "tag": tag, "layer": "debris",
        "position": [round(c, 4) for c in centre], "scale": [round(s, 4) for s in size],
        "components": drawn(cube_mesh(colour)) + [
            {"type": "Rigidbody", "mass": 1, "isKinematic": in_piece},
            {"type": "BoxCollider", "size": [1, 1, 1], "enabled": not in_piece},
        ],
    }


def grid(lo, hi, counts, colour_at, prefix="f"):
    """Fragments filling the box lo-hi, counts[i] along each axis; colour_at(ix, iy, iz)."""
    size = [(hi[i] - lo[i]) / counts[i] for i in range(3)]
    out = []
    for iy in range(counts[1]):
        for iz in range(counts[2]):
            for ix in range(counts[0]):
                idx = (ix, iy, iz)
                centre = [lo[i] + (idx[i] + 0.5) * size[i] for i in range(3)]
                out.append(fragment("%s%d" % (prefix, len(out)), centre, size, colour_at(ix, iy, iz)))
    return out


def piece(name, fragments, box_lo, box_hi, is_tree=False, is_ground=False, damage=400):
    """A breakable piece whose box collider spans box_lo-box_hi."""
    size = [round(box_hi[i] - box_lo[i], 4) for i in range(3)]
    centre = [round((box_hi[i] + box_lo[i]) / 2, 4) for i in range(3)]
    gfc = {"type": "GroupFractionController", "DamageBreakTower": damage}
    if is_tree:
        gfc["isTree"] = True
    if is_ground:
        gfc["isGround"] = True
    return {
        "name": name, "layer": "debris",
        "components": [gfc, {"type": "BoxCollider", "size": size, "center": centre},
                       {"type": "Rigidbody", "mass": 60}],
        "children": fragments,
    }


def solid(colour):
    return lambda ix, iy, iz: colour


# --- Towers ---

# name: (wall, window, roof, minFloor, maxFloor, ground storey)
TOWERS = {
    "Tower1": ("#4A7BD0", "#1F3460", "#2C4A80", 3, 6, False),
    "Tower2": ("#E08A3C", "#5A3010", "#8A4A1C", 2, 4, True),
    "Tower3": ("#3CB8A8", "#135048", "#1F7A70", 4, 7, False),
    "Tower4": ("#8A5CC8", "#3A2060", "#5A3A8A", 1, 3, True),
    "Tower5": ("#C84A4A", "#501818", "#802C2C", 2, 5, False),
    "Tower6": ("#D8C040", "#5A4C10", "#8A7A20", 3, 5, True),
}
WIDTH = 6.0       # footprint of the floor and middle storeys
FLOOR_H = 4.0
MID_H = 3.0
ROOF_H = 2.0
ROOF_W = 4.0
GROUND_H = 1.0
GROUND_W = 6.6


def tower_files(name, spec):
    wall, window, roof, lo, hi, ground = spec
    h = WIDTH / 2
    # Windows on the outer ring of each storey, every other block.
    windows = lambda ix, iy, iz: window if (ix + iz) % 2 == 1 else wall  # noqa: E731
    files = {
        "Towers/" + name: {"name": name, "components": [
            {"type": "TowerController", "tower_name": name, "minFloor": lo, "maxFloor": hi, "isGroundFloor": ground}]},
        "Towers/%s/Floor%s" % (name, name): piece(
            "Floor" + name, grid((-h, 0, -h), (h, FLOOR_H, h), (3, 2, 3), windows), (-h, 0, -h), (h, FLOOR_H, h)),
        "Towers/%s/Mid%s" % (name, name): piece(
            "Mid" + name, grid((-h, 0, -h), (h, MID_H, h), (3, 1, 3), windows), (-h, 0, -h), (h, MID_H, h)),
        "Towers/%s/Roof%s" % (name, name): piece(
            "Roof" + name, grid((-ROOF_W / 2, 0, -ROOF_W / 2), (ROOF_W / 2, ROOF_H, ROOF_W / 2), (2, 1, 2), solid(roof)),
            (-ROOF_W / 2, 0, -ROOF_W / 2), (ROOF_W / 2, ROOF_H, ROOF_W / 2)),
    }
    if ground:
        g = GROUND_W / 2
        files["Towers/%s/ground_tower" % name] = piece(
            "ground_tower", grid((-g, 0, -g), (g, GROUND_H, g), (3, 1, 3), solid("#6E6E6E")), (-g, 0, -g), (g, GROUND_H, g),
            is_ground=True)
    return files


# --- Shops, trees, farm buildings, props ---

SHOPS = {"Shop1": ("#E89AC0", "#7A2E58"), "Shop2": ("#9AD890", "#2E6A24"), "Shop3": ("#F0E0B0", "#8A6A2A")}


def shop(name, wall, awning):
    frags = grid((-3, 0, -2), (3, 3, 2), (3, 2, 2), lambda ix, iy, iz: awning if iy == 1 and iz == 0 else wall)
    return piece(name, frags, (-3, 0, -2), (3, 3, 2))


# name: (canopy colour, trunk height, canopy boxes as (lo, hi, counts))
TREES = {
    "tree_01": ("#3E9B45", 1.5, [((-1, 1.5, -1), (1, 3.5, 1), (1, 1, 1))]),
    "tree_02": ("#4FB857", 2.0, [((-1.2, 2.0, -1.2), (1.2, 3.2, 1.2), (2, 1, 2)), ((-0.6, 3.2, -0.6), (0.6, 4.0, 0.6), (1, 1, 1))]),
    "tree_03": ("#2E7A38", 1.2, [((-0.8, 1.2, -0.8), (0.8, 4.4, 0.8), (1, 2, 1))]),
    "tree_05": ("#6CC04A", 1.8, [((-1.4, 1.8, -1.4), (1.4, 3.0, 1.4), (2, 1, 2))]),
    "tree_06": ("#3A8A50", 2.2, [((-1, 2.2, -1), (1, 3.4, 1), (1, 1, 1)), ((-0.5, 3.4, -0.5), (0.5, 4.4, 0.5), (1, 1, 1))]),
    "tree_07": ("#58A83A", 1.0, [((-1.5, 1.0, -1.5), (1.5, 2.5, 1.5), (2, 1, 2))]),
    "tree_08": ("#2F9A6A", 2.5, [((-0.9, 2.5, -0.9), (0.9, 5.1, 0.9), (1, 2, 1))]),
}


def tree(name, canopy, trunk_h, boxes):
    frags = [fragment("trunk", (0, trunk_h / 2, 0), (0.5, trunk_h, 0.5), "#7A4E2D")]
    top = trunk_h
    wide = 0.25
    for i, (lo, hi, counts) in enumerate(boxes):
        frags += grid(lo, hi, counts, solid(canopy), prefix="leaves%d_" % i)
        top = max(top, hi[1])
        wide = max(wide, hi[0])
    return piece(name, frags, (-wide, 0, -wide), (wide, top, wide), is_tree=True)


def barn():
    frags = grid((-3, 0, -4), (3, 4, 4), (3, 2, 4), lambda ix, iy, iz: "#F2F2F2" if iy == 0 and iz in (0, 3) and ix == 1 else "#B83A2E")
    frags += grid((-3.2, 4, -4.2), (3.2, 5.2, 4.2), (3, 1, 4), solid("#5A3A2A"), prefix="roof")
    return piece("Farm1", frags, (-3.2, 0, -4.2), (3.2, 5.2, 4.2))


def silo():
    frags = grid((-1.5, 0, -1.5), (1.5, 8, 1.5), (1, 4, 1), solid("#B8B8C0"))
    frags.append(fragment("cap", (0, 8.5, 0), (2.4, 1, 2.4), "#7A7A88"))
    return piece("Farm2", frags, (-1.5, 0, -1.5), (1.5, 9, 1.5))


def farmhouse():
    frags = grid((-3, 0, -3), (3, 3, 3), (3, 1, 3), lambda ix, iy, iz: "#5A3A22" if ix == 1 and iz == 0 else "#EADBB8")
    frags += grid((-3.3, 3, -3.3), (3.3, 4.2, 3.3), (3, 1, 3), solid("#9A3A2A"), prefix="roof")
    return piece("Farm3", frags, (-3.3, 0, -3.3), (3.3, 4.2, 3.3))


def windmill():
    frags = grid((-1, 0, -1), (1, 6, 1), (1, 3, 1), solid("#D8D0C0"))
    frags.append(fragment("hub", (0, 5.5, -1.2), (0.5, 0.5, 0.4), "#5A3A22"))
    for i, (dx, dy, sx, sy) in enumerate(((0, 1.7, 0.4, 2.8), (0, -1.7, 0.4, 2.8), (1.7, 0, 2.8, 0.4), (-1.7, 0, 2.8, 0.4))):
        frags.append(fragment("blade%d" % i, (dx, 5.5 + dy, -1.4), (sx, sy, 0.1), "#F4F0E8"))
    return piece("Farm4", frags, (-1, 0, -1), (1, 6, 1))


def fence():
    frags = [fragment("post%d" % i, (x, 0.5, 0), (0.2, 1, 0.2), "#8A6238") for i, x in enumerate((-1.9, 0, 1.9))]
    frags += [fragment("rail%d" % i, (0, y, 0), (4, 0.15, 0.1), "#A87A48") for i, y in enumerate((0.35, 0.8))]
    return piece("Fence", frags, (-2, 0, -0.1), (2, 1, 0.1))


def fan():
    frags = [fragment("pole", (0, 1.5, 0), (0.3, 3, 0.3), "#6E6E78")]
    frags += [fragment("blade%d" % i, (dx, 3.2 + dy, -0.25), (sx, sy, 0.05), "#C8D0D8")
              for i, (dx, dy, sx, sy) in enumerate(((0, 0.7, 0.25, 1.2), (0, -0.7, 0.25, 1.2), (0.7, 0, 1.2, 0.25), (-0.7, 0, 1.2, 0.25)))]
    return piece("Fan", frags, (-0.15, 0, -0.15), (0.15, 3, 0.15))


def prop(name, size, colour, tag, mass=2):
    """A single loose block standing on the ground."""
    block = fragment(name, (0, size[1] / 2, 0), size, colour, tag=tag, in_piece=False)
    block["components"][2]["mass"] = mass
    return block


# --- Animals ---

ANIMAL_CONTROLLER = "Anim/FarmAnimal"

ANIMATOR = {"layers": [{
    "name": "Base", "defaultState": "Idle",
    "states": [
        {"name": "Idle", "clip": {"length": 2, "loop": True, "curves": [
            {"path": "Model", "property": "localPosition", "keys": [
                {"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 0.05, 0]}, {"t": 2, "v": [0, 0, 0]}]}]}},
        {"name": "Eat", "clip": {"length": 1.5, "loop": True, "curves": [
            {"path": "Model", "property": "localEulerAngles", "keys": [
                {"t": 0, "v": [0, 0, 0]}, {"t": 0.75, "v": [0, 0, -12]}, {"t": 1.5, "v": [0, 0, 0]}]}]}},
        {"name": "Action", "clip": {"length": 1, "curves": [
            {"path": "Model", "property": "localPosition", "keys": [
                {"t": 0, "v": [0, 0, 0]}, {"t": 0.5, "v": [0, 0.4, 0]}, {"t": 1, "v": [0, 0, 0]}]}]}},
    ],
    "transitions": [
        {"from": "Any", "to": "Eat", "trigger": "Eat"},
        {"from": "Any", "to": "Idle", "trigger": "Idle"},
        {"from": "Any", "to": "Action", "trigger": "action"},
        {"from": "Action", "to": "Idle", "exitTime": 1},
    ],
}]}

# kind: (component, body boxes for the model, collider size)
ANIMALS = {
    "Goat": ("GoatController", [((-0.45, 0.35, -0.2), (0.35, 0.75, 0.2), "#F0EDE4"), ((0.3, 0.6, -0.12), (0.55, 0.9, 0.12), "#E4E0D4"),
                                ((-0.4, 0, -0.15), (-0.3, 0.35, 0.15), "#6A5A4A"), ((0.2, 0, -0.15), (0.3, 0.35, 0.15), "#6A5A4A")],
             (1.0, 0.9, 0.4)),
    "Pig": ("PigController", [((-0.5, 0.2, -0.3), (0.45, 0.75, 0.3), "#F4A8B8"), ((0.45, 0.35, -0.15), (0.6, 0.6, 0.15), "#E890A0"),
                              ((-0.4, 0, -0.2), (-0.25, 0.2, 0.2), "#D88898"), ((0.2, 0, -0.2), (0.35, 0.2, 0.2), "#D88898")],
            (1.1, 0.75, 0.6)),
    "Ostrich": ("OstrichController", [((-0.35, 0.8, -0.25), (0.35, 1.3, 0.25), "#3A3230"), ((0.2, 1.3, -0.06), (0.32, 2.0, 0.06), "#E8C8B0"),
                                      ((0.2, 1.9, -0.08), (0.45, 2.05, 0.08), "#E8C8B0"), ((-0.08, 0, -0.05), (0.02, 0.8, 0.05), "#E8C8B0")],
                (0.8, 2.05, 0.5)),
}


def animal(kind, name, position, yaw):
    component, boxes, size = ANIMALS[kind]
    return {
        "name": name, "tag": "animal", "layer": "debris", "position": position, "rotation": [0, yaw, 0],
        "components": [
            {"type": "Rigidbody", "mass": 5, "freezeRotationX": True, "freezeRotationZ": True},
            {"type": "BoxCollider", "size": list(size), "center": [0, size[1] / 2, 0]},
            {"type": "Animator", "controller": ANIMAL_CONTROLLER},
            {"type": component},
        ],
        "children": [{"name": "Model", "components": drawn(model_mesh(kind.lower(), boxes))}],
    }


def pen(name, kind):
    """A square pen of fences with three animals inside; its root is no piece."""
    children = []
    for side, (x, z, yaw) in enumerate(((0, -4, 0), (0, 4, 0), (-4, 0, 90), (4, 0, 90))):
        for half in (-1, 1):
            along = (half * 2, 0) if yaw == 0 else (0, half * 2)
            children.append({"template": "Other/Fence", "name": "Fence%d" % len(children),
                             "position": [x + along[0], 0, z + along[1]], "rotation": [0, yaw, 0]})
    for i, (x, z, yaw) in enumerate(((-1.8, -1.5, 30), (1.5, -0.5, 200), (-0.5, 2.0, 110))):
        children.append(animal(kind, "%s%d" % (kind, i), [x, 0, z], yaw))
    children.append(prop("Straw", (1.2, 0.8, 0.8), "#E8C860", "cube"))
    children[-1]["position"] = [2.2, 0.4, 2.5]
    return {"name": name, "children": children}


# --- Cars ---

# name: (body colour, cabin colour, speed)
CARS = {"Car1": ("#D93B3B", "#9FD3F0", 5), "Car2": ("#3B6AD9", "#C0E0F0", 4), "Car3": ("#E8C020", "#303030", 6)}


def car(name, body, cabin, speed):
    model = model_mesh("car_" + name.lower(), [
        ((-1.0, 0.2, -0.5), (1.0, 0.65, 0.5), body), ((-0.45, 0.65, -0.45), (0.55, 1.0, 0.45), cabin),
        ((-0.8, 0, -0.52), (-0.4, 0.3, 0.52), "#222222"), ((0.4, 0, -0.52), (0.8, 0.3, 0.52), "#222222")])
    return {
        "name": name, "tag": "car",
        "components": [
            {"type": "Rigidbody", "mass": 20, "freezeRotationX": True, "freezeRotationY": True, "freezeRotationZ": True},
            {"type": "BaseCarController", "speed": speed},
        ],
        "children": [
            {"name": "Body", "tag": "car", "layer": "debris",
             "components": drawn(model) + [{"type": "BoxCollider", "size": [2, 1, 1], "center": [0, 0.5, 0]}]},
            # Ahead of the body's collider, so that the look-ahead never sees its own car.
            {"name": "pointRaycast", "position": [1.25, 0.5, 0]},
            {"name": "firePoint", "position": [0, 1.0, 0]},
        ],
    }


# --- Effects ---

def fire_effect():
    """A burning object's flames: a looping cone of soft dots rising from the object, white at
    birth and warmed by their colour over lifetime (a grey start colour turns them to smoke)."""
    return {
        "name": "FireEffect",
        "components": [{"type": "FireEffectController", "minLifeTime": 5, "maxLifeTime": 10}],
        "children": [{
            "name": "Flames", "rotation": [-90, 0, 0],
            "components": [{
                "type": "ParticleSystem", "sortingOrder": 10,
                "main": {"duration": 1, "loop": True, "startLifetime": 0.9, "startSpeed": 1.6, "startSize": 0.7,
                         "startColor": [1, 1, 1, 1], "gravityModifier": -0.05, "simulationSpace": "World",
                         "maxParticles": 200, "playOnAwake": True},
                "emission": {"rateOverTime": 40},
                "shape": {"shapeType": "Cone", "radius": 0.35, "angle": 12},
                "colorOverLifetime": {"enabled": True, "color": {"keys": [
                    {"time": 0, "color": [1, 0.95, 0.6, 0.9]}, {"time": 0.35, "color": [1, 0.55, 0.1, 0.8]},
                    {"time": 0.75, "color": [0.85, 0.2, 0.05, 0.45]}, {"time": 1, "color": [0.3, 0.1, 0.05, 0]}]}},
                "sizeOverLifetime": {"enabled": True, "size": [[0, 0.6], [0.4, 1], [1, 0.3]]},
                "texture": "Sprites/Particles/soft_dot",
            }],
        }],
    }


def car_explosion():
    return {
        "name": "CarExplosion",
        "components": [{"type": "BaseEffectControllerCTS"}, {"type": "AutoDeSpawn", "timeDelay": 1.5}],
        "children": [{
            "name": "Blast",
            "components": [{
                "type": "ParticleSystem", "sortingOrder": 11,
                "main": {"duration": 0.5, "loop": False, "startLifetime": 0.8, "startSpeed": 5, "startSize": 1.4,
                         "startColor": [1, 0.8, 0.4, 1], "gravityModifier": -0.1, "simulationSpace": "World",
                         "maxParticles": 60, "playOnAwake": True},
                "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 50}]},
                "shape": {"shapeType": "Sphere", "radius": 0.6},
                "colorOverLifetime": {"enabled": True, "color": {"keys": [
                    {"time": 0, "color": [1, 0.9, 0.5, 1]}, {"time": 0.4, "color": [0.95, 0.35, 0.05, 0.8]},
                    {"time": 1, "color": [0.2, 0.2, 0.2, 0]}]}},
                "sizeOverLifetime": {"enabled": True, "size": [[0, 0.5], [0.3, 1], [1, 1.4]]},
                "texture": "Sprites/Particles/soft_dot",
            }],
        }],
    }


def templates():
    files = {}
    for name, spec in TOWERS.items():
        files.update(tower_files(name, spec))
    for name, (wall, awning) in SHOPS.items():
        files["Towers/Shop/" + name] = shop(name, wall, awning)
    for name, spec in TREES.items():
        files["Trees/" + name] = tree(name, *spec)
    files["Farms/Farm1"] = barn()
    files["Farms/Farm2"] = silo()
    files["Farms/Farm3"] = farmhouse()
    files["Farms/Farm4"] = windmill()
    files["Farms/Farm5"] = pen("Farm5", "Goat")
    files["Farms/Farm6"] = pen("Farm6", "Pig")
    files["Farms/Farm7"] = pen("Farm7", "Ostrich")
    files["Other/Fence"] = fence()
    files["Other/Fan"] = fan()
    files["Other/Box1"] = prop("Box1", (1, 1, 1), "#A8743C", "cube")
    files["Other/Straw1"] = prop("Straw1", (1.2, 0.8, 0.8), "#E8C860", "cube")
    files["Other/Straw2"] = prop("Straw2", (1, 1, 1), "#D8B848", "cube")
    files["Other/Vegetable1"] = prop("Vegetable1", (0.4, 0.4, 0.4), "#58B040", "debris", mass=0.5)
    files["Other/Carrot"] = prop("Carrot", (0.2, 0.5, 0.2), "#F08020", "debris", mass=0.3)
    for name, (body, cabin, speed) in CARS.items():
        files["Vehicle/" + name] = car(name, body, cabin, speed)
    files["EffectsCTS/FireEffect"] = fire_effect()
    files["EffectsCTS/CarExplosion"] = car_explosion()
    return files


# --- Object maps ---
#
# The placed objects of a city map, in the object file's record form ("elements" of "pos",
# "rot", "scale", "prefabName"), laid out over the map's ground as the map tool makes it
# (`make_city_maps.top_layer`): towers and shops on the blocks between the streets, trees on
# grass, cars on the streets that run along x (their right axis along the lane, both ways).
# Everything stays mostly in view: x within 30, z within 45. The ground's top is at y = 0.

VIEW_X, VIEW_Z = 30, 45
ROAD_IDS = (5, 6)      # asphalt, lane marks
WATER_ID = 9
GRASS_ID = 8
TOWER_NAMES = ["Tower%d" % i for i in range(1, 7)]
SHOP_NAMES = ["Shop1", "Shop2", "Shop3"]
TREE_NAMES = ["tree_01", "tree_02", "tree_03", "tree_05", "tree_06", "tree_07", "tree_08"]
CAR_NAMES = ["Car1", "Car2", "Car3"]


def element(prefab, x, y, z, yaw=0):
    return {"pos": {"x": x, "y": y, "z": z}, "rot": {"x": 0, "y": yaw, "z": 0},
            "scale": {"x": 1, "y": 1, "z": 1}, "prefabName": prefab}


def ground_top(map_name):
    """The block each top cell shows, from the map tool; an empty map (plain concrete) when the
    tool is not there."""
    try:
        from make_city_maps import top_layer
    except ImportError:
        return {}
    return top_layer(map_name)


def streets_along_x(top):
    """(first row, last row) of each street running along x whose middle is within the view."""
    rows = [z for z in range(-VIEW_Z - 10, VIEW_Z + 11)
            if sum(top.get((x, z)) in ROAD_IDS for x in range(-VIEW_X, VIEW_X)) >= 1.8 * VIEW_X]
    streets = []
    for z in rows:
        if streets and streets[-1][1] == z - 1:
            streets[-1][1] = z
        else:
            streets.append([z, z])
    return [tuple(s) for s in streets if abs((s[0] + s[1] + 1) / 2.0) <= VIEW_Z]


def clear(top, x, z, half):
    """No street or water under a square of the half-size around (x, z)."""
    return all(top.get((cx, cz)) not in ROAD_IDS + (WATER_ID,)
               for cx in range(int(x - half), int(x + half) + 1) for cz in range(int(z - half), int(z + half) + 1))


def city_elements(map_name, rng, ground_y=0.0):
    top = ground_top(map_name)
    out = []
    for z in range(-42, 43, 10):
        for x in range(-27, 28, 9):
            if not clear(top, x, z, 3.5):
                continue
            grass = sum(top.get((cx, cz)) == GRASS_ID for cx in range(x - 3, x + 4) for cz in range(z - 3, z + 4))
            kind = rng.random()
            if grass > 24 or kind >= 0.85:
                for dx, dz in ((-2, -2), (2, 1), (-1, 2)):
                    out.append(element(rng.choice(TREE_NAMES), x + dx, ground_y, z + dz))
            elif kind < 0.65:
                out.append(element(rng.choice(TOWER_NAMES), x, ground_y, z, rng.choice((0, 90, 180, 270))))
            else:
                out.append(element(rng.choice(SHOP_NAMES), x, ground_y, z, rng.choice((0, 180))))
    for first, last in streets_along_x(top) or [(-2, 1)]:
        centre = (first + last + 1) / 2.0
        quarter = (last + 1 - first) / 4.0
        for offset, yaw in ((-quarter, 0), (quarter, 180)):
            for x in (-22, 2):
                out.append(element(rng.choice(CAR_NAMES), x + rng.randint(0, 10), ground_y + 0.05, centre + offset, yaw))
    return out


def farm_elements(map_name, rng, ground_y=0.0):
    """A farm: barns, a silo, the farmhouse, a windmill, pens of goats, pigs and ostriches, fences,
    straw, vegetables and a few trees, clear of the pond."""
    top = ground_top(map_name)
    out = [element("Farm1", -18, ground_y, -30, 90), element("Farm1", 18, ground_y, -30, 270),
           element("Farm2", -24, ground_y, -18), element("Farm3", 0, ground_y, -36),
           element("Farm4", 22, ground_y, 10), element("Farm5", -16, ground_y, 0),
           element("Farm6", 0, ground_y, 6), element("Farm7", 16, ground_y, -6)]
    for i in range(6):
        out.append(element("Fence", -10 + 4 * i, ground_y, 20))
    for i in range(6):
        out.append(element(rng.choice(("Straw1", "Straw2")), -26 + rng.randint(0, 8), ground_y, 14 + rng.randint(0, 10)))
    for row in range(3):
        for col in range(5):
            out.append(element(rng.choice(("Vegetable1", "Carrot")), -6 + 2.5 * col, ground_y, 28 + 2.5 * row))
    for i in range(4):
        out.append(element("Box1", 8 + 1.2 * i, ground_y, -20))
    for x, z in ((-28, 40), (-22, 42), (28, 2), (26, -42), (-28, -42)):
        out.append(element(rng.choice(TREE_NAMES), x, ground_y, z))
    return [e for e in out if clear(top, e["pos"]["x"], e["pos"]["z"], 1)]


def object_map(map_name, ground_y=0.0):
    """The object file of a map ("city_1", "farm_1", ...); the same name gives the same layout."""
    import random
    rng = random.Random(sum(ord(c) * (i + 1) for i, c in enumerate(map_name)))
    kind = farm_elements if map_name.startswith("farm") else city_elements
    return {"elements": kind(map_name, rng, ground_y)}


def write_object_maps(root):
    """The object file of every map the city table names."""
    import csv
    with open(os.path.join(root, "dataCity.csv"), newline="") as f:
        names = [row["mapName"] for row in csv.DictReader(f)]
    for name in names:
        path = os.path.join(root, "MapDataObject", name + ".json")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(json.dumps(object_map(name)))


def map_fragments(map_name):
    """How many loose fragments a map holds at most (towers at their tallest)."""
    files = templates()
    per = {}
    for path, value in files.items():
        per[path.split("/")[-1]] = count_fragments(value)
    total = 0
    for e in object_map(map_name)["elements"]:
        name = e["prefabName"]
        if name in TOWERS:
            spec = TOWERS[name]
            total += per["Floor" + name] + (spec[4] - 1) * per["Mid" + name] + per["Roof" + name]
            total += per["ground_tower"] if spec[5] else 0
        elif name in ("Farm5", "Farm6", "Farm7"):
            total += 8 * per["Fence"]
        else:
            total += per.get(name, 0)
    return total


def count_fragments(obj):
    """Loose blocks of a template (children tagged "debris"), nested template references aside."""
    n = sum(1 for c in obj.get("children", []) if c.get("tag") == "debris")
    return n + sum(count_fragments(c) for c in obj.get("children", []) if "template" not in c)


def write_json(path, value, compact=False):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        if compact:
            json.dump(value, f, separators=(",", ":"))
        else:
            json.dump(value, f, indent=1)
        f.write("\n")


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    root = args[0] if args else "Resources"
    files = templates()
    for path, value in sorted(files.items()):
        write_json(os.path.join(root, path + ".json"), value)
    for name, boxes in sorted(MESHES.items()):
        write_json(os.path.join(root, MESH_DIR, name + ".json"), box_mesh(boxes), compact=True)
    write_json(os.path.join(root, ANIMAL_CONTROLLER + ".json"), ANIMATOR)
    if "--maps" in sys.argv[1:]:
        write_object_maps(root)


if __name__ == "__main__":
    main()
