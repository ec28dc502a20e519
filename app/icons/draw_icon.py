# Draws the program icon MAINICON (a master unit feeding a two-wire bus with three meters)
# as 16-colour XPM pixel art, 32 x 32 and 16 x 16. Run: python3 app/icons/draw_icon.py
import sys
PAL = {' ': 'None', 'k': '#000000', 'n': '#000080', 'b': '#0000FF', 'g': '#808080',
       's': '#C0C0C0', 'w': '#FFFFFF', 'G': '#008000', 'l': '#00FF00', 'y': '#FFFF00',
       'r': '#FF0000'}
def canvas(n): return [[' '] * n for _ in range(n)]
def rect(c, x0, y0, x1, y1, ch):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1): c[y][x] = ch
def box(c, x0, y0, x1, y1, fill, edge='k'):
    rect(c, x0, y0, x1, y1, edge); rect(c, x0 + 1, y0 + 1, x1 - 1, y1 - 1, fill)
def big():
    c = canvas(32)
    # master unit on top, feeding the bus
    box(c, 10, 0, 21, 7, 'n')
    rect(c, 12, 2, 19, 3, 'y')            # its display
    rect(c, 12, 5, 13, 5, 'l'); rect(c, 18, 5, 19, 5, 'r')  # status lamps
    rect(c, 15, 8, 16, 9, 'k')            # feed to the bus
    rect(c, 0, 10, 31, 11, 'b')           # the bus line, two wires
    rect(c, 0, 12, 31, 12, 'n')
    for x0 in (1, 12, 23):
        xm = x0 + 3
        rect(c, xm, 13, xm + 1, 15, 'k')  # drop to the meter
        box(c, x0, 16, x0 + 7, 30, 's')
        rect(c, x0 + 1, 16, x0 + 6, 16, 'w')  # light top edge
        box(c, x0 + 1, 18, x0 + 6, 22, 'l', 'G')  # counter display
        rect(c, x0 + 2, 20, x0 + 5, 20, 'G')      # digits
        box(c, x0 + 2, 25, x0 + 5, 28, 'g')       # terminal block
        rect(c, x0 + 3, 26, x0 + 4, 27, 'w')
    return c
def small():
    c = canvas(16)
    box(c, 5, 0, 10, 3, 'n')
    rect(c, 6, 1, 9, 1, 'y')
    rect(c, 7, 4, 8, 4, 'k')
    rect(c, 0, 5, 15, 6, 'b')
    for x0 in (0, 6, 12):
        xm = x0 + 1
        rect(c, xm, 7, xm + 1, 7, 'k')
        box(c, x0, 8, x0 + 3, 15, 's')
        rect(c, x0 + 1, 9, x0 + 2, 10, 'l')
        rect(c, x0 + 1, 12, x0 + 2, 13, 'g')
    return c
def xpm(name, c):
    used = sorted({ch for row in c for ch in row})
    out = ['/* XPM */', f'static const char *{name}[] = {{',
           f'"{len(c)} {len(c)} {len(used)} 1",']
    out += [f'"{ch} c {PAL[ch]}",' for ch in used]
    out += [f'"{"".join(row)}",' for row in c]
    out[-1] = out[-1].rstrip(',')
    out.append('};')
    return '\n'.join(out) + '\n'
import os
here = os.path.dirname(os.path.abspath(__file__))
open(os.path.join(here, "mainicon-32.xpm"), "w").write(xpm('mainicon_32', big()))
open(os.path.join(here, "mainicon-16.xpm"), "w").write(xpm('mainicon_16', small()))
