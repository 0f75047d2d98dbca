#!/usr/bin/env python3
"""Draws the game's small pictures (shots, creatures, disks, walls) and writes
them as XPM strips into assets/images/. Run by hand; the XPM files it writes
are the committed sources. Keep this script and the XPM files in step: after
changing a picture here, rerun it and commit both.

    python3 assets/generators/make_sprites.py [--preview DIR]

--preview also writes DIR/sprites.png, every strip enlarged 6 times. To see
the pictures in the arena, rebuild and run `zv-assets scene`.

Art rules
* Light falls from the upper left. Each sprite has a lit edge, a body tone
  and a shaded edge; the floor is black, so there is no black outline.
* A creature's palette is its burst colours, with lighter and darker tones
  of them; only eyes, teeth, sparks and the faction marks add other colours.
* Creatures are told apart by outline and value, never by hue alone: no two
  share a body, and two whose outlines come close differ clearly in value,
  in grey and for a red-green colour-blind player (the four troopers: the
  khaki soldier square with a rifle, the pale rocketeer broad under its
  bazooka, the mauve grenadeer thin with a grenade held high, the joust on
  a horse). Every creature is light enough to read in grey on the black
  floor and against every wall.
* Walls are dark, muted and textured without a frame of their own, so runs
  of one kind read as one solid mass, never as a row of objects, and every
  creature stands out in front of them.
* Factions share a look and a mark that is seen at 1:1:
    beasts (chicken, scorp, beav, l-bug): animals seen from above or from
      the side, beady black eyes, and orange feet, legs or claws;
    undead (zombie, grim, biter, ghost): pale bone or cloth, red eyes
      glowing in dark sockets, ragged edges;
    troopers (soldier, rocketeer, grenadeer, joust): one upright body with
      a helmet, grey-brown boots and a weapon;
    the one-eyed (lemon shark, wizard, berzerker, eye): a single white eye
      with a dark pupil on the side it goes.
* Every facing shows where the creature goes. Upright figures have a side
  view (right, mirrored for left), a back view (up: no face, the weapon or
  arms raised past the head) and a front view (down: the face, the weapon
  or arms lowered past the feet). Things seen from above are drawn facing
  right, lopsided front to back (claws, eyes or a point ahead; a tail,
  wisps or a nerve behind), and turned.
"""

import math
import os
import sys

from xpmlib import (hstrip, mirror, mix, rgb, rotate_ccw, rotate_cw, scale, write_png,
                    write_xpm)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "images")

BLACK = (0, 0, 0)
WHITE = rgb(0xFFFF)
EYE_DARK = rgb(0x0000)


def lighter(c, t):
    return mix(c, WHITE, t)


def darker(c, f):
    return scale(c, f)


def render(rows, palette):
    """ASCII rows + {char: colour} -> 8 x 8 grid; '.' is the black floor."""
    assert len(rows) == 8 and all(len(r) == len(rows[0]) for r in rows), rows
    return [[BLACK if ch == "." else palette[ch] for ch in row] for row in rows]


def turned(right):
    """Left, up, right, down of a picture seen from above, drawn facing right."""
    return [mirror(right), rotate_ccw(right), right, rotate_cw(right)]


def upright(right, up, down, palette):
    r = render(right, palette)
    return [mirror(r), render(up, palette), r, render(down, palette)]


# ---------------------------------------------------------------- shots

def bullets():
    p = {"W": WHITE, "y": rgb(0xFFF4), "o": darker(rgb(0xFFF4), 0.62),
         "d": darker(rgb(0xFFF4), 0.34)}
    right = [list(map(lambda ch: BLACK if ch == "." else p[ch], row))
             for row in ("..doyWWW", "..doyWWW")]
    left = mirror(right)
    up = [[right[c][7 - r] for c in range(2)] for r in range(8)]
    down = [[right[c][r] for c in range(2)] for r in range(8)]
    return [left, up, right, down]


def spit():
    # A streak of frozen spit, long and thin where the egg is a round bomb:
    # a bright ice head and a trail of drops behind it.
    g = rgb(0x83F0)
    p = {"W": WHITE, "i": mix(WHITE, rgb(0x5D3F), 0.35), "g": g, "d": darker(g, 0.7),
         "c": mix(g, rgb(0x5D3F), 0.5)}
    right = [
        "........",
        "........",
        ".....ci.",
        "d.dgcWWi",
        ".d.gcWWW",
        ".....ci.",
        "........",
        "........",
    ]
    return turned(render(right, p))


