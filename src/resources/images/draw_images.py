#!/usr/bin/env python3
# Draws the bitmaps of Kinovar.exe from the character pictures below and writes toolbar.bmp
# (nine 11x11 toolbar images in one strip), treeimg.bmp (the 7x7 image of the genre tree's
# items and of a movie dragged onto it; white is transparent), search_options.bmp (the search
# window's three option buttons, 14x13 each), kinovar.ico (the program icon, 16x16 and 32x32)
# and att_name.cur (the hand cursor shown over what can be clicked, 32x32, two colours).
# The written files are committed; run this again only after changing a picture:
#   python3 src/resources/images/draw_images.py
# The bitmaps are 16-colour (4-bit) images: the toolbar maps black, dark grey, light grey and
# white of such a bitmap to the system's button colours.
import os
import struct

# the 16 colours of both files (B, G, R)
PALETTE = [
    (0x00, 0x00, 0x00), (0x00, 0x00, 0x80), (0x00, 0x80, 0x00), (0x00, 0x80, 0x80),
    (0x80, 0x00, 0x00), (0x80, 0x00, 0x80), (0x80, 0x80, 0x00), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0x00, 0x00, 0xFF), (0x00, 0xFF, 0x00), (0x00, 0xFF, 0xFF),
    (0xFF, 0x00, 0x00), (0xFF, 0x00, 0xFF), (0xFF, 0xFF, 0x00), (0xFF, 0xFF, 0xFF),
]
# picture characters -> palette index
INK = {
    '#': 0,   # black
    'r': 1,   # dark red
    'g': 2,   # dark green
    'b': 4,   # dark blue
    '.': 7,   # light grey (the button face)
    'o': 8,   # dark grey
    'R': 9,   # red
    'y': 11,  # yellow
    'B': 12,  # blue
    'c': 14,  # cyan
    'w': 15,  # white
}

# Toolbar images, in strip order: 0 delete the last typed letter, 1 kana grid (shown while the
# alphabet grid is), 2 alphabet grid, 3 title index (shown while the person index is), 4 person
# index, 5 search, 6 history back, 7 history forward, 8 attached image.
TOOLBAR = [
    [
        "...........",
        "...........",
        "....#######",
        "...##w#w#w#",
        "..###ww#ww#",
        ".####w#w#w#",
        "..###ww#ww#",
        "...##w#w#w#",
        "....#######",
        "...........",
        "...........",
    ],
    [
        "...........",
        ".#########.",
        ".........#.",
        ".....#..#..",
        ".....#.#...",
        ".....#.....",
        ".....#.....",
        "....#......",
        "...#.......",
        "..#........",
        "...........",
    ],
    [
        "...........",
        ".....#.....",
        "....#.#....",
        "....#.#....",
        "...#...#...",
        "...#...#...",
        "..#######..",
        "..#.....#..",
        ".#.......#.",
        "###.....###",
        "...........",
    ],
    [
        "...........",
        ".#########.",
        ".#wwwwwww#.",
        ".#w#####w#.",
        ".#wwwwwww#.",
        ".#w####ww#.",
        ".#wwwwwww#.",
        ".#w#####w#.",
        ".#wwwwwww#.",
        ".#########.",
        "...........",
    ],
    [
        "...........",
        "....###....",
        "...#yyy#...",
        "...#yyy#...",
        "...#yyy#...",
        "....###....",
        "..#BBBBB#..",
        ".#BBBBBBB#.",
        ".#BBBBBBB#.",
        ".#########.",
        "...........",
    ],
    [
        "...........",
        "..####.....",
        ".#cccc#....",
        "#cwcccc#...",
        "#cwcccc#...",
        "#cccccc#...",
        ".#cccc#....",
        "..######...",
        "......###..",
        ".......###.",
        "........##.",
    ],
    [
        "...........",
        "......#....",
        ".....##....",
        "....#g#....",
        "...#gg#####",
        "..#gggggggg",
        "...#gg#####",
        "....#g#....",
        ".....##....",
        "......#....",
        "...........",
    ],
    [
        "...........",
        "....#......",
        "....##.....",
        "....#g#....",
        "#####gg#...",
        "gggggggg#..",
        "#####gg#...",
        "....#g#....",
        "....##.....",
        "....#......",
        "...........",
    ],
    [
        "...........",
        "###########",
        "#ccccccccc#",
        "#ccccccyyc#",
        "#ccccccyyc#",
        "#cccgccccc#",
        "#ccgggcccc#",
        "#cgggggcgc#",
        "#ggggggggg#",
        "###########",
        "...........",
    ],
]

