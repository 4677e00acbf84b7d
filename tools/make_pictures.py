#!/usr/bin/env python3
"""Draws the catalogue's small pictures (avatars, game icons, enemies, characters, weapons,
environments, platforms) as 64x64 PNGs into assets/pictures/, and the tiling surface pictures the
3D view lays over ground and props (sand, grass, snow, rock...) into assets/pictures/surfaces/.

Run from anywhere: python3 tools/make_pictures.py [output folder]
Only the standard library is used, so the pictures can be redrawn on any machine.
"""
import math
import os
import struct
import sys
import zlib

import surface_pictures

SIZE = 64


class Canvas:
    def __init__(self, background=(0, 0, 0, 0)):
        self.px = [list(background) for _ in range(SIZE * SIZE)]

    def put(self, x, y, c):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            a = c[3] / 255.0
            p = self.px[y * SIZE + x]
            for i in range(3):
                p[i] = round(c[i] * a + p[i] * (1 - a))
            p[3] = max(p[3], c[3])

    def rect(self, x0, y0, x1, y1, c):
        for y in range(int(y0), int(y1)):
            for x in range(int(x0), int(x1)):
                self.put(x, y, c)

    def circle(self, cx, cy, r, c):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.put(x, y, c)

    def ring(self, cx, cy, r, width, c):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if r - width <= d <= r:
                    self.put(x, y, c)

    def polygon(self, points, c):
        ys = [p[1] for p in points]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            for x in range(SIZE):
                if inside(points, x + 0.5, y + 0.5):
                    self.put(x, y, c)

    def line(self, x0, y0, x1, y1, width, c):
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(steps + 1):
            t = i / steps
            self.circle(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, c)

    def text(self, x, y, s, scale, c):
        for ch in s:
            glyph = FONT.get(ch)
            if glyph:
                for row, bits in enumerate(glyph):
                    for col in range(3):
                        if bits[col] == "#":
                            self.rect(x + col * scale, y + row * scale, x + (col + 1) * scale, y + (row + 1) * scale, c)
            x += 4 * scale

    def png(self):
        raw = b"".join(b"\x00" + bytes(v for p in self.px[y * SIZE:(y + 1) * SIZE] for v in p) for y in range(SIZE))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def inside(points, x, y):
    result = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


FONT = {
    "0": ["###", "#.#", "#.#", "#.#", "###"], "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"], "3": ["###", "..#", ".##", "..#", "###"],
    "4": ["#.#", "#.#", "###", "..#", "..#"], "5": ["###", "#..", "###", "..#", "###"],
    "6": ["###", "#..", "###", "#.#", "###"], "7": ["###", "..#", ".#.", ".#.", ".#."],
    "8": ["###", "#.#", "###", "#.#", "###"], "9": ["###", "#.#", "###", "..#", "###"],
    "?": ["###", "..#", ".##", "...", ".#."],
}


def rgb(hex_text, alpha=255):
    return (int(hex_text[0:2], 16), int(hex_text[2:4], 16), int(hex_text[4:6], 16), alpha)


WHITE, BLACK = rgb("FFFFFF"), rgb("000000")


def face(skin, hair, eyes, mouth_kind, accessory, background):
    c = Canvas(rgb(background))
    c.circle(32, 70, 26, rgb(hair))              # shoulders
    c.circle(32, 30, 18, rgb(skin))              # head
    c.rect(14, 10, 50, 20, rgb(hair)) if accessory == "cap" else c.circle(32, 16, 14, rgb(hair))
    c.circle(32, 30, 15, rgb(skin))
    c.circle(26, 28, 2.5, rgb(eyes))
    c.circle(38, 28, 2.5, rgb(eyes))
    if mouth_kind == "smile":
        for i in range(-5, 6):
            c.put(32 + i, 40 - round((i * i) / 10), BLACK)
    elif mouth_kind == "open":
        c.circle(32, 38, 3, rgb("7A1F1F"))
    else:
        c.rect(27, 37, 38, 39, BLACK)
    if accessory == "glasses":
        c.ring(26, 28, 5, 1.5, BLACK)
        c.ring(38, 28, 5, 1.5, BLACK)
        c.rect(30, 27, 34, 28, BLACK)
    elif accessory == "band":
        c.rect(16, 18, 48, 22, rgb("D62828"))
    elif accessory == "beard":
        c.polygon([(20, 34), (44, 34), (38, 48), (26, 48)], rgb(hair))
        c.rect(27, 37, 38, 39, BLACK)
    elif accessory == "patch":
        c.circle(38, 28, 4, BLACK)
        c.line(24, 18, 46, 30, 1.5, BLACK)
    return c