def tele_bolt():
    # A spinning star of yellow light with a spark trail.
    y = rgb(0xFFE0)
    p = {"W": WHITE, "Y": y, "o": darker(y, 0.68), "d": darker(y, 0.4)}
    right = [
        ".....Y..",
        "..d..Y..",
        "....oWo.",
        "d.oYWWWY",
        ".d.oWWo.",
        "..o..Y..",
        ".....o..",
        "........",
    ]
    return turned(render(right, p))


def rocket():
    r = rgb(0xA000)
    p = {"W": WHITE, "s": rgb(0xBDF7), "k": darker(rgb(0xBDF7), 0.55), "R": r, "r": rgb(0xF800),
         "y": rgb(0xFFE0), "o": rgb(0xFBE0)}
    right = [
        "........",
        "..RR....",
        "...WWWr.",
        "yosWWWWr",
        "yoskkkkR",
        "...kkkR.",
        "..RR....",
        "........",
    ]
    return turned(render(right, p))


def egg():
    # The chicken's bomb: a speckled egg with a fuse at its narrow end. It
    # spins a quarter turn at a time while the fuse burns down.
    p = {"W": WHITE, "s": rgb(0xCE59), "d": rgb(0x8410), "f": rgb(0x6A69), "y": rgb(0xFFE0),
         "r": rgb(0xFBE7)}
    up = [
        "...y....",
        "..yrf...",
        "....f...",
        "...WWs..",
        "..WWWWs.",
        "..WsWWs.",
        "..sWWsd.",
        "...ssd..",
    ]
    u = render(up, p)
    return [rotate_ccw(mirror(u)), u, rotate_cw(u), mirror(rotate_cw(rotate_cw(u)))]


def disk_frames(colour, light, dark, mark=None):
    """A data disk with a hub, turning a third of a revolution per frame: a
    bright label and a dark notch go round its ring. The speed and shield
    disks fill their hub ("hub": the light tone, "white hub": white), so
    they are told from the red fire-rate disk, whose hub is empty, without
    their colour; the plain disk is far lighter than the red one."""
    ring = []
    for y in range(8):
        for x in range(8):
            d = math.hypot(x - 3.5, y - 3.5)
            if 1.0 < d < 3.4:
                ring.append((x, y))
    frames = []
    for f in range(3):
        grid = [[BLACK] * 8 for _ in range(8)]
        for x, y in ring:
            dx, dy = x - 3.5, y - 3.5
            a = math.degrees(math.atan2(dy, dx)) % 360
            label = (225 + 120 * f) % 360
            diff = min((a - label) % 360, (label - a) % 360)
            far = min((a - label - 180) % 360, (label + 180 - a) % 360)
            if diff < 40:
                c = light
            elif far < 25:
                c = dark
            else:
                c = colour
            # The outer edge darkens on the lower right for a little depth.
            if math.hypot(dx, dy) > 2.9 and dx + dy > 2.0 and c is colour:
                c = mix(colour, dark, 0.5)
            grid[y][x] = c
        if mark in ("hub", "white hub"):
            for x, y in ((3, 3), (4, 3), (3, 4), (4, 4)):
                grid[y][x] = WHITE if mark == "white hub" else light
        frames.append(grid)
    return frames


# ---------------------------------------------------------------- walls

def wall_bricks():
    # Blue-grey stone in a running bond; the joints carry on across cells.
    p = {"H": rgb(0x52AE), "M": rgb(0x3A0B), "S": rgb(0x2988), "m": rgb(0x10C4)}
    return render([
        "HHHHHHHm",
        "MMMMMMSm",
        "MMMMMMSm",
        "mmmmmmmm",
        "HHHmHHHH",
        "MMSmMMMM",
        "MMSmMMMM",
        "mmmmmmmm",
    ], p)


def wall_plate():
    # Riveted steel: long plates with a groove every four rows.
    p = {"H": rgb(0x52AA), "P": rgb(0x39E7), "S": rgb(0x2965), "e": rgb(0x18C3), "r": rgb(0x8C71)}
    return render([
        "HHHHHHHH",
        "PPPrPPPP",
        "PPPPPPPP",
        "SSSSSSSS",
        "eeeeeeee",
        "HHHHHHHH",
        "PPPPPPPr",
        "SSSSSSSS",
    ], p)


