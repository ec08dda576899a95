"""Artwork of the main window: dark hardware front-panel pictures, made from numbers alone.

Every picture is a pure function of its kind and size (the noise comes from a fixed hash), so
running the generator twice gives byte-identical files.
"""

from png import encode


def _noise(x, y, seed):
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFF) / 255.0 - 0.5


def _clamp(v):
    return 0 if v < 0 else 255 if v > 255 else int(v)


def _mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def _canvas(w, h, fn):
    out = bytearray(w * h * 3)
    i = 0
    for y in range(h):
        for x in range(w):
            r, g, b = fn(x, y)
            out[i] = _clamp(r)
            out[i + 1] = _clamp(g)
            out[i + 2] = _clamp(b)
            i += 3
    return out


def _bevel(w, h, x, y, light, dark, width=1):
    if x < width or y < width:
        return light
    if x >= w - width or y >= h - width:
        return dark
    return None


def panel(w, h, seed=1, header=16):
    """A group's background: brushed dark anodised aluminium with a recessed frame and a
    slightly lighter title strip."""
    row = [_noise(0, y, seed) * 7 for y in range(h)]
    base = (40, 43, 48)
    strip = (54, 58, 65)

    def px(x, y):
        edge = _bevel(w, h, x, y, (82, 87, 96), (14, 15, 17))
        if edge:
            return edge
        inner = _bevel(w - 2, h - 2, x - 1, y - 1, (24, 25, 28), (62, 66, 73))
        if inner and 0 < x < w - 1 and 0 < y < h - 1:
            return inner
        c = strip if y < header else base
        shade = 1.0 - 0.10 * (y / max(1, h))
        v = row[y] + _noise(x, y, seed) * 3
        return (c[0] * shade + v, c[1] * shade + v, c[2] * shade + v + 1)

    return encode(w, h, _canvas(w, h, px))


def backdrop(w, h, seed=7):
    """The window's background behind the pages: near-black with a faint vertical sheen."""
    def px(x, y):
        t = abs((x / max(1, w)) - 0.5) * 2
        v = 26 - 8 * t + _noise(x, y, seed) * 3
        return (v, v + 2, v + 5)

    return encode(w, h, _canvas(w, h, px))


def button(w, h, state):
    """A push-button face: 'up' raised grey, 'down' pressed with an amber lamp glow, 'disabled'
    flat and dim."""
    if state == "up":
        top, bottom, border, hi = (104, 109, 118), (46, 49, 55), (12, 12, 14), (168, 172, 180)
    elif state == "down":
        top, bottom, border, hi = (58, 44, 20), (120, 84, 26), (232, 150, 28), (255, 196, 90)
    else:
        top, bottom, border, hi = (50, 51, 54), (42, 43, 46), (30, 30, 32), (58, 59, 62)

    def px(x, y):
        if x == 0 or y == 0 or x == w - 1 or y == h - 1:
            return border
        if y == 1 and state != "down":
            return hi
        if state == "down" and (x == 1 or y == 1):
            return (30, 24, 12)
        c = _mix(top, bottom, y / max(1, h - 1))
        if state == "down":
            # A soft lamp in the middle of the pressed face.
            dx = (x - w / 2) / (w / 2)
            dy = (y - h / 2) / (h / 2)
            glow = max(0.0, 1.0 - (dx * dx + dy * dy)) * 0.55
            c = _mix(c, (255, 176, 48), glow)
        return c

    return encode(w, h, _canvas(w, h, px))


