#!/usr/bin/env python3
"""Draws the plot toolbar's button pictures: 16-colour bitmaps, 24 x 24 and 16 x 16 ("SMALL"
names), teal (the key colour) where nothing is drawn. Run from the repository root; writes
resources/artwork/plot/<NAME>.bmp. The output is committed."""

import os
import struct

# The 16 standard colours, in palette order.
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER, GRAY, RED, LIME, YELLOW, BLUE, \
    FUCHSIA, AQUA, WHITE = range(16)


class Picture:
    """A grid drawn in 24-pixel coordinates, scaled to its own size."""

    def __init__(self, size):
        self.size = size
        self.k = size / 24.0
        self.px = [[TEAL] * size for _ in range(size)]

    def s(self, v):
        return int(round(v * self.k))

    def dot(self, x, y, c):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.px[y][x] = c

    def fill(self, x0, y0, x1, y1, c):
        """Fills the 24-space box [x0, x1) x [y0, y1)."""
        for y in range(self.s(y0), max(self.s(y1), self.s(y0) + 1)):
            for x in range(self.s(x0), max(self.s(x1), self.s(x0) + 1)):
                self.dot(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        a, b, e, f = self.s(x0), self.s(y0), self.s(x1) - 1, self.s(y1) - 1
        for x in range(a, e + 1):
            self.dot(x, b, c)
            self.dot(x, f, c)
        for y in range(b, f + 1):
            self.dot(a, y, c)
            self.dot(e, y, c)

    def line(self, x0, y0, x1, y1, c, width=1):
        x0, y0, x1, y1 = self.s(x0), self.s(y0), self.s(x1), self.s(y1)
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        w = max(1, self.s(width)) if width > 1 else 1
        for i in range(n + 1):
            x = x0 + (x1 - x0) * i / n
            y = y0 + (y1 - y0) * i / n
            for dx in range(w):
                for dy in range(w):
                    self.dot(int(round(x)) + dx, int(round(y)) + dy, c)

    def polygon(self, pts, c):
        pts = [(p[0] * self.k, p[1] * self.k) for p in pts]
        for y in range(self.size):
            cy = y + 0.5
            xs = []
            for i in range(len(pts)):
                (ax, ay), (bx, by) = pts[i], pts[(i + 1) % len(pts)]
                if (ay <= cy < by) or (by <= cy < ay):
                    xs.append(ax + (cy - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                for x in range(self.size):
                    if xs[i] <= x + 0.5 < xs[i + 1]:
                        self.dot(x, y, c)

    def circle(self, cx, cy, r, c, filled=False):
        cx, cy, r = cx * self.k, cy * self.k, r * self.k
        for y in range(self.size):
            for x in range(self.size):
                d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
                if (filled and d <= r) or (not filled and abs(d - r) <= 0.6):
                    self.dot(x, y, c)


def magnifier(p, sign):
    p.circle(10, 10, 6.5, AQUA, filled=True)
    p.circle(10, 10, 6.5, NAVY)
    p.line(15, 15, 20, 20, NAVY, width=3)
    if sign:
        p.fill(7, 9.5, 13.5, 11, BLACK)
        if sign == '+':
            p.fill(9.5, 7, 11, 13.5, BLACK)


def page(p, x0, y0, x1, y1, lines=True):
    p.fill(x0, y0, x1, y1, WHITE)
    p.frame(x0, y0, x1, y1, BLACK)
    if lines:
        for y in range(int(y0) + 4, int(y1) - 2, 3):
            p.fill(x0 + 3, y, x1 - 3, y + 1, GRAY)


def auto(p):
    p.polygon([(6, 4), (20, 12), (6, 20)], GREEN)
    p.line(6, 4, 6, 20, BLACK)
    p.line(6, 4, 20, 12, BLACK)
    p.line(6, 20, 20, 12, BLACK)


def pause(p):
    p.fill(6, 5, 10, 19, NAVY)
    p.fill(14, 5, 18, 19, NAVY)


def scroll(p):
    p.fill(11, 4, 13, 20, NAVY)
    p.fill(4, 11, 20, 13, NAVY)
    p.polygon([(12, 2), (16, 7), (8, 7)], NAVY)
    p.polygon([(12, 22), (8, 17), (16, 17)], NAVY)
    p.polygon([(2, 12), (7, 8), (7, 16)], NAVY)
    p.polygon([(22, 12), (17, 16), (17, 8)], NAVY)


def zoom(p):
    p.fill(4, 11, 20, 13, MAROON)
    p.fill(11, 4, 13, 20, MAROON)
    p.polygon([(2, 12), (7, 7), (7, 17)], MAROON)
    p.polygon([(22, 12), (17, 17), (17, 7)], MAROON)
    p.polygon([(12, 2), (17, 7), (7, 7)], MAROON)
    p.polygon([(12, 22), (7, 17), (17, 17)], MAROON)
    p.fill(9, 9, 15, 15, YELLOW)
    p.frame(9, 9, 15, 15, MAROON)


def zoomin(p):
    magnifier(p, '+')


def zoomout(p):
    magnifier(p, '-')


def select(p):
    p.polygon([(7, 3), (7, 19), (11, 15), (14, 21), (16, 20), (13, 14), (18, 14)], WHITE)
    pts = [(7, 3), (7, 19), (11, 15), (14, 21), (16, 20), (13, 14), (18, 14)]
    for i in range(len(pts)):
        a, b = pts[i], pts[(i + 1) % len(pts)]
        p.line(a[0], a[1], b[0], b[1], BLACK)


def scrollbox(p):
    for x in range(3, 21, 3):
        p.fill(x, 4, x + 2, 5, BLACK)
        p.fill(x, 19, x + 2, 20, BLACK)
    for y in range(4, 20, 3):
        p.fill(3, y, 4, y + 2, BLACK)
        p.fill(20, y, 21, y + 2, BLACK)
    p.fill(8, 11, 16, 13, RED)
    p.fill(11, 8, 13, 16, RED)


def cursor(p):
    p.fill(11, 2, 13, 22, RED)
    p.fill(2, 11, 22, 13, RED)
    p.fill(9, 9, 15, 15, YELLOW)
    p.frame(9, 9, 15, 15, BLACK)


def properties(p):
    page(p, 5, 2, 19, 22, lines=False)
    for y in (6, 11, 16):
        p.fill(8, y, 11, y + 3, NAVY)
        p.fill(12, y + 1, 17, y + 2, GRAY)


def copy(p):
    page(p, 3, 2, 14, 16)
    page(p, 9, 8, 21, 22)


def save(p):
    p.fill(3, 3, 21, 21, NAVY)
    p.fill(7, 3, 17, 10, WHITE)
    p.fill(13, 4, 15, 9, NAVY)
    p.fill(6, 13, 18, 21, SILVER)
    p.frame(3, 3, 21, 21, BLACK)


def printer(p):
    page(p, 7, 2, 17, 10, lines=False)
    p.fill(3, 9, 21, 17, SILVER)
    p.frame(3, 9, 21, 17, BLACK)
    p.fill(17, 11, 19, 12, LIME)
    page(p, 7, 15, 17, 22)


def preview(p):
    page(p, 3, 2, 17, 22)
    p.circle(15, 14, 4.5, AQUA, filled=True)
    p.circle(15, 14, 4.5, NAVY)
    p.line(18, 17, 22, 21, NAVY, width=2)


PICTURES = {'AUTO': auto, 'PAUSE': pause, 'SCROLL': scroll, 'ZOOM': zoom, 'ZOOMOUT': zoomout,
            'ZOOMIN': zoomin, 'SELECT': select, 'SCROLLBOX': scrollbox, 'CURSOR': cursor,
            'PROPERTIES': properties, 'COPY': copy, 'SAVE': save, 'PRINTER': printer,
            'PREVIEW': preview}


def write_bmp(path, pic):
    n = pic.size
    stride = ((n * 4 + 31) // 32) * 4
    rows = b''
    for y in range(n - 1, -1, -1):
        row = bytearray(stride)
        for x in range(n):
            v = pic.px[y][x]
            row[x // 2] |= v << 4 if x % 2 == 0 else v
        rows += bytes(row)
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in PALETTE)
    offset = 14 + 40 + len(palette)
    header = struct.pack('<2sIHHI', b'BM', offset + len(rows), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, n, n, 1, 4, 0, len(rows), 2835, 2835, 16, 0)
    with open(path, 'wb') as f:
        f.write(header + info + palette + rows)


def main():
    out = os.path.join('resources', 'artwork', 'plot')
    os.makedirs(out, exist_ok=True)
    for name, draw in PICTURES.items():
        for prefix, size in (('', 24), ('SMALL', 16)):
            pic = Picture(size)
            draw(pic)
            write_bmp(os.path.join(out, prefix + name + '.bmp'), pic)


if __name__ == '__main__':
    main()