def wall_rock():
    # Rough brown stone, irregular lumps with dark cracks.
    p = {"a": rgb(0x7204), "b": rgb(0x5162), "c": rgb(0x30E1), "d": rgb(0x8AE6), "e": rgb(0x1860)}
    return render([
        "dabbcdab",
        "abbbebbb",
        "bbbceabb",
        "cecdabbc",
        "dabbbbce",
        "abbbbceb",
        "bbbcecda",
        "ccecdabb",
    ], p)


def wall_circuit():
    # Green machine casing with conduits running through it.
    p = {"a": rgb(0x2285), "b": rgb(0x1A05), "c": rgb(0x3407), "d": rgb(0x0963)}
    return render([
        "bbbcbbbb",
        "bbbcbbbb",
        "ccccbbba",
        "bbbbbbba",
        "bbbbbbba",
        "abbbcccc",
        "abbbcbbb",
        "abbbcbbb",
    ], p)


# ---------------------------------------------------------------- faction marks

# The mark each faction shares, bright enough to be seen at 1:1 on the black
# floor whatever the creature's own colours:
#   beasts: orange feet, legs or claws;
#   undead: red eyes glowing in dark sockets;
#   troopers: a helmet and grey-brown boots under an upright body;
#   the one-eyed: one white eye with a dark pupil on the side it goes.
CLAW = rgb(0xFC40)
UNDEAD_EYE = rgb(0xF800)
BOOT = rgb(0x4A28)
SKIN = rgb(0xF5A8)


# ---------------------------------------------------------------- troopers

# Every trooper has the same body: a helmet, a face, a torso, grey-brown
# boots, and a weapon that points the way it goes (ahead in the side view,
# up past the helmet when it walks away, down past the boots when it comes).
# The back view shows no face, the front view shows the face.


def soldier():
    # Khaki: the compact, square one of the four, a helmet and a rifle held
    # level at the chest, feet planted apart.
    o = rgb(0xAD27)
    p = {"o": lighter(o, 0.35), "O": o, "d": darker(o, 0.72), "G": rgb(0xC618),
         "g": darker(rgb(0xC618), 0.6), "S": SKIN, "s": darker(SKIN, 0.7), "k": EYE_DARK,
         "n": BOOT}
    right = [
        "..oOO...",
        ".oOOOOO.",
        "..dsSk..",
        ".dOOOOd.",
        ".dOOgGGG",
        ".dOOOOd.",
        "..dO.O..",
        ".nn..nn.",
    ]
    up = [
        "......G.",
        "..oOO.G.",
        ".oOOOOG.",
        ".dOddOg.",
        ".dOddOd.",
        ".dOOOOd.",
        "..dO.O..",
        ".nn..nn.",
    ]
    down = [
        ".oOOOO..",
        "oOOOOOd.",
        ".SkSkSd.",
        ".dssOOd.",
        "GdOOOOdG",
        "GdOOOOdG",
        ".dO..Od.",
        "nn....nn",
    ]
    return upright(right, up, down, p)


def rocketeer():
    # The palest trooper, near white in a light blue suit, and the broadest:
    # the long bazooka lies over the shoulder, muzzle ahead, the exhaust
    # glowing orange behind.
    lb = rgb(0xD71F)
    b = rgb(0x5C1F)
    p = {"B": lighter(lb, 0.35), "u": lighter(lb, 0.7), "b": lb, "H": b, "h": lighter(b, 0.45),
         "G": rgb(0xDEFB), "g": rgb(0xA534), "o": rgb(0xFC60), "k": EYE_DARK,
         "S": SKIN, "n": BOOT}
    right = [
        ".hHH....",
        "hHHHH...",
        ".SkS....",
        "ogGGGGGG",
        "ogGGGGGG",
        ".uBBb...",
        ".bB.B...",
        "nn..nn..",
    ]
    up = [
        ".GG.....",
        ".GGhH...",
        ".GhHHH..",
        ".GGBBBu.",
        ".gGBBBu.",
        ".ouBBb..",
        "...B.B..",
        "..nn.nn.",
    ]
    down = [
        "..hHH...",
        ".hHHHH..",
        ".uSkSk..",
        "GGGGGGGG",
        "GgggggGG",
        "GGGGGGGG",
        "..bB.B..",
        ".nn..nn.",
    ]
    return upright(right, up, down, p)