# The program icon: a strip of film with a frame showing a blue sky over green ground.
# '-' is transparent.
ICON = [
    "----------------",
    "################",
    "#w#w#w#w#w#w#w##",
    "################",
    "##BBBBBBBBBBBB##",
    "##BBBBBBBBByyB##",
    "##BBBBBBBBByyB##",
    "##BBBBgBBBBBBB##",
    "##BBBgggBBBgBB##",
    "##BBgggggBgggB##",
    "##gggggggggggg##",
    "##gggggggggggg##",
    "################",
    "#w#w#w#w#w#w#w##",
    "################",
    "----------------",
]


# The hand cursor: '#' black, 'w' white, '-' transparent; its hot spot is the fingertip.
CURSOR_HOTSPOT = (5, 0)
CURSOR = [
    "----##----------",
    "---#ww#---------",
    "---#ww#---------",
    "---#ww#---------",
    "---#ww#---------",
    "---#ww###-------",
    "---#ww#ww###----",
    "---#ww#ww#ww##--",
    "-###ww#ww#ww#w#-",
    "#ww#wwwwwwwwwww#",
    "#ww#wwwwwwwwwww#",
    "-#wwwwwwwwwwwww#",
    "-#wwwwwwwwwwwww#",
    "--#wwwwwwwwwww#-",
    "--#wwwwwwwwwww#-",
    "---#wwwwwwwww#--",
    "---#wwwwwwwww#--",
    "---###########--",
]


# The genre tree's item image (TREEIMG); white is its transparent colour.
TREE_IMAGE = [
    "wwbbbww",
    "wbBBBbw",
    "bBcBBBb",
    "bBBBBBb",
    "bBBBBBb",
    "wbBBBbw",
    "wwbbbww",
]

# The search window's option buttons, in strip order: 0 case-sensitive matching, 1 search the
# readings, 2 search in the current genre.
SEARCH_OPTIONS = [
    [
        "..............",
        "..............",
        "...##.........",
        "..#..#........",
        "..#..#........",
        "..####...###..",
        "..#..#..#..#..",
        "..#..#..#..#..",
        "..#..#...###..",
        "..............",
        "..BBBBBBBBBB..",
        "..............",
        "..............",
    ],
    [
        "..............",
        "..............",
        "..#######.....",
        "........#.....",
        "..###..#......",
        "......#.......",
        ".....#........",
        "....#....RRR..",
        "...#....R...R.",
        "........R...R.",
        ".........RRR.R",
        "..............",
        "..............",
    ],
    [
        "..............",
        "..............",
        "..####........",
        ".#yyyy#######.",
        ".#yyyyyyyyyy#.",
        ".#yyyyyyyyyy#.",
        ".#yyyyyyyyyy#.",
        ".#yyyyyyyyyy#.",
        ".#yyyyyyyyyy#.",
        ".#yyyyyyyyyy#.",
        ".############.",
        "..............",
        "..............",
    ],
]


def pixel_rows(picture):
    return [[INK[ch] if ch in INK else 0 for ch in row] for row in picture]


def pack4(row):
    """One row of 4-bit pixels, padded to a multiple of 4 bytes."""
    if len(row) % 2:
        row = row + [0]
    data = bytes((row[i] << 4) | row[i + 1] for i in range(0, len(row), 2))
    return data + b"\0" * (-len(data) % 4)


