#!/usr/bin/env python3
"""Writes placeholder voxel-style models under Resources/Models and the default materials under
Resources/Materials. A model is a list of coloured boxes; each box becomes 24 vertices (4 per
face, faces in the order -z, +z, +y, -y, -x, +x, as the engine's own cube) wound clockwise seen
from outside, with normals and per-vertex colours. Standard library only; the output is the same
on every run. Add a mode's models to MODELS and run it again.

Usage: tools/make_placeholder_models.py [resources folder]   (default: Resources)
"""
import json
import os
import struct
import sys
import zlib

FACES = [((0, 0, -1), (0, 1, 0)), ((0, 0, 1), (0, 1, 0)), ((0, 1, 0), (0, 0, 1)),
         ((0, -1, 0), (0, 0, -1)), ((-1, 0, 0), (0, 1, 0)), ((1, 0, 0), (0, 1, 0))]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def box_mesh(boxes):
    """boxes: (min corner, max corner, "#RRGGBB") tuples."""
    vertices, normals, colors, indices = [], [], [], []
    for lo, hi, color in boxes:
        centre = [(lo[i] + hi[i]) / 2 for i in range(3)]
        size = [hi[i] - lo[i] for i in range(3)]
        for normal, up in FACES:
            right = cross(up, tuple(-n for n in normal))
            base = len(vertices)
            for su, sv in ((-1, -1), (-1, 1), (1, 1), (1, -1)):  # bl, tl, tr, br
                unit = [normal[i] * 0.5 + right[i] * 0.5 * su + up[i] * 0.5 * sv for i in range(3)]
                vertices.append([round(centre[i] + unit[i] * size[i], 5) for i in range(3)])
                normals.append(list(normal))
                colors.append(color)
            indices += [base, base + 1, base + 2, base, base + 2, base + 3]
    return {"vertices": vertices, "normals": normals, "colors": colors, "subMeshes": [indices]}


MODELS = {
    "voxel_tree": [((-0.15, 0, -0.15), (0.15, 0.8, 0.15), "#7A4E2D"),
                   ((-0.5, 0.8, -0.5), (0.5, 1.6, 0.5), "#3E9B45"),
                   ((-0.3, 1.6, -0.3), (0.3, 2.0, 0.3), "#4FB857")],
    "voxel_house": [((-1, 0, -1), (1, 1.2, 1), "#D9C7A3"),
                    ((-1.1, 1.2, -1.1), (1.1, 1.5, 1.1), "#B5473A"),
                    ((-0.6, 1.5, -0.6), (0.6, 1.8, 0.6), "#B5473A"),
                    ((-0.2, 0, -1.02), (0.2, 0.7, -1.0), "#5A3A22")],
    "voxel_car": [((-0.9, 0.2, -0.45), (0.9, 0.6, 0.45), "#D93B3B"),
                  ((-0.4, 0.6, -0.4), (0.5, 0.95, 0.4), "#9FD3F0"),
                  ((-0.7, 0, -0.5), (-0.35, 0.3, 0.5), "#222222"),
                  ((0.35, 0, -0.5), (0.7, 0.3, 0.5), "#222222")],
}

MATERIALS = {
    "Default-Lit": {"kind": "Lit", "color": "#FFFFFF"},
    "Default-Particle": {"kind": "Particle", "color": "#FFFFFF", "vertexColor": True},
    "Voxel-Lit": {"kind": "Lit", "color": "#FFFFFF", "vertexColor": True},
    # Merged chunks pick their colours from the palette by texture coordinate.
    "mat_arraycolor": {"kind": "Lit", "color": "#FFFFFF", "texture": "Materials/texturearray4"},
    # The 3-D sample scene's cubes.
    "Sample3D-Red": {"kind": "Lit", "color": "#FF0000"},
    "Sample3D-Green": {"kind": "Lit", "color": "#00FF00"},
    # Creatures that glow: their own colours, unlit.
    "Creature-Glow": {"kind": "Unlit", "color": "#FFFFFF", "vertexColor": True},
}


def png(width, height, rows):
    """rows: bottom-first lists of (r, g, b, a); PNG stores the top row first."""
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in reversed(rows))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def palette():
    """32 x 8: pixel (i + 8k, j) is (32i, 32j, 64k) for i, j < 8 and k < 4; row 0 is the bottom."""
    return [[(32 * (x % 8), 32 * y, 64 * (x // 8), 255) for x in range(32)] for y in range(8)]


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "Resources"
    models = os.path.join(root, "Models")
    materials = os.path.join(root, "Materials")
    os.makedirs(models, exist_ok=True)
    os.makedirs(materials, exist_ok=True)
    for name, boxes in MODELS.items():
        with open(os.path.join(models, name + ".json"), "w") as f:
            json.dump(box_mesh(boxes), f, separators=(",", ":"))
            f.write("\n")
    for name, settings in MATERIALS.items():
        with open(os.path.join(materials, name + ".json"), "w") as f:
            json.dump(settings, f, indent=2)
            f.write("\n")
    with open(os.path.join(materials, "texturearray4.png"), "wb") as f:
        f.write(png(32, 8, palette()))


if __name__ == "__main__":
    main()