def grenadeer():
    # Mauve and thin, the narrowest trooper: one arm raised high with an
    # orange grenade over its green helmet, ready to throw it.
    m = rgb(0xB3B6)
    gr = rgb(0x4E6A)
    p = {"P": m, "l": lighter(m, 0.35), "p": darker(m, 0.75), "q": darker(m, 0.6), "G": gr,
         "h": lighter(gr, 0.45), "o": rgb(0xFC60), "S": SKIN, "k": EYE_DARK, "n": BOOT}
    right = [
        "......oo",
        "..hG..oo",
        ".hGGG.l.",
        "..SkS.l.",
        "..lPPPl.",
        "..lPPq..",
        "..p..p..",
        ".nn..nn.",
    ]
    up = [
        "oo......",
        "ool.hG..",
        "..lhGGG.",
        "..lPqqP.",
        "...PqqP.",
        "...PPq..",
        "...p..p.",
        "..nn..nn",
    ]
    down = [
        "..hGG...",
        ".hGGGG..",
        ".lSkSkl.",
        ".lPSSPl.",
        "..PPPPl.",
        "..PPPql.",
        "..p..poo",
        ".nn..noo",
    ]
    return upright(right, up, down, p)


def joust():
    # A knight in teal armour on a white horse, the lance levelled the way
    # it rides: the only trooper on four legs, long and low.
    t = rgb(0x03EF)
    hw = rgb(0xAD55)
    p = {"G": lighter(t, 0.2), "l": lighter(t, 0.55), "T": rgb(0x07E0), "t": lighter(rgb(0x07E0), 0.4),
         "k": EYE_DARK, "W": WHITE, "L": rgb(0xC618), "h": hw, "H": darker(hw, 0.75),
         "n": BOOT}
    right = [
        ".tT.....",
        ".lGG....",
        ".GkGLLLW",
        ".lGG..hh",
        "hhGhhhhh",
        ".hhhhhH.",
        ".h.H.h.H",
        ".n.n.n.n",
    ]
    up = [
        "....W...",
        "..tTL...",
        "..lGL...",
        ".lGGLl..",
        ".hhhhhh.",
        ".hhHHhh.",
        ".h.HH.h.",
        ".n....n.",
    ]
    down = [
        "..tT....",
        "..lGG...",
        ".lkkGG..",
        ".GGGGGL.",
        ".hhhhhL.",
        "..hhhhL.",
        "..hHHhL.",
        "..n..nW.",
    ]
    return upright(right, up, down, p)


# ---------------------------------------------------------------- undead

def zombie():
    # Light: pale grey rags and a sickly pale head, hunched low and forward,
    # both arms reaching the way it shambles (raised high going away), a
    # ragged hem over shuffling feet.
    skin = rgb(0x7BE0)
    rag = rgb(0xC618)
    p = {"Z": lighter(skin, 0.6), "z": lighter(skin, 0.3), "y": lighter(skin, 0.15), "L": lighter(rag, 0.2),
         "l": lighter(rag, 0.55), "r": rgb(0x7BEF), "E": UNDEAD_EYE, "k": EYE_DARK}
    right = [
        "........",
        "..zZZ...",
        "..ZkEZ..",
        ".lLyZZZZ",
        ".rLLLzzz",
        "lrLLrL..",
        ".r.L.r..",
        "yz...zy.",
    ]
    up = [
        "Z......Z",
        ".z.ZZ.z.",
        "..zZZz..",
        "..lyyr..",
        ".lLLLLr.",
        "lLrLLrLr",
        ".r.L.L.r",
        ".y....y.",
    ]
    down = [
        "..zZZz..",
        "..EZZE..",
        "..yzzy..",
        "zlLLLLrz",
        "ZlLrLLrZ",
        "z.LLrL.z",
        "Z.r.L.rZ",
        "..z..z..",
    ]
    return upright(right, up, down, p)


