"""The tiling surface pictures of the 3D view: 64x64, seamless in both directions, one per kind of
ground or material. The renderer keeps each picture's pattern and lets the mesh's own colour give
the hue, so a picture only has to read as sand, grass or bark; its average colour is divided out.

Everything is drawn from fixed seeds, so running the tool again gives the same bytes.
"""
import math
import random

SIZE = 64


def lattice(seed, cells):
    rng = random.Random(seed)
    return [[rng.random() for _ in range(cells)] for _ in range(cells)]


def value_noise(grid, cells, x, y):
    """Smooth noise over a grid that wraps, so the picture tiles."""
    fx, fy = x * cells / SIZE, y * cells / SIZE
    ix, iy = int(fx), int(fy)
    tx, ty = fx - ix, fy - iy
    tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)

    def at(i, j):
        return grid[j % cells][i % cells]

    top = at(ix, iy) * (1 - tx) + at(ix + 1, iy) * tx
    bottom = at(ix, iy + 1) * (1 - tx) + at(ix + 1, iy + 1) * tx
    return top * (1 - ty) + bottom * ty


def fractal(seed, octaves):
    grids = [(lattice(seed * 31 + k, 4 << k), 4 << k) for k in range(octaves)]

    def f(x, y):
        total, weight, w = 0.0, 0.0, 1.0
        for grid, cells in grids:
            total += value_noise(grid, cells, x, y) * w
            weight += w
            w *= 0.55
        return total / weight

    return f


def lit_by_spots(x, y, spots, k, squash=1.0):
    """The light of the last spot (x, y, radius, light) that covers a point, else k; spots wrap."""
    for sx, sy, r, light in spots:
        dx = min(abs(x - sx), SIZE - abs(x - sx))
        dy = min(abs(y - sy), SIZE - abs(y - sy))
        if dx * dx + dy * dy * squash <= r * r:
            k = light
    return k


def paint(canvas_class, colour_at):
    c = canvas_class()
    for y in range(SIZE):
        for x in range(SIZE):
            r, g, b = colour_at(x, y)
            c.px[y * SIZE + x] = [clamp(r), clamp(g), clamp(b), 255]
    return c


def clamp(v):
    return max(0, min(255, int(round(v))))


def tone(base, k):
    return tuple(v * k for v in base)


def sand(seed=11):
    n = fractal(seed, 4)
    grain = random.Random(seed)
    grains = [grain.uniform(-14, 14) for _ in range(SIZE * SIZE)]

    def at(x, y):
        # Ripples across the wind, bent by the noise, with loose grains.
        ripple = 0.5 + 0.5 * math.sin(2 * math.pi * (x * 3 / SIZE + y * 1 / SIZE) + n(x, y) * 4)
        k = 0.82 + 0.22 * ripple + 0.1 * n(x, y)
        r, g, b = tone((222, 190, 130), k)
        d = grains[y * SIZE + x]
        return r + d, g + d, b + d * 0.7

    return at