AVATARS = [
    ("F2C7A5", "5B3A29", "2B2B2B", "smile", "none", "8ECAE6"),
    ("D9A27E", "1B1B1B", "3A5A40", "flat", "glasses", "FFB703"),
    ("8D5524", "0D0D0D", "2B2B2B", "smile", "band", "90BE6D"),
    ("FFDBAC", "E9C46A", "1D3557", "open", "none", "F4A261"),
    ("C68642", "3D2B1F", "2B2B2B", "flat", "beard", "A8DADC"),
    ("F1C27D", "9B2226", "264653", "smile", "cap", "CDB4DB"),
    ("E0AC69", "6C757D", "2B2B2B", "flat", "patch", "E76F51"),
    ("FFE0BD", "2A9D8F", "3A0CA3", "open", "glasses", "FFCAD4"),
    ("A0522D", "000000", "2B2B2B", "smile", "beard", "B5E48C"),
    ("FAD7B5", "F77F00", "2B2B2B", "smile", "band", "4CC9F0"),
    ("7B4B2A", "3C096C", "2B2B2B", "flat", "cap", "FEE440"),
    ("EAC086", "BC6C25", "1B4332", "open", "none", "ADB5BD"),
]


def icon(index):
    palettes = ["E63946", "2A9D8F", "E9C46A", "264653", "F4A261", "6A4C93",
                "1982C4", "8AC926", "FF595E", "FFCA3A", "6C757D", "0B132B"]
    c = Canvas(rgb(palettes[index]))
    light = rgb("FFFFFF", 235)
    if index == 0:    # skull
        c.circle(32, 28, 16, light)
        c.rect(24, 38, 40, 50, light)
        c.circle(26, 28, 4, rgb(palettes[index]))
        c.circle(38, 28, 4, rgb(palettes[index]))
        for x in (27, 31, 35):
            c.rect(x, 44, x + 2, 50, rgb(palettes[index]))
    elif index == 1:  # crossed swords
        c.line(14, 50, 50, 14, 4, light)
        c.line(14, 14, 50, 50, 4, light)
        c.line(10, 40, 24, 54, 3, BLACK)
        c.line(40, 54, 54, 40, 3, BLACK)
    elif index == 2:  # star
        pts = []
        for k in range(10):
            r = 26 if k % 2 == 0 else 11
            a = -math.pi / 2 + k * math.pi / 5
            pts.append((32 + r * math.cos(a), 33 + r * math.sin(a)))
        c.polygon(pts, rgb("9B2226"))
    elif index == 3:  # target
        for r, col in ((26, light), (20, rgb("E63946")), (14, light), (8, rgb("E63946"))):
            c.circle(32, 32, r, col)
    elif index == 4:  # flame
        c.polygon([(32, 6), (48, 34), (44, 52), (20, 52), (16, 34), (26, 22)], rgb("D00000"))
        c.polygon([(32, 22), (40, 40), (36, 52), (28, 52), (24, 40)], rgb("FFBA08"))
    elif index == 5:  # shield
        c.polygon([(14, 12), (50, 12), (48, 36), (32, 56), (16, 36)], light)
        c.polygon([(20, 17), (44, 17), (42, 35), (32, 49), (22, 35)], rgb("6A4C93"))
    elif index == 6:  # mountain
        c.polygon([(4, 56), (24, 18), (36, 38), (44, 28), (60, 56)], light)
        c.polygon([(20, 26), (24, 18), (28, 26)], rgb("1982C4"))
    elif index == 7:  # tree
        c.rect(29, 40, 35, 58, rgb("6F4518"))
        c.polygon([(32, 6), (52, 44), (12, 44)], rgb("1B4332"))
    elif index == 8:  # heart
        c.circle(23, 26, 11, light)
        c.circle(41, 26, 11, light)
        c.polygon([(12, 30), (52, 30), (32, 54)], light)
    elif index == 9:  # lightning
        c.polygon([(36, 4), (16, 36), (30, 36), (24, 60), (48, 24), (34, 24)], rgb("3A0CA3"))
    elif index == 10:  # crosshair
        c.ring(32, 32, 22, 3, light)
        c.rect(30, 6, 34, 58, light)
        c.rect(6, 30, 58, 34, light)
    else:             # moon and stars
        c.circle(30, 32, 20, rgb("FFE066"))
        c.circle(40, 26, 17, rgb(palettes[index]))
        for x, y in ((48, 46), (52, 14), (14, 12)):
            c.circle(x, y, 2, light)
    return c


