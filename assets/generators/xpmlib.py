"""Small helpers shared by the image generators: RGB565 colours, sprite
transforms and XPM3 output. The generated XPM files are the sources the build
compiles; these scripts only help to make or remake them."""

import os


def rgb(v565):
    """RGB565 value -> 8-bit (r, g, b) by bit replication, so the build's
    truncation gives the same RGB565 value back."""
    r = (v565 >> 11) & 0x1F
    g = (v565 >> 5) & 0x3F
    b = v565 & 0x1F
    return ((r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2))


def quantise(c):
    """Any 8-bit colour -> the exact colour its RGB565 value shows."""
    r, g, b = (max(0, min(255, int(round(x)))) for x in c)
    return rgb(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3))


def scale(c, f):
    return quantise(tuple(x * f for x in c))


def mix(a, b, t):
    return quantise(tuple(x + (y - x) * t for x, y in zip(a, b)))


def render(rows, palette):
    """ASCII rows + {char: colour} -> grid of colours ('.' and ' ' are black)."""
    out = []
    for row in rows:
        line = []
        for ch in row:
            if ch in ".  ":
                line.append((0, 0, 0))
            else:
                line.append(palette[ch])
        out.append(line)
    return out


def mirror(grid):
    return [list(reversed(r)) for r in grid]


def rotate_ccw(grid):
    h, w = len(grid), len(grid[0])
    return [[grid[r][w - 1 - c] for r in range(h)] for c in range(w)]


def rotate_cw(grid):
    h, w = len(grid), len(grid[0])
    return [[grid[h - 1 - r][c] for r in range(h)] for c in range(w)]


def facings_from_right(right):
    """Left, up, right, down pictures of a top-down design drawn facing right."""
    return [mirror(right), rotate_ccw(right), right, rotate_cw(right)]


def hstrip(grids):
    h = len(grids[0])
    return [sum((g[y] for g in grids), []) for y in range(h)]


KEYS = ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
        "!#$%&'()*+,-/:;<=>?@[]^_`{|}~")


def write_xpm(path, grid):
    h, w = len(grid), len(grid[0])
    colours = []
    seen = {}
    for row in grid:
        for c in row:
            c = tuple(c)
            if c not in seen:
                seen[c] = len(colours)
                colours.append(c)
    # Black first as '.', so the files read like the pictures they hold.
    if (0, 0, 0) in seen:
        colours.remove((0, 0, 0))
        colours.insert(0, (0, 0, 0))
    cpp = 1 if len(colours) <= len(KEYS) + 1 else 2
    if cpp == 1:
        keys = ["."] + list(KEYS)
    else:
        keys = [a + b for a in "." + KEYS for b in "." + KEYS]
    key_of = {c: keys[i] for i, c in enumerate(colours)}
    name = os.path.splitext(os.path.basename(path))[0].replace("-", "_")
    lines = ["/* XPM */", "static char *%s[] = {" % name,
             '"%d %d %d %d",' % (w, h, len(colours), cpp)]
    for c in colours:
        lines.append('"%s c #%02X%02X%02X",' % (key_of[c], c[0], c[1], c[2]))
    for y, row in enumerate(grid):
        text = "".join(key_of[tuple(c)] for c in row)
        lines.append('"%s"%s' % (text, "," if y + 1 < h else ""))
    lines.append("};")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def write_png(path, grid):
    """Plain RGB PNG, for previews while drawing."""
    import struct
    import zlib
    h, w = len(grid), len(grid[0])
    raw = b"".join(b"\0" + bytes(v for c in row for v in c) for row in grid)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def enlarge(grid, k):
    return [[c for c in row for _ in range(k)] for row in grid for _ in range(k)]
