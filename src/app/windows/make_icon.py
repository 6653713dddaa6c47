"""Draws the launcher's mark, a white K on the accent colour's rounded square,
and writes it as a Windows icon file with one PNG image per size.

    make_icon.py OUT.ico
"""
import struct
import sys
import zlib

SIZES = (16, 20, 24, 32, 40, 48, 64, 256)
ACCENT = (0x5B, 0x3F, 0xB5)
WHITE = (0xFF, 0xFF, 0xFF)
# The square's corner radius and the K's strokes, on a square of side 1: a
# stem and two arms, each a quadrilateral (x, y corners in order).
RADIUS = 0.22
STROKES = (
    ((0.27, 0.20), (0.42, 0.20), (0.42, 0.80), (0.27, 0.80)),
    ((0.36, 0.50), (0.63, 0.20), (0.80, 0.20), (0.47, 0.57)),
    ((0.47, 0.44), (0.81, 0.80), (0.63, 0.80), (0.38, 0.54)),
)


def inside_square(x, y):
    # Rounded square over the whole image, 1/32 in from its edges.
    m = 1 / 32
    cx = min(max(x, m + RADIUS), 1 - m - RADIUS)
    cy = min(max(y, m + RADIUS), 1 - m - RADIUS)
    return (x - cx) ** 2 + (y - cy) ** 2 <= RADIUS ** 2 and m <= x <= 1 - m and m <= y <= 1 - m


def inside_quad(quad, x, y):
    # Convex, corners in order: on the same side of every edge.
    sides = []
    for (ax, ay), (bx, by) in zip(quad, quad[1:] + quad[:1]):
        sides.append((bx - ax) * (y - ay) - (by - ay) * (x - ax) >= 0)
    return all(sides) or not any(sides)


def draw(size):
    """RGBA rows, each pixel the average of a few samples inside it."""
    n = 4 if size <= 64 else 2
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            square = mark = 0
            for sy in range(n):
                for sx in range(n):
                    x, y = (px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size
                    if inside_square(x, y):
                        square += 1
                        mark += any(inside_quad(q, x, y) for q in STROKES)
            if square == 0:
                row += b"\0\0\0\0"
                continue
            colour = [round((WHITE[i] * mark + ACCENT[i] * (square - mark)) / square) for i in range(3)]
            row += bytes(colour) + bytes([round(255 * square / (n * n))])
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def icon(images):
    """An icon file: its header, one directory entry per image, then the images."""
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        side = 0 if size >= 256 else size
        out += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, data in images)


def main():
    images = [(size, png(size, draw(size))) for size in SIZES]
    with open(sys.argv[1], "wb") as f:
        f.write(icon(images))


if __name__ == "__main__":
    main()
