#!/usr/bin/env python3
"""Draws the game's small pictures (shots, creatures, disks, walls) and writes
them as XPM strips into assets/images/. Run by hand; the XPM files it writes
are the committed sources, so rerunning it replaces any edits made to them
in a paint program.

    python3 assets/generators/make_sprites.py [--preview FILE.png]

Each creature uses its own burst colours as its palette. Top-down designs are
drawn facing right and turned for the other facings; upright figures have a
side view (mirrored for left), a back view (up) and a front view (down).
"""

import os
import sys

from xpmlib import (facings_from_right, hstrip, mirror, mix, render, rgb, rotate_ccw,
                    rotate_cw, scale, write_png, write_xpm, enlarge)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "images")

BLACK = (0, 0, 0)
WHITE = rgb(0xFFFF)


def upright(right, up, down, palette):
    r = render(right, palette)
    return [mirror(r), render(up, palette), r, render(down, palette)]


def top_down(right, palette):
    return facings_from_right(render(right, palette))


# ---------------------------------------------------------------- shots

def bullets():
    core = rgb(0xFFFF)
    tail = rgb(0xFFF4)
    dim = scale(rgb(0xFFF4), 0.55)
    right = render(["..dtWWWW", ".dtWWWW."], {"W": core, "t": tail, "d": dim})
    return [mirror(right), rotate_ccw(right), right, rotate_cw(right)]


def spit():
    p = {"W": WHITE, "c": rgb(0x9FFF), "g": rgb(0x83F0), "d": scale(rgb(0x83F0), 0.6)}
    right = [
        "........",
        "......c.",
        ".d..cWWc",
        "..gcWWWW",
        ".d.gcWWc",
        "...d.cc.",
        "..d.....",
        "........",
    ]
    return top_down(right, p)


def tele_bolt():
    p = {"Y": rgb(0xFFE0), "W": WHITE, "o": scale(rgb(0xFFE0), 0.55), "d": scale(rgb(0xFFE0), 0.3)}
    right = [
        "........",
        "....oYo.",
        "d..oYWYo",
        ".doYWWWY",
        "d..oYWYo",
        "....oYo.",
        ".d......",
        "........",
    ]
    return top_down(right, p)


def rocket():
    p = {"W": WHITE, "g": rgb(0xBDF7), "R": rgb(0xA000), "r": rgb(0xF800),
         "y": rgb(0xFFE0), "o": rgb(0xFBE0)}
    right = [
        "........",
        ".RR.....",
        "..gWWWR.",
        "yogWWWWR",
        "yogWWWWR",
        "..gWWWR.",
        ".RR.....",
        "........",
    ]
    return top_down(right, p)


def egg():
    p = {"W": WHITE, "s": rgb(0xBDF7), "d": rgb(0x7BEF), "f": rgb(0xA280), "y": rgb(0xFFE0),
         "r": rgb(0xFBE7)}
    right = [
        "........",
        ".dsWW...",
        "dsWWWW..",
        "sWWWWWf.",
        "sWWWWWfy",
        "dsWWWW.r",
        ".dsWW...",
        "........",
    ]
    return top_down(right, p)


def disk_frames(colour):
    """A disk with a hub, its shine at three angles so the frames loop."""
    import math
    body = colour if colour != WHITE else rgb(0xC618)
    light = WHITE if colour != WHITE else WHITE
    dark = scale(body, 0.45)
    frames = []
    for f in range(3):
        grid = [[BLACK] * 8 for _ in range(8)]
        for y in range(8):
            for x in range(8):
                dx, dy = x - 3.5, y - 3.5
                d = math.hypot(dx, dy)
                if d > 3.9:
                    continue
                if d < 1.2:
                    grid[y][x] = BLACK
                    continue
                a = math.degrees(math.atan2(dy, dx)) % 360
                shine = (f * 120 + 315) % 360
                diff = min((a - shine) % 360, (shine - a) % 360)
                if d > 3.2:
                    grid[y][x] = dark if diff > 50 else body
                elif diff < 35:
                    grid[y][x] = light
                elif d < 1.9:
                    grid[y][x] = dark
                else:
                    grid[y][x] = body
        frames.append(grid)
    return frames


# ---------------------------------------------------------------- walls

def wall_bricks():
    p = {"H": rgb(0x8C3C), "M": rgb(0x5AB6), "S": rgb(0x39B0), "m": rgb(0x2108)}
    return render([
        "HHHHHHHm",
        "MMMMMMMm",
        "MMMMMMMm",
        "SSSSSSSm",
        "HHHmHHHH",
        "MMMmMMMM",
        "MMMmMMMM",
        "SSSmSSSS",
    ], p)