def grim():
    # The darkest creature, yet light enough to read in grey: a slate
    # hooded cloak, a pale skull with red eyes in the hood, the scythe's
    # white blade leading.
    c = rgb(0x5A4C)
    p = {"C": c, "c": darker(c, 0.72), "h": lighter(c, 0.3), "s": lighter(rgb(0xB3A7), 0.55),
         "E": UNDEAD_EYE, "t": rgb(0xB3A7), "W": WHITE, "w": rgb(0xC618)}
    right = [
        "..hh.wWW",
        ".hCCC.tW",
        ".hCsE.t.",
        ".hCss.t.",
        ".hCCCct.",
        "hCCCCct.",
        "cCCCCct.",
        "c.cc.ct.",
    ]
    up = [
        "....WWw.",
        "..hh..Wt",
        ".hCCC..t",
        ".hCCCc.t",
        ".hCCCCct",
        "hCCCCCct",
        "cCCCCCct",
        "c.cc.c.t",
    ]
    down = [
        "..hhh..t",
        ".hCCCc.t",
        ".hEsEc.t",
        ".hsssc.t",
        ".hCCCCct",
        "hCCCCCct",
        "cCCCCcWt",
        "c.cC.cwW",
    ]
    return upright(right, up, down, p)


def biter():
    # A green skull that chomps: jaw open in frame 0, shut in frame 1. Seen
    # from above it leads with its teeth and red eyes; its back is bare bone.
    g = rgb(0x07E0)
    p = {"G": g, "g": rgb(0x0640), "d": rgb(0x0500), "l": lighter(g, 0.6), "k": EYE_DARK,
         "E": UNDEAD_EYE, "W": WHITE}
    open_right = [
        "..lGGG..",
        ".lGGGGGg",
        ".GGGGkEg",
        ".GGGGkkG",
        ".gGGGGGk",
        "..dgWWWW",
        "...d....",
        "...dgWWW",
    ]
    shut_right = [
        "........",
        "..lGGG..",
        ".lGGGGGg",
        ".GGGGkEg",
        ".GGGGkkG",
        ".gGGGGGk",
        "..dgWWWW",
        "...dgWWW",
    ]
    open_up = [
        "W.W..W.W",
        "WW....WW",
        ".lGEEGg.",
        ".lGGGGGg",
        ".GGGGGGg",
        ".gGGGGgd",
        "..gggg..",
        "...dd...",
    ]
    shut_up = [
        "........",
        ".WWWWWW.",
        ".lGEEGg.",
        ".lGGGGGg",
        ".GGGGGGg",
        ".gGGGGgd",
        "..gggg..",
        "...dd...",
    ]
    open_down = [
        "...dd...",
        "..lGGG..",
        ".lGGGGGg",
        ".kEGGEkg",
        ".gGGkGgd",
        "..gggg..",
        "WW....WW",
        "W.W..W.W",
    ]
    shut_down = [
        "...dd...",
        "..lGGG..",
        ".lGGGGGg",
        ".kEGGEkg",
        ".gGGkGgd",
        ".gggggg.",
        ".WWWWWW.",
        "........",
    ]
    frames = []
    for r, u, d in ((open_right, open_up, open_down), (shut_right, shut_up, shut_down)):
        frames += upright(r, u, d, p)
    return frames


def ghost():
    # Mid-toned: a violet wraith seen from above, its round head leading with
    # red eyes and its body streaming back into wisps, so it always points
    # the way it drifts; darker than the white berzerker and eye.
    body = rgb(0xE47E)
    shade = rgb(0xBBB8)
    p = {"W": shade, "l": body, "h": rgb(0xEF5D), "w": darker(shade, 0.72),
         "v": darker(shade, 0.5), "u": darker(shade, 0.32), "E": UNDEAD_EYE, "k": rgb(0x2004)}
    right = [
        "....lhl.",
        "u.vwlWWl",
        ".vwwWWkE",
        "u.vwWWWW",
        ".vwwWWkE",
        "u.vwWWWw",
        "....vww.",
        "........",
    ]
    return turned(render(right, p))


# ---------------------------------------------------------------- the one-eyed

