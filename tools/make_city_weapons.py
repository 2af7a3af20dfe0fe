#!/usr/bin/env python3
"""Writes the city mode's weapon templates under WeaponsCTS (rocket, meteor, bomber and its bomb,
helicopter and its bullet, nuclear bomb, tornado, black hole, rhino, fire dragon and its flame)
and their explosion effects under EffectsCTS, with the box meshes they draw and the animators of
the rhino and the dragon.

Weapons and bombs sit on the layer "Weapon", bullets on "Bullet"; the weapons keep those layers
apart from each other, so a bomb never bursts on its own bomber. Values are tuned for the city
camera: the bomber crosses the 160-unit pass in about 4 s.

Standard library only; the output is the same on every run.

Usage: tools/make_city_weapons.py [resources folder]   (default: Resources)
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_placeholder_models import box_mesh  # noqa: E402

MATERIAL = "Materials/Voxel-Lit"
MESH_DIR = "Models/CityWeapons"
MESHES = {}


def model(name, boxes):
    MESHES[name] = boxes
    return [{"type": "MeshFilter", "mesh": MESH_DIR + "/" + name}, {"type": "MeshRenderer", "materials": [MATERIAL]}]


def body(mass, gravity):
    return {"type": "Rigidbody", "mass": mass, "useGravity": gravity}


def explosion(name, size, count, life, colour):
    """A burst of particles that returns to the pool by itself."""
    return {
        "name": name,
        "components": [{"type": "BaseEffectControllerCTS"}, {"type": "AutoDeSpawn", "timeDelay": life + 0.5}],
        "children": [{
            "name": "Blast",
            "components": [{
                "type": "ParticleSystem", "sortingOrder": 11,
                "main": {"duration": 0.5, "loop": False, "startLifetime": life, "startSpeed": 4 * size,
                         "startSize": size, "startColor": colour, "gravityModifier": -0.1,
                         "simulationSpace": "World", "maxParticles": count + 10, "playOnAwake": True},
                "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": count}]},
                "shape": {"shapeType": "Sphere", "radius": 0.5 * size},
                "colorOverLifetime": {"enabled": True, "color": {"keys": [
                    {"time": 0, "color": [1, 0.95, 0.6, 1]}, {"time": 0.4, "color": [0.95, 0.4, 0.05, 0.8]},
                    {"time": 1, "color": [0.2, 0.2, 0.2, 0]}]}},
                "sizeOverLifetime": {"enabled": True, "size": [[0, 0.5], [0.3, 1], [1, 1.5]]},
                "texture": "Sprites/Particles/soft_dot",
            }],
        }],
    }


def rocket():
    return {
        "name": "Smallrocket", "layer": "Weapon",
        "components": model("rocket", [((-0.3, -0.3, -1.2), (0.3, 0.3, 0.9), "#D8D8D8"),
                                       ((-0.2, -0.2, 0.9), (0.2, 0.2, 1.3), "#D03020"),
                                       ((-0.6, -0.05, -1.2), (0.6, 0.05, -0.7), "#D03020")]) + [
            body(5, False), {"type": "CapsuleCollider", "radius": 0.3, "height": 2.5, "direction": 2},
            {"type": "CitySmash.RocketController", "damage": 450, "radius": 10, "speed": 60,
             "prefab_explosion": "EffectsCTS/ExplosionMedium"}],
    }


def meteor():
    return {
        "name": "AsteroidCTS", "layer": "Weapon",
        "components": model("meteor", [((-1.2, -1.2, -1.2), (1.2, 1.2, 1.2), "#6A5040"),
                                       ((-0.8, 0.9, -0.8), (0.8, 1.5, 0.8), "#7A6050"),
                                       ((0.9, -0.6, -0.6), (1.5, 0.6, 0.6), "#5A4030")]) + [
            # Falling: a meteor that grazes a roof first still comes down to carve the ground.
            body(40, True), {"type": "SphereCollider", "radius": 1.3},
            {"type": "AsteroidCTSController", "damage": 500, "radius": 12, "speed": 80,
             "prefab_explosion": "EffectsCTS/ExplosionLarge"}],
    }


def bomb(name, damage, radius, controller, scale, effect):
    return {
        "name": name, "layer": "Weapon",
        "components": model(name.lower(), [((-0.4 * scale, -0.4 * scale, -0.8 * scale),
                                            (0.4 * scale, 0.4 * scale, 0.8 * scale), "#404848"),
                                           ((-0.5 * scale, -0.05, -1.1 * scale),
                                            (0.5 * scale, 0.05, -0.8 * scale), "#303838")]) + [
            body(10, True), {"type": "SphereCollider", "radius": 0.5 * scale},
            {"type": controller, "damage": damage, "radius": radius, "prefab_explosion": effect}],
    }


def bomber():
    return {
        "name": "Bomber", "layer": "Weapon",
        "components": model("bomber", [((-1, -0.6, -3), (1, 0.6, 3), "#586850"),
                                       ((-5, -0.1, -0.6), (5, 0.1, 0.9), "#485840"),
                                       ((-2, -0.1, -3), (2, 0.1, -2.2), "#485840"),
                                       ((-0.1, 0.1, -3), (0.1, 1.4, -2.2), "#485840")]) + [
            {"type": "BomberController", "speed": 40, "heightFlying": 28, "bombPrefab": "WeaponsCTS/Bomb"}],
        "children": [{"name": "firepoint", "position": [0, -1.2, 0]}],
    }


def helicopter():
    return {
        "name": "Helicopter", "layer": "Weapon",
        "components": model("helicopter", [((-0.9, -0.8, -1.6), (0.9, 0.8, 1.4), "#4A5A38"),
                                           ((-0.2, -0.2, -4.2), (0.2, 0.3, -1.6), "#4A5A38"),
                                           ((-3.5, 0.9, -0.15), (3.5, 1.0, 0.15), "#222222"),
                                           ((-0.15, 0.9, -3.5), (0.15, 1.0, 3.5), "#222222")]) + [
            {"type": "HelicopterController", "speed": 18, "heightFlying": 18, "fireRate": 0.12,
             "bulletPrefab": "WeaponsCTS/Bullet", "pointSpawnBullet": ["MuzzleLeft", "MuzzleRight"]}],
        # The muzzles aim ahead and down at the street below.
        "children": [{"name": "MuzzleLeft", "position": [-1.1, -0.8, 1.2], "rotation": [35, 0, 0]},
                     {"name": "MuzzleRight", "position": [1.1, -0.8, 1.2], "rotation": [35, 0, 0]}],
    }


def bullet():
    return {
        "name": "Bullet", "layer": "Bullet",
        "components": model("bullet", [((-0.08, -0.08, -0.4), (0.08, 0.08, 0.4), "#FFD040")]) + [
            dict(body(0.2, False), isKinematic=False), {"type": "SphereCollider", "radius": 0.2, "isTrigger": True},
            {"type": "BaseBulletController", "speed": 70, "damage": 18,
             "explosionEffect": "EffectsCTS/ExplosionSmall"}],
    }


EASE_IN_OUT = [[0, 0, 0, 0], [1, 1, 0, 0]]


def clip(length, loop, curves=(), events=()):
    return {"length": length, "loop": loop, "curves": list(curves),
            "events": [{"time": t, "function": f} for t, f in events]}


def swing(path, prop, length, values):
    step = length / (len(values) - 1)
    return {"path": path, "property": prop, "keys": [{"t": round(i * step, 4), "v": v} for i, v in enumerate(values)]}


def funnel_particles(name, radius, height, rate):
    return {
        "name": name, "rotation": [-90, 0, 0],
        "components": [{
            "type": "ParticleSystem", "sortingOrder": 9,
            "main": {"duration": 1, "loop": True, "startLifetime": 1.6, "startSpeed": height / 1.6,
                     "startSize": 1.6, "startColor": [0.55, 0.55, 0.6, 0.8], "gravityModifier": 0,
                     "simulationSpace": "Local", "maxParticles": 300, "playOnAwake": True},
            "emission": {"rateOverTime": rate},
            "shape": {"shapeType": "Cone", "radius": radius, "angle": 25},
            "colorOverLifetime": {"enabled": True, "color": {"keys": [
                {"time": 0, "color": [0.6, 0.6, 0.65, 0.9]}, {"time": 1, "color": [0.4, 0.4, 0.45, 0]}]}},
            "sizeOverLifetime": {"enabled": True, "size": [[0, 0.6], [1, 2.2]]},
            "texture": "Sprites/Particles/soft_dot",
        }],
    }


def tornado():
    return {
        "name": "Tornado", "layer": "Weapon",
        "components": [
            {"type": "Rigidbody", "mass": 1, "useGravity": False, "isKinematic": True},
            {"type": "CapsuleCollider", "radius": 3, "height": 14, "center": [0, 7, 0], "isTrigger": True},
            {"type": "TornadoController", "speed": 5, "timeActive": 10, "curveMove": EASE_IN_OUT}],
        "children": [funnel_particles("Funnel", 1.2, 14, 90), funnel_particles("Dust", 3, 3, 40)],
    }


def black_hole():
    return {
        "name": "BlackholePrefab",
        "components": [{"type": "BlackHoleControllerCTS", "radius": 16, "durationScale": 1, "timeActive": 8,
                        "totalFrameDelayAttrackGround": 8, "radiusDestroy": 2}],
        "children": [
            {"name": "Core", "components": model("blackhole_core", [((-1.5, -1.5, -1.5), (1.5, 1.5, 1.5), "#080010")])},
            {"name": "Ring", "components": model("blackhole_ring", [((-3.2, -0.1, -3.2), (3.2, 0.1, 3.2), "#6020A0")])},
        ],
    }


RHINO_ANIMATOR = "Anim/CityWeapons/Rhino"
RHINO_CONTROLLER = {"layers": [
    {"name": "Base", "defaultState": "Idle", "states": [
        {"name": "Idle", "clip": clip(1, True, [swing("Body", "localPosition", 1, [[0, 0, 0], [0, 0.05, 0], [0, 0, 0]])])},
        {"name": "Run", "clip": clip(0.4, True, [swing("Body", "localPosition", 0.4, [[0, 0, 0], [0, 0.25, 0], [0, 0, 0]])])},
        {"name": "TakeDamage", "clip": clip(0.5, False, [swing("Body", "localEulerAngles", 0.5, [[0, 0, 0], [0, 0, 12], [0, 0, 0]])])},
        {"name": "WalkBack", "clip": clip(0.8, True, [swing("Body", "localPosition", 0.8, [[0, 0, 0], [0, 0.08, 0], [0, 0, 0]])])}]},
    {"name": "Attack", "weight": 1, "defaultState": "None", "states": [
        {"name": "None", "clip": clip(1, True)},
        {"name": "Attack", "clip": clip(0.5, False, [swing("Body/Head", "localEulerAngles", 0.5, [[0, 0, 0], [0, 0, -25], [0, 0, 0]])])}]},
]}


def rhino():
    return {
        "name": "Rhino", "layer": "Weapon",
        "components": [
            {"type": "Rigidbody", "mass": 60, "useGravity": True},
            {"type": "BoxCollider", "size": [3.2, 1.8, 1.6], "center": [0, 0.9, 0]},
            {"type": "RhinoController", "maxAttack": 3, "speedRun": 9}],
        "children": [{
            "name": "Model", "components": [{"type": "Animator", "controller": RHINO_ANIMATOR}],
            "children": [{"name": "Body", "components": model("rhino_body", [
                ((-1.5, 0.5, -0.75), (1.2, 1.7, 0.75), "#8A8A90"), ((-1.3, 0, -0.6), (-0.8, 0.6, 0.6), "#6A6A70"),
                ((0.6, 0, -0.6), (1.1, 0.6, 0.6), "#6A6A70")]),
                "children": [{"name": "Head", "position": [1.2, 1.1, 0], "components": model("rhino_head", [
                    ((0, -0.45, -0.45), (0.9, 0.45, 0.45), "#7A7A80"), ((0.7, 0.4, -0.1), (0.9, 0.9, 0.1), "#E8E0D0")])}]}],
        }],
    }


DRAGON_ANIMATOR = "Anim/CityWeapons/PixelDragon"
DRAGON_CONTROLLER = {"layers": [
    {"name": "Base", "defaultState": "Fly", "states": [
        {"name": "Fly", "clip": clip(0.8, True,
                                     [swing("WingLeft", "localEulerAngles", 0.8, [[0, 0, 25], [0, 0, -25], [0, 0, 25]]),
                                      swing("WingRight", "localEulerAngles", 0.8, [[0, 0, -25], [0, 0, 25], [0, 0, -25]])],
                                     [(0.1, "PlaySoundWingflap"), (0.79, "EndFlyAnim")])}]},
    {"name": "Head", "weight": 1, "defaultState": "None", "states": [
        {"name": "None", "clip": clip(1, True)},
        {"name": "Head_Attack", "clip": clip(5.5, False,
                                             # Bowed low enough that the breath reaches the street
                                             # the dragon hovers over, from its flight height.
                                             [swing("Head", "localEulerAngles", 5.5, [[0, 0, 0], [60, 0, 0], [60, 0, 0], [0, 0, 0]])],
                                             [(0.4, "PlayParticleEvent"), (0.4, "PlaySoundFlameThrower"),
                                              (5.0, "StopParticleEvent"), (5.0, "StopSoundFlameThrower")])}]},
]}


def flame():
    return {
        "name": "FlameDragon", "layer": "Bullet",
        "components": [
            {"type": "Rigidbody", "mass": 0.1, "useGravity": False, "isKinematic": True},
            {"type": "SphereCollider", "radius": 0.5, "isTrigger": True},
            {"type": "FlameDragonParticleController", "minSpeed": 22, "maxSpeed": 30, "damage": 12}],
        "children": [{
            "name": "Fire",
            "components": [{
                "type": "ParticleSystem", "sortingOrder": 12,
                # A flame lives as long as this lasts: long enough to fly down from the
                # dragon's height to the ground.
                "main": {"duration": 2, "loop": False, "startLifetime": 2, "startSpeed": 0.5, "startSize": 1.2,
                         "startColor": [1, 0.6, 0.15, 1], "gravityModifier": -0.05, "simulationSpace": "Local",
                         "maxParticles": 8, "playOnAwake": True},
                "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 4}]},
                "shape": {"shapeType": "Sphere", "radius": 0.3},
                "sizeOverLifetime": {"enabled": True, "size": [[0, 0.5], [1, 2]]},
                "texture": "Sprites/Particles/soft_dot",
            }],
        }],
    }


def tail_part(name, z, child=None):
    part = {"name": name, "position": [0, 0, z],
            "components": model("dragon_" + name.lower(), [((-0.35, -0.35, -1.2), (0.35, 0.35, 0), "#B02818")])}
    if child:
        part["children"] = [child]
        part["components"].append({"type": "DampTail", "targetChild": child["name"], "dampWeight": 0.5})
    return part


def dragon():
    tail = tail_part("Tail1", -1.4, tail_part("Tail2", -1.2, tail_part("Tail3", -1.2)))
    return {
        "name": "PixelDragon", "layer": "Weapon",
        "components": [{"type": "FireDragonController", "speed": 14, "heghtFlying": 30, "cuverMove": EASE_IN_OUT,
                        "flameParticle": "Contain/Head/Mouth", "trContainTails": "Contain/Tails"}],
        "children": [{
            "name": "Contain",
            "components": model("dragon_body", [((-0.8, -0.7, -1.5), (0.8, 0.7, 1.5), "#C83020")]) + [
                {"type": "Animator", "controller": DRAGON_ANIMATOR},
                {"type": "AudioSource", "playOnAwake": False},
                {"type": "FireDragonAnimEvent", "dragonScript": "..", "soundWingFlap": ".",
                 "soundFlameThrower": "Head"}],
            "children": [
                {"name": "Head", "position": [0, 0.5, 1.6],
                 "components": model("dragon_head", [((-0.5, -0.45, 0), (0.5, 0.45, 1.3), "#D84030")]) + [
                     {"type": "AudioSource", "playOnAwake": False, "loop": True}],
                 "children": [{"name": "Mouth", "position": [0, -0.1, 1.3], "components": [
                     {"type": "MySpawnParticle", "particlePrefab": "WeaponsCTS/FlameDragon", "minEmision": 8,
                      "maxEmision": 12, "isLoop": True, "trSpawnPoint": "."}]}]},
                {"name": "WingLeft", "position": [-0.8, 0.4, 0],
                 "components": model("dragon_wing_l", [((-3.5, -0.05, -1), (0, 0.05, 1), "#901810")])},
                {"name": "WingRight", "position": [0.8, 0.4, 0],
                 "components": model("dragon_wing_r", [((0, -0.05, -1), (3.5, 0.05, 1), "#901810")])},
                {"name": "Tails", "position": [0, 0, -1.5], "children": [tail]},
            ],
        }],
    }


def templates():
    return {
        "WeaponsCTS/Smallrocket": rocket(),
        "WeaponsCTS/AsteroidCTS": meteor(),
        "WeaponsCTS/Bomber": bomber(),
        "WeaponsCTS/Bomb": bomb("Bomb", 450, 10, "BombController", 1, "EffectsCTS/ExplosionMedium"),
        "WeaponsCTS/NuclearBomb": bomb("NuclearBomb", 600, 30, "NuclearBombController", 2.5,
                                       "EffectsCTS/ExplosionNuclear"),
        "WeaponsCTS/Helicopter": helicopter(),
        "WeaponsCTS/Bullet": bullet(),
        "WeaponsCTS/Tornado": tornado(),
        "WeaponsCTS/BlackholePrefab": black_hole(),
        "WeaponsCTS/Rhino": rhino(),
        "WeaponsCTS/PixelDragon": dragon(),
        "WeaponsCTS/FlameDragon": flame(),
        "EffectsCTS/ExplosionSmall": explosion("ExplosionSmall", 0.5, 12, 0.4, [1, 0.85, 0.4, 1]),
        "EffectsCTS/ExplosionMedium": explosion("ExplosionMedium", 2, 50, 0.9, [1, 0.7, 0.3, 1]),
        "EffectsCTS/ExplosionLarge": explosion("ExplosionLarge", 3, 80, 1.2, [1, 0.6, 0.25, 1]),
        "EffectsCTS/ExplosionNuclear": explosion("ExplosionNuclear", 8, 150, 2.5, [1, 0.55, 0.15, 1]),
    }


def write_json(path, value, compact=False):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        if compact:
            json.dump(value, f, separators=(",", ":"))
        else:
            json.dump(value, f, indent=1)
        f.write("\n")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "Resources"
    for path, value in sorted(templates().items()):
        write_json(os.path.join(root, path + ".json"), value)
    for name, boxes in sorted(MESHES.items()):
        write_json(os.path.join(root, MESH_DIR, name + ".json"), box_mesh(boxes), compact=True)
    write_json(os.path.join(root, RHINO_ANIMATOR + ".json"), RHINO_CONTROLLER)
    write_json(os.path.join(root, DRAGON_ANIMATOR + ".json"), DRAGON_CONTROLLER)


if __name__ == "__main__":
    main()