def wall_plate():
    p = {"H": rgb(0xBDF7), "P": rgb(0x8430), "S": rgb(0x52AA), "r": rgb(0xDEFB),
         "e": rgb(0x3186)}
    return render([
        "HHHHHHHS",
        "HrPPPPrS",
        "HPPPPPPS",
        "HPPPPPPS",
        "HPPPPPPS",
        "HPPPPPPS",
        "HrPPPPrS",
        "SSSSSSSe",
    ], p)


def wall_rock():
    p = {"a": rgb(0x8A85), "b": rgb(0x6A04), "c": rgb(0x4963), "d": rgb(0xAB89)}
    return render([
        "abbcbbaa",
        "dabbcbab",
        "babbccbb",
        "cbbabbdb",
        "bcbdabbc",
        "bbcabbcb",
        "abccbbba",
        "dabbbadb",
    ], p)


def wall_mesh():
    p = {"a": rgb(0x2A8A), "b": rgb(0x1A06), "c": rgb(0x4BB0), "d": rgb(0x0984)}
    return render([
        "cbbbcbbb",
        "bcbbbcbb",
        "bbcbbbcb",
        "bbbcbbbc",
        "cbbbcbbb",
        "bcbbbcbb",
        "bbcbbbcb",
        "bbbcbbbc",
    ], p)


# ---------------------------------------------------------------- creatures

def soldier():
    p = {"O": rgb(0x7BE0), "o": scale(rgb(0x7BE0), 0.6), "G": rgb(0xC618), "T": rgb(0xF5A8),
         "k": rgb(0x2104), "B": rgb(0x4A40)}
    right = [
        "..oOOO..",
        ".oOOOOO.",
        "...TTk..",
        "..oOOO..",
        "..OOTGGG",
        "..oOO...",
        "..O..O..",
        ".BB..BB.",
    ]
    up = [
        "..oOOO.G",
        ".oOOOOOG",
        "..oooo.G",
        ".oOOOOTG",
        ".TOOOO..",
        "..oOOO..",
        "..O..O..",
        ".BB..BB.",
    ]
    down = [
        "..oOOO..",
        ".oOOOOO.",
        "..TkTk..",
        ".oOOOOO.",
        ".TOGGGT.",
        "..OGOO..",
        "..O..O..",
        ".BB..BB.",
    ]
    return upright(right, up, down, p)


def eye():
    p = {"W": WHITE, "s": rgb(0xBDF7), "r": rgb(0xF800), "B": rgb(0x319F), "k": rgb(0x0008),
         "b": rgb(0x001F)}
    right = [
        "..sWWW..",
        ".sWrWWW.",
        "sWWWWBBW",
        "sWWWBkkB",
        "sWWrBkkb",
        "sWWWWbbW",
        ".sWWWWW.",
        "..sWWW..",
    ]
    return top_down(right, p)


def joust():
    # A knight in a closed helm with a plume, shield on the back arm and the
    # lance levelled the way it rides.
    p = {"G": rgb(0x07E0), "g": rgb(0x0500), "t": rgb(0x03EF), "k": rgb(0x0000),
         "L": rgb(0xDEFB), "W": WHITE}
    right = [
        "...tt...",
        "..GGGG..",
        "..GGkk..",
        "..GGGG..",
        "tGGGGLLW",
        "tGGGG...",
        "..G.G...",
        ".gg.gg..",
    ]
    up = [
        "..tt..W.",
        ".GGGG.L.",
        ".GGGG.L.",
        ".gGGg.L.",
        "tGGGGGL.",
        "tGGGG.L.",
        "..G.G.L.",
        ".gg.gg..",
    ]
    down = [
        "...tt...",
        "..GGGG..",
        "..kkkk..",
        "..GGGG.L",
        ".tGGGGGL",
        ".tGGGG.L",
        "..G.G..L",
        ".gg.gg.W",
    ]
    return upright(right, up, down, p)

def grim():
    p = {"C": rgb(0x6B4D), "c": scale(rgb(0x6B4D), 0.6), "k": rgb(0x0000), "e": rgb(0xF800),
         "H": rgb(0xB3A7), "S": rgb(0xDEFB)}
    right = [
        "..cCC.SS",
        ".cCCCC.S",
        ".cCkeCH.",
        ".cCCC.H.",
        "cCCCCCH.",
        "cCCCCH..",
        "cCCCCHC.",
        "cCCCCCC.",
    ]
    up = [
        "SSS.cCC.",
        "S.HcCCCc",
        "..HcCCCc",
        "..HcCCCc",
        ".HcCCCCc",
        ".HcCCCCc",
        ".HcCCCCc",
        "HcCCCCCc",
    ]
    down = [
        ".cCCCc.S",
        "cCkkkCSS",
        "cCekeCH.",
        "cCCkCCH.",
        "cCCCCCH.",
        "cCCCCCH.",
        "cCCCCCH.",
        "cCCCCCCc",
    ]
    return upright(right, up, down, p)


