"""Writes small 3DS meshes for the end-to-end tests (main, editor, object, mesh, vertex and face chunks)."""
import math
import struct
import sys


def chunk(cid, payload):
    return struct.pack("<HI", cid, 6 + len(payload)) + payload


def mesh_3ds(vertices, faces):
    vl = struct.pack("<H", len(vertices)) + b"".join(struct.pack("<3f", *v) for v in vertices)
    fl = struct.pack("<H", len(faces)) + b"".join(struct.pack("<4H", a, b, c, 0) for a, b, c in faces)
    mesh = chunk(0x4100, chunk(0x4110, vl) + chunk(0x4120, fl))
    return chunk(0x4D4D, chunk(0x3D3D, chunk(0x4000, b"ball\0" + mesh)))


def sphere(rings=12, segments=24):
    vertices = [(0.0, 0.0, 1.0)]
    for r in range(1, rings):
        t = math.pi * r / rings
        for s in range(segments):
            p = 2 * math.pi * s / segments
            vertices.append((math.sin(t) * math.cos(p), math.sin(t) * math.sin(p), math.cos(t)))
    vertices.append((0.0, 0.0, -1.0))
    faces = []
    ring = lambda r, s: 1 + (r - 1) * segments + s % segments
    for s in range(segments):
        faces.append((0, ring(1, s), ring(1, s + 1)))
    for r in range(1, rings - 1):
        for s in range(segments):
            a, b, c, d = ring(r, s), ring(r, s + 1), ring(r + 1, s), ring(r + 1, s + 1)
            faces += [(a, c, b), (b, c, d)]
    last = len(vertices) - 1
    for s in range(segments):
        faces.append((ring(rings - 1, s), last, ring(rings - 1, s + 1)))
    return vertices, faces


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as f:
        f.write(mesh_3ds(*sphere()))
