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


def bar(w, h):
    """The top bar's filler: a dark machined strip with a thin amber rule at the bottom."""
    def px(x, y):
        if y >= h - 2:
            return (200, 128, 24)
        c = _mix((70, 74, 82), (30, 32, 36), y / max(1, h - 1))
        v = _noise(x, y, 3) * 3
        return (c[0] + v, c[1] + v, c[2] + v)

    return encode(w, h, _canvas(w, h, px))


def splash(w, h, seed=11):
    """The start-up picture: a unit front seen head-on, with meter bars and a glowing display."""
    def px(x, y):
        c = _mix((18, 20, 26), (44, 48, 58), y / max(1, h))
        # Rack ears.
        if x < 18 or x >= w - 18:
            c = (60, 63, 70) if (y // 40) % 2 else (52, 55, 62)
        # Display window.
        if w * 0.08 < x < w * 0.45 and h * 0.60 < y < h * 0.82:
            c = (8, 26, 34)
            if int(x) % 6 < 3 and h * 0.64 < y < h * 0.78:
                c = (36, 170, 210)
        # Level meter columns.
        mx0 = int(w * 0.55)
        if mx0 <= x < int(w * 0.92) and h * 0.55 < y < h * 0.85:
            col = (x - mx0) // 10
            if (x - mx0) % 10 < 7:
                height = 0.3 + 0.6 * abs(_noise(col, 0, seed))
                top = h * 0.85 - (h * 0.30) * height * 2
                if y > top:
                    level = (h * 0.85 - y) / (h * 0.30)
                    c = (40, 200, 60) if level < 0.6 else (240, 190, 30) if level < 0.85 else (230, 50, 30)
                else:
                    c = (24, 28, 30)
        v = _noise(x, y, seed) * 2
        return (c[0] + v, c[1] + v, c[2] + v)

    return encode(w, h, _canvas(w, h, px))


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
