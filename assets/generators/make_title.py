#!/usr/bin/env python3
"""Paints the 320 x 240 title picture and writes assets/images/title.xpm.
Run by hand; the XPM it writes is the committed source. Keep the two in
step: after a change here, rerun it and commit both.

    python3 assets/generators/make_title.py [--preview FILE.png]

Upper part: the name, and under it what a new player needs from the first
frame: pick up five disks, what each disk colour gives, and the four
factions with a picture and the name of every member, drawn with the
game's own sprites at twice their size. It ends above row 136: from there
down the title screen draws its captions, the tutorial corridor, the credits
and the prompt, so that part stays black.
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
SKY_TO = 27  # the night sky behind the name ends here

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
    for y in range(SKY_TO):
        t = y / (SKY_TO - 1)
        c = mix(top, low, t * t)
        for x in range(W):
            img[y][x] = c
    # A faint nebula behind the name.
    for y in range(SKY_TO):
        for x in range(W):
            d = math.hypot((x - 160) / 150.0, (y - 30) / 26.0)
            if d < 1:
                glow = (1 - d) ** 2 * 0.35
                img[y][x] = mix(img[y][x], (90, 30, 120), glow)
    for _ in range(140):
        x, y = rng.randrange(W), rng.randrange(SKY_TO - 4)
        b = rng.choice([70, 100, 140, 190, 255])
        tint = rng.choice([(1, 1, 1), (0.8, 0.9, 1), (1, 0.85, 0.7)])
        img[y][x] = quantise(tuple(b * t for t in tint))
    for x, y in [(18, 10), (300, 8), (10, 22), (306, 21), (140, 4)]:
        img[y][x] = (255, 255, 255)
        for dx, dy in [(-1, 0), (1, 0), (0, -1), (0, 1)]:
            img[y + dy][x + dx] = quantise((120, 140, 220))


def logo(img):
    text = "ZENTRAVOK"
    sx, sy = 3, 3
    gap = 4
    slant = 4  # pixels of lean over the height
    widths = [len(FONT[ch][0]) * sx for ch in text]
    width = sum(widths) + (len(text) - 1) * gap + slant
    x0 = (W - width) // 2
    y0 = 2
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
    depth = 3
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
    bar_y = y0 + height + 3
    for x in range(x0 + 8, x0 + width - 8):
        t = abs(x - 160) / (width / 2 - 8)
        img[bar_y][x] = mix((140, 240, 255), (20, 30, 90), t)


# A small 3 x 5 face for the guide (M, N, W and the like are 5 wide), one
# pixel between letters.
SMALL = {
    "A": ["###", "#.#", "###", "#.#", "#.#"], "B": ["##.", "#.#", "##.", "#.#", "##."],
    "C": ["###", "#..", "#..", "#..", "###"], "D": ["##.", "#.#", "#.#", "#.#", "##."],
    "E": ["###", "#..", "##.", "#..", "###"], "F": ["###", "#..", "##.", "#..", "#.."],
    "G": ["###", "#..", "#.#", "#.#", "###"], "H": ["#.#", "#.#", "###", "#.#", "#.#"],
    "I": ["###", ".#.", ".#.", ".#.", "###"], "J": ["..#", "..#", "..#", "#.#", "###"],
    "K": ["#.#", "#.#", "##.", "#.#", "#.#"], "L": ["#..", "#..", "#..", "#..", "###"],
    "M": ["#...#", "##.##", "#.#.#", "#...#", "#...#"], "N": ["#..#", "##.#", "#.##", "#..#",
                                                              "#..#"],
    "O": ["###", "#.#", "#.#", "#.#", "###"], "P": ["###", "#.#", "###", "#..", "#.."],
    "Q": ["###", "#.#", "#.#", "###", "..#"], "R": ["##.", "#.#", "##.", "#.#", "#.#"],
    "S": ["###", "#..", "###", "..#", "###"], "T": ["###", ".#.", ".#.", ".#.", ".#."],
    "U": ["#.#", "#.#", "#.#", "#.#", "###"], "V": ["#.#", "#.#", "#.#", "#.#", ".#."],
    "W": ["#...#", "#...#", "#.#.#", "##.##", "#...#"], "X": ["#.#", "#.#", ".#.", "#.#", "#.#"],
    "Y": ["#.#", "#.#", ".#.", ".#.", ".#."], "Z": ["###", "..#", ".#.", "#..", "###"],
    "0": ["###", "#.#", "#.#", "#.#", "###"], "1": [".#", "##", ".#", ".#", ".#"],
    "2": ["###", "..#", "###", "#..", "###"], "3": ["###", "..#", ".##", "..#", "###"],
    "4": ["#.#", "#.#", "###", "..#", "..#"], "5": ["###", "#..", "###", "..#", "###"],
    "6": ["###", "#..", "###", "#.#", "###"], "7": ["###", "..#", "..#", "..#", "..#"],
    "8": ["###", "#.#", "###", "#.#", "###"], "9": ["###", "#.#", "###", "..#", "###"],
    "-": ["...", "...", "###", "...", "..."], "+": ["...", ".#.", "###", ".#.", "..."],
    ":": [".", "#", ".", "#", "."], ",": ["..", "..", "..", ".#", "#."], ".": [".", ".", ".", ".",
                                                                             "#"],
    " ": ["..", "..", "..", "..", ".."],
}


def text_width(text, k=1):
    return sum(len(SMALL[ch][0]) + 1 for ch in text) * k - k


def text(img, s, x, y, colour, k=1, shadow=True):
    """Writes s with its top left at (x, y), k times the size, with a dark
    shadow one pixel down and right so it reads over anything."""
    for ch in s:
        glyph = SMALL[ch]
        for r, line in enumerate(glyph):
            for c, bit in enumerate(line):
                if bit != "#":
                    continue
                for yy in range(k):
                    for xx in range(k):
                        px, py = x + c * k + xx, y + r * k + yy
                        if shadow and img[py + 1][px + 1] == (0, 0, 0):
                            img[py + 1][px + 1] = (0, 0, 1)
                        img[py][px] = colour
        x += (len(glyph[0]) + 1) * k
    return x


def text_centred(img, s, cx, y, colour, k=1):
    text(img, s, cx - text_width(s, k) // 2, y, colour, k)


def blit(img, pic, x0, y0, k=2):
    for y, row in enumerate(pic):
        for x, c in enumerate(row):
            for yy in range(k):
                for xx in range(k):
                    img[y0 + y * k + yy][x0 + x * k + xx] = c


def sprites():
    pics = {}
    for name, first, strip in ms.build():
        for i, p in enumerate(strip):
            pics[first + i] = p
    return pics


DISKS = [  # first image, colour of its label, what it gives besides a shield
    (31, (230, 230, 230), "WHITE", "A SHIELD"),
    (25, (140, 140, 255), "BLUE", "TOP SPEED"),
    (28, (255, 90, 80), "RED", "FAST FIRE"),
    (109, (60, 220, 60), "GREEN", "SAFE 10 S"),
]

# The four factions, as the levels file and the sprites group them; the
# heading colour is each faction's mark.
FACTIONS = [
    ("BEASTS", (255, 140, 0), [(36, "CHICKEN"), (99, "SCORP"), (59, "BEAV"), (83, "L-BUG")]),
    ("UNDEAD", (255, 40, 40), [(52, "ZOMBIE"), (19, "GRIM"), (75, "BITER"), (103, "GHOST")]),
    ("TROOPERS", (200, 180, 100),
     [(7, "SOLDIER"), (87, "ROCKETEER"), (95, "GRENADEER"), (15, "JOUST")]),
    ("ONE-EYED", (255, 255, 255),
     [(44, "LEMON SHARK"), (23, "WIZARD"), (63, "BERZERKER"), (11, "EYE")]),
]

HEADING = (255, 255, 160)  # the captions' pale yellow
NOTE = (170, 170, 190)


def guide(img):
    pics = sprites()
    text_centred(img, "PICK UP 5 DISKS TO FINISH A LEVEL", 160, 29, HEADING, 2)
    text_centred(img, "EVERY DISK IS A SHIELD, A COLOURED ONE GIVES MORE", 160, 41, NOTE)
    for i, (first, colour, name, gives) in enumerate(DISKS):
        x = 8 + 80 * i
        blit(img, pics[first], x, 49)
        text(img, name, x + 20, 50, colour)
        text(img, gives, x + 20, 58, colour)
    y0 = 68
    for i, (faction, colour, members) in enumerate(FACTIONS):
        x = 8 + 80 * i
        text(img, faction, x, y0, colour)
        for j, (index, name) in enumerate(members):
            y = y0 + 8 + 14 * j
            blit(img, pics[index], x, y, 2)
            text(img, name, x + 20, y + 5, (220, 220, 220))
    # Hairlines between the parts.
    for x in range(8, W - 8):
        img[66][x] = mix((70, 60, 110), (0, 0, 0), abs(x - 160) / 160)
    for i in range(1, 4):
        for y in range(y0, y0 + 64):
            img[y][80 * i + 2] = (40, 36, 60)


def main():
    rng = random.Random(1986)
    img = [[(0, 0, 0)] * W for _ in range(H)]
    sky(img, rng)
    logo(img)
    guide(img)
    img = [[quantise(c) for c in row] for row in img]
    write_xpm(os.path.join(OUT, "title.xpm"), img)
    if len(sys.argv) == 3 and sys.argv[1] == "--preview":
        write_png(sys.argv[2], enlarge(img, 2))


if __name__ == "__main__":
    main()
