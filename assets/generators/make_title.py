#!/usr/bin/env python3
"""Paints the 320 x 240 title picture and writes assets/images/title.xpm.
Run by hand; the XPM it writes is the committed source. Keep the two in
step: after a change here, rerun it and commit both.

    python3 assets/generators/make_title.py [--preview FILE.png]

Upper part: the name over a night sky, and below it a stretch of the arena
drawn with the game's own sprites at twice their size: the ship firing into
a corridor full of monsters. It fades out above row 136: from there down the
title screen draws its captions, the tutorial corridor, the credits and the
prompt, so that part stays nearly black.
"""

import math
import os
import random
import sys

import make_sprites as ms
from xpmlib import enlarge, mix, quantise, write_png, write_xpm

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "images")
W, H = 320, 240
QUIET_FROM = 136
SCENE_TOP = 62  # first row of the arena strip

# Bold capitals, two units per stem, one per bar.
FONT = {
    "Z": ["######", "....##", "...##.", "..##..", ".##...", "##....", "######"],
    "E": ["######", "##....", "##....", "#####.", "##....", "##....", "######"],
    "N": ["##..##", "###.##", "######", "##.###", "##..##", "##..##", "##..##"],
    "T": ["######", "..##..", "..##..", "..##..", "..##..", "..##..", "..##.."],
    "R": ["#####.", "##..##", "##..##", "#####.", "##.##.", "##..##", "##..##"],
    "A": [".####.", "##..##", "##..##", "######", "##..##", "##..##", "##..##"],
    "V": ["##....##", "##....##", ".##..##.", ".##..##.", "..####..", "..####..",
          "...##..."],
    "O": [".####.", "##..##", "##..##", "##..##", "##..##", "##..##", ".####."],
    "K": ["##..##", "##.##.", "####..", "###...", "####..", "##.##.", "##..##"],
}


def sky(img, rng):
    top = (4, 2, 20)
    low = (34, 8, 48)
    for y in range(SCENE_TOP):
        t = y / (SCENE_TOP - 1)
        c = mix(top, low, t * t)
        for x in range(W):
            img[y][x] = c
    # A faint nebula behind the name.
    for y in range(SCENE_TOP):
        for x in range(W):
            d = math.hypot((x - 160) / 150.0, (y - 30) / 26.0)
            if d < 1:
                glow = (1 - d) ** 2 * 0.35
                img[y][x] = mix(img[y][x], (90, 30, 120), glow)
    for _ in range(140):
        x, y = rng.randrange(W), rng.randrange(SCENE_TOP - 4)
        b = rng.choice([70, 100, 140, 190, 255])
        tint = rng.choice([(1, 1, 1), (0.8, 0.9, 1), (1, 0.85, 0.7)])
        img[y][x] = quantise(tuple(b * t for t in tint))
    for x, y in [(18, 10), (300, 8), (60, 52), (262, 50), (140, 4)]:
        img[y][x] = (255, 255, 255)
        for dx, dy in [(-1, 0), (1, 0), (0, -1), (0, 1)]:
            img[y + dy][x + dx] = quantise((120, 140, 220))


def logo(img):
    text = "ZENTRAVOK"
    sx, sy = 4, 5
    gap = 5
    slant = 5  # pixels of lean over the height
    widths = [len(FONT[ch][0]) * sx for ch in text]
    width = sum(widths) + (len(text) - 1) * gap + slant
    x0 = (W - width) // 2
    y0 = 8
    height = 7 * sy
    mask = [[False] * W for _ in range(H)]
    gx = x0 - widths[0] - gap
    for i, ch in enumerate(text):
        gx += (widths[i - 1] if i else widths[0]) + gap
        for r, line in enumerate(FONT[ch]):
            for c, bit in enumerate(line):
                if bit != "#":
                    continue
                for yy in range(sy):
                    y = y0 + r * sy + yy
                    lean = (height - 1 - (y - y0)) * slant // height
                    for xx in range(sx):
                        mask[y][gx + c * sx + xx + lean] = True

    def inside(x, y):
        return 0 <= x < W and 0 <= y < H and mask[y][x]

    # A deep block extruded down and to the right, then a two-step outline,
    # then the chrome face.
    depth = 4
    for y in range(H):
        for x in range(W):
            if mask[y][x]:
                continue
            for d in range(1, depth + 1):
                if inside(x - d, y - d):
                    t = d / depth
                    img[y][x] = quantise(mix((150, 40, 90), (40, 0, 50), t))
                    break
    for y in range(H):
        for x in range(W):
            if mask[y][x]:
                continue
            near1 = any(inside(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1))
            near2 = any(inside(x + dx, y + dy) for dx in (-2, -1, 0, 1, 2)
                        for dy in (-2, -1, 0, 1, 2))
            extruded = any(inside(x - d, y - d) for d in range(1, depth + 1))
            if near1 and not extruded:
                img[y][x] = quantise((70, 10, 40))
            elif near2 and not extruded:
                img[y][x] = mix(img[y][x], (30, 0, 40), 0.8)
    horizon = y0 + height * 0.52
    for y in range(H):
        for x in range(W):
            if not mask[y][x]:
                continue
            t = (y - y0) / (height - 1)
            if y < horizon:
                # Upper half: sky reflected in the chrome, white to pale gold.
                u = t / 0.52
                c = mix((255, 255, 235), (255, 200, 90), u * u)
            else:
                # Lower half: the ground reflected, hot orange to deep red.
                u = (t - 0.52) / 0.48
                c = mix((250, 120, 20), (170, 20, 60), u)
            if not any(inside(x + dx, y - 1) for dx in (-1, 0, 1)):
                c = (255, 255, 255)
            elif not inside(x, y + 1) or not inside(x + 1, y):
                c = mix(c, (90, 0, 30), 0.45)
            elif not inside(x - 1, y):
                c = mix(c, (255, 255, 255), 0.5)
            img[y][x] = quantise(c)
    # The horizon line of the chrome.
    hy = int(horizon)
    for x in range(W):
        if mask[hy][x]:
            img[hy][x] = quantise((120, 30, 40))
    # A thin bar under the name.
    bar_y = y0 + height + 6
    for x in range(x0 + 8, x0 + width - 8):
        t = abs(x - 160) / (width / 2 - 8)
        img[bar_y][x] = mix((140, 240, 255), (20, 30, 90), t)