def eye():
    # A floating eyeball with a big blue iris that looks the way it goes and
    # its red nerve trailing behind: round, where the berzerker is spiked.
    p = {"W": WHITE, "s": rgb(0xE71C), "d": rgb(0xAD75), "B": rgb(0x319F),
         "b": darker(rgb(0x319F), 0.55), "k": EYE_DARK, "r": rgb(0xF800), "R": rgb(0xA000),
         "l": lighter(rgb(0x319F), 0.5)}
    right = [
        "...sWWs.",
        "..sWWlBs",
        "r.sWBBkB",
        "RrsWBkkB",
        "R.sWbBBb",
        "..dsWbBs",
        "...dss..",
        "........",
    ]
    return turned(render(right, p))


def berzerker():
    # The whitest thing in the arena: a wedge of bone-white spikes that rams
    # point first, its one furious eye set in a pink flush at the point and
    # spikes streaming back like speed lines.
    p = {"W": WHITE, "s": rgb(0xB596), "P": rgb(0xFE18), "p": darker(rgb(0xFE18), 0.7),
         "k": EYE_DARK}
    right = [
        "s.s.....",
        ".sWWs...",
        "s.WWWWs.",
        ".WWWPWkW",
        "sWWWPPWW",
        "..pPPPs.",
        ".sppp...",
        "s.s.....",
    ]
    return turned(render(right, p))


def lemon_shark():
    # From the side when it swims left or right, from above when it swims up
    # or down: fins spread, tail forked behind, its one eye ahead.
    y = rgb(0xFFE0)
    o = rgb(0xAD60)
    p = {"Y": y, "y": o, "d": darker(o, 0.6), "l": lighter(y, 0.55), "W": WHITE, "k": EYE_DARK,
         "m": rgb(0x6000)}
    right = [
        "....y...",
        "...yY...",
        "y.lYYYY.",
        "yyYYYWkY",
        "dyYYYYYY",
        "y.ylllWm",
        "....y.W.",
        "........",
    ]
    up = [
        "...lY...",
        "..lkWy..",
        "..YWWY..",
        "yYYYYYYy",
        "y.YlYy.y",
        "...YY...",
        "...yd...",
        "..y..d..",
    ]
    down = [
        "..y..d..",
        "...yd...",
        "...YY...",
        "y.YlYy.y",
        "yYYYYYYy",
        "..YWWY..",
        "..yWky..",
        "...mm...",
    ]
    return upright(right, up, down, p)


def wizard():
    # A pale lavender robe widening to the ground under a pointed hat, one
    # white eye glowing under the brim and looking the way it goes, a staff
    # with a golden orb carried ahead, raised going away, lowered coming.
    b = rgb(0xB59F)
    p = {"B": b, "b": darker(b, 0.75), "l": lighter(b, 0.4), "s": rgb(0xB5B6),
         "W": WHITE, "k": EYE_DARK, "o": rgb(0xFFE0), "n": darker(rgb(0xB5B6), 0.7)}
    right = [
        "...l....",
        "..lBb..o",
        "..BBB..s",
        ".BWWkb.s",
        ".lBBBBBs",
        ".lBBBBbs",
        "lBBBBBbs",
        "BB.BB.bn",
    ]
    up = [
        "......o.",
        "...l..s.",
        "..lBb.s.",
        "..BBBBs.",
        ".lBBBBs.",
        ".lBBBBb.",
        "lBBBBBBb",
        "BB.BB.Bb",
    ]
    down = [
        "....l...",
        "...lBb..",
        "..lWWWb.",
        "..lWkWb.",
        "s.lBWBb.",
        "slBBBBBb",
        "slBBBBBb",
        "o.BBBBBB",
    ]
    return upright(right, up, down, p)


# ---------------------------------------------------------------- beasts

def chicken():
    # Pink, with a magenta comb and wattle and orange feet; it walks beak
    # first: the beak ahead in the side view, under the eyes when it comes,
    # hidden behind the comb when it walks away, its tail fanned.
    pk = rgb(0xFB5F)
    p = {"P": pk, "p": darker(pk, 0.72), "l": lighter(pk, 0.5), "M": rgb(0xF81F),
         "m": darker(rgb(0xF81F), 0.65), "o": CLAW, "k": EYE_DARK}
    right = [
        ".....M..",
        "....lPM.",
        "M...PkPo",
        "Mm..PPP.",
        "mPlPPPM.",
        ".pPppPP.",
        "..pPPp..",
        "..o..o..",
    ]
    up = [
        "...MM...",
        "..lPPp..",
        "..PPPp..",
        ".lPPPPp.",
        "pPlPPPPp",
        "M.pPPp.M",
        "mM.pp.Mm",
        "..o..o..",
    ]
    down = [
        "...MM...",
        "..lPPp..",
        "..kPPk..",
        ".lPooPp.",
        "pPlMMPPp",
        ".pPPPPp.",
        "..pPPp..",
        "..o..o..",
    ]
    return upright(right, up, down, p)


