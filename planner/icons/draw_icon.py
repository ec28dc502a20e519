# Draws mbusplant's icon (a plant's table of segments, each row's verdict in green or red) and
# writes every image of it from that one drawing, with the drawing tools of the fixed window's
# icon (app/icons/draw_icon.py):
#   hicolor/SIZExSIZE/apps/mbusplant.png   the desktop's icons, 16 to 256 px
#   hicolor/scalable/apps/mbusplant.svg    the same drawing as vector shapes
#   mbusplant.png                          the window's icon, 64 px, compiled into the program
# The 32 x 32 drawing is the icon; the 16 x 16 one is its hand-thinned small form.
#
# Run: python3 planner/icons/draw_icon.py [FOLDER]   (default: the folder of this script)
import importlib.machinery
import os
import sys
import types

here = os.path.dirname(os.path.abspath(__file__))
# The fixed window's drawing tools, loaded from their file (its name is this script's too).
loader = importlib.machinery.SourceFileLoader(
    'window_icon', os.path.join(here, '..', '..', 'app', 'icons', 'draw_icon.py'))
tools = types.ModuleType(loader.name)
tools.__file__ = loader.path
loader.exec_module(tools)


def big():
    d = tools.Drawing(32)
    d.box(1, 2, 30, 29, 'w')              # the sheet
    d.rect(2, 3, 29, 7, 'n')              # its heading row
    d.rect(4, 5, 12, 5, 'w')              # a heading
    for y in (12, 17, 22):                # the lines between the rows
        d.rect(2, y, 29, y, 's')
    d.rect(14, 8, 14, 28, 's')            # between the inputs and the verdicts
    for i, y in enumerate((8, 13, 18, 23)):
        d.rect(4, y + 2, 11 if i % 2 == 0 else 9, y + 2, 'g')    # a segment's name
        d.rect(16, y + 1, 28, y + 3, 'r' if i == 2 else 'l')   # its verdict
        d.rect(18, y + 2, 22, y + 2, 'w' if i == 2 else 'G')
    return d


def small():
    d = tools.Drawing(16)
    d.box(0, 1, 15, 15, 'w')
    d.rect(1, 2, 14, 3, 'n')
    d.rect(8, 4, 8, 14, 's')
    for i, y in enumerate((5, 8, 11)):
        d.rect(2, y, 6, y, 'g')
        d.rect(10, y - 1, 13, y + 1, 'r' if i == 1 else 'l')
    return d


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else here
    for size in tools.PNG_SIZES:
        drawing = small() if size == 16 else big()
        tools.write(folder, f'hicolor/{size}x{size}/apps/mbusplant.png',
                    tools.png(tools.resample(drawing, size)))
    tools.write(folder, 'hicolor/scalable/apps/mbusplant.svg', tools.svg(big()))
    tools.write(folder, 'mbusplant.png', tools.png(tools.resample(big(), 64)))


if __name__ == '__main__':
    main()