def blit(img, pic, x0, y0, k=2):
    for y, row in enumerate(pic):
        for x, c in enumerate(row):
            if c == (0, 0, 0):
                continue
            for yy in range(k):
                for xx in range(k):
                    yy2, xx2 = y0 + y * k + yy, x0 + x * k + xx
                    if 0 <= yy2 < H and 0 <= xx2 < W:
                        img[yy2][xx2] = c


def arena(img, rng):
    """A corridor of the arena at twice the game's size."""
    pics = {}
    for name, first, strip in ms.build():
        for i, p in enumerate(strip):
            pics[first + i] = p
    cell = 16
    for y in range(SCENE_TOP, QUIET_FROM):
        for x in range(W):
            img[y][x] = (0, 0, 0)
    # Columns 0..19, rows 0..4 of 16-pixel cells from SCENE_TOP.
    layout = [
        "11111111.11111111111",
        "1.......1..........1",
        "....................",
        "........1...........",
        "33333333333333333333",
    ]
    walls = {"1": pics[54], "2": pics[55], "3": pics[115], "4": pics[116]}
    for r, row in enumerate(layout):
        for c, ch in enumerate(row):
            if ch in walls:
                blit(img, walls[ch], c * cell, SCENE_TOP + r * cell)

    def at(index, col, row, dx=0, dy=0):
        blit(img, pics[index], col * cell + dx, SCENE_TOP + row * cell + dy)

    at(48, 1, 2)                   # the ship, facing right, firing
    for sx in (40, 62):
        blit(img, pics[2], sx, SCENE_TOP + 2 * cell + 6)
    at(31, 3, 1)                   # a plain disk
    at(42, 5, 2)                   # a lemon shark charging the ship
    at(7, 3, 3)                    # a soldier on the move
    at(12, 8, 0)                   # an eye looking down out of a side passage
    at(30, 7, 3)                   # a fire-rate disk
    at(75, 10, 2)                  # a biter and an l-bug face to face
    at(81, 12, 2)
    at(101, 15, 1)                 # a ghost drifting
    at(21, 15, 3)                  # a wizard firing a teleport bolt
    at(69, 13, 3)
    at(89, 18, 1)                  # a rocket coming in from the right
    at(63, 18, 3)                  # a berzerker going off
    # A blast going off by the berzerker: a ring and sparks.
    cx, cy = 18 * cell + 8, SCENE_TOP + 3 * cell + 8
    for a in range(0, 360, 4):
        r = 13
        x = int(round(cx + r * math.cos(math.radians(a))))
        y = int(round(cy + r * math.sin(math.radians(a))))
        if SCENE_TOP <= y < QUIET_FROM and 0 <= x < W:
            img[y][x] = quantise((255, 40, 20))
    for _ in range(26):
        a = rng.uniform(0, 2 * math.pi)
        r = rng.uniform(4, 20)
        x, y = int(cx + r * math.cos(a)), int(cy + r * math.sin(a))
        if SCENE_TOP <= y < QUIET_FROM and 0 <= x < W:
            img[y][x] = rng.choice([(255, 255, 255), (255, 195, 198), (255, 255, 0)])


def fade(img):
    """Darken the last rows of the strip into the quiet part."""
    start = QUIET_FROM - 22
    for y in range(start, QUIET_FROM):
        t = (y - start + 1) / (QUIET_FROM - start)
        for x in range(W):
            img[y][x] = mix(img[y][x], (0, 0, 0), t * t * 0.9 + t * 0.1)
    # A hairline that closes the picture off.
    for x in range(W):
        img[SCENE_TOP - 1][x] = mix(img[SCENE_TOP - 1][x], (160, 60, 200), 0.6)


def main():
    rng = random.Random(1986)
    img = [[(0, 0, 0)] * W for _ in range(H)]
    sky(img, rng)
    logo(img)
    arena(img, rng)
    fade(img)
    for y in range(QUIET_FROM, H):
        img[y] = [(0, 0, 0)] * W
    img = [[quantise(c) for c in row] for row in img]
    write_xpm(os.path.join(OUT, "title.xpm"), img)
    if len(sys.argv) == 3 and sys.argv[1] == "--preview":
        write_png(sys.argv[2], enlarge(img, 2))


if __name__ == "__main__":
    main()