def scorp():
    # Seen from above: open pincers ahead, orange legs along the body, the
    # purple tail curled over its back behind, so no two facings look alike.
    s = rgb(0xFB2E)
    p = {"P": s, "p": darker(s, 0.62), "l": lighter(s, 0.45), "C": rgb(0x843F),
         "c": darker(rgb(0x843F), 0.62), "g": rgb(0xB596), "o": CLAW, "k": EYE_DARK}
    right = [
        "cC...lP.",
        "C.o.o..P",
        "C.lPPPl.",
        "cCPPPPPk",
        "..pPPPPk",
        "..pppPp.",
        "..o.o..P",
        ".....pP.",
    ]
    return turned(render(right, p))


def beav():
    # Seen from above: a long, low brown body, buck teeth ahead, orange
    # feet, the flat grey tail behind.
    br = rgb(0x9A66)
    p = {"B": br, "b": darker(br, 0.8), "l": lighter(br, 0.4),
         "d": darker(br, 0.62), "T": rgb(0x9CF3), "t": darker(rgb(0x9CF3), 0.75),
         "W": WHITE, "k": EYE_DARK, "o": CLAW}
    right = [
        "........",
        "...o..o.",
        "TT.lBBBb",
        "TtlBBBkB",
        "TtBBBBBW",
        "TT.bBBkB",
        "...o..o.",
        "........",
    ]
    return turned(render(right, p))


def lbug():
    # A ladybird: the spotted shell covers the back and sides; the soft green
    # head with its white eyes and feelers is the open front; orange legs.
    p = {"R": rgb(0xFAC8), "r": rgb(0xD1A6), "l": lighter(rgb(0xFAC8), 0.5), "k": EYE_DARK,
         "h": rgb(0x0640), "g": darker(rgb(0x0640), 0.55), "W": WHITE, "a": rgb(0x8C71),
         "o": CLAW}
    right = [
        "..o..o.a",
        ".rlRkRrh",
        "rlkRRRrh",
        "rkkkkkkW",
        "rRRRkRhg",
        "rRkRRRrW",
        ".rRRkrrh",
        "..o..o.a",
    ]
    return turned(render(right, p))


def dummy():
    # A straw training dummy on a wooden cross, a target on its chest.
    y = rgb(0xFFE0)
    p = {"Y": y, "y": rgb(0xAD60), "l": lighter(y, 0.6), "r": rgb(0xF800), "W": WHITE,
         "b": rgb(0x9A65), "d": rgb(0x5162), "k": rgb(0x6200)}
    return [render([
        "..lYYy..",
        "..YkYk..",
        "..yYYy..",
        "bbbbbbbd",
        "..YrrY..",
        "..yrWy..",
        "...bd...",
        "..dbbd..",
    ], p)]


# ---------------------------------------------------------------- the player

def player():
    # A small fighter plane: pale hull, cyan canopy, red wing tips, an orange
    # exhaust; nothing else in the arena has wings. Drawn nose up.
    p = {"H": rgb(0xE73F), "L": rgb(0x7BFF), "l": rgb(0x4A1F), "R": rgb(0xF800),
         "o": rgb(0xFBE7), "y": rgb(0xFFE0), "c": rgb(0x07FF), "C": rgb(0x0339), "W": WHITE}
    up = render([
        "...WH...",
        "...HL...",
        "..HcCl..",
        "R.HcCl.R",
        "RHHHLLlR",
        "RH.HL.lR",
        "...HL...",
        "..yooy..",
    ], p)
    right = rotate_cw(up)
    return [mirror(right), up, right, rotate_cw(right)]


def blank(n):
    return [[[BLACK] * 8 for _ in range(8)] for _ in range(n)]