def grass(seed=23):
    n = fractal(seed, 4)
    rng = random.Random(seed)
    blades = {}
    for _ in range(420):
        x, y = rng.randrange(SIZE), rng.randrange(SIZE)
        length = rng.randint(2, 5)
        light = rng.uniform(0.8, 1.35)
        for i in range(length):
            blades[((x + (i // 3)) % SIZE, (y - i) % SIZE)] = light

    def at(x, y):
        k = 0.75 + 0.3 * n(x, y)
        k *= blades.get((x, y), 0.85)
        r, g, b = tone((70, 130, 50), k)
        return r + 20 * (1 - n(x, y)), g, b

    return at


def earth(seed=37):
    n = fractal(seed, 5)
    rng = random.Random(seed)
    pebbles = [(rng.randrange(SIZE), rng.randrange(SIZE), rng.uniform(1.0, 2.2), rng.uniform(0.7, 1.3)) for _ in range(26)]

    def at(x, y):
        return tone((120, 92, 62), lit_by_spots(x, y, pebbles, 0.7 + 0.45 * n(x, y)))

    return at


def snow(seed=41):
    n = fractal(seed, 4)
    rng = random.Random(seed)
    sparkle = {(rng.randrange(SIZE), rng.randrange(SIZE)) for _ in range(60)}

    def at(x, y):
        k = 0.9 + 0.12 * n(x, y)
        r, g, b = tone((236, 242, 250), k)
        if (x, y) in sparkle:
            return 255, 255, 255
        # Blue in the hollows of the drifts.
        return r - 12 * (1 - n(x, y)), g - 6 * (1 - n(x, y)), b

    return at


def cracked(seed, base, crack_depth, veins):
    """Stone with a few dark cracks: rock, basalt and walls share it."""
    n = fractal(seed, 5)
    rng = random.Random(seed)
    lines = []
    for _ in range(veins):
        x, y = rng.uniform(0, SIZE), rng.uniform(0, SIZE)
        a = rng.uniform(0, math.pi)
        for step in range(rng.randint(14, 30)):
            lines.append((x % SIZE, y % SIZE))
            a += rng.uniform(-0.5, 0.5)
            x, y = x + math.cos(a), y + math.sin(a)

    dark = {(int(px), int(py)) for px, py in lines}

    def at(x, y):
        k = 0.62 + 0.55 * n(x, y)
        if (x, y) in dark:
            k *= crack_depth
        return tone(base, k)

    return at


def rock():
    return cracked(53, (128, 122, 114), 0.55, 7)


def basalt():
    at = cracked(59, (70, 62, 58), 0.45, 10)
    glints = random.Random(61)
    spots = {(glints.randrange(SIZE), glints.randrange(SIZE)) for _ in range(40)}

    def with_ash(x, y):
        r, g, b = at(x, y)
        if (x, y) in spots:
            return r + 40, g + 38, b + 36  # grey ash flecks on the black stone
        return r, g, b

    return with_ash


def mud(seed=67):
    n = fractal(seed, 4)

    def at(x, y):
        v = n(x, y)
        # Wet puddles shine darker and smoother.
        k = 0.65 + 0.5 * v if v > 0.42 else 0.55 + 0.1 * v
        return tone((96, 82, 56), k)

    return at


def wood(seed=71):
    n = fractal(seed, 3)

    def at(x, y):
        # Grain runs along y (up a trunk or post), wavering with the noise.
        ring = 0.5 + 0.5 * math.sin(2 * math.pi * (x * 5 / SIZE) + n(x, y) * 6)
        k = 0.7 + 0.35 * ring * ring + 0.1 * n(x, y * 4 % SIZE)
        return tone((120, 84, 52), k)

    return at


def foliage(seed=79):
    n = fractal(seed, 5)
    rng = random.Random(seed)
    leaves = []
    for _ in range(150):
        leaves.append((rng.randrange(SIZE), rng.randrange(SIZE), rng.uniform(1.5, 3.2), rng.uniform(0.65, 1.3)))

    def at(x, y):
        # Leaves are longer than wide.
        return tone((60, 112, 48), lit_by_spots(x, y, leaves, 0.55 + 0.4 * n(x, y), squash=2.2))

    return at


def stone(seed=83):
    """Laid blocks with mortar: walls and houses."""
    n = fractal(seed, 4)
    rng = random.Random(seed)
    rows = 4
    shade = [[rng.uniform(0.8, 1.15) for _ in range(4)] for _ in range(rows)]

    def at(x, y):
        row = y * rows // SIZE
        offset = (SIZE // 8) if row % 2 else 0
        column = ((x + offset) % SIZE) * 4 // SIZE
        in_row = y % (SIZE // rows)
        in_column = ((x + offset) % SIZE) % (SIZE // 4)
        if in_row < 2 or in_column < 2:
            return tone((170, 160, 145), 0.6 + 0.1 * n(x, y))
        return tone((176, 160, 138), shade[row][column] * (0.82 + 0.25 * n(x, y)))

    return at


# In the order of engine::Surface, after its plain surface (which has no picture).
SURFACES = [
    ("sand", sand), ("grass", grass), ("earth", earth), ("snow", snow), ("rock", rock), ("basalt", basalt),
    ("mud", mud), ("wood", wood), ("foliage", foliage), ("stone", stone),
]


def surfaces(canvas_class):
    for name, make in SURFACES:
        yield name, paint(canvas_class, make())