def wizard():
    p = {"B": rgb(0x001F), "b": rgb(0x0013), "f": rgb(0xF5A8), "k": rgb(0x0000),
         "S": rgb(0xC618), "s": rgb(0x7BEF), "y": rgb(0xFFE0), "*": rgb(0xFFE0)}
    right = [
        "...bB..y",
        "..bBB..s",
        ".bBBBB.s",
        "..ffk..s",
        ".bSSSBBs",
        ".bBSB..s",
        ".bBBBB.s",
        "bBBBBBBs",
    ]
    up = [
        "y..bB...",
        "s.bBBB..",
        "sbBBBBB.",
        "s.bBBB..",
        "sBbBBBB.",
        "s.bBBB..",
        "s.bBBBB.",
        "sbBBBBBB",
    ]
    down = [
        "...Bb..y",
        "..BBBb.s",
        ".BBBBBbs",
        "..fkfk.s",
        ".BSSSSBs",
        ".BbSSbBs",
        ".BBSBBb.",
        "BBBBBBBb",
    ]
    return upright(right, up, down, p)


def chicken():
    p = {"P": rgb(0xFB5F), "M": rgb(0xF81F), "m": scale(rgb(0xF81F), 0.6), "o": rgb(0xE429),
         "k": rgb(0x0000), "W": rgb(0xFDDF)}
    right = [
        ".....M..",
        "M...PPP.",
        "MM..PkPo",
        "MPPPPPPo",
        ".PPmmPP.",
        ".PPPmPP.",
        "..PPPP..",
        "..o..o..",
    ]
    up = [
        "...MM...",
        "..PPPP..",
        "..PPPP..",
        ".PMMMMP.",
        "mPMPPMPm",
        ".PPMMPP.",
        "..PPPP..",
        "..o..o..",
    ]
    down = [
        "...MM...",
        "..PPPP..",
        "..kPPk..",
        "..PooP..",
        "mPPMMPPm",
        ".PPPPPP.",
        "..PPPP..",
        "..o..o..",
    ]
    return upright(right, up, down, p)


def lemon_shark():
    p = {"Y": rgb(0xFFE0), "y": rgb(0xAD60), "k": rgb(0x0000), "W": WHITE,
         "l": rgb(0xFFF4)}
    right = [
        "....y...",
        "...yY...",
        "y.YYYYY.",
        "yYYYYYkY",
        "yYYYYYYW",
        "y.ylllW.",
        "....y...",
        "........",
    ]
    return top_down(right, p)


def player():
    p = {"H": rgb(0xDEFF), "L": rgb(0x7BFF), "l": rgb(0x4A1F), "R": rgb(0xF800),
         "o": rgb(0xFBE7), "y": rgb(0xFFE0)}
    right = [
        "H.......",
        "LHH.....",
        ".lLHHH..",
        "yolRRLHH",
        "yolRRLHH",
        ".lLHHH..",
        "LHH.....",
        "H.......",
    ]
    return top_down(right, p)


def zombie():
    p = {"g": rgb(0x7BE0), "G": rgb(0x9D20), "R": rgb(0x7BEF), "r": rgb(0xC618),
         "k": rgb(0xF800), "b": rgb(0x39E7)}
    right = [
        "..ggg...",
        "..ggGk..",
        "...gg...",
        ".RRRgggg",
        ".RrR....",
        ".RRR....",
        ".R.R....",
        "gg.gg...",
    ]
    up = [
        ".g.ggg.g",
        ".g.ggg.g",
        ".gR.g.Rg",
        ".RRRRRR.",
        ".RrRRrR.",
        "..RRRR..",
        "..R..R..",
        ".gg..gg.",
    ]
    down = [
        "..ggg...",
        ".gkgkg..",
        "..ggg...",
        "gRRRRRg.",
        "gRrRRrg.",
        "..RRRR..",
        "..R..R..",
        ".gg..gg.",
    ]
    return upright(right, up, down, p)