def enemy(kind, body, skin, extra):
    c = Canvas(rgb("3D405B") if kind == "zombie" else rgb("DDE5B6"))
    c.rect(20, 34, 44, 58, rgb(body))          # torso
    c.circle(32, 22, 12, rgb(skin))            # head
    if kind == "zombie":
        c.line(20, 38, 4, 30, 5, rgb(skin))     # outstretched arms
        c.line(44, 38, 60, 30, 5, rgb(skin))
        c.circle(27, 20, 3, rgb("FF0000"))
        c.circle(37, 22, 2, rgb("FF0000"))
        c.line(26, 28, 38, 27, 1.5, rgb("300000"))
        if extra == "torn":
            c.polygon([(20, 58), (26, 50), (32, 58), (38, 50), (44, 58)], rgb("3D405B"))
        elif extra == "big":
            c.circle(32, 46, 14, rgb(body))
    else:
        c.rect(18, 8, 46, 16, rgb(body))        # helmet
        c.circle(32, 12, 12, rgb(body))
        c.circle(32, 24, 9, rgb(skin))
        c.rect(26, 22, 38, 25, BLACK)           # visor
        c.line(14, 44, 54, 38, 4, rgb("2B2B2B"))  # rifle
        if extra == "sniper":
            c.rect(30, 34, 40, 38, rgb("2B2B2B"))
        elif extra == "officer":
            c.rect(28, 40, 36, 44, rgb("FFD60A"))
    return c


def character(body, skin, mark):
    c = Canvas(rgb("A9D6E5"))
    c.rect(18, 32, 46, 60, rgb(body))
    c.circle(32, 20, 12, rgb(skin))
    c.rect(22, 12, 42, 16, rgb(mark))
    c.line(40, 46, 60, 42, 4, rgb("343A40"))
    c.circle(28, 20, 1.8, BLACK)
    c.circle(36, 20, 1.8, BLACK)
    return c


def weapon(code, shape, colour, cartridge):
    c = Canvas(rgb("E9ECEF"))
    col = rgb(colour)
    if shape == "pistol":
        c.rect(14, 20, 46, 28, col)
        c.polygon([(16, 28), (26, 28), (24, 44), (14, 44)], col)
    elif shape == "rifle":
        c.rect(6, 22, 58, 28, col)
        c.polygon([(6, 22), (16, 22), (16, 36), (4, 34)], col)
        c.rect(30, 28, 34, 40, col)
    elif shape == "shotgun":
        c.rect(4, 20, 60, 24, col)
        c.rect(4, 25, 48, 29, col)
        c.polygon([(4, 20), (18, 20), (18, 38), (2, 36)], col)
    elif shape == "smg":
        c.rect(12, 20, 50, 28, col)
        c.rect(28, 28, 34, 46, col)
        c.rect(16, 28, 22, 38, col)
    elif shape == "sniper":
        c.rect(2, 24, 62, 28, col)
        c.rect(20, 16, 40, 21, rgb("212529"))
        c.polygon([(2, 24), (14, 24), (14, 38), (2, 36)], col)
    elif shape == "launcher":
        c.rect(4, 18, 58, 30, col)
        c.polygon([(58, 16), (62, 24), (58, 32)], rgb("D00000"))
        c.rect(24, 30, 30, 42, col)
    elif shape == "knife":
        c.polygon([(10, 40), (44, 18), (48, 22), (16, 44)], rgb("ADB5BD"))
        c.rect(40, 18, 54, 24, col)
    elif shape == "axe":
        c.line(14, 54, 44, 14, 4, rgb("6F4518"))
        c.polygon([(40, 8), (56, 14), (50, 30), (38, 22)], col)
    elif shape == "grenade":
        c.circle(32, 36, 14, col)
        c.rect(28, 16, 36, 24, rgb("495057"))
        c.ring(40, 16, 5, 2, rgb("495057"))
    elif shape == "mine":
        c.circle(32, 40, 16, col)
        c.circle(32, 40, 5, rgb("D00000"))
        for x in (18, 32, 46):
            c.rect(x - 2, 20, x + 2, 26, rgb("495057"))
    elif shape == "medkit":
        c.rect(12, 18, 52, 50, WHITE)
        c.rect(28, 22, 36, 46, rgb("D00000"))
        c.rect(18, 30, 46, 38, rgb("D00000"))
    elif shape == "food":
        c.circle(30, 38, 14, rgb("D00000"))
        c.line(30, 24, 34, 14, 2, rgb("6F4518"))
        c.polygon([(34, 18), (44, 12), (40, 22)], rgb("2D6A4F"))
    elif shape == "water":
        c.polygon([(26, 10), (38, 10), (38, 18), (44, 26), (44, 56), (20, 56), (20, 26), (26, 18)], rgb("48CAE4"))
        c.rect(26, 6, 38, 10, rgb("023E8A"))
    elif shape == "ammo":
        for x in (16, 28, 40):
            c.rect(x, 24, x + 8, 52, rgb("B08968"))
            c.polygon([(x, 24), (x + 8, 24), (x + 4, 12)], col)
    elif shape == "armor":
        c.polygon([(14, 14), (26, 10), (32, 16), (38, 10), (50, 14), (48, 54), (16, 54)], col)
    elif shape == "torch":
        c.rect(28, 30, 36, 58, rgb("6F4518"))
        c.polygon([(32, 6), (42, 28), (22, 28)], rgb("FFBA08"))
    else:  # bow
        c.ring(20, 32, 24, 3, col)
        c.rect(0, 0, 20, 64, rgb("E9ECEF"))
        c.line(20, 8, 20, 56, 1, BLACK)
        c.line(10, 32, 56, 32, 2, rgb("6F4518"))
    if cartridge:
        c.rect(0, 54, 64, 64, rgb("212529"))
        c.circle(6, 59, 3, rgb("FFD60A"))
    c.text(64 - 4 * len(str(code)) * 2, 2, str(code), 2, BLACK)
    return c


