#!/usr/bin/env python3
"""Renders the garden's start-up path layers from their rules, independently of
the game's code, for the path-grid test to compare with.

Rules: every layer is fenced (cost 12) on the top four rows (0-3), the two left
columns (0-1), the columns right of 73 and the rows below 74 (the back wall's
side), the visitors' layers 1 and 2 also on row 74, which the back wall's
picture covers; other ground costs 100 on layers 0 and 1 and 10 on layer 2; the lake's
rectangles (read from the file given as the argument) cost 12 on every layer.

Output: for each layer 0-2 and each row y 0-79 a line "L<layer> y: " followed by
the 80 costs of columns 0-79; then for each row a line "T y: " followed by the 80
terrain marks (3 on the lake, 0 elsewhere).
"""
import sys

SIZE = 80
BLOCKED = 12


def read_lake(path):
    rects = []
    with open(path) as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                x0, x1, y0, y1 = (int(v) for v in line.split())
                rects.append((x0, x1, y0, y1))
    return rects


def main():
    lake = read_lake(sys.argv[1])
    on_lake = [[False] * SIZE for _ in range(SIZE)]  # [y][x]
    for x0, x1, y0, y1 in lake:
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                on_lake[y][x] = True
    for layer in range(3):
        ground = 10 if layer == 2 else 100
        for y in range(SIZE):
            row = []
            for x in range(SIZE):
                last_row = 74 if layer == 0 else 73
                fenced = y < 4 or y > last_row or x < 2 or x >= 74
                row.append(BLOCKED if fenced or on_lake[y][x] else ground)
            print("L%d %d: %s" % (layer, y, " ".join(str(v) for v in row)))
    for y in range(SIZE):
        print("T %d: %s" % (y, " ".join("3" if on_lake[y][x] else "0" for x in range(SIZE))))


if __name__ == "__main__":
    main()
