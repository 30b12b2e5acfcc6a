"""Turns a terminal capture with SGR colour sequences (tmux capture-pane -e)
into an SVG picture of the screen: one cell per character, in the sixteen
standard terminal colours."""
import re
import sys
from xml.sax.saxutils import escape

PALETTE = [
    "#000000", "#aa0000", "#00aa00", "#aa5500", "#0000aa", "#aa00aa", "#00aaaa", "#aaaaaa",
    "#555555", "#ff5555", "#55ff55", "#ffff55", "#5555ff", "#ff55ff", "#55ffff", "#ffffff",
]
DEFAULT_FG, DEFAULT_BG = "#d0d0d0", "#101010"
CELL_W, CELL_H = 9.6, 19
COLUMNS, ROWS = 80, 27


def colour(params, fg, bg):
    values = [int(p) if p else 0 for p in params.split(";")] if params else [0]
    for v in values:
        if v == 0:
            fg, bg = None, None
        elif v == 39:
            fg = None
        elif v == 49:
            bg = None
        elif 30 <= v <= 37:
            fg = v - 30
        elif 90 <= v <= 97:
            fg = v - 90 + 8
        elif 40 <= v <= 47:
            bg = v - 40
        elif 100 <= v <= 107:
            bg = v - 100 + 8
    return fg, bg


def cells(text):
    fg = bg = None
    rows = []
    for line in text.split("\n")[:ROWS]:
        row = []
        for token in re.findall(r"\x1b\[([0-9;]*)m|(.)", line):
            if token[1]:
                row.append((token[1], fg, bg))
            else:
                fg, bg = colour(token[0], fg, bg)
        row += [(" ", None, bg)] * (COLUMNS - len(row))
        rows.append(row[:COLUMNS])
    return rows


def svg(rows):
    out = [
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{COLUMNS * CELL_W:.0f}" '
        f'height="{ROWS * CELL_H}" font-family="DejaVu Sans Mono, Consolas, monospace" '
        f'font-size="16">',
        f'<rect width="100%" height="100%" fill="{DEFAULT_BG}"/>',
    ]
    for y, row in enumerate(rows):
        x = 0
        while x < len(row):  # runs of one background
            end = x
            while end < len(row) and row[end][2] == row[x][2]:
                end += 1
            if row[x][2] is not None:
                out.append(f'<rect x="{x * CELL_W:.1f}" y="{y * CELL_H}" width="{(end - x) * CELL_W:.1f}" '
                           f'height="{CELL_H}" fill="{PALETTE[row[x][2]]}"/>')
            x = end
        for x, (glyph, fg, _) in enumerate(row):
            if glyph != " ":
                fill = PALETTE[fg] if fg is not None else DEFAULT_FG
                out.append(f'<text x="{x * CELL_W + CELL_W / 2:.1f}" y="{y * CELL_H + 14}" '
                           f'text-anchor="middle" fill="{fill}">{escape(glyph)}</text>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


if __name__ == "__main__":
    sys.stdout.write(svg(cells(sys.stdin.read())))