def environment(sky, ground, feature):
    c = Canvas(rgb(sky))
    c.rect(0, 40, 64, 64, rgb(ground))
    if feature == "dunes":
        c.circle(16, 56, 20, rgb("E9C46A"))
        c.circle(50, 60, 22, rgb("F4A261"))
        c.circle(50, 12, 7, rgb("FFD60A"))
    elif feature == "trees":
        for x in (10, 26, 42, 56):
            c.rect(x - 2, 34, x + 2, 46, rgb("6F4518"))
            c.polygon([(x, 12), (x + 9, 38), (x - 9, 38)], rgb("2D6A4F"))
    elif feature == "cave":
        c.rect(0, 0, 64, 64, rgb("343A40"))
        c.circle(32, 50, 24, rgb("0B090A"))
        c.polygon([(8, 0), (14, 14), (20, 0)], rgb("6C757D"))
        c.polygon([(40, 0), (46, 18), (52, 0)], rgb("6C757D"))
    elif feature == "houses":
        for x, h in ((6, 18), (26, 22), (46, 16)):
            c.rect(x, 40 - h, x + 14, 46, rgb("BC6C25"))
            c.polygon([(x - 2, 40 - h), (x + 16, 40 - h), (x + 7, 30 - h)], rgb("9B2226"))
    elif feature == "peaks":
        c.polygon([(0, 48), (20, 10), (40, 48)], rgb("6C757D"))
        c.polygon([(24, 48), (46, 6), (64, 48)], rgb("495057"))
        c.polygon([(40, 18), (46, 6), (52, 18)], WHITE)
    elif feature == "swamp":
        c.circle(20, 54, 12, rgb("4A5D23", 255))
        c.circle(46, 50, 10, rgb("283618"))
        for x in (10, 34, 54):
            c.rect(x, 30, x + 2, 46, rgb("606C38"))
    else:  # volcano
        c.polygon([(4, 52), (26, 16), (38, 16), (60, 52)], rgb("3C1518"))
        c.polygon([(26, 16), (38, 16), (34, 28), (30, 28)], rgb("FF5400"))
        c.circle(32, 8, 6, rgb("6C757D", 200))
    return c


