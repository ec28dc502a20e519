# Draws the program icon (a master unit feeding a two-wire bus with three meters) and writes
# every image of it from that one drawing:
#   mainicon-32.xpm, mainicon-16.xpm   the window's MAINICON, 16-colour pixel art compiled into
#                                      the program
#   hicolor/SIZExSIZE/apps/mbusplan.png  the desktop's icons, 16 to 256 px
#   hicolor/scalable/apps/mbusplan.svg   the same drawing as vector shapes
# The 32 x 32 drawing is the icon; the 16 x 16 one is its hand-thinned small form, used as it
# stands at 16 px. Every other size is the 32 x 32 drawing resampled with an area filter, so
# 64, 128 and 256 px keep its hard pixel edges and the sizes in between blend only the pixels a
# boundary crosses. Standard library only, and the same bytes on every run.
#
# Run: python3 app/icons/draw_icon.py [FOLDER]   (default: the folder of this script)
import os
import struct
import sys
import zlib

PAL = {' ': 'None', 'k': '#000000', 'n': '#000080', 'b': '#0000FF', 'g': '#808080',
       's': '#C0C0C0', 'w': '#FFFFFF', 'G': '#008000', 'l': '#00FF00', 'y': '#FFFF00',
       'r': '#FF0000'}
PNG_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


# A drawing is a list of filled rectangles (x0, y0, x1, y1, colour), corners inclusive, painted
# in order over a transparent square of n pixels.
class Drawing:
    def __init__(self, n):
        self.n = n
        self.shapes = []

    def rect(self, x0, y0, x1, y1, ch):
        self.shapes.append((x0, y0, x1, y1, ch))

    def box(self, x0, y0, x1, y1, fill, edge='k'):
        self.rect(x0, y0, x1, y1, edge)
        self.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, fill)

    def pixels(self):
        c = [[' '] * self.n for _ in range(self.n)]
        for x0, y0, x1, y1, ch in self.shapes:
            for y in range(y0, y1 + 1):
                for x in range(x0, x1 + 1):
                    c[y][x] = ch
        return c


def big():
    d = Drawing(32)
    # master unit on top, feeding the bus
    d.box(10, 0, 21, 7, 'n')
    d.rect(12, 2, 19, 3, 'y')            # its display
    d.rect(12, 5, 13, 5, 'l'); d.rect(18, 5, 19, 5, 'r')  # status lamps
    d.rect(15, 8, 16, 9, 'k')            # feed to the bus
    d.rect(0, 10, 31, 11, 'b')           # the bus line, two wires
    d.rect(0, 12, 31, 12, 'n')
    for x0 in (1, 12, 23):
        xm = x0 + 3
        d.rect(xm, 13, xm + 1, 15, 'k')  # drop to the meter
        d.box(x0, 16, x0 + 7, 30, 's')
        d.rect(x0 + 1, 16, x0 + 6, 16, 'w')  # light top edge
        d.box(x0 + 1, 18, x0 + 6, 22, 'l', 'G')  # counter display
        d.rect(x0 + 2, 20, x0 + 5, 20, 'G')      # digits
        d.box(x0 + 2, 25, x0 + 5, 28, 'g')       # terminal block
        d.rect(x0 + 3, 26, x0 + 4, 27, 'w')
    return d


def small():
    d = Drawing(16)
    d.box(5, 0, 10, 3, 'n')
    d.rect(6, 1, 9, 1, 'y')
    d.rect(7, 4, 8, 4, 'k')
    d.rect(0, 5, 15, 6, 'b')
    for x0 in (0, 6, 12):
        xm = x0 + 1
        d.rect(xm, 7, xm + 1, 7, 'k')
        d.box(x0, 8, x0 + 3, 15, 's')
        d.rect(x0 + 1, 9, x0 + 2, 10, 'l')
        d.rect(x0 + 1, 12, x0 + 2, 13, 'g')
    return d


def xpm(name, d):
    c = d.pixels()
    used = sorted({ch for row in c for ch in row})
    out = ['/* XPM */', f'static const char *{name}[] = {{',
           f'"{len(c)} {len(c)} {len(used)} 1",']
    out += [f'"{ch} c {PAL[ch]}",' for ch in used]
    out += [f'"{"".join(row)}",' for row in c]
    out[-1] = out[-1].rstrip(',')
    out.append('};')
    return '\n'.join(out) + '\n'


def rgba(ch):
    if PAL[ch] == 'None':
        return (0, 0, 0, 0)
    v = PAL[ch]
    return (int(v[1:3], 16), int(v[3:5], 16), int(v[5:7], 16), 255)


# The drawing's pixels resampled to size x size: each output pixel is the area-weighted mean of
# the source pixels it covers, in premultiplied alpha so that transparent pixels add no colour.
# Integer arithmetic throughout, so the result does not depend on the machine's floating point.
def resample(d, size):
    src = [[rgba(ch) for ch in row] for row in d.pixels()]
    n = d.n
    # Work on a grid of n * size units a side: a source pixel spans size units, an output pixel
    # spans n units.
    out = []
    for oy in range(size):
        row = []
        for ox in range(size):
            acc = [0, 0, 0, 0]
            for sy in range((oy * n) // size, ((oy + 1) * n - 1) // size + 1):
                hy = min((oy + 1) * n, (sy + 1) * size) - max(oy * n, sy * size)
                for sx in range((ox * n) // size, ((ox + 1) * n - 1) // size + 1):
                    hx = min((ox + 1) * n, (sx + 1) * size) - max(ox * n, sx * size)
                    r, g, b, a = src[sy][sx]
                    w = hx * hy * a
                    acc[0] += r * w
                    acc[1] += g * w
                    acc[2] += b * w
                    acc[3] += w
            area = n * n
            if acc[3] == 0:
                row.append((0, 0, 0, 0))
                continue
            alpha = (acc[3] + area // 2) // area
            row.append(tuple((acc[i] + acc[3] // 2) // acc[3] for i in range(3)) + (alpha,))
        out.append(row)
    return out


# An 8-bit RGBA PNG of rows of (r, g, b, a) pixels, unfiltered.
def png(rows):
    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data +
                struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = b''.join(b'\x00' + bytes(v for px in row for v in px) for row in rows)
    return (b'\x89PNG\r\n\x1a\n' +
            chunk(b'IHDR', struct.pack('>IIBBBBB', len(rows[0]), len(rows), 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) +
            chunk(b'IEND', b''))


def svg(d):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           f'<svg xmlns="http://www.w3.org/2000/svg" width="{d.n}" height="{d.n}" '
           f'viewBox="0 0 {d.n} {d.n}" shape-rendering="crispEdges">']
    for x0, y0, x1, y1, ch in d.shapes:
        out.append(f'  <rect x="{x0}" y="{y0}" width="{x1 - x0 + 1}" height="{y1 - y0 + 1}" '
                   f'fill="{PAL[ch]}"/>')
    out.append('</svg>')
    return '\n'.join(out) + '\n'


def write(folder, relative, data):
    path = os.path.join(folder, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data.encode() if isinstance(data, str) else data)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    write(folder, 'mainicon-32.xpm', xpm('mainicon_32', big()))
    write(folder, 'mainicon-16.xpm', xpm('mainicon_16', small()))
    for size in PNG_SIZES:
        drawing = small() if size == 16 else big()
        write(folder, f'hicolor/{size}x{size}/apps/mbusplan.png', png(resample(drawing, size)))
    write(folder, 'hicolor/scalable/apps/mbusplan.svg', svg(big()))


if __name__ == '__main__':
    main()
