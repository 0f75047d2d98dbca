#!/usr/bin/env python3
"""Paints the 320 x 240 title picture and writes assets/images/title.xpm.
Run by hand; the XPM it writes is the committed source.

    python3 assets/generators/make_title.py [--preview FILE.png]

The upper part holds the name and a scene; rows 136..239 stay dark and quiet
because the title screen draws its captions, the tutorial corridor and the
credits over them.
"""

import math
import os
import random
import sys

import make_sprites
from xpmlib import enlarge, mix, quantise, rgb, write_png, write_xpm

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "images")
W, H = 320, 240
QUIET_FROM = 136

FONT = {
    "Z": ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
}


def sky(img):
    top = (6, 2, 24)
    low = (40, 10, 52)
    for y in range(QUIET_FROM):
        t = y / (QUIET_FROM - 1)
        c = mix(top, low, t * t)
        for x in range(W):
            img[y][x] = c


def stars(img, rng):
    for _ in range(170):
        x = rng.randrange(W)
        y = rng.randrange(100)
        b = rng.choice([90, 130, 170, 220, 255])
        tint = rng.choice([(1, 1, 1), (0.8, 0.9, 1), (1, 0.9, 0.75)])
        img[y][x] = quantise(tuple(b * t for t in tint))
    for x, y in [(40, 70), (150, 8), (300, 20), (22, 12), (200, 60)]:
        img[y][x] = (255, 255, 255)
        for dx, dy in [(-1, 0), (1, 0), (0, -1), (0, 1)]:
            img[y + dy][x + dx] = quantise((150, 160, 220))


def ring(img, cx, cy, r, front):
    """The planet's tilted ring: the far half before the planet is drawn,
    the near half after it."""
    tilt = -0.35
    for t in range(0, 7200):
        a = math.radians(t / 20)
        if (math.sin(a) >= 0) != front:
            continue
        for rr, colour in ((1.42, (120, 90, 110)), (1.5, (235, 200, 160)),
                           (1.58, (200, 150, 130)), (1.66, (110, 80, 100))):
            ex = math.cos(a) * r * rr
            ey = math.sin(a) * r * rr * 0.22
            x = cx + ex * math.cos(tilt) - ey * math.sin(tilt)
            y = cy + ex * math.sin(tilt) + ey * math.cos(tilt)
            xi, yi = int(round(x)), int(round(y))
            if 0 <= xi < W and 0 <= yi < QUIET_FROM:
                img[yi][xi] = quantise(colour)


def planet(img):
    cx, cy, r = 268, 66, 22
    lx, ly, lz = -0.6, -0.5, 0.62
    ring(img, cx, cy, r, front=False)
    for y in range(cy - r - 1, cy + r + 2):
        for x in range(cx - r - 1, cx + r + 2):
            dx, dy = (x - cx) / r, (y - cy) / r
            d2 = dx * dx + dy * dy
            if d2 > 1 or y >= QUIET_FROM:
                continue
            dz = math.sqrt(1 - d2)
            light = max(0.0, dx * lx + dy * ly + dz * lz)
            band = 0.5 + 0.5 * math.sin(dy * 9 + math.sin(dx * 3) * 0.8)
            base = mix((120, 40, 90), (230, 120, 60), band)
            c = tuple(v * (0.12 + 0.95 * light) for v in base)
            img[y][x] = quantise(c)
    ring(img, cx, cy, r, front=True)


def grid_floor(img):
    horizon = 104
    for y in range(horizon, QUIET_FROM):
        depth = (y - horizon + 1) / (QUIET_FROM - horizon)
        for x in range(W):
            img[y][x] = mix((22, 6, 36), (4, 0, 10), depth)
    # Receding rows and converging columns of the arena floor.
    z = 1.0
    while True:
        y = horizon + int(2.5 / z * 6)
        if y >= QUIET_FROM:
            break
        fade = 1 - (y - horizon) / (QUIET_FROM - horizon)
        for x in range(W):
            img[y][x] = mix((4, 0, 10), (200, 60, 200), 0.25 + 0.5 * fade)
        z *= 0.72
    for k in range(-12, 13):
        for y in range(horizon, QUIET_FROM):
            t = (y - horizon) / (QUIET_FROM - horizon)
            x = int(round(160 + k * (8 + t * 60)))
            if 0 <= x < W:
                img[y][x] = mix((4, 0, 10), (200, 60, 200), 0.2 + 0.5 * (1 - t))
    for x in range(W):
        img[horizon][x] = quantise((255, 120, 230))