def dummy():
    p = {"Y": rgb(0xFFE0), "y": rgb(0xAD60), "k": rgb(0x0000), "b": rgb(0x8A22)}
    return [render([
        "..YYY...",
        ".YkYkY..",
        "..YYY...",
        "yYYYYYy.",
        "..YyY...",
        "..YYY...",
        "...b....",
        "..bbb...",
    ], p)]


def beav():
    p = {"B": rgb(0x79E0), "b": rgb(0x71E0), "c": rgb(0x7A00), "T": rgb(0x7BEF),
         "t": scale(rgb(0x7BEF), 0.6), "W": WHITE, "k": rgb(0x0000)}
    right = [
        "........",
        "TT.bbb..",
        "TtbBBBkb",
        "tTBBcBBW",
        "TtBBcBBW",
        "tTbBBBkb",
        "TT.bbb..",
        "........",
    ]
    return top_down(right, p)


def berzerker():
    p = {"W": WHITE, "s": rgb(0xBDF7), "P": rgb(0xFE18), "r": rgb(0xF800)}
    right = [
        ".s..s...",
        "..WWWW.s",
        "sWWWWPW.",
        ".WWWWWrr",
        ".WWWWWrr",
        "sWWWWPW.",
        "..WWWW.s",
        ".s..s...",
    ]
    return top_down(right, p)


def biter():
    p = {"G": rgb(0x07E0), "g": rgb(0x0640), "d": rgb(0x0500), "W": WHITE, "k": rgb(0xF800)}
    open_ = [
        "..dggg..",
        ".dgGGGg.",
        "dgGGGkW.",
        "dgGGW...",
        "dgGGW...",
        "dgGGGGW.",
        ".dgGGGg.",
        "..dggg..",
    ]
    closed = [
        "..dggg..",
        ".dgGGGg.",
        "dgGGGkGg",
        "dgGGWgWg",
        "dgGGgWgW",
        "dgGGGGGg",
        ".dgGGGg.",
        "..dggg..",
    ]
    return top_down(open_, p) + top_down(closed, p)


def lbug():
    # Spotted shell over the back, a dark head with green eyes in front: the
    # armour is everywhere but the face.
    p = {"R": rgb(0xF800), "r": rgb(0xA800), "k": rgb(0x0000), "h": rgb(0x3186),
         "G": rgb(0x0640), "a": rgb(0x7BEF)}
    right = [
        ".rRRRr..",
        "rRkRRRr.",
        "rRRRRkrh",
        "kkkkkkhG",
        "rRRkRRhG",
        "rRRRRRrh",
        "rRkRRkr.",
        ".rRRRr..",
    ]
    return top_down(right, p)

def rocketeer():
    p = {"B": rgb(0x085F), "b": rgb(0x0010), "L": rgb(0x7BFF), "g": rgb(0xBDD7),
         "o": rgb(0xF608), "f": rgb(0xF5A8), "k": rgb(0x0000)}
    right = [
        "..LLL...",
        ".LLLL...",
        "gggggggo",
        "..fkB...",
        ".BBBBB..",
        "..BBB...",
        "..B.B...",
        ".bb.bb..",
    ]
    up = [
        "...LLL.o",
        "..LLLL.g",
        "..LLLL.g",
        ".BBBBBBg",
        ".BBBBB.g",
        "..BBB...",
        "..B.B...",
        ".bb.bb..",
    ]
    down = [
        "..LLL...",
        ".LfkfL.g",
        ".LfffL.g",
        ".BBBBBBg",
        ".BBBBB.o",
        "..BBB...",
        "..B.B...",
        ".bb.bb..",
    ]
    return upright(right, up, down, p)


def grenadeer():
    p = {"P": rgb(0xC3DA), "p": rgb(0xA335), "q": scale(rgb(0xA335), 0.6), "G": rgb(0x7E2E),
         "o": rgb(0xF608), "f": rgb(0xF5A8), "k": rgb(0x0000)}
    right = [
        "..ppp.oG",
        ".pPPP.GG",
        "..fk.P..",
        ".pPPPP..",
        ".PPPP...",
        "..PPP...",
        "..P.P...",
        ".qq.qq..",
    ]
    up = [
        "..ppp.oG",
        ".ppppPGG",
        ".ppppP..",
        ".PPPPP..",
        ".PPPP...",
        "..PPP...",
        "..P.P...",
        ".qq.qq..",
    ]
    down = [
        "..ppp.oG",
        ".pfkfkGG",
        "..fff.P.",
        ".pPPPPP.",
        ".PPPP...",
        "..PPP...",
        "..P.P...",
        ".qq.qq..",
    ]
    return upright(right, up, down, p)


