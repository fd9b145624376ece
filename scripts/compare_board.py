#!/usr/bin/env python3
"""Compares the board of a screenshot of the Windows program with the board
the game draws on the null backend (both PPM images). The client area lies
somewhere inside the screenshot, below the menu bar: the first offset at
which the board's rectangle matches pixel for pixel is the answer.

  compare_board.py SCREENSHOT.ppm REFERENCE.ppm LEFT TOP WIDTH HEIGHT [OX OY]

Prints the offset and exits 0 when the boards are equal; otherwise prints
how many pixels differ at the best offset and exits 1."""
import sys


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    i = 0
    while len(fields) < 4:
        while data[i:i + 1].isspace():
            i += 1
        if data[i:i + 1] == b"#":
            while data[i:i + 1] != b"\n":
                i += 1
            continue
        start = i
        while not data[i:i + 1].isspace():
            i += 1
        fields.append(data[start:i])
    i += 1
    if fields[0] != b"P6" or fields[3] != b"255":
        raise SystemExit(f"{path}: not an 8-bit PPM image")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[i:i + width * height * 3]


def rows(image, left, top, width, height):
    w, _, pixels = image
    return [pixels[((top + y) * w + left) * 3:((top + y) * w + left + width) * 3] for y in range(height)]


def main():
    shot = read_ppm(sys.argv[1])
    reference = read_ppm(sys.argv[2])
    left, top, width, height = (int(v) for v in sys.argv[3:7])
    wanted = rows(reference, left, top, width, height)
    if len(sys.argv) > 8:
        offsets = [(int(sys.argv[7]), int(sys.argv[8]))]
    else:
        offsets = [(ox, oy) for oy in range(0, 120) for ox in range(0, 24)]
    best = None
    for ox, oy in offsets:
        if left + ox + width > shot[0] or top + oy + height > shot[1]:
            continue
        got = rows(shot, left + ox, top + oy, width, height)
        if got == wanted:
            print(f"{ox} {oy}")
            return 0
        if len(offsets) == 1 or got[0] == wanted[0]:
            differing = sum(1 for a, b in zip(got, wanted) for p in range(0, len(a), 3) if a[p:p + 3] != b[p:p + 3])
            if best is None or differing < best[0]:
                best = (differing, ox, oy)
    if best:
        print(f"{best[0]} pixels differ at offset {best[1]} {best[2]}")
    else:
        print("the board was not found in the screenshot")
    return 1


if __name__ == "__main__":
    sys.exit(main())