def pack_mask(row):
    """One row of a 1-bit mask (1 = transparent), padded to a multiple of 4 bytes."""
    data = bytearray((len(row) + 7) // 8)
    for x, transparent in enumerate(row):
        if transparent:
            data[x // 8] |= 0x80 >> (x % 8)
    return bytes(data) + b"\0" * (-len(data) % 4)


def palette_bytes():
    return b"".join(bytes((b, g, r, 0)) for (b, g, r) in PALETTE)


def info_header(width, height, image_size):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, image_size, 2835, 2835, 16, 0)


def write_toolbar(path, pictures=TOOLBAR, width=11, height=11):
    rows = [[] for _ in range(height)]
    for picture in pictures:
        assert len(picture) == height and all(len(r) == width for r in picture), picture
        for y, row in enumerate(pixel_rows(picture)):
            rows[y].extend(row)
    width = len(rows[0])
    pixels = b"".join(pack4(r) for r in reversed(rows))  # bottom-up
    header = info_header(width, height, len(pixels)) + palette_bytes()
    offset = 14 + len(header)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset))
        f.write(header + pixels)


def write_tree_image(path):
    assert len(TREE_IMAGE) == 7 and all(len(r) == 7 for r in TREE_IMAGE)
    pixels = b"".join(pack4(r) for r in reversed(pixel_rows(TREE_IMAGE)))  # bottom-up
    header = info_header(7, 7, len(pixels)) + palette_bytes()
    offset = 14 + len(header)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset))
        f.write(header + pixels)


def scaled(picture, factor):
    out = []
    for row in picture:
        wide = "".join(ch * factor for ch in row)
        out.extend([wide] * factor)
    return out


def icon_image(picture):
    size = len(picture)
    colours = [[INK.get(ch, 0) for ch in row] for row in picture]
    mask = [[ch == "-" for ch in row] for row in picture]
    xor = b"".join(pack4(r) for r in reversed(colours))
    andmask = b"".join(pack_mask(r) for r in reversed(mask))
    # an icon's header gives the height of both bitmaps together
    return info_header(size, size * 2, len(xor) + len(andmask)) + palette_bytes() + xor + andmask


def write_icon(path):
    images = [icon_image(scaled(ICON, 2)), icon_image(ICON)]
    sizes = [32, 16]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


def write_cursor(path):
    size = 32
    picture = [row.ljust(size, "-") for row in CURSOR]
    picture += ["-" * size] * (size - len(picture))
    # two colours: the XOR bits are white, the AND bits transparent; both 0 is black
    xor_rows = [[1 if ch == "w" else 0 for ch in row] for row in picture]
    and_rows = [[ch == "-" for ch in row] for row in picture]

    def pack1(row):
        data = bytearray(size // 8)
        for x, bit in enumerate(row):
            if bit:
                data[x // 8] |= 0x80 >> (x % 8)
        return bytes(data)

    xor = b"".join(pack1(r) for r in reversed(xor_rows))
    andmask = b"".join(pack_mask(r) for r in reversed(and_rows))
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0, len(xor) + len(andmask), 0, 0, 2, 0)
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    image = header + palette + xor + andmask
    out = struct.pack("<HHH", 0, 2, 1)
    out += struct.pack("<BBBBHHII", size, size, 2, 0, CURSOR_HOTSPOT[0], CURSOR_HOTSPOT[1], len(image), 6 + 16)
    with open(path, "wb") as f:
        f.write(out + image)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    write_toolbar(os.path.join(here, "toolbar.bmp"))
    write_tree_image(os.path.join(here, "treeimg.bmp"))
    write_toolbar(os.path.join(here, "search_options.bmp"), SEARCH_OPTIONS, 14, 13)
    write_icon(os.path.join(here, "kinovar.ico"))
    write_cursor(os.path.join(here, "att_name.cur"))
