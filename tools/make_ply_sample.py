#!/usr/bin/env python3
"""Writes the sample voxel model "plymeshtest" (Resources/plymeshtest.txt): an ASCII PLY list of
coloured points, one per voxel, of a small tree on a patch of grass. Each point line is
"z x y red green blue"; the colours are palette colours of Materials/texturearray4, so every
voxel finds its exact colour there. Standard library only; the output is the same on every run.

Usage: tools/make_ply_sample.py [resources folder]   (default: Resources)
"""
import os
import sys

GRASS = (64, 160, 0)
TRUNK = (128, 64, 0)
LEAVES = (32, 224, 64)
BLOSSOM = (224, 96, 128)


def voxels():
    points = {}
    for x in range(-4, 4):
        for z in range(-4, 4):
            points[(x, 0, z)] = GRASS
    for y in range(1, 6):
        for x in (-1, 0):
            for z in (-1, 0):
                points[(x, y, z)] = TRUNK
    cx, cy, cz = -0.5, 7.5, -0.5
    for x in range(-4, 4):
        for y in range(5, 11):
            for z in range(-4, 4):
                d2 = (x - cx) ** 2 + (y - cy) ** 2 + (z - cz) ** 2
                if d2 <= 3.2 ** 2 and (x, y, z) not in points:
                    points[(x, y, z)] = BLOSSOM if (x + 2 * y + 3 * z) % 7 == 0 else LEAVES
    return sorted(points.items(), key=lambda kv: (kv[0][1], kv[0][2], kv[0][0]))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "Resources"
    points = voxels()
    lines = ["ply", "format ascii 1.0", "comment sample voxel tree",
             "element vertex %d" % len(points),
             "property float z", "property float x", "property float y",
             "property uchar red", "property uchar green", "property uchar blue", "end_header"]
    for (x, y, z), (r, g, b) in points:
        lines.append("%d %d %d %d %d %d" % (z, x, y, r, g, b))
    with open(os.path.join(root, "plymeshtest.txt"), "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