def scorp():
    p = {"P": rgb(0xFB2E), "p": scale(rgb(0xFB2E), 0.6), "L": rgb(0x843F), "g": rgb(0xB596),
         "k": rgb(0x0000)}
    right = [
        ".Lg...PP",
        "L..p.P.P",
        "L.pPPp..",
        "LLPPPPk.",
        ".LPPPPk.",
        "..pPPp..",
        "...p.P.P",
        "......PP",
    ]
    return top_down(right, p)


def ghost():
    body = rgb(0xEF5D)
    p = {"W": body, "w": rgb(0xE47E), "e": WHITE, "k": rgb(0xBBB8)}
    base = [
        "..WWWW..",
        ".WWWWWW.",
        "WWWWWWWW",
        "WWWWWWWW",
        "WWWWWWWW",
        "WWWWWWWW",
        "WwWWwWWw",
        "w.ww.ww.",
    ]
    # The eyes look where the ghost goes: eye boxes move a row up or down,
    # the pupils sit on the side it faces.
    pupil = rgb(0x6010)
    out = []
    for d in range(4):
        g = render(base, p)
        top = {1: 1, 3: 3}.get(d, 2)
        shift = 1 if d == 2 else 0
        for ex in (1 + shift, 4 + shift):
            for yy in (top, top + 1):
                for xx in (ex, ex + 1):
                    dark = ((d == 0 and xx == ex) or (d == 2 and xx == ex + 1) or
                            (d == 1 and yy == top) or (d == 3 and yy == top + 1))
                    g[yy][xx] = pupil if dark else WHITE
        out.append(g)
    return out


def blank(n):
    return [[[BLACK] * 8 for _ in range(8)] for _ in range(n)]


def build():
    """(file name, first index, pictures) for every sprite strip."""
    return [
        ("bullet-left.xpm", 0, [bullets()[0]]),
        ("bullet-up.xpm", 1, [bullets()[1]]),
        ("bullet-right.xpm", 2, [bullets()[2]]),
        ("bullet-down.xpm", 3, [bullets()[3]]),
        ("soldier.xpm", 5, soldier()),
        ("eye.xpm", 9, eye()),
        ("joust.xpm", 13, joust()),
        ("grim.xpm", 17, grim()),
        ("wizard.xpm", 21, wizard()),
        ("disk-speed.xpm", 25, disk_frames(rgb(0x6B5F))),
        ("disk-reload.xpm", 28, disk_frames(rgb(0xF800))),
        ("disk-plain.xpm", 31, disk_frames(WHITE)),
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
        ("disk-shield.xpm", 109, disk_frames(rgb(0x05C0))),
        ("unused-112.xpm", 112, blank(3)),
        ("wall-3.xpm", 115, [wall_rock()]),
        ("wall-4.xpm", 116, [wall_mesh()]),
    ]


def preview(path, strips, k=8, per_row=2, per_page=12):
    """Strips enlarged k times, per_row strips to a row, several pages
    (FILE-1.png, ...); walls also tiled 3x3, on a grey ground."""
    ground = (60, 60, 60)
    cells = []
    for name, first, pics in strips:
        if name.startswith("wall"):
            tile = pics[0]
            pics = [[sum([tile[y % 8]] * 3, []) for y in range(24)]]
        for i in range(0, len(pics), 4):
            cells.append(pics[i:i + 4])
    base, ext = os.path.splitext(path)
    for page in range(0, len(cells), per_page):
        chunk = cells[page:page + per_page]
        rows = [chunk[i:i + per_row] for i in range(0, len(chunk), per_row)]
        slot_w = 4 * 8 * k + 3 * k + 2 * k
        grid = []
        for row in rows:
            h = max(len(p[0]) for pics in row for p in pics) * k
            lines = [[ground] * (slot_w * per_row) for _ in range(h + 2 * k)]
            for s_i, pics in enumerate(row):
                x = s_i * slot_w + k
                for p in pics:
                    big = enlarge(p, k)
                    for yy, line in enumerate(big):
                        for xx, c in enumerate(line):
                            if x + xx < len(lines[0]):
                                lines[k + yy][x + xx] = c
                    x += len(big[0]) + k
            grid.extend(lines)
        write_png("%s-%d%s" % (base, page // per_page + 1, ext), grid)


def main():
    strips = build()
    for name, first, pics in strips:
        for p in pics:
            assert all(len(row) == len(p[0]) for row in p), name
        write_xpm(os.path.join(OUT, name), hstrip(pics))
    if len(sys.argv) == 3 and sys.argv[1] == "--preview":
        preview(sys.argv[2], strips)


if __name__ == "__main__":
    main()