def mountains(img, rng):
    h = 92.0
    heights = []
    for x in range(W):
        h += rng.uniform(-1.6, 1.6)
        h = min(100, max(80, h))
        heights.append(int(h))
    for x, top in enumerate(heights):
        for y in range(top, 104):
            img[y][x] = mix((30, 10, 50), (12, 4, 28), (y - top) / 24)
        img[top][x] = quantise((90, 40, 120))


def logo(img):
    text = "ZENTRAVOK"
    s = 5
    gap = 5
    width = len(text) * 5 * s + (len(text) - 1) * gap
    x0 = (W - width) // 2
    y0 = 16
    mask = [[False] * W for _ in range(H)]
    for i, ch in enumerate(text):
        glyph = FONT[ch]
        gx = x0 + i * (5 * s + gap)
        for r, line in enumerate(glyph):
            for c, bit in enumerate(line):
                if bit != "#":
                    continue
                for yy in range(s):
                    for xx in range(s):
                        mask[y0 + r * s + yy][gx + c * s + xx] = True
    height = 7 * s
    # Shadow, outline, then the gradient fill with a lit upper edge.
    for y in range(H):
        for x in range(W):
            if mask[y][x]:
                for dy in (3, 4):
                    if y + dy < H and x + dy < W and not mask[y + dy][x + dy]:
                        img[y + dy][x + dy] = quantise((20, 0, 30))
    for y in range(H):
        for x in range(W):
            if mask[y][x]:
                continue
            near = any(0 <= y + dy < H and 0 <= x + dx < W and mask[y + dy][x + dx]
                       for dy in (-1, 0, 1) for dx in (-1, 0, 1))
            if near:
                img[y][x] = quantise((60, 10, 20))
    for y in range(H):
        for x in range(W):
            if not mask[y][x]:
                continue
            t = (y - y0) / (height - 1)
            if t < 0.5:
                c = mix((255, 250, 150), (255, 170, 40), t * 2)
            else:
                c = mix((255, 170, 40), (220, 40, 30), (t - 0.5) * 2)
            if y > 0 and not mask[y - 1][x]:
                c = (255, 255, 230)
            elif y + 1 < H and not mask[y + 1][x]:
                c = mix(c, (80, 0, 10), 0.5)
            img[y][x] = quantise(c)
    # A bar under the name, like a visor.
    for x in range(x0, x0 + width):
        t = abs(x - 160) / (width / 2)
        img[y0 + height + 7][x] = mix((120, 240, 255), (20, 40, 120), t)


def sprite(img, pic, x0, y0, k):
    for y, row in enumerate(pic):
        for x, c in enumerate(row):
            if c == (0, 0, 0):
                continue
            for yy in range(k):
                for xx in range(k):
                    img[y0 + y * k + yy][x0 + x * k + xx] = c


def scene(img):
    # The ship chases two monsters across the arena floor, firing.
    ship = make_sprites.player()[2]
    shark = make_sprites.lemon_shark()[0]
    biter = make_sprites.biter()[0]
    lbug = make_sprites.lbug()[1]
    sprite(img, ship, 40, 108, 3)
    for x in range(70, 110):
        img[119][x] = quantise((255, 255, 200))
        img[120][x] = quantise((255, 255, 255))
    sprite(img, shark, 150, 110, 3)
    sprite(img, biter, 200, 114, 2)
    sprite(img, lbug, 250, 116, 2)
    disk = make_sprites.disk_frames(rgb(0xFFFF))[0]
    sprite(img, disk, 120, 124, 1)
    sprite(img, make_sprites.disk_frames(rgb(0xF800))[1], 232, 126, 1)


def main():
    rng = random.Random(2006)
    img = [[(0, 0, 0)] * W for _ in range(H)]
    sky(img)
    stars(img, rng)
    planet(img)
    mountains(img, rng)
    grid_floor(img)
    logo(img)
    scene(img)
    for y in range(QUIET_FROM, H):
        img[y] = [(0, 0, 0)] * W
    img = [[quantise(c) for c in row] for row in img]
    write_xpm(os.path.join(OUT, "title.xpm"), img)
    if len(sys.argv) == 3 and sys.argv[1] == "--preview":
        write_png(sys.argv[2], enlarge(img, 2))


if __name__ == "__main__":
    main()