def plate(w, h, well, rule, seed=5):
    """A dialog's background: the panel's brushed dark aluminium with a raised frame, a recessed
    near-black well (x0, y0, x1, y1) that the status lines and the progress bar sit in, and a thin
    amber rule at row `rule` above the buttons, fading out towards both ends."""
    x0, y0, x1, y1 = well
    row = [_noise(0, y, seed) * 6 for y in range(h)]

    def px(x, y):
        edge = _bevel(w, h, x, y, (82, 87, 96), (14, 15, 17))
        if edge:
            return edge
        inner = _bevel(w - 2, h - 2, x - 1, y - 1, (62, 66, 73), (24, 25, 28))
        if inner:
            return inner
        if x0 <= x < x1 and y0 <= y < y1:
            # The well is sunk: dark at its top and left edge, lit at its bottom and right.
            rim = _bevel(x1 - x0, y1 - y0, x - x0, y - y0, (10, 11, 13), (70, 75, 84))
            if rim:
                return rim
            c = _mix((20, 22, 27), (14, 15, 19), (y - y0) / max(1, y1 - y0))
            v = _noise(x, y, seed + 1) * 2
            return (c[0] + v, c[1] + v, c[2] + v + 1)
        shade = 1.0 - 0.12 * (y / max(1, h))
        v = row[y] + _noise(x, y, seed) * 3
        c = (48 * shade + v, 52 * shade + v, 58 * shade + v + 1)
        if y == rule and 12 <= x < w - 12:
            fade = 1.0 - abs(x - w / 2) / (w / 2 - 12)
            c = _mix(c, (232, 150, 28), 0.75 * fade)
        elif y == rule + 1 and 12 <= x < w - 12:
            c = _mix(c, (14, 15, 17), 0.5)
        return c

    return encode(w, h, _canvas(w, h, px))


def bar(w, h):
    """The top bar's filler: a dark machined strip with a thin amber rule at the bottom."""
    def px(x, y):
        if y >= h - 2:
            return (200, 128, 24)
        c = _mix((70, 74, 82), (30, 32, 36), y / max(1, h - 1))
        v = _noise(x, y, 3) * 3
        return (c[0] + v, c[1] + v, c[2] + v)

    return encode(w, h, _canvas(w, h, px))


def _rounded(w, h, x, y, r):
    """Coverage (0..1) of pixel (x, y) by a w x h rounded rectangle of corner radius r, from a
    4 x 4 grid of samples, so the edges are smooth."""
    hits = 0
    for sy in range(4):
        for sx in range(4):
            px = x + (sx + 0.5) / 4
            py = y + (sy + 0.5) / 4
            cx = min(max(px, r), w - r)
            cy = min(max(py, r), h - r)
            hits += (px - cx) ** 2 + (py - cy) ** 2 <= r * r
    return hits / 16.0


def _rgba(w, h, fn):
    out = bytearray(w * h * 4)
    i = 0
    for y in range(h):
        for x in range(w):
            r, g, b, a = fn(x, y)
            out[i:i + 4] = bytes((_clamp(r), _clamp(g), _clamp(b), _clamp(a)))
            i += 4
    return out


def splash(w, h, seed=11):
    """The start-up picture: a dark rounded plate, see-through at its corners, with room for the
    program name in the middle and a row of level-meter segments along the bottom."""
    rule_y = int(h * 0.44)
    meter_top, meter_bottom = h - 44, h - 22
    segments = (w - 60) // 9

    def px(x, y):
        cover = _rounded(w, h, x, y, 12)
        if cover == 0:
            return (0, 0, 0, 0)
        c = _mix((34, 38, 47), (12, 13, 17), y / max(1, h))
        # A faint amber glow behind the logo area at the top.
        dx = (x - w / 2) / (w * 0.45)
        dy = (y - h * 0.28) / (h * 0.30)
        c = _mix(c, (90, 62, 24), max(0.0, 1.0 - (dx * dx + dy * dy)) * 0.18)
        # A thin rule under the logo, fading out towards both ends.
        if y == rule_y and 40 <= x < w - 40:
            c = _mix(c, (232, 150, 28), 0.7 * (1.0 - abs(x - w / 2) / (w / 2 - 40)))
        # The meter: segments green, then amber, then red, lit up to a level that wanders.
        if meter_top <= y < meter_bottom and 30 <= x < 30 + segments * 9 and (x - 30) % 9 < 6:
            k = (x - 30) // 9
            frac = k / max(1, segments - 1)
            on = (k * 7 + seed) % 23 < 19 and frac < 0.82
            lit = (40, 200, 60) if frac < 0.6 else (240, 190, 30) if frac < 0.8 else (230, 50, 30)
            c = lit if on else _mix(lit, (20, 22, 26), 0.8)
        # The plate's edge: a one-pixel amber line just inside the rounding.
        inner = _rounded(w - 2, h - 2, x - 1, y - 1, 11) if 0 < x < w - 1 and 0 < y < h - 1 else 0
        if inner < 1:
            c = _mix(c, (200, 128, 24), 1.0 - inner)
        v = _noise(x, y, seed) * 2
        return (c[0] + v, c[1] + v, c[2] + v, 255 * cover)

    return encode(w, h, _rgba(w, h, px), alpha=True)