# The seven skies in sky-list order, as the renderer draws them: zenith, horizon, ground, the
# sun's place in the picture (x, y) and colour, cloud cover 0..1, star brightness 0..1.
SKIES = [
    ((0.25, 0.50, 0.90), (0.78, 0.88, 0.98), (0.38, 0.36, 0.32), (44, 14), (1.0, 0.95, 0.8), 0.1, 0),
    ((0.18, 0.42, 0.85), (0.70, 0.82, 0.95), (0.35, 0.33, 0.30), (40, 10), (1.0, 0.97, 0.85), 0.45, 0),
    ((0.45, 0.48, 0.52), (0.68, 0.70, 0.72), (0.30, 0.30, 0.30), (36, 14), (0.85, 0.85, 0.85), 0.9, 0),
    ((0.22, 0.25, 0.50), (0.98, 0.55, 0.25), (0.25, 0.15, 0.12), (20, 40), (1.0, 0.75, 0.4), 0.3, 0),
    ((0.16, 0.10, 0.32), (0.80, 0.45, 0.60), (0.18, 0.12, 0.18), (50, 38), (1.0, 0.6, 0.7), 0.2, 0.25),
    ((0.10, 0.14, 0.16), (0.32, 0.38, 0.38), (0.12, 0.13, 0.12), (24, 16), (0.6, 0.65, 0.65), 0.8, 0),
    ((0.01, 0.02, 0.07), (0.07, 0.10, 0.20), (0.02, 0.02, 0.03), (46, 14), (0.85, 0.90, 1.0), 0.1, 1.0),
]


def sky(zenith, horizon, ground, sun, sun_colour, clouds, stars):
    def byte(v):
        return max(0, min(255, int(round(v * 255))))

    c = Canvas()
    for y in range(48):
        t = y / 47.0
        colour = tuple(byte(zenith[i] * (1 - t) + horizon[i] * t) for i in range(3)) + (255,)
        c.rect(0, y, 64, y + 1, colour)
    c.rect(0, 48, 64, 64, tuple(byte(v) for v in ground) + (255,))
    if stars > 0:
        for k in range(24):
            x, y = (k * 37 + 11) % 64, (k * 23 + 5) % 40
            c.put(x, y, (255, 255, 255, byte(0.4 + 0.6 * stars * ((k % 3) / 2.0))))
    c.circle(sun[0], sun[1], 5, tuple(byte(v) for v in sun_colour) + (255,))
    cloud = (255, 255, 255, byte(0.25 + 0.6 * clouds))
    for k in range(int(2 + clouds * 8)):
        cx, cy = (k * 19 + 6) % 60 + 2, 8 + (k * 13) % 30
        c.circle(cx, cy, 4 + clouds * 3, cloud)
        c.circle(cx + 5, cy + 1, 3 + clouds * 3, cloud)
    return c


def platform(kind):
    c = Canvas(rgb("F8F9FA"))
    if kind == "platformAndroid":
        c.circle(32, 30, 16, rgb("3DDC84"))
        c.rect(16, 30, 48, 50, rgb("3DDC84"))
        c.rect(14, 28, 50, 30, rgb("F8F9FA"))
        c.circle(26, 22, 2, WHITE)
        c.circle(38, 22, 2, WHITE)
        c.line(22, 10, 26, 16, 2, rgb("3DDC84"))
        c.line(42, 10, 38, 16, 2, rgb("3DDC84"))
    elif kind == "platfomIOS":
        c.rect(20, 6, 44, 58, rgb("212529"))
        c.rect(22, 12, 42, 50, rgb("8ECAE6"))
        c.circle(32, 54, 2, rgb("ADB5BD"))
    elif kind == "platformMac":
        c.rect(8, 10, 56, 42, rgb("495057"))
        c.rect(11, 13, 53, 39, rgb("A9D6E5"))
        c.polygon([(26, 42), (38, 42), (42, 54), (22, 54)], rgb("ADB5BD"))
    elif kind == "platformWindows":
        for x, y in ((10, 10), (34, 10), (10, 34), (34, 34)):
            c.rect(x, y, x + 20, y + 20, rgb("0078D4"))
    elif kind == "platformWebGL":
        c.ring(32, 32, 24, 3, rgb("990000"))
        c.rect(8, 30, 56, 34, rgb("990000"))
        c.rect(30, 8, 34, 56, rgb("990000"))
        c.ring(32, 32, 12, 3, rgb("990000"))
    else:
        c.circle(32, 32, 24, rgb("ADB5BD"))
        c.text(26, 20, "?", 4, WHITE)
    return c


ENEMIES = {
    "enemy_zombie_walker": ("zombie", "5E548E", "8AB17D", "plain"),
    "enemy_zombie_runner": ("zombie", "9D0208", "A3B18A", "torn"),
    "enemy_zombie_brute": ("zombie", "386641", "6A994E", "big"),
    "enemy_soldier_rifleman": ("soldier", "4F772D", "E0AC69", "plain"),
    "enemy_soldier_sniper": ("soldier", "606C38", "C68642", "sniper"),
    "enemy_soldier_officer": ("soldier", "14213D", "FFDBAC", "officer"),
}

