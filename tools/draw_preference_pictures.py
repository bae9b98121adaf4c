#!/usr/bin/python3
"""Draws the pictures of the preference pages and the About banner into preferences/res/.

Run by hand after a change of look; the PNGs are committed.  Needs Pillow.
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "preferences", "res")
SERIF = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"
SERIF_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"
SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def font(path, size):
    return ImageFont.truetype(path, size)


def save(img, name):
    img.save(os.path.join(OUT, name), optimize=True)


def layout_picture(scale, tight):
    w, h = 100 * scale, 130 * scale
    img = Image.new("RGBA", (w, h), (255, 255, 255, 255))
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, w - 1, h - 1], outline=(120, 120, 120), width=scale)
    gap = (4 if tight else 11) * scale
    y = 8 * scale
    n = 1
    f = font(SANS, 7 * scale)
    while y + 14 * scale < h:
        d.text((6 * scale, y), f"{n}.", fill=(0, 0, 0), font=f)
        d.line([(18 * scale, y + 4 * scale), (90 * scale, y + 4 * scale)], fill=(90, 90, 90), width=scale)
        d.line([(18 * scale, y + 9 * scale), (70 * scale, y + 9 * scale)], fill=(150, 150, 150), width=scale)
        y += 12 * scale + gap
        n += 1
    return img


def text_picture(scale, draw):
    img = Image.new("RGBA", (100 * scale, 30 * scale), (255, 255, 255, 0))
    draw(ImageDraw.Draw(img), scale)
    return img


def floor(d, s):
    f = font(SERIF, 18 * s)
    d.line([(30 * s, 4 * s), (30 * s, 26 * s), (36 * s, 26 * s)], fill="black", width=2 * s)
    d.text((40 * s, 3 * s), "x", fill="black", font=font(SERIF, 18 * s))
    d.line([(62 * s, 4 * s), (62 * s, 26 * s), (56 * s, 26 * s)], fill="black", width=2 * s)
    del f


def bracket(d, s):
    d.text((32 * s, 1 * s), "[x]", fill="black", font=font(SERIF, 20 * s))


def hollow(d, s):
    for x0, sign in ((28, 1), (66, -1)):
        for off in (0, 3):
            x = (x0 + sign * off) * s
            d.line([(x, 4 * s), (x, 26 * s)], fill="black", width=s)
        d.line([(x0 * s, 4 * s), ((x0 + sign * 7) * s, 4 * s)], fill="black", width=s)
        d.line([(x0 * s, 26 * s), ((x0 + sign * 7) * s, 26 * s)], fill="black", width=s)
    d.text((40 * s, 3 * s), "x", fill="black", font=font(SERIF, 18 * s))


def comb_subscript(d, s):
    small = font(SERIF, 10 * s)
    d.text((28 * s, 14 * s), "5", fill="black", font=small)
    d.text((36 * s, 2 * s), "C", fill="black", font=font(SERIF, 20 * s))
    d.text((52 * s, 14 * s), "2", fill="black", font=small)


def comb_function(d, s):
    d.text((22 * s, 2 * s), "C(5, 2)", fill="black", font=font(SERIF, 18 * s))


def vector_bold(d, s):
    d.text((42 * s, 2 * s), "v", fill="black", font=font(SERIF_BOLD, 20 * s))


def vector_arrow(d, s):
    d.text((42 * s, 6 * s), "v", fill="black", font=font(SERIF, 20 * s))
    d.line([(40 * s, 5 * s), (56 * s, 5 * s)], fill="black", width=s)
    d.polygon([(57 * s, 5 * s), (52 * s, 2 * s), (52 * s, 8 * s)], fill="black")


def banner(scale):
    w, h = 649 * scale, 110 * scale
    img = Image.new("RGB", (w, h), (32, 64, 112))
    d = ImageDraw.Draw(img)
    for i in range(0, w, 24 * scale):
        d.line([(i, 0), (i, h)], fill=(44, 80, 132), width=scale)
    for j in range(0, h, 24 * scale):
        d.line([(0, j), (w, j)], fill=(44, 80, 132), width=scale)
    d.text((24 * scale, 22 * scale), "Duveri Raz-Iduzedo", fill=(255, 255, 255), font=font(SERIF_BOLD, 40 * scale))
    d.text((26 * scale, 72 * scale), "Worksheets, quizzes and tests", fill=(210, 225, 245),
           font=font(SANS, 16 * scale))
    return img


def main():
    os.makedirs(OUT, exist_ok=True)
    save(layout_picture(1, False), "Default Layout.png")
    save(layout_picture(1, True), "Tight Layout.png")
    save(layout_picture(2, False), "Default-Layout-2x.png")
    save(layout_picture(2, True), "Tight-Layout-2x.png")
    for name, draw in (("StyleFloor", floor), ("StyleBracket", bracket), ("StyleHollow", hollow),
                       ("Combinatorics-Subscript", comb_subscript), ("Combinatorics-Function", comb_function),
                       ("VectorBold", vector_bold), ("VectorArrow", vector_arrow)):
        save(text_picture(1, draw), name + ".png")
        save(text_picture(2, draw), name + " 2x.png")
    save(banner(1), "AboutBoxLogo.png")
    save(banner(2), "AboutBoxLogo 2x.png")
    return 0


if __name__ == "__main__":
    sys.exit(main())