def logo(w, h):
    """The program's own mark, see-through around it: a dark badge with an amber rim, a speaker
    cone on the left and a voice waveform running out of it to the right."""
    import math

    cx, cy, cone = h / 2.0, h / 2.0, h * 0.32
    x0, x1 = h * 0.98, w - 12.0

    def wave(x):
        t = (x - x0) / (x1 - x0)
        envelope = math.sin(math.pi * min(1.0, max(0.0, t))) * (0.35 + 0.65 * (1 - t))
        return cy - h * 0.30 * envelope * math.sin(t * 9.5 * math.pi), t

    def sample(px, py):
        """Colour and coverage of one sample point."""
        # Badge with an amber rim.
        rx = min(max(px, 14), w - 14)
        ry = min(max(py, 14), h - 14)
        d = math.hypot(px - rx, py - ry)
        if d > 14:
            return None
        c = _mix((46, 50, 60), (16, 18, 22), py / h)
        if d > 11.5:
            c = (232, 150, 28)
        # Speaker cone: amber ring, dark cone, bright centre.
        r = math.hypot(px - cx, py - cy)
        if r <= cone:
            c = (232, 150, 28) if r > cone - 3 else _mix((70, 74, 82), (20, 22, 26), r / cone)
            if r < cone * 0.28:
                c = (255, 196, 90)
        # The waveform: a line about 2.4 px thick, brighter where it swings widest.
        if x0 <= px <= x1:
            y0, t = wave(px)
            ya, _ = wave(px + 0.5)
            slope = (ya - y0) / 0.5
            if abs(py - y0) / math.sqrt(1 + slope * slope) < 1.2:
                c = _mix((36, 170, 210), (160, 230, 255), 1 - abs(t - 0.3))
        return c

    def px_(x, y):
        acc = [0.0, 0.0, 0.0]
        hits = 0
        for sy in range(4):
            for sx in range(4):
                c = sample(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4)
                if c is None:
                    continue
                hits += 1
                for k in range(3):
                    acc[k] += c[k]
        if hits == 0:
            return (0, 0, 0, 0)
        return (acc[0] / hits, acc[1] / hits, acc[2] / hits, 255 * hits / 16.0)

    return encode(w, h, _rgba(w, h, px_), alpha=True)


def icon(n):
    """The window icon: a dark rounded tile with three amber meter bars."""
    out = bytearray(n * n * 4)
    r = n * 0.18
    i = 0
    for y in range(n):
        for x in range(n):
            # Rounded corners by distance to the corner circle centres.
            cx = min(max(x, r), n - 1 - r)
            cy = min(max(y, r), n - 1 - r)
            inside = (x - cx) ** 2 + (y - cy) ** 2 <= r * r
            if not inside:
                out[i:i + 4] = b"\x00\x00\x00\x00"
            else:
                c = _mix((64, 68, 78), (20, 22, 26), y / n)
                for k, frac in enumerate((0.45, 0.75, 0.6)):
                    x0 = n * (0.2 + 0.22 * k)
                    if x0 <= x < x0 + n * 0.14 and y > n * (0.85 - 0.65 * frac) and y < n * 0.85:
                        c = (255, 168, 32) if y > n * 0.4 else (255, 80, 40)
                out[i:i + 4] = bytes((_clamp(c[0]), _clamp(c[1]), _clamp(c[2]), 255))
            i += 4
    return encode(n, n, out, alpha=True)