CHARACTERS = {
    "character_ranger": ("2D6A4F", "E0AC69", "1B4332"),
    "character_scout": ("F77F00", "FFDBAC", "D62828"),
    "character_heavy": ("495057", "8D5524", "212529"),
}

WEAPONS = {
    0: ("pistol", "343A40", True), 1: ("rifle", "5C4033", True), 2: ("shotgun", "6F4518", True),
    3: ("smg", "212529", True), 4: ("sniper", "2F3E46", True), 5: ("launcher", "4F772D", True),
    6: ("knife", "212529", False), 7: ("axe", "ADB5BD", False), 8: ("bow", "8B5E34", True),
    9: ("food", "D00000", False), 10: ("water", "48CAE4", False), 11: ("medkit", "D00000", False),
    12: ("armor", "344E41", False), 13: ("torch", "6F4518", False),
    1000: ("grenade", "3A5A40", False), 1001: ("ammo", "D4A373", False), 1002: ("mine", "495057", False),
}

ENVIRONMENTS = {
    "level_desert": ("FFD8A8", "E9C46A", "dunes"), "level_forest": ("B7E4C7", "2D6A4F", "trees"),
    "level_cave": ("343A40", "212529", "cave"), "level_village": ("A9D6E5", "90BE6D", "houses"),
    "level_mountain": ("CAF0F8", "6C757D", "peaks"), "level_swamp": ("A3B18A", "3A5A40", "swamp"),
    "level_volcano": ("6A040F", "370617", "volcano"),
}

def notice(kind):
    """The message panel's icons: error, information, question, warning, program."""
    c = Canvas()
    white = rgb("FFFFFF")
    if kind == "warning":
        c.polygon([(32, 5), (60, 56), (4, 56)], rgb("F4A100"))
        c.rect(29, 20, 35, 42, rgb("1A1A1A"))
        c.rect(29, 46, 35, 52, rgb("1A1A1A"))
        return c
    if kind == "program":
        c.circle(32, 32, 28, rgb("4A5568"))
        for k in range(8):
            a = k * math.pi / 4
            c.circle(32 + 22 * math.cos(a), 32 + 22 * math.sin(a), 6, rgb("CBD5E0"))
        c.circle(32, 32, 16, rgb("CBD5E0"))
        c.circle(32, 32, 7, rgb("4A5568"))
        return c
    colour = {"error": "D62828", "information": "1D6FD6", "question": "2A9D8F"}[kind]
    c.circle(32, 32, 29, rgb(colour))
    if kind == "error":
        c.line(20, 20, 44, 44, 7, white)
        c.line(44, 20, 20, 44, 7, white)
    elif kind == "information":
        c.circle(32, 17, 5, white)
        c.rect(28, 27, 36, 50, white)
    else:
        c.text(20, 12, "?", 8, white)
    return c


NOTICES = ["error", "information", "question", "warning", "program"]

PLATFORMS = ["platformAndroid", "platfomIOS", "platformMac", "platformWindows", "platformWebGL", "platformUnknown"]


def pictures():
    for i, look in enumerate(AVATARS):
        yield "avatar_%02d" % i, face(*look)
    for i in range(12):
        yield "gameIcon_%02d" % i, icon(i)
    for name, look in ENEMIES.items():
        yield name, enemy(*look)
    for name, look in CHARACTERS.items():
        yield name, character(*look)
    for code, (shape, colour, cartridge) in WEAPONS.items():
        yield "weapon_%d" % code, weapon(code, shape, colour, cartridge)
    for name, look in ENVIRONMENTS.items():
        yield name, environment(*look)
    for name in PLATFORMS:
        yield name, platform(name)
    for kind in NOTICES:
        yield "notice_" + kind, notice(kind)
    for i, look in enumerate(SKIES):
        yield "sky_%d" % i, sky(*look)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "pictures")
    os.makedirs(os.path.join(out, "surfaces"), exist_ok=True)
    count = 0
    for name, canvas in pictures():
        with open(os.path.join(out, name + ".png"), "wb") as f:
            f.write(canvas.png())
        count += 1
    for name, canvas in surface_pictures.surfaces(Canvas):
        with open(os.path.join(out, "surfaces", name + ".png"), "wb") as f:
            f.write(canvas.png())
        count += 1
    print("wrote %d pictures to %s" % (count, os.path.normpath(out)))


if __name__ == "__main__":
    main()