def build():
    """(file name, first index, pictures) for every sprite strip."""
    b = bullets()
    return [
        ("bullet-left.xpm", 0, [b[0]]),
        ("bullet-up.xpm", 1, [b[1]]),
        ("bullet-right.xpm", 2, [b[2]]),
        ("bullet-down.xpm", 3, [b[3]]),
        ("soldier.xpm", 5, soldier()),
        ("eye.xpm", 9, eye()),
        ("joust.xpm", 13, joust()),
        ("grim.xpm", 17, grim()),
        ("wizard.xpm", 21, wizard()),
        ("disk-speed.xpm", 25, disk_frames(rgb(0x6B5F), lighter(rgb(0x6B5F), 0.55),
                                           darker(rgb(0x6B5F), 0.5), "hub")),
        ("disk-reload.xpm", 28, disk_frames(rgb(0xF800), lighter(rgb(0xF800), 0.55),
                                            darker(rgb(0xF800), 0.5))),
        ("disk-plain.xpm", 31, disk_frames(rgb(0xC618), WHITE, rgb(0x6B6D))),
        ("chicken.xpm", 34, chicken()),
        ("egg.xpm", 38, egg()),
        ("lemon-shark.xpm", 42, lemon_shark()),
        ("player.xpm", 46, player()),
        ("zombie.xpm", 50, zombie()),
        ("wall-1.xpm", 54, [wall_bricks()]),
        ("wall-2.xpm", 55, [wall_plate()]),
        ("dummy.xpm", 56, dummy()),
        ("beav.xpm", 57, beav()),
        ("berzerker.xpm", 61, berzerker()),
        ("unused-65.xpm", 65, blank(4)),
        ("tele-bolt.xpm", 69, tele_bolt()),
        ("biter.xpm", 73, biter()),
        ("lbug.xpm", 81, lbug()),
        ("rocketeer.xpm", 85, rocketeer()),
        ("rocket.xpm", 89, rocket()),
        ("grenadeer.xpm", 93, grenadeer()),
        ("scorp.xpm", 97, scorp()),
        ("ghost.xpm", 101, ghost()),
        ("spit.xpm", 105, spit()),
        ("disk-shield.xpm", 109, disk_frames(lighter(rgb(0x05C0), 0.35),
                                             lighter(rgb(0x05C0), 0.7), darker(rgb(0x05C0), 0.6),
                                             "white hub")),
        ("unused-112.xpm", 112, blank(3)),
        ("wall-3.xpm", 115, [wall_rock()]),
        ("wall-4.xpm", 116, [wall_circuit()]),
    ]


# ---------------------------------------------------------------- previews

def paste(canvas, pic, x0, y0, k=1):
    for y, row in enumerate(pic):
        for x, c in enumerate(row):
            for yy in range(k):
                for xx in range(k):
                    yy2, xx2 = y0 + y * k + yy, x0 + x * k + xx
                    if 0 <= yy2 < len(canvas) and 0 <= xx2 < len(canvas[0]):
                        canvas[yy2][xx2] = c


def preview_sprites(path, strips, k=6):
    ground = (48, 48, 56)
    rows = []
    for name, first, pics in strips:
        if name.startswith("unused") or name.startswith("bullet"):
            continue
        rows.append(pics)
    rows.append(bullets())
    per_line = 2
    cell = 8 * k + k
    line_w = 8 * cell + 2 * k
    lines = [rows[i:i + per_line] for i in range(0, len(rows), per_line)]
    W = per_line * line_w + k
    H = len(lines) * (cell + k) + k
    canvas = [[ground] * W for _ in range(H)]
    for li, line in enumerate(lines):
        for si, pics in enumerate(line):
            x = k + si * line_w
            y = k + li * (cell + k)
            for pic in pics:
                paste(canvas, [[BLACK] * 8 for _ in range(8)], x, y, k)
                paste(canvas, pic, x, y, k)
                x += cell
    write_png(path, canvas)


def main():
    strips = build()
    for name, first, pics in strips:
        for p in pics:
            assert all(len(row) == len(p[0]) for row in p), name
        write_xpm(os.path.join(OUT, name), hstrip(pics))
    if len(sys.argv) == 3 and sys.argv[1] == "--preview":
        os.makedirs(sys.argv[2], exist_ok=True)
        preview_sprites(os.path.join(sys.argv[2], "sprites.png"), strips)


if __name__ == "__main__":
    main()
