#!/usr/bin/env python3
"""Draws every picture of Tube Sort as SVG.

    python3 tools/artgen/artgen.py            write the art into assets/
    python3 tools/artgen/artgen.py --check    regenerate in memory and report any
                                              committed file that differs or is missing
    python3 tools/artgen/artgen.py --out DIR  write into DIR instead (same layout)

The output is deterministic: the same script always writes the same bytes, so the
committed pictures can be checked against it. Only the SVG subset that nanosvg
(the rasteriser inside SDL2_image) understands is written: shapes, paths, linear
and radial gradients, fill/stroke/opacity attributes and transforms. Every file is
linted against that subset before it is written.

Standard library only.
"""

import argparse
import json
import math
import os
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

# ---------------------------------------------------------------------------
# Palette. The same table is printed in docs/ART.md; change both together.
# ---------------------------------------------------------------------------

PALETTE = {
    "ink": "#2C2F4A",         # outlines of icons, dark text
    "ink_soft": "#5A5F7D",    # secondary text, disabled icon strokes
    "cream": "#FFF8EC",       # panel faces
    "paper": "#FFFFFF",       # highlights, light text
    "sky": "#8FD3FF",         # calm accents, inner panels
    "sky_deep": "#3D8BEB",    # blue buttons, selected tabs
    "mint": "#7EE0B5",        # success, green buttons (light)
    "leaf": "#35B56A",        # green buttons
    "sun": "#FFC93C",         # coins, stars, gold rims
    "sun_deep": "#F29A1F",    # coin edges, star outlines
    "peach": "#FF9E7A",       # warm accents, orange buttons
    "coral": "#FF5E6C",       # red dot, warnings, close buttons
    "berry": "#E4589A",       # pink buttons, hearts
    "grape": "#8F6CE8",       # VIP, magic, purple buttons
    "grape_deep": "#5B3FB8",  # VIP outlines
    "mist": "#C9CEDD",        # grey (disabled) buttons
    "slate": "#8D93A8",       # grey outlines, locks
    "shadow": "#1B1E33",      # drop shadows (always used with opacity)
}

# Ball colours: colour number -> (name, hex). Distinct in hue and in lightness so
# neighbours still read apart on a small screen or to a colour-blind eye. Colour
# numbers 2..8 follow the names the board's colour enumeration gives them.
BALL_COLOURS = [
    (1, "pink", "#FFA3CF"),
    (2, "orange", "#FF8A1F"),
    (3, "yellow", "#FFDA3A"),
    (4, "green", "#2EAF4A"),
    (5, "cyan", "#52DDF0"),
    (6, "blue", "#2450C8"),
    (7, "purple", "#A064EC"),
    (8, "red", "#E3262E"),
    (9, "brown", "#6F4122"),
    (10, "white", "#F5F2EA"),
    (11, "ink", "#30334F"),
    (12, "teal", "#158C7A"),
]

# Ball styles in shop order: id -> (name, drawer). The drawers are defined below.
BALL_STYLE_NAMES = ["Glossy", "Matte", "Gem", "Candy", "Jelly", "Symbols"]
TUBE_STYLE_NAMES = ["Glass", "Frost", "Golden", "Candy", "Bamboo", "Neon"]
WALLPAPER_NAMES = ["Sky", "Mint", "Sunset", "Night", "Candy", "Ocean", "Forest", "Galaxy"]

BALL_SIZE = 96
TUBE_W, TUBE_H = 120, 440
# Centres of the four ball slots inside the tube picture, bottom first, and the
# lift point above it (in the tube's own pixels; y grows downwards).
TUBE_SLOTS = [(60, 380), (60, 284), (60, 188), (60, 92)]
TUBE_LIFT = (60, -70)
WALL_W, WALL_H = 720, 1280


# ---------------------------------------------------------------------------
# Colour helpers
# ---------------------------------------------------------------------------


def rgb(hexColour):
    h = hexColour.lstrip("#")
    return tuple(int(h[i : i + 2], 16) for i in (0, 2, 4))


def hexof(c):
    return "#%02X%02X%02X" % tuple(max(0, min(255, int(round(v)))) for v in c)


def mix(a, b, t):
    ca, cb = rgb(a), rgb(b)
    return hexof(tuple(ca[i] + (cb[i] - ca[i]) * t for i in range(3)))


def lighten(c, t):
    return mix(c, "#FFFFFF", t)


def darken(c, t):
    return mix(c, "#000000", t)


def luminance(c):
    def lin(v):
        v = v / 255.0
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4

    r, g, b = rgb(c)
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b)


def is_light(c):
    return luminance(c) > 0.42


# ---------------------------------------------------------------------------
# SVG writer
# ---------------------------------------------------------------------------


def f(v):
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pts(points):
    return " ".join("%s,%s" % (f(x), f(y)) for x, y in points)


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        if isinstance(v, float):
            v = f(v)
        out.append('%s="%s"' % (k, v))
    return " ".join(out)


class Svg:
    """One picture: a list of elements plus its gradient definitions."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.nextId = 0
        self.border = None  # 9-slice (left, top, right, bottom), written as data-border

    def _id(self):
        self.nextId += 1
        return "g%d" % self.nextId

    def linear(self, stops, x1=0.0, y1=0.0, x2=0.0, y2=1.0, user=False):
        """A linear gradient; stops are (offset, colour[, opacity])."""
        gid = self._id()
        units = "userSpaceOnUse" if user else "objectBoundingBox"
        q = self._coord(user)
        s = ['<linearGradient id="%s" gradientUnits="%s" x1="%s" y1="%s" x2="%s" y2="%s">'
             % (gid, units, q(x1), q(y1), q(x2), q(y2))]
        s += [self._stop(st) for st in stops]
        s.append("</linearGradient>")
        self.defs.append("".join(s))
        return "url(#%s)" % gid

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, user=False):
        """A radial gradient. The rasteriser has no focal point, so move the
        centre instead of giving one."""
        gid = self._id()
        units = "userSpaceOnUse" if user else "objectBoundingBox"
        q = self._coord(user)
        s = ['<radialGradient id="%s" gradientUnits="%s" cx="%s" cy="%s" r="%s">'
             % (gid, units, q(cx), q(cy), q(r))]
        s += [self._stop(st) for st in stops]
        s.append("</radialGradient>")
        self.defs.append("".join(s))
        return "url(#%s)" % gid

    @staticmethod
    def _coord(user):
        # The rasteriser reads bare numbers as pixels even in box units, so
        # fractions of the box are written as percentages, which both it and
        # every browser read the same way.
        if user:
            return f
        return lambda v: f(v * 100.0) + "%"

    @staticmethod
    def _stop(st):
        off, col = st[0], st[1]
        op = st[2] if len(st) > 2 else 1.0
        if op >= 1.0:
            return '<stop offset="%s" stop-color="%s"/>' % (f(off), col)
        return '<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f(off), col, f(op))

    def add(self, tag, **kw):
        self.body.append("<%s %s/>" % (tag, attrs(**kw)))

    def rect(self, x, y, w, h, rx=0, **kw):
        self.add("rect", x=float(x), y=float(y), width=float(w), height=float(h),
                 rx=float(rx) if rx else None, ry=float(rx) if rx else None, **kw)

    def circle(self, cx, cy, r, **kw):
        self.add("circle", cx=float(cx), cy=float(cy), r=float(r), **kw)

    def ellipse(self, cx, cy, rx, ry, **kw):
        self.add("ellipse", cx=float(cx), cy=float(cy), rx=float(rx), ry=float(ry), **kw)

    def path(self, d, **kw):
        self.add("path", d=d, **kw)

    def polygon(self, points, **kw):
        self.add("polygon", points=pts(points), **kw)

    def polyline(self, points, **kw):
        self.add("polyline", points=pts(points), **kw)

    def line(self, x1, y1, x2, y2, **kw):
        self.add("line", x1=float(x1), y1=float(y1), x2=float(x2), y2=float(y2), **kw)

    def begin(self, transform=None, **kw):
        self.body.append("<g %s>" % attrs(transform=transform, **kw))

    def end(self):
        self.body.append("</g>")

    def render(self):
        head = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
                'viewBox="0 0 %d %d"' % (self.w, self.h, self.w, self.h))
        if self.border and any(self.border):
            # The engine reads the slice from the root in CSS order: top right bottom left.
            left, top, right, bottom = self.border
            head += ' data-border="%s %s %s %s"' % (f(top), f(right), f(bottom), f(left))
        head += ">"
        parts = [head]
        if self.defs:
            parts.append("<defs>" + "".join(self.defs) + "</defs>")
        parts.extend(self.body)
        parts.append("</svg>")
        return "\n".join(parts) + "\n"


def translate(x, y, s=None, rot=None):
    t = "translate(%s %s)" % (f(x), f(y))
    if rot is not None:
        t += " rotate(%s)" % f(rot)
    if s is not None:
        t += " scale(%s)" % f(s)
    return t


def regular(cx, cy, r, n, start=-90.0):
    return [(cx + r * math.cos(math.radians(start + 360.0 * i / n)),
             cy + r * math.sin(math.radians(start + 360.0 * i / n))) for i in range(n)]


def star_points(cx, cy, rOut, rIn, n=5, start=-90.0):
    out = []
    for i in range(2 * n):
        r = rOut if i % 2 == 0 else rIn
        a = math.radians(start + 180.0 * i / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def clip_to_rect(points, x0, y0, x1, y1):
    """Cuts a convex or concave polygon to a rectangle (Sutherland-Hodgman), for
    shapes that must not spill out when a picture is drawn inside another."""

    def cut(poly, inside, cross):
        res = []
        for i in range(len(poly)):
            a, b = poly[i - 1], poly[i]
            if inside(b):
                if not inside(a):
                    res.append(cross(a, b))
                res.append(b)
            elif inside(a):
                res.append(cross(a, b))
        return res

    def at_x(x):
        return lambda a, b: (x, a[1] + (b[1] - a[1]) * (x - a[0]) / (b[0] - a[0]))

    def at_y(y):
        return lambda a, b: (a[0] + (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]), y)

    poly = list(points)
    for inside, cross in ((lambda p: p[0] >= x0, at_x(x0)), (lambda p: p[0] <= x1, at_x(x1)),
                          (lambda p: p[1] >= y0, at_y(y0)), (lambda p: p[1] <= y1, at_y(y1))):
        if not poly:
            break
        poly = cut(poly, inside, cross)
    return poly


def rounded_poly_path(points, radius):
    """A closed path through the points with each corner rounded by a quadratic curve."""
    n = len(points)
    d = []
    for i in range(n):
        p0 = points[i - 1]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        v1 = (p0[0] - p1[0], p0[1] - p1[1])
        v2 = (p2[0] - p1[0], p2[1] - p1[1])
        l1 = math.hypot(*v1)
        l2 = math.hypot(*v2)
        r = min(radius, l1 / 2, l2 / 2)
        a = (p1[0] + v1[0] / l1 * r, p1[1] + v1[1] / l1 * r)
        b = (p1[0] + v2[0] / l2 * r, p1[1] + v2[1] / l2 * r)
        d.append(("M" if i == 0 else "L") + "%s,%s" % (f(a[0]), f(a[1])))
        d.append("Q%s,%s %s,%s" % (f(p1[0]), f(p1[1]), f(b[0]), f(b[1])))
    return " ".join(d) + " Z"


# ---------------------------------------------------------------------------
# Balls (96 x 96). Every drawer paints inside the box 0..96 so it can be reused,
# scaled, inside other pictures (shop cells, trial badges).
# ---------------------------------------------------------------------------

BC = 48.0  # ball centre
BR = 45.0  # ball radius (3 px left for the outline and soft edge)


def ball_outline(svg, c, width=2.5, opacity=0.55):
    svg.circle(BC, BC, BR, fill="none", stroke=darken(c, 0.45), stroke_width=width,
               stroke_opacity=opacity)


def ball_glossy(svg, c):
    body = svg.radial([(0, lighten(c, 0.5)), (0.4, c), (0.85, darken(c, 0.25)),
                       (1, darken(c, 0.35))], cx=0.38, cy=0.32, r=0.78)
    svg.circle(BC, BC, BR, fill=body)
    ball_outline(svg, c)
    hi = svg.linear([(0, "#FFFFFF", 0.95), (1, "#FFFFFF", 0.1)])
    svg.ellipse(0, 0, 19, 11, fill=hi, transform="translate(36 27) rotate(-28)")
    svg.circle(64, 24, 4, fill="#FFFFFF", opacity=0.7)


def ball_matte(svg, c):
    svg.circle(BC, BC, BR, fill=darken(c, 0.2))
    svg.circle(45, 44, 39, fill=c)
    svg.circle(BC, BC, BR, fill="none", stroke=darken(c, 0.35), stroke_width=3,
               stroke_opacity=0.6)
    svg.ellipse(0, 0, 11, 6.5, fill="#FFFFFF", opacity=0.75,
                transform="translate(31 28) rotate(-35)")
    svg.circle(23, 42, 3.5, fill="#FFFFFF", opacity=0.6)


def ball_gem(svg, c):
    outer = regular(BC, BC, BR + 1, 8, start=-112.5)
    inner = regular(BC, BC - 2, 24, 8, start=-112.5)
    light = (-0.62, -0.78)  # from the top left
    for i in range(8):
        a, b = outer[i], outer[(i + 1) % 8]
        ia, ib = inner[i], inner[(i + 1) % 8]
        mx, my = (a[0] + b[0]) / 2 - BC, (a[1] + b[1]) / 2 - BC
        l = math.hypot(mx, my)
        shade = (mx * light[0] + my * light[1]) / l  # -1 .. 1
        col = lighten(c, 0.42 * shade) if shade > 0 else darken(c, -0.32 * shade)
        svg.polygon([a, b, ib, ia], fill=col, stroke=lighten(c, 0.5), stroke_width=1,
                    stroke_opacity=0.5, stroke_linejoin="round")
    table = svg.linear([(0, lighten(c, 0.45)), (1, lighten(c, 0.05))], 0, 0, 1, 1)
    svg.polygon(inner, fill=table, stroke=lighten(c, 0.6), stroke_width=1.2,
                stroke_opacity=0.7, stroke_linejoin="round")
    svg.polygon(outer, fill="none", stroke=darken(c, 0.45), stroke_width=2.5,
                stroke_opacity=0.6, stroke_linejoin="round")
    svg.polygon(star_points(32, 30, 9, 2.5, 4), fill="#FFFFFF", opacity=0.9)


def ball_candy(svg, c):
    body = svg.radial([(0, lighten(c, 0.35)), (0.55, c), (1, darken(c, 0.25))],
                      cx=0.4, cy=0.36, r=0.72)
    svg.circle(BC, BC, BR, fill=body)
    stripe = "#FFFFFF" if not is_light(c) else darken(c, 0.2)
    for rot in (0, 120, 240):
        svg.path("M48,3 A58,58 0 0 1 48,93 A110,110 0 0 0 48,3 Z", fill=stripe, opacity=0.45,
                 transform="rotate(%d 48 48)" % rot)
    ball_outline(svg, c)
    svg.ellipse(0, 0, 14, 8, fill="#FFFFFF", opacity=0.7, transform="translate(34 26) rotate(-30)")


def ball_jelly(svg, c):
    body = svg.radial([(0, lighten(c, 0.55), 0.92), (0.7, c, 0.96), (1, darken(c, 0.15))],
                      cx=0.5, cy=0.58, r=0.55)
    svg.circle(BC, BC, BR, fill=body)
    svg.circle(BC, BC, BR - 2, fill="none", stroke=lighten(c, 0.55), stroke_width=3,
               stroke_opacity=0.8)
    svg.circle(BC, BC, BR, fill="none", stroke=darken(c, 0.3), stroke_width=1.5,
               stroke_opacity=0.6)
    svg.path("M17,44 A31,31 0 0 1 52,15 A34,26 0 0 0 17,44 Z", fill="#FFFFFF", opacity=0.75)
    svg.circle(64, 22, 5, fill="#FFFFFF", opacity=0.8)
    svg.ellipse(48, 78, 18, 6, fill="#FFFFFF", opacity=0.25)


def symbol(svg, number, col, edge):
    """The colour-blind mark of a colour number, centred on the ball."""
    common = dict(fill=col, stroke=edge, stroke_width=1.5, stroke_linejoin="round")
    cx, cy = BC, BC + 1
    if number == 1:  # heart
        svg.path("M48,70 C30,57 22,48 22,38 C22,29 29,23 36,23 C42,23 46,27 48,31 "
                 "C50,27 54,23 60,23 C67,23 74,29 74,38 C74,48 66,57 48,70 Z", **common)
    elif number == 2:  # triangle
        svg.path(rounded_poly_path(regular(cx, cy + 4, 27, 3), 4), **common)
    elif number == 3:  # star
        svg.path(rounded_poly_path(star_points(cx, cy, 27, 12), 2), **common)
    elif number == 4:  # plus
        svg.path(rounded_poly_path([(41, 24), (55, 24), (55, 41), (72, 41), (72, 55), (55, 55),
                                    (55, 72), (41, 72), (41, 55), (24, 55), (24, 41), (41, 41)],
                                   2.5), **common)
    elif number == 5:  # ring
        svg.circle(cx, cy, 18, fill="none", stroke=edge, stroke_width=13)
        svg.circle(cx, cy, 18, fill="none", stroke=col, stroke_width=10)
    elif number == 6:  # square
        svg.rect(27, 27, 42, 42, 5, **common)
    elif number == 7:  # diamond
        svg.path(rounded_poly_path([(48, 20), (74, 48), (48, 76), (22, 48)], 4), **common)
    elif number == 8:  # dot
        svg.circle(cx, cy, 15, **common)
    elif number == 9:  # hexagon
        svg.path(rounded_poly_path(regular(cx, cy, 25, 6, start=0), 3), **common)
    elif number == 10:  # cross
        svg.path(rounded_poly_path([(30, 24), (48, 41), (66, 24), (72, 30), (55, 48), (72, 66),
                                    (66, 72), (48, 55), (30, 72), (24, 66), (41, 48), (24, 30)],
                                   2.5), **common)
    elif number == 11:  # crescent
        svg.path("M56,24 A25,25 0 1 0 70,62 A20,20 0 1 1 56,24 Z", **common)
    elif number == 12:  # two bars
        svg.rect(29, 24, 14, 48, 4, **common)
        svg.rect(53, 24, 14, 48, 4, **common)


def ball_symbols(svg, c, number):
    ball_matte(svg, c)
    if is_light(c):
        col, edge = PALETTE["ink"], lighten(c, 0.6)
    else:
        col, edge = "#FFFFFF", darken(c, 0.35)
    symbol(svg, number, col, edge)


def draw_ball(svg, style, number):
    c = BALL_COLOURS[number - 1][2]
    if style == 1:
        ball_glossy(svg, c)
    elif style == 2:
        ball_matte(svg, c)
    elif style == 3:
        ball_gem(svg, c)
    elif style == 4:
        ball_candy(svg, c)
    elif style == 5:
        ball_jelly(svg, c)
    else:
        ball_symbols(svg, c, number)


def balls(out):
    for style in range(1, len(BALL_STYLE_NAMES) + 1):
        for number, _, _ in BALL_COLOURS:
            svg = Svg(BALL_SIZE, BALL_SIZE)
            draw_ball(svg, style, number)
            out["UI/Style%d_Ball%d.svg" % (style, number)] = svg.render()


# ---------------------------------------------------------------------------
# Tubes (120 x 440): glass with a rim; balls are drawn over them.
# ---------------------------------------------------------------------------

TUBE_BODY = "M8,22 L8,384 A52,52 0 0 0 112,384 L112,22 Z"
TUBE_STYLES = {
    # name: (body tint, tint opacity, outline, rim top, rim bottom, rim edge)
    1: ("#FFFFFF", 0.16, "#FFFFFF", "#FFFFFF", "#BFE2FF", "#7FB8E8"),
    2: ("#BDF0FF", 0.34, "#E8FBFF", "#B9F3DC", "#6FD6AE", "#3FA883"),
    3: ("#FFF3C4", 0.18, "#FFD866", "#FFE9A3", "#E9A92B", "#A86E12"),
    4: ("#FFC2DD", 0.3, "#FFC4DF", "#FFB3D4", "#F06FA8", "#C0467F"),
    5: ("#E9FFD9", 0.2, "#E2F5C8", "#E8C58E", "#B07B43", "#7A4F25"),
    6: ("#262A55", 0.45, "#6FF3FF", "#FF8CF0", "#C04FE0", "#7D2AA8"),
}


def draw_tube(svg, style):
    tint, tintOp, line, rimA, rimB, rimEdge = TUBE_STYLES[style]
    # A faint dark edge behind the light outline keeps the tube readable on pale
    # wallpapers; the light outline does the same on dark ones.
    svg.path(TUBE_BODY, fill="none", stroke=PALETTE["shadow"], stroke_width=8, stroke_opacity=0.18)
    glass = svg.linear([(0, "#FFFFFF", 0.42), (0.22, tint, tintOp), (0.7, tint, tintOp * 0.7),
                        (1, "#FFFFFF", 0.3)], 0, 0, 1, 0)
    svg.path(TUBE_BODY, fill=glass)
    if style == 2:  # frosted foot
        svg.path("M8,330 L8,384 A52,52 0 0 0 112,384 L112,330 Z", fill="#FFFFFF", opacity=0.28)
    if style == 3:  # gold band round the foot
        svg.path("M14,392 A46,46 0 0 0 106,392", fill="none", stroke=rimB, stroke_width=7,
                 stroke_linecap="round", stroke_opacity=0.85)
    if style == 5:  # bamboo knots and a wooden foot ring
        for y in (150, 290):
            svg.rect(5, y, 110, 9, 4.5, fill=rimB, opacity=0.85)
            svg.rect(12, y + 1, 60, 3, 1.5, fill="#FFFFFF", opacity=0.45)
        svg.path("M14,392 A46,46 0 0 0 106,392", fill="none", stroke=rimB, stroke_width=7,
                 stroke_linecap="round", stroke_opacity=0.85)
    if style == 6:  # neon glow
        svg.path(TUBE_BODY, fill="none", stroke=line, stroke_width=12, stroke_opacity=0.18)
        svg.path(TUBE_BODY, fill="none", stroke=line, stroke_width=7, stroke_opacity=0.3)
    svg.path(TUBE_BODY, fill="none", stroke=line, stroke_width=4, stroke_opacity=0.9,
             stroke_linejoin="round")
    # Reflections.
    svg.rect(18, 44, 10, 320, 5, fill="#FFFFFF", opacity=0.5 if style != 6 else 0.3)
    svg.rect(95, 60, 5, 120, 2.5, fill="#FFFFFF", opacity=0.3)
    svg.path("M22,392 A40,40 0 0 0 44,424", fill="none", stroke="#FFFFFF", stroke_width=4,
             stroke_linecap="round", stroke_opacity=0.45)
    # Rim.
    rim = svg.linear([(0, rimA), (1, rimB)])
    svg.rect(1, 6, 118, 26, 13, fill=rim, stroke=rimEdge, stroke_width=2.5)
    svg.rect(12, 10, 70, 6, 3, fill="#FFFFFF", opacity=0.6)
    if style == 4:
        for x in (28, 52, 76, 100):
            svg.circle(x, 22, 3.5, fill="#FFFFFF", opacity=0.85)
    if style == 6:
        svg.rect(1, 6, 118, 26, 13, fill="none", stroke=rimA, stroke_width=8, stroke_opacity=0.25)


def tubes(out):
    for style in range(1, len(TUBE_STYLE_NAMES) + 1):
        svg = Svg(TUBE_W, TUBE_H)
        draw_tube(svg, style)
        out["UI/Style%d_buret.svg" % style] = svg.render()


# ---------------------------------------------------------------------------
# Style trial pictures (240 x 240): a round badge with the style on show.
# ---------------------------------------------------------------------------

TRY_SIZE = 240


def badge(svg, inner="#FFFFFF", outer=None):
    outer = outer or PALETTE["sky"]
    svg.circle(120, 124, 112, fill=PALETTE["shadow"], opacity=0.18)
    face = svg.radial([(0, inner), (0.7, lighten(outer, 0.45)), (1, outer)], 0.5, 0.42, 0.6)
    svg.circle(120, 118, 112, fill=face, stroke="#FFFFFF", stroke_width=6)
    for x, y, r in ((40, 52, 9), (200, 70, 6), (206, 176, 8)):
        svg.polygon(star_points(x, y, r, r * 0.3, 4), fill="#FFFFFF", opacity=0.9)


def try_pictures(out):
    for style in range(1, len(BALL_STYLE_NAMES) + 1):
        svg = Svg(TRY_SIZE, TRY_SIZE)
        badge(svg)
        for number, x, y in ((8, 72, 140), (3, 120, 62), (6, 168, 140)):
            svg.begin(translate(x - 40, y - 40, 80.0 / BALL_SIZE))
            draw_ball(svg, style, number)
            svg.end()
        out["UI/Style%d_Try_Ball.svg" % style] = svg.render()
    for style in range(1, len(TUBE_STYLE_NAMES) + 1):
        svg = Svg(TRY_SIZE, TRY_SIZE)
        badge(svg, outer=PALETTE["mint"])
        s = 0.47
        svg.begin(translate(120 - TUBE_W * s / 2, 16, s))
        draw_tube(svg, style)
        for i, number in enumerate((6, 3, 8)):
            cx, cy = TUBE_SLOTS[i]
            svg.begin(translate(cx - 48, cy - 48))
            draw_ball(svg, 1, number)
            svg.end()
        svg.end()
        out["UI/Style%d_Try_buret.svg" % style] = svg.render()


# ---------------------------------------------------------------------------
# Wallpapers (720 x 1280) with their shop thumbnails (180 x 320) and trial
# badges (240 x 240). The middle of each wallpaper, where the board sits, is
# kept calm: decoration gathers at the edges and stays low in contrast.
# ---------------------------------------------------------------------------


class Lcg:
    """A tiny seeded generator so the scattered decoration never changes."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 4294967296.0

    def range(self, a, b):
        return a + (b - a) * self.next()


def edge_point(rnd, margin=140):
    """A point that prefers the edges of the wallpaper over its centre."""
    while True:
        x, y = rnd.range(0, WALL_W), rnd.range(0, WALL_H)
        if x < margin or x > WALL_W - margin or y < 260 or y > WALL_H - 220:
            return x, y


def cloud(svg, x, y, s, opacity):
    svg.begin(translate(x, y, s), opacity=opacity)
    for cx, cy, r in ((0, 0, 46), (50, -22, 58), (104, 0, 44), (52, 18, 50)):
        svg.circle(cx, cy, r, fill="#FFFFFF")
    svg.end()


def sky_gradient(svg, stops):
    svg.rect(0, 0, WALL_W, WALL_H, fill=svg.linear(stops))


def wall_sky(svg, rnd):
    sky_gradient(svg, [(0, "#8FD0FF"), (0.55, "#CFE6FF"), (1, "#F4E8FF")])
    for x, y, sc in ((-40, 150, 1.3), (470, 90, 1.0), (560, 520, 0.7), (-30, 980, 0.9),
                     (430, 1150, 1.4)):
        cloud(svg, x, y, sc, 0.8)
    for _ in range(14):
        x, y = edge_point(rnd)
        svg.circle(x, y, rnd.range(6, 16), fill="none", stroke="#FFFFFF", stroke_width=3,
                   stroke_opacity=0.6)


def wall_mint(svg, rnd):
    sky_gradient(svg, [(0, "#BFF3DF"), (0.6, "#E6FBF0"), (1, "#FFF8E6")])
    for _ in range(16):
        x, y = edge_point(rnd, 180)
        r = rnd.range(30, 110)
        svg.circle(x, y, r, fill=mix("#7EE0B5", "#FFFFFF", rnd.range(0.2, 0.7)),
                   opacity=rnd.range(0.25, 0.45))
    for _ in range(10):
        x, y = edge_point(rnd)
        svg.polygon(star_points(x, y, 12, 3.5, 4), fill="#FFFFFF", opacity=0.8)


def wall_sunset(svg, rnd):
    sky_gradient(svg, [(0, "#FFD9A6"), (0.5, "#FFB9C2"), (1, "#C6A3EA")])
    sun = svg.radial([(0, "#FFF7D6"), (0.6, "#FFE7A8", 0.8), (1, "#FFD9A6", 0)])
    svg.circle(360, 300, 230, fill=sun)
    hills = [("#B58CDB", 0.55, 1040, 90), ("#9A77CF", 0.7, 1110, 70), ("#7E5FB9", 0.85, 1180, 60)]
    for col, op, base, amp in hills:
        phase = rnd.range(0, 6.28)
        d = "M0,%s" % f(WALL_H)
        for i in range(0, 13):
            x = i * 60
            y = base - amp * (0.5 + 0.5 * math.sin(phase + i * 0.7))
            d += " L%s,%s" % (f(x), f(y))
        d += " L720,1280 Z"
        svg.path(d, fill=col, opacity=op, stroke_linejoin="round")
    for _ in range(5):
        x, y = rnd.range(40, 680), rnd.range(120, 520)
        svg.path("M%s,%s q10,-10 20,0 q10,-10 20,0" % (f(x), f(y)), fill="none",
                 stroke="#8A5FA8", stroke_width=3, stroke_linecap="round", stroke_opacity=0.5)


def wall_night(svg, rnd):
    sky_gradient(svg, [(0, "#1D2A5C"), (0.6, "#35307A"), (1, "#553D8F")])
    for _ in range(110):
        x, y = rnd.range(0, WALL_W), rnd.range(0, WALL_H - 120)
        svg.circle(x, y, rnd.range(1.2, 3.4), fill="#FFFFFF", opacity=rnd.range(0.3, 0.9))
    for _ in range(8):
        x, y = edge_point(rnd)
        svg.polygon(star_points(x, y, 14, 3, 4), fill="#FFF3C4", opacity=0.85)
    glow = svg.radial([(0, "#FFF3C4", 0.35), (1, "#FFF3C4", 0)])
    svg.circle(580, 170, 150, fill=glow)
    svg.path("M600,90 A80,80 0 1 0 660,230 A64,64 0 1 1 600,90 Z", fill="#FFF0B8")
    svg.path("M0,1280 L0,1190 Q180,1130 360,1180 T720,1160 L720,1280 Z", fill="#2A2360",
             opacity=0.9)


def wall_candy(svg, rnd):
    svg.rect(0, 0, WALL_W, WALL_H, fill="#FFE4EF")
    dx = math.tan(math.radians(30)) * WALL_H
    for i in range(-8, 10):
        x = i * 110
        band = [(x, 0), (x + 60, 0), (x + 60 + dx, WALL_H), (x + dx, WALL_H)]
        band = clip_to_rect(band, 0, 0, WALL_W, WALL_H)
        if len(band) >= 3:
            svg.polygon(band, fill="#FFD2E4", opacity=0.8)
    cols = ["#FF8FB8", "#FFD36B", "#8ED8FF", "#A98BF0", "#7EE0B5"]
    for _ in range(40):
        x, y = edge_point(rnd)
        svg.rect(-8, -3, 16, 6, 3, fill=cols[int(rnd.next() * len(cols))], opacity=0.8,
                 transform=translate(x, y, rot=rnd.range(0, 180)))
    fade = svg.linear([(0, "#FFFFFF", 0), (0.5, "#FFFFFF", 0.35), (1, "#FFFFFF", 0)])
    svg.rect(0, 0, WALL_W, WALL_H, fill=fade)


def wall_ocean(svg, rnd):
    sky_gradient(svg, [(0, "#9BEAF7"), (0.5, "#4DB8DE"), (1, "#2B78BF")])
    for i in range(5):
        x = 60 + i * 150
        svg.polygon([(x, 0), (x + 70, 0), (x + 200, 1280), (x + 110, 1280)], fill="#FFFFFF",
                    opacity=0.06)
    for _ in range(26):
        x, y = edge_point(rnd)
        r = rnd.range(5, 22)
        svg.circle(x, y, r, fill="#FFFFFF", fill_opacity=0.12, stroke="#FFFFFF",
                   stroke_width=2.5, stroke_opacity=0.55)
        svg.circle(x - r * 0.35, y - r * 0.35, r * 0.25, fill="#FFFFFF", opacity=0.6)
    for base, col, op in ((1150, "#8FE3F0", 0.35), (1200, "#D8F7FF", 0.3)):
        d = "M0,1280 L0,%d" % base
        for i in range(6):
            d += " q60,-30 120,0" if i % 2 == 0 else " q60,30 120,0"
        d += " L720,1280 Z"
        svg.path(d, fill=col, opacity=op)


def leaf(svg, x, y, s, rot, col, opacity):
    svg.begin(translate(x, y, s, rot), opacity=opacity)
    svg.path("M0,-40 C24,-26 26,20 0,40 C-26,20 -24,-26 0,-40 Z", fill=col)
    svg.path("M0,-34 L0,36", stroke=lighten(col, 0.35), stroke_width=3, stroke_linecap="round")
    svg.end()


def wall_forest(svg, rnd):
    sky_gradient(svg, [(0, "#DDF6C8"), (0.55, "#A6E0A8"), (1, "#4FA877")])
    rays = svg.linear([(0, "#FFFDE0", 0.5), (1, "#FFFDE0", 0)])
    svg.polygon([(120, 0), (360, 0), (720, 900), (460, 900)], fill=rays)
    greens = ["#3F9E6E", "#5DBB74", "#88CF6A", "#2E7F5A"]
    for _ in range(34):
        x, y = edge_point(rnd, 150)
        leaf(svg, x, y, rnd.range(0.7, 1.6), rnd.range(-180, 180),
             greens[int(rnd.next() * len(greens))], rnd.range(0.45, 0.8))
    for _ in range(12):
        x, y = edge_point(rnd)
        svg.circle(x, y, rnd.range(3, 6), fill="#FFF7B0", opacity=0.85)


def wall_galaxy(svg, rnd):
    bg = svg.radial([(0, "#6A4BC9"), (0.55, "#2F2270"), (1, "#140F33")], 0.5, 0.45, 0.75)
    svg.rect(0, 0, WALL_W, WALL_H, fill=bg)
    for cx, cy, rx, ry, col, rot in ((180, 300, 260, 120, "#FF7EC8", -25),
                                     (560, 900, 280, 130, "#52DDF0", -30),
                                     (380, 620, 300, 90, "#B48CFF", -28)):
        neb = svg.radial([(0, col, 0.35), (1, col, 0)])
        svg.ellipse(0, 0, rx, ry, fill=neb, transform=translate(cx, cy, rot=rot))
    for _ in range(150):
        x, y = rnd.range(0, WALL_W), rnd.range(0, WALL_H)
        svg.circle(x, y, rnd.range(1, 3), fill="#FFFFFF", opacity=rnd.range(0.3, 1))
    for _ in range(10):
        x, y = edge_point(rnd)
        svg.polygon(star_points(x, y, 16, 3, 4), fill="#FFFFFF", opacity=0.9)
    planet = svg.linear([(0, "#FFC9A6"), (1, "#E4589A")], 0, 0, 1, 1)
    svg.circle(110, 1130, 60, fill=planet)
    svg.ellipse(0, 0, 95, 18, fill="none", stroke="#FFE3C4", stroke_width=6, stroke_opacity=0.8,
                transform=translate(110, 1130, rot=-18))


WALLPAPERS = [wall_sky, wall_mint, wall_sunset, wall_night, wall_candy, wall_ocean, wall_forest,
              wall_galaxy]


def draw_wallpaper(svg, number):
    WALLPAPERS[number - 1](svg, Lcg(7919 * number))


def wallpapers(out):
    for n in range(1, len(WALLPAPERS) + 1):
        svg = Svg(WALL_W, WALL_H)
        draw_wallpaper(svg, n)
        out["Style_WallPaper/Style%d_WallPaper.svg" % n] = svg.render()

        thumb = Svg(180, 320)
        thumb.begin(translate(0, 0, 0.25))
        draw_wallpaper(thumb, n)
        thumb.end()
        thumb.rect(3, 3, 174, 314, 10, fill="none", stroke="#FFFFFF", stroke_width=6)
        out["UI/Style%d_WallPaper_shop.svg" % n] = thumb.render()

        # The little phone shows the wallpaper; the badge is painted after it
        # as a ring with a hole so that decoration reaching past the screen's
        # edge is covered again.
        trial = Svg(TRY_SIZE, TRY_SIZE)
        trial.circle(120, 124, 112, fill=PALETTE["shadow"], opacity=0.18)
        s = 108.0 / WALL_W
        trial.begin(translate(66, 22, s))
        draw_wallpaper(trial, n)
        trial.end()
        outer = PALETTE["peach"]
        face = trial.radial([(0, "#FFFFFF"), (0.7, lighten(outer, 0.45)), (1, outer)],
                            0.5, 0.42, 0.6)
        trial.path("M8,118 A112,112 0 1 0 232,118 A112,112 0 1 0 8,118 Z "
                   "M66,22 L174,22 L174,214 L66,214 Z", fill=face, fill_rule="evenodd")
        trial.circle(120, 118, 112, fill="none", stroke="#FFFFFF", stroke_width=6)
        trial.rect(64, 20, 112, 196, 10, fill="none", stroke=PALETTE["ink"], stroke_width=8)
        trial.rect(102, 25, 36, 6, 3, fill=PALETTE["ink"])
        out["UI/WallPaper_Try_%d.svg" % n] = trial.render()


# ---------------------------------------------------------------------------
# Icons (128 x 128 unless noted). One recipe for all: a soft vertical gradient,
# an outline in a deeper shade of the same hue, a white gloss, and a faint
# ground shadow, so icons from every screen sit together.
# ---------------------------------------------------------------------------

ICON = 128


def paint(svg, c, width=5.0):
    grad = svg.linear([(0, lighten(c, 0.32)), (0.55, c), (1, darken(c, 0.1))])
    return dict(fill=grad, stroke=darken(c, 0.38), stroke_width=width, stroke_linejoin="round",
                stroke_linecap="round")


def ground(svg, cx=64, cy=116, rx=40, ry=7):
    svg.ellipse(cx, cy, rx, ry, fill=PALETTE["shadow"], opacity=0.15)


def gloss(svg, x, y, w, h, rot=0):
    svg.ellipse(0, 0, w / 2, h / 2, fill="#FFFFFF", opacity=0.55,
                transform=translate(x, y, rot=rot))


def stroke_only(c, width):
    return dict(fill="none", stroke=c, stroke_width=width, stroke_linecap="round",
                stroke_linejoin="round")


def coin_face(svg, cx, cy, r):
    svg.circle(cx, cy + r * 0.1, r, fill=PALETTE["sun_deep"])
    face = svg.linear([(0, "#FFE69A"), (0.5, PALETTE["sun"]), (1, "#F5B22E")])
    svg.circle(cx, cy, r, fill=face, stroke=darken(PALETTE["sun_deep"], 0.25),
               stroke_width=max(2.0, r * 0.09))
    svg.circle(cx, cy, r * 0.72, fill="none", stroke=PALETTE["sun_deep"],
               stroke_width=max(1.5, r * 0.07), stroke_opacity=0.8)
    svg.path(rounded_poly_path(star_points(cx, cy, r * 0.46, r * 0.2), r * 0.04),
             fill="#FFF3C4", stroke=PALETTE["sun_deep"], stroke_width=max(1.0, r * 0.05))
    svg.ellipse(0, 0, r * 0.34, r * 0.16, fill="#FFFFFF", opacity=0.6,
                transform=translate(cx - r * 0.36, cy - r * 0.5, rot=-30))


def coin_stack(svg, cx, base, n, rx=30.0, ry=10.0, t=9.0):
    edge = darken(PALETTE["sun_deep"], 0.25)
    for i in range(n):
        y = base - i * t
        svg.path("M%s,%s L%s,%s A%s,%s 0 0 0 %s,%s L%s,%s Z" % (
            f(cx - rx), f(y - t), f(cx - rx), f(y), f(rx), f(ry), f(cx + rx), f(y),
            f(cx + rx), f(y - t)), fill=PALETTE["sun_deep"], stroke=edge, stroke_width=2.5)
        top = svg.linear([(0, "#FFE69A"), (1, PALETTE["sun"])])
        svg.ellipse(cx, y - t, rx, ry, fill=top, stroke=edge, stroke_width=2.5)
        svg.ellipse(cx, y - t, rx * 0.62, ry * 0.55, fill="none", stroke=PALETTE["sun_deep"],
                    stroke_width=2, stroke_opacity=0.8)


def gem(svg, cx, cy, s, c):
    """A cut gem, about 92*s wide and 76*s tall, centred on (cx, cy)."""
    def P(x, y):
        return (cx + x * s, cy + y * s)
    tl, tr = P(-24, -30), P(24, -30)
    gl, gr = P(-46, -10), P(46, -10)
    bottom = P(0, 46)
    ml, mr = P(-14, -10), P(14, -10)
    edge = dict(stroke=lighten(c, 0.55), stroke_width=1.5 * s, stroke_linejoin="round",
                stroke_opacity=0.8)
    svg.polygon([tl, tr, gr, bottom, gl], fill=c, stroke=darken(c, 0.4), stroke_width=5 * s,
                stroke_linejoin="round")
    svg.polygon([tl, ml, gl], fill=lighten(c, 0.35), **edge)
    svg.polygon([tl, tr, mr, ml], fill=lighten(c, 0.55), **edge)
    svg.polygon([tr, gr, mr], fill=lighten(c, 0.15), **edge)
    svg.polygon([gl, ml, bottom], fill=lighten(c, 0.1), **edge)
    svg.polygon([ml, mr, bottom], fill=lighten(c, 0.3), **edge)
    svg.polygon([mr, gr, bottom], fill=darken(c, 0.15), **edge)
    svg.polygon(star_points(cx - 16 * s, cy - 20 * s, 8 * s, 2 * s, 4), fill="#FFFFFF")


def letters(svg, word, x, y, h, col, width):
    """Block capitals drawn as strokes: the art never uses fonts."""
    w = h * 0.62
    shapes = {
        "V": [[(0, 0), (0.5, 1), (1, 0)]],
        "I": [[(0.5, 0), (0.5, 1)]],
        "P": [[(0, 1), (0, 0), (0.7, 0), (1, 0.25), (0.7, 0.5), (0, 0.5)]],
        "A": [[(0, 1), (0.5, 0), (1, 1)], [(0.22, 0.6), (0.78, 0.6)]],
        "D": [[(0, 0), (0, 1), (0.55, 1), (1, 0.7), (1, 0.3), (0.55, 0), (0, 0)]],
    }
    adv = {"I": 0.45}
    cx = x
    for ch in word:
        k = adv.get(ch, 1.0)
        for stroke in shapes[ch]:
            p = [(cx + (px * k if ch == "I" else px) * w, y + py * h) for px, py in stroke]
            svg.polyline(p, **stroke_only(col, width))
        cx += w * k + h * 0.28


def slash(svg):
    svg.line(26, 26, 102, 102, stroke="#FFFFFF", stroke_width=16, stroke_linecap="round")
    svg.line(26, 26, 102, 102, stroke=PALETTE["coral"], stroke_width=10, stroke_linecap="round")


def icon_revoke(svg, c=None):
    """An arrow curling back over the top to the left, its head pointing down."""
    c = c or PALETTE["sky_deep"]
    ground(svg)
    cx, cy, r = 68.0, 70.0, 34.0
    a0, a1 = math.radians(60), math.radians(-160)
    p0 = (cx + r * math.cos(a0), cy + r * math.sin(a0))
    p1 = (cx + r * math.cos(a1), cy + r * math.sin(a1))
    body = "M%s,%s A%s,%s 0 1 0 %s,%s" % (f(p0[0]), f(p0[1]), f(r), f(r), f(p1[0]), f(p1[1]))
    svg.path(body, **stroke_only(darken(c, 0.38), 24))
    svg.path(body, **stroke_only(c, 15))
    d = (math.sin(a1), -math.cos(a1))  # direction of travel at the end
    nrm = (-d[1], d[0])
    tip = (p1[0] + 24 * d[0], p1[1] + 24 * d[1])
    base = (p1[0] - 2 * d[0], p1[1] - 2 * d[1])
    head = [tip, (base[0] + 20 * nrm[0], base[1] + 20 * nrm[1]),
            (base[0] - 20 * nrm[0], base[1] - 20 * nrm[1])]
    svg.path(rounded_poly_path(head, 4), **paint(svg, c))
    svg.path("M%s,%s A%s,%s 0 0 1 %s,%s" % (f(cx - 12), f(cy - r + 4), f(r - 4), f(r - 4),
                                           f(cx + r - 8), f(cy - 10)), **stroke_only("#FFFFFF", 4))


def icon_trans(svg):
    c = PALETTE["peach"]
    ground(svg)
    edge = darken(c, 0.38)
    for d in ("M18,40 C58,40 66,88 102,88", "M18,88 C58,88 66,40 102,40"):
        svg.path(d, **stroke_only(edge, 20))
    for d in ("M18,40 C58,40 66,88 102,88", "M18,88 C58,88 66,40 102,40"):
        svg.path(d, **stroke_only(c, 11))
    for y in (40, 88):
        svg.path(rounded_poly_path([(96, y - 18), (122, y), (96, y + 18)], 3), **paint(svg, c))


def icon_magic(svg):
    ground(svg)
    wand = PALETTE["grape"]
    svg.line(30, 104, 78, 50, stroke=darken(wand, 0.45), stroke_width=17, stroke_linecap="round")
    svg.line(30, 104, 78, 50, stroke=wand, stroke_width=10, stroke_linecap="round")
    svg.line(40, 93, 50, 82, stroke="#FFFFFF", stroke_width=10, stroke_linecap="butt")
    svg.path(rounded_poly_path(star_points(86, 40, 30, 13), 3), **paint(svg, PALETTE["sun"]))
    gloss(svg, 80, 32, 12, 6, -30)
    for x, y, r in ((30, 30, 10), (112, 82, 8), (60, 16, 6)):
        svg.polygon(star_points(x, y, r, r * 0.3, 4), fill=PALETTE["sun_deep"])


def icon_add_bottle(svg):
    ground(svg)
    svg.begin(translate(26, 8, 0.25))
    draw_tube(svg, 1)
    svg.end()
    svg.circle(40, 44, 14, fill=BALL_COLOURS[7][2])
    svg.circle(40, 72, 14, fill=BALL_COLOURS[2][2])
    svg.circle(40, 100, 14, fill=BALL_COLOURS[5][2])
    plus_badge(svg, 92, 84, 26)


def plus_badge(svg, cx, cy, r):
    svg.circle(cx, cy, r, **paint(svg, PALETTE["leaf"], 4))
    svg.path("M%s,%s L%s,%s M%s,%s L%s,%s" % (f(cx - r * 0.5), f(cy), f(cx + r * 0.5), f(cy),
                                              f(cx), f(cy - r * 0.5), f(cx), f(cy + r * 0.5)),
             **stroke_only("#FFFFFF", r * 0.3))


def icon_coin(svg, size):
    coin_face(svg, size / 2, size / 2 - size * 0.04, size * 0.42)


def icon_coin_pile(svg, level):
    ground(svg, rx=48)
    if level == 1:
        coin_face(svg, 64, 60, 44)
    elif level == 2:
        coin_face(svg, 48, 66, 36)
        coin_face(svg, 80, 56, 36)
    elif level == 3:
        coin_stack(svg, 64, 110, 7, rx=38, ry=13, t=10)
    elif level == 4:
        coin_stack(svg, 40, 112, 5, rx=26, ry=9, t=9)
        coin_stack(svg, 88, 112, 7, rx=26, ry=9, t=9)
        coin_face(svg, 64, 76, 30)
    else:
        chest(svg, opened=True)


def chest(svg, full=False, opened=False):
    wood = "#C9853F"
    band = PALETTE["sun_deep"]
    ground(svg, rx=52)
    if full or opened:
        glow = svg.radial([(0, "#FFF3C4", 0.9), (1, "#FFF3C4", 0)])
        svg.circle(64, 44, 56, fill=glow)
    if opened:
        svg.path("M18,48 L30,14 L98,14 L110,48 Z", **paint(svg, wood))
        svg.path("M24,44 L34,20 L94,20 L104,44 Z", fill=darken(wood, 0.45))
    if full or opened:
        for x, y in ((44, 52), (64, 44), (84, 52), (54, 38), (76, 38)):
            coin_face(svg, x, y, 13)
    svg.rect(14, 54, 100, 56, 10, **paint(svg, wood))
    if not opened:
        svg.path("M14,62 Q14,22 64,22 Q114,22 114,62 Z", **paint(svg, lighten(wood, 0.1)))
    for x in (34, 94):
        svg.rect(x - 6, 54, 12, 56, 2, fill=band, stroke=darken(band, 0.3), stroke_width=2)
    svg.rect(52, 60, 24, 26, 5, **paint(svg, PALETTE["sun"], 3))
    svg.circle(64, 70, 4, fill=darken(band, 0.5))
    svg.rect(62, 70, 4, 9, 2, fill=darken(band, 0.5))


def icon_diamond(svg, size=ICON):
    s = size / 128.0
    svg.ellipse(64 * s, 116 * s, 36 * s, 6 * s, fill=PALETTE["shadow"], opacity=0.15)
    gem(svg, 64 * s, 60 * s, 1.15 * s, "#4FB6FF")


def icon_lock(svg):
    ground(svg, rx=34)
    svg.path("M40,58 L40,42 A24,24 0 0 1 88,42 L88,58", **stroke_only(darken(PALETTE["slate"], 0.3), 18))
    svg.path("M40,58 L40,42 A24,24 0 0 1 88,42 L88,58", **stroke_only(lighten(PALETTE["slate"], 0.3), 9))
    svg.rect(26, 54, 76, 58, 14, **paint(svg, PALETTE["sun"]))
    svg.circle(64, 78, 8, fill=darken(PALETTE["sun_deep"], 0.45))
    svg.path("M60,80 L57,98 L71,98 L68,80 Z", fill=darken(PALETTE["sun_deep"], 0.45))
    gloss(svg, 44, 64, 22, 8)


def icon_star(svg, filled=True, size=ICON):
    s = size / 128.0
    pts_ = star_points(64 * s, 66 * s, 56 * s, 26 * s)
    if filled:
        svg.ellipse(64 * s, 118 * s, 38 * s, 6 * s, fill=PALETTE["shadow"], opacity=0.15)
        svg.path(rounded_poly_path(pts_, 7 * s), **paint(svg, PALETTE["sun"], 5 * s))
        svg.path(rounded_poly_path(star_points(64 * s, 66 * s, 36 * s, 17 * s), 4 * s),
                 fill="#FFFFFF", opacity=0.22)
        gloss(svg, 50 * s, 46 * s, 18 * s, 9 * s, -35)
    else:
        svg.path(rounded_poly_path(pts_, 7 * s), fill="#DCD9EA", stroke=PALETTE["slate"],
                 stroke_width=5 * s, stroke_linejoin="round")
        svg.path(rounded_poly_path(star_points(64 * s, 70 * s, 34 * s, 16 * s), 4 * s),
                 fill=PALETTE["slate"], opacity=0.25)


def crown(svg, cx, cy, s, c):
    p = [(-40, 22), (-46, -18), (-20, 2), (0, -30), (20, 2), (46, -18), (40, 22)]
    svg.path(rounded_poly_path([(cx + x * s, cy + y * s) for x, y in p], 4 * s),
             **paint(svg, c, 4.5 * s))
    for x, y in ((-46, -20), (0, -32), (46, -20)):
        svg.circle(cx + x * s, cy + y * s, 7 * s, **paint(svg, PALETTE["coral"], 3 * s))
    svg.rect(cx - 40 * s, cy + 16 * s, 80 * s, 12 * s, 5 * s, **paint(svg, darken(c, 0.05), 3.5 * s))


def icon_vip(svg):
    ground(svg, rx=50)
    svg.rect(8, 52, 112, 58, 22, **paint(svg, PALETTE["grape"]))
    letters(svg, "VIP", 28, 64, 34, "#FFFFFF", 8)
    crown(svg, 64, 34, 0.62, PALETTE["sun"])


def icon_shop(svg):
    ground(svg, rx=46)
    c = PALETTE["peach"]
    svg.path("M44,44 L44,34 A20,20 0 0 1 84,34 L84,44", **stroke_only(darken(c, 0.4), 12))
    svg.path("M44,44 L44,34 A20,20 0 0 1 84,34 L84,44", **stroke_only(lighten(c, 0.4), 5))
    svg.path(rounded_poly_path([(22, 40), (106, 40), (112, 112), (16, 112)], 10), **paint(svg, c))
    svg.path(rounded_poly_path(star_points(64, 78, 22, 10), 3), fill="#FFFFFF", opacity=0.9)
    gloss(svg, 36, 54, 14, 8)


def icon_sign(svg):
    ground(svg, rx=46)
    svg.rect(16, 24, 96, 88, 14, fill="#FFFFFF", stroke=darken(PALETTE["mist"], 0.3), stroke_width=5)
    svg.path("M16,54 L16,38 A14,14 0 0 1 30,24 L98,24 A14,14 0 0 1 112,38 L112,54 Z",
             **paint(svg, PALETTE["coral"]))
    for x in (40, 88):
        svg.rect(x - 5, 12, 10, 24, 5, fill=PALETTE["ink_soft"])
    svg.path("M40,80 L56,96 L88,66", **stroke_only(darken(PALETTE["leaf"], 0.3), 15))
    svg.path("M40,80 L56,96 L88,66", **stroke_only(PALETTE["leaf"], 8))


def wheel(svg, cx, cy, r, colours, rim):
    n = len(colours)
    for i, col in enumerate(colours):
        a0 = math.radians(-90 - 180.0 / n + 360.0 * i / n)
        a1 = math.radians(-90 + 180.0 / n + 360.0 * i / n)
        svg.path("M%s,%s L%s,%s A%s,%s 0 0 1 %s,%s Z" % (
            f(cx), f(cy), f(cx + r * math.cos(a0)), f(cy + r * math.sin(a0)), f(r), f(r),
            f(cx + r * math.cos(a1)), f(cy + r * math.sin(a1))), fill=col,
            stroke="#FFFFFF", stroke_width=max(1.5, r * 0.03), stroke_linejoin="round")
    svg.circle(cx, cy, r, fill="none", stroke=rim, stroke_width=r * 0.14)
    for i in range(n * 2):
        a = math.radians(360.0 * i / (n * 2))
        svg.circle(cx + r * math.cos(a), cy + r * math.sin(a), r * 0.04, fill="#FFF3C4")


def icon_turn(svg):
    ground(svg, rx=44)
    cols = [PALETTE["coral"], PALETTE["sun"], PALETTE["sky_deep"], PALETTE["mint"],
            PALETTE["grape"], PALETTE["peach"]]
    wheel(svg, 64, 66, 44, cols, PALETTE["grape_deep"])
    svg.circle(64, 66, 10, **paint(svg, PALETTE["sun"], 3))
    svg.path(rounded_poly_path([(52, 8), (76, 8), (64, 30)], 3), **paint(svg, PALETTE["coral"], 3.5))


def icon_bank(svg):
    c = "#FF9CC6"
    edge = darken(c, 0.38)
    ground(svg, rx=46)
    for x in (38, 82):
        svg.rect(x - 8, 88, 16, 22, 6, **paint(svg, darken(c, 0.05), 4))
    svg.path("M104,68 q14,-2 12,-14 q-2,-8 -9,-4", **stroke_only(edge, 4))
    svg.path(rounded_poly_path([(38, 40), (42, 18), (58, 34)], 4), **paint(svg, c, 4))
    svg.ellipse(64, 68, 48, 36, **paint(svg, c))
    svg.ellipse(20, 72, 11, 14, **paint(svg, lighten(c, 0.1), 4))
    for y in (67, 77):
        svg.circle(18, y, 2.5, fill=edge)
    svg.circle(40, 58, 4.5, fill=PALETTE["ink"])
    svg.rect(54, 36, 26, 7, 3.5, fill=edge)
    coin_face(svg, 67, 24, 12)
    gloss(svg, 70, 52, 30, 10)


def icon_gift(svg, c=None):
    c = c or PALETTE["coral"]
    ribbon = PALETTE["sun"]
    ground(svg, rx=46)
    svg.rect(20, 56, 88, 56, 8, **paint(svg, c))
    svg.rect(14, 40, 100, 22, 8, **paint(svg, lighten(c, 0.1)))
    svg.rect(55, 40, 18, 72, 3, **paint(svg, ribbon, 3.5))
    for rot in (-35, 35):
        svg.ellipse(0, -14, 13, 19, transform="translate(64 40) rotate(%d)" % rot,
                    **paint(svg, ribbon, 4))
    svg.circle(64, 38, 8, **paint(svg, darken(ribbon, 0.05), 3.5))
    gloss(svg, 34, 48, 18, 6)


def icon_scan(svg):
    ink = PALETTE["ink"]
    ground(svg, rx=44)
    svg.rect(22, 22, 84, 84, 12, fill="#FFFFFF", opacity=0.9)
    for x, y in ((30, 30), (74, 30), (30, 74)):
        svg.rect(x, y, 24, 24, 4, fill=ink)
        svg.rect(x + 7, y + 7, 10, 10, 2, fill="#FFFFFF")
    for x, y in ((78, 78), (90, 78), (78, 90), (66, 66), (90, 92)):
        svg.rect(x - 2, y - 2, 10, 10, 2, fill=ink)
    for d in ("M12,34 L12,12 L34,12", "M94,12 L116,12 L116,34", "M116,94 L116,116 L94,116",
              "M34,116 L12,116 L12,94"):
        svg.path(d, **stroke_only(PALETTE["sky_deep"], 8))
    svg.line(14, 64, 114, 64, stroke=PALETTE["coral"], stroke_width=5, stroke_linecap="round",
             stroke_opacity=0.85)


def gear_path(cx, cy, rOut, rIn, teeth):
    p = []
    for i in range(teeth):
        a = 2 * math.pi * i / teeth
        w = math.pi / teeth
        for da, r in ((-w * 0.95, rIn), (-w * 0.45, rOut), (w * 0.45, rOut), (w * 0.95, rIn)):
            p.append((cx + r * math.cos(a + da), cy + r * math.sin(a + da)))
    return rounded_poly_path(p, 3)


def icon_settings(svg):
    c = PALETTE["slate"]
    ground(svg, rx=40)
    svg.path(gear_path(64, 62, 52, 40, 8), **paint(svg, lighten(c, 0.15)))
    svg.circle(64, 62, 18, fill="#FFFFFF", stroke=darken(c, 0.38), stroke_width=5)
    gloss(svg, 46, 36, 20, 8, -30)


def icon_level(svg):
    ground(svg, rx=46)
    cols = [BALL_COLOURS[i][2] for i in (7, 2, 3, 5, 1, 6, 0, 4, 11)]
    for i in range(9):
        x, y = 18 + (i % 3) * 32, 16 + (i // 3) * 32
        svg.rect(x, y, 28, 28, 7, **paint(svg, cols[i], 3.5))
        gloss(svg, x + 9, y + 8, 9, 5)


def icon_noads(svg):
    ground(svg, rx=46)
    svg.rect(14, 28, 100, 72, 14, **paint(svg, PALETTE["sky_deep"]))
    svg.rect(52, 100, 24, 10, 3, fill=darken(PALETTE["sky_deep"], 0.38))
    letters(svg, "AD", 30, 46, 38, "#FFFFFF", 9)
    slash(svg)


def icon_video(svg):
    c = PALETTE["grape"]
    ground(svg, rx=46)
    svg.rect(12, 28, 104, 74, 14, **paint(svg, c))
    for x in range(24, 112, 18):
        svg.rect(x, 33, 8, 6, 2, fill="#FFFFFF", opacity=0.7)
        svg.rect(x, 91, 8, 6, 2, fill="#FFFFFF", opacity=0.7)
    svg.path(rounded_poly_path([(52, 48), (84, 65), (52, 82)], 4), fill="#FFFFFF")


def note(svg, c):
    edge = darken(c, 0.38)
    svg.path("M44,92 L44,34 L100,20 L100,80", **stroke_only(edge, 14))
    svg.path("M44,92 L44,34 L100,20 L100,80", **stroke_only(c, 7))
    svg.ellipse(0, 0, 16, 12, transform="translate(34 94) rotate(-20)", **paint(svg, c, 4))
    svg.ellipse(0, 0, 16, 12, transform="translate(90 82) rotate(-20)", **paint(svg, c, 4))


def icon_music(svg, on):
    ground(svg, rx=40)
    note(svg, PALETTE["sky_deep"] if on else PALETTE["mist"])
    if not on:
        slash(svg)


def icon_vibrate(svg, on):
    c = PALETTE["leaf"] if on else PALETTE["mist"]
    ground(svg, rx=40)
    svg.rect(42, 16, 44, 90, 10, **paint(svg, c))
    svg.rect(49, 26, 30, 62, 4, fill="#FFFFFF", opacity=0.85)
    svg.circle(64, 96, 4, fill="#FFFFFF")
    for side in (-1, 1):
        x = 64 + side * 36
        svg.polyline([(x, 40), (x + side * 8, 50), (x, 60), (x + side * 8, 70), (x, 80)],
                     **stroke_only(darken(c, 0.2), 5))
    if not on:
        slash(svg)


def icon_round(svg, c, draw):
    """A round button face with a white glyph."""
    svg.circle(64, 68, 56, fill=PALETTE["shadow"], opacity=0.18)
    svg.circle(64, 64, 56, **paint(svg, c))
    gloss(svg, 44, 34, 34, 14, -25)
    draw()


def white(width=12):
    return stroke_only("#FFFFFF", width)


def glyph_home(svg):
    svg.path(rounded_poly_path([(64, 28), (98, 58), (90, 58), (90, 96), (38, 96), (38, 58),
                                (30, 58)], 4), fill="#FFFFFF")
    svg.rect(56, 72, 16, 24, 3, fill=darken(PALETTE["sky_deep"], 0.1))


def glyph_pause(svg):
    svg.rect(42, 38, 16, 52, 6, fill="#FFFFFF")
    svg.rect(70, 38, 16, 52, 6, fill="#FFFFFF")


def glyph_restart(svg):
    svg.path("M88,50 A28,28 0 1 0 92,72", **white(11))
    svg.path(rounded_poly_path([(98, 30), (100, 60), (72, 52)], 3), fill="#FFFFFF")


def glyph_next(svg):
    svg.path(rounded_poly_path([(46, 36), (90, 64), (46, 92)], 6), fill="#FFFFFF")
    svg.rect(88, 36, 10, 56, 4, fill="#FFFFFF")


def glyph_back(svg):
    svg.path("M92,64 L40,64 M60,40 L36,64 L60,88", **white(13))


def glyph_close(svg):
    svg.path("M42,42 L86,86 M86,42 L42,86", **white(14))


def glyph_play(svg):
    svg.path(rounded_poly_path([(50, 34), (96, 64), (50, 94)], 7), fill="#FFFFFF")


def glyph_more(svg):
    for x, y in ((38, 38), (68, 38), (38, 68), (68, 68)):
        svg.rect(x, y, 22, 22, 6, fill="#FFFFFF")


def glyph_feedback(svg):
    svg.path("M32,40 L96,40 L96,80 L62,80 L46,96 L48,80 L32,80 Z", fill="#FFFFFF",
             stroke="#FFFFFF", stroke_width=6, stroke_linejoin="round")
    for y in (52, 66):
        svg.line(44, y, 84, y, stroke=PALETTE["peach"], stroke_width=5, stroke_linecap="round")


def glyph_redeem(svg):
    svg.path("M28,44 L100,44 L100,56 A8,8 0 0 0 100,72 L100,84 L28,84 L28,72 A8,8 0 0 0 28,56 Z",
             fill="#FFFFFF", stroke="#FFFFFF", stroke_width=4, stroke_linejoin="round")
    svg.path(rounded_poly_path(star_points(64, 64, 13, 6), 2), fill=PALETTE["berry"])


def glyph_tick(svg):
    svg.path("M36,66 L56,86 L94,44", **white(15))


def glyph_plus(svg):
    svg.path("M64,36 L64,92 M36,64 L92,64", **white(15))


def glyph_minus(svg):
    svg.path("M36,64 L92,64", **white(15))


def glyph_down(svg):
    svg.path("M38,52 L64,78 L90,52", **white(14))


def icon_chat(svg):
    """Payment through a chat app: a green tile with a bubble holding a coin (our
    own generic mark, not any company's logo)."""
    c = "#3CC16A"
    ground(svg, rx=46)
    svg.rect(12, 12, 104, 100, 24, **paint(svg, c))
    svg.path("M30,44 A14,14 0 0 1 44,30 L86,30 A14,14 0 0 1 100,44 L100,70 A14,14 0 0 1 86,84 "
             "L56,84 L38,98 L42,84 A14,14 0 0 1 30,70 Z", fill="#FFFFFF")
    coin_face(svg, 65, 56, 17)


def icon_wallet(svg):
    """Payment by card wallet: a wallet with a card (a generic mark, no brand)."""
    c = PALETTE["sky_deep"]
    ground(svg, rx=46)
    svg.rect(24, 22, 70, 44, 8, fill="#FFFFFF", stroke=darken(c, 0.38), stroke_width=4,
             transform="rotate(-12 59 44)")
    svg.rect(14, 40, 100, 70, 14, **paint(svg, c))
    svg.path("M80,62 L114,62 L114,88 L80,88 A13,13 0 0 1 80,62 Z", **paint(svg, lighten(c, 0.2), 4))
    svg.circle(84, 75, 5, fill="#FFFFFF")


def red_point(svg):
    svg.circle(20, 21, 17, fill=PALETTE["shadow"], opacity=0.2)
    svg.circle(20, 20, 16, fill=PALETTE["coral"], stroke="#FFFFFF", stroke_width=4)
    svg.ellipse(15, 13, 5, 3, fill="#FFFFFF", opacity=0.7)


ICONS = {
    "Icon_Revoke": icon_revoke,
    "Icon_Trans": icon_trans,
    "Icon_Magic": icon_magic,
    "Icon_AddBottle": icon_add_bottle,
    "Icon_Coin2": lambda svg: icon_coin_pile(svg, 3),
    "Icon_Coin_1": lambda svg: icon_coin_pile(svg, 1),
    "Icon_Coin_2": lambda svg: icon_coin_pile(svg, 2),
    "Icon_Coin_3": lambda svg: icon_coin_pile(svg, 3),
    "Icon_Coin_4": lambda svg: icon_coin_pile(svg, 4),
    "Icon_Coin_5": lambda svg: icon_coin_pile(svg, 5),
    "Icon_Diamond": icon_diamond,
    "Icon_Lock": icon_lock,
    "Icon_Star": lambda svg: icon_star(svg, True),
    "Icon_Star_Empty": lambda svg: icon_star(svg, False),
    "Icon_Vip": icon_vip,
    "Icon_Shop": icon_shop,
    "Icon_Sign": icon_sign,
    "Icon_Turn": icon_turn,
    "Icon_Bank": icon_bank,
    "Icon_Gift": icon_gift,
    "Icon_Scan": icon_scan,
    "Icon_Settings": icon_settings,
    "Icon_Level": icon_level,
    "Icon_NoAds": icon_noads,
    "Icon_Video": icon_video,
    "Icon_Music_On": lambda svg: icon_music(svg, True),
    "Icon_Music_Off": lambda svg: icon_music(svg, False),
    "Icon_Vibrate_On": lambda svg: icon_vibrate(svg, True),
    "Icon_Vibrate_Off": lambda svg: icon_vibrate(svg, False),
    "Icon_Box": lambda svg: chest(svg),
    "Icon_Box_Open": lambda svg: chest(svg, opened=True),
    "Icon_wechat": icon_chat,
    "Icon_paypal": icon_wallet,
    "Icon_Home": lambda svg: icon_round(svg, PALETTE["sky_deep"], lambda: glyph_home(svg)),
    "Icon_Pause": lambda svg: icon_round(svg, PALETTE["sky_deep"], lambda: glyph_pause(svg)),
    "Icon_Restart": lambda svg: icon_round(svg, PALETTE["leaf"], lambda: glyph_restart(svg)),
    "Icon_Next": lambda svg: icon_round(svg, PALETTE["leaf"], lambda: glyph_next(svg)),
    "Icon_Back": lambda svg: icon_round(svg, PALETTE["sky_deep"], lambda: glyph_back(svg)),
    "Icon_Close": lambda svg: icon_round(svg, PALETTE["coral"], lambda: glyph_close(svg)),
    "Icon_Play": lambda svg: icon_round(svg, PALETTE["leaf"], lambda: glyph_play(svg)),
    "Icon_More": lambda svg: icon_round(svg, PALETTE["grape"], lambda: glyph_more(svg)),
    "Icon_Feedback": lambda svg: icon_round(svg, PALETTE["peach"], lambda: glyph_feedback(svg)),
    "Icon_Redeem": lambda svg: icon_round(svg, PALETTE["berry"], lambda: glyph_redeem(svg)),
    "Icon_Tick": lambda svg: icon_round(svg, PALETTE["leaf"], lambda: glyph_tick(svg)),
    "Icon_Plus": lambda svg: icon_round(svg, PALETTE["leaf"], lambda: glyph_plus(svg)),
    "Icon_Minus": lambda svg: icon_round(svg, PALETTE["sun_deep"], lambda: glyph_minus(svg)),
    "Icon_Others": lambda svg: icon_round(svg, PALETTE["grape"], lambda: glyph_down(svg)),
}


def icons(out):
    for name, draw in ICONS.items():
        svg = Svg(ICON, ICON)
        draw(svg)
        out["UI/%s.svg" % name] = svg.render()
    small = Svg(64, 64)
    icon_coin(small, 64)
    out["UI/Icon_Coin.svg"] = small.render()
    svg = Svg(64, 64)
    icon_diamond(svg, 64)
    out["UI/Icon_Diamond_Small.svg"] = svg.render()
    svg = Svg(40, 40)
    red_point(svg)
    out["UI/Icon_RedPoint.svg"] = svg.render()


# ---------------------------------------------------------------------------
# Buttons, panels, bars and switches: 9-slice pictures. Everything that must
# not stretch (corners, the button's lip, the gloss) stays inside the outer
# 24 px; the middle is flat in the stretched direction. Slices are listed in
# NINE_SLICE and in docs/ART.md.
# ---------------------------------------------------------------------------

SLICE = 24
NINE_SLICE = {}  # sprite name -> (left, top, right, bottom)

BUTTON_COLOURS = {
    "Green": PALETTE["leaf"],
    "Blue": PALETTE["sky_deep"],
    "Orange": PALETTE["sun_deep"],
    "Yellow": PALETTE["sun"],
    "Pink": PALETTE["berry"],
    "Purple": PALETTE["grape"],
    "Red": PALETTE["coral"],
    "Gray": PALETTE["mist"],
}
BUTTON_W, BUTTON_H = 192, 96


def button(svg, c, w=BUTTON_W, h=BUTTON_H):
    r = 22
    svg.rect(1, 6, w - 2, h - 7, r, fill=darken(c, 0.3))  # the lip
    face = svg.linear([(0, lighten(c, 0.28)), (0.5, c), (1, darken(c, 0.06))])
    svg.rect(1, 1, w - 2, h - 10, r, fill=face, stroke=darken(c, 0.32), stroke_width=2.5)
    svg.rect(12, 6, w - 24, 14, 7, fill="#FFFFFF", opacity=0.35)


def panel_dialog(svg, w, h):
    frame = svg.linear([(0, lighten(PALETTE["sky"], 0.2)), (1, darken(PALETTE["sky"], 0.1))])
    svg.rect(1, 3, w - 2, h - 3, 22, fill=PALETTE["shadow"], opacity=0.25)
    svg.rect(1, 1, w - 2, h - 4, 22, fill=frame, stroke=darken(PALETTE["sky_deep"], 0.15),
             stroke_width=2.5)
    svg.rect(10, 10, w - 20, h - 22, 13, fill=PALETTE["cream"], stroke="#FFFFFF", stroke_width=3)


def panel_inner(svg, w, h):
    svg.rect(0, 0, w, h, 16, fill="#EFE5D2")
    svg.rect(0, 4, w, h - 4, 16, fill="#F8F1E4")


def panel_cell(svg, w, h, edge=None, face="#FFFFFF"):
    svg.rect(1, 4, w - 2, h - 4, 18, fill=PALETTE["shadow"], opacity=0.14)
    svg.rect(1, 1, w - 2, h - 5, 18, fill=face, stroke=edge or "#E6DCCB",
             stroke_width=4 if edge else 2)


def panel_title(svg, w, h):
    c = PALETTE["coral"]
    svg.rect(1, 6, w - 2, h - 7, 22, fill=darken(c, 0.3))
    face = svg.linear([(0, lighten(c, 0.25)), (1, c)])
    svg.rect(1, 1, w - 2, h - 10, 22, fill=face, stroke=darken(c, 0.3), stroke_width=2.5)
    svg.rect(14, 7, w - 28, 10, 5, fill="#FFFFFF", opacity=0.35)


def tab(svg, w, h, on):
    c = PALETTE["sky_deep"] if on else PALETTE["mist"]
    face = svg.linear([(0, lighten(c, 0.25)), (1, c)])
    svg.path("M1,%s L1,23 A22,22 0 0 1 23,1 L%s,1 A22,22 0 0 1 %s,23 L%s,%s Z" % (
        f(h), f(w - 23), f(w - 1), f(w - 1), f(h)), fill=face, stroke=darken(c, 0.3),
        stroke_width=2.5)
    svg.rect(14, 6, w - 28, 10, 5, fill="#FFFFFF", opacity=0.35 if on else 0.25)


def bar_back(svg, w, h):
    r = h / 2.0
    svg.rect(0, 0, w, h, r, fill=darken(PALETTE["grape_deep"], 0.2), opacity=0.55)
    svg.rect(3, 3, w - 6, h - 6, r - 3, fill="#FFFFFF", opacity=0.25)
    svg.rect(3, 3, w - 6, h - 6, r - 3, fill="none", stroke="#FFFFFF", stroke_width=2,
             stroke_opacity=0.6)


def bar_fill(svg, w, h, c):
    r = h / 2.0 - 3
    face = svg.linear([(0, lighten(c, 0.35)), (0.5, c), (1, darken(c, 0.12))])
    svg.rect(3, 3, w - 6, h - 6, r, fill=face)
    svg.rect(10, 7, w - 20, 6, 3, fill="#FFFFFF", opacity=0.5)


def toggle(svg, on):
    w, h = 112, 60
    c = PALETTE["leaf"] if on else PALETTE["mist"]
    svg.rect(2, 4, w - 4, h - 6, (h - 6) / 2.0, fill=darken(c, 0.3))
    svg.rect(2, 2, w - 4, h - 8, (h - 8) / 2.0, fill=c)
    x = w - 32 if on else 32
    svg.circle(x, 30, 22, fill=PALETTE["shadow"], opacity=0.2)
    svg.circle(x, 28, 22, fill="#FFFFFF", stroke=darken(c, 0.25), stroke_width=2)


def nine(out, name, w, h, draw, slice_=(SLICE, SLICE, SLICE, SLICE)):
    svg = Svg(w, h)
    svg.border = slice_
    draw(svg)
    out["UI/%s.svg" % name] = svg.render()
    NINE_SLICE[name] = slice_


def panels(out):
    for name, c in BUTTON_COLOURS.items():
        nine(out, "Btn_" + name, BUTTON_W, BUTTON_H, lambda svg, c=c: button(svg, c))
    # Fixed names the piggy bank asks for.
    nine(out, "Frame_btn1", BUTTON_W, BUTTON_H, lambda svg: button(svg, PALETTE["leaf"]))
    nine(out, "Icon_BtnGray", BUTTON_W, BUTTON_H, lambda svg: button(svg, PALETTE["mist"]))
    nine(out, "Frame_btn", BUTTON_W, BUTTON_H, lambda svg: button(svg, PALETTE["sun_deep"]))
    nine(out, "Frame_btn7", BUTTON_W, BUTTON_H, lambda svg: button(svg, PALETTE["sky_deep"]))
    nine(out, "Panel_Dialog", 144, 144, lambda svg: panel_dialog(svg, 144, 144))
    nine(out, "Panel_Inner", 96, 96, lambda svg: panel_inner(svg, 96, 96))
    nine(out, "Panel_Cell", 96, 96, lambda svg: panel_cell(svg, 96, 96))
    nine(out, "Panel_Cell_Selected", 96, 96,
         lambda svg: panel_cell(svg, 96, 96, edge=PALETTE["sun_deep"], face="#FFF6DA"))
    nine(out, "Panel_Cell_Done", 96, 96, lambda svg: panel_cell(svg, 96, 96, face="#E4E6EE"))
    nine(out, "Panel_Title", 192, 80, lambda svg: panel_title(svg, 192, 80))
    nine(out, "Panel_Tab_On", 160, 72, lambda svg: tab(svg, 160, 72, True), (SLICE, SLICE, SLICE, 0))
    nine(out, "Panel_Tab_Off", 160, 72, lambda svg: tab(svg, 160, 72, False), (SLICE, SLICE, SLICE, 0))
    nine(out, "Panel_Tip", 96, 72,
         lambda svg: svg.rect(0, 0, 96, 72, 24, fill=PALETTE["ink"], opacity=0.86))
    # Store cells: near white so the tints the store applies come through.
    nine(out, "bg_shop_btn", 160, 120, lambda svg: panel_cell(svg, 160, 120))
    nine(out, "bg_time_buy", 160, 120,
         lambda svg: panel_cell(svg, 160, 120, edge="#F2D3A0", face="#FFFFFF"))
    # Solid fills for the dimming backdrop and the fade cover; stretched to the screen.
    nine(out, "Mask_Dim", 16, 16, lambda svg: svg.rect(0, 0, 16, 16, fill="#0C0E1F", opacity=0.62),
         (0, 0, 0, 0))
    nine(out, "Mask_Black", 16, 16, lambda svg: svg.rect(0, 0, 16, 16, fill="#000000"), (0, 0, 0, 0))
    nine(out, "Mask_White", 16, 16, lambda svg: svg.rect(0, 0, 16, 16, fill="#FFFFFF"), (0, 0, 0, 0))
    # Stock counters on the prop buttons: a pill that grows with the number.
    nine(out, "Badge_Count", 56, 40, lambda svg: (
        svg.rect(1, 1, 54, 38, 19, fill=PALETTE["coral"], stroke="#FFFFFF", stroke_width=3),
        svg.rect(12, 6, 32, 6, 3, fill="#FFFFFF", opacity=0.4)), (20, 20, 20, 20))
    bars = (18, 18, 18, 18)
    nine(out, "Bar_Time_Bg", 240, 36, lambda svg: bar_back(svg, 240, 36), bars)
    nine(out, "Bar_Time_Fill", 240, 36, lambda svg: bar_fill(svg, 240, 36, PALETTE["leaf"]), bars)
    nine(out, "Bar_Progress_Bg", 240, 36, lambda svg: bar_back(svg, 240, 36), bars)
    nine(out, "Bar_Progress_Fill", 240, 36, lambda svg: bar_fill(svg, 240, 36, PALETTE["sun"]),
         bars)
    # Form controls.
    nine(out, "Input_Field", 96, 72, lambda svg: (
        svg.rect(1, 1, 94, 70, 18, fill="#FFFFFF", stroke="#D9CDB8", stroke_width=2.5),
        svg.rect(6, 4, 84, 6, 3, fill="#EFE5D2")))
    nine(out, "Scroll_Bar", 12, 48, lambda svg: svg.rect(0, 0, 12, 48, 6, fill=PALETTE["slate"],
                                                         opacity=0.55), (6, 6, 6, 6))
    for on in (True, False):
        svg = Svg(56, 56)
        c = PALETTE["leaf"] if on else "#FFFFFF"
        svg.rect(4, 4, 48, 48, 14, fill=c, stroke=darken(PALETTE["leaf"], 0.3) if on else
                 PALETTE["slate"], stroke_width=3.5)
        if on:
            svg.path("M16,29 L25,38 L41,19", **stroke_only("#FFFFFF", 7))
        out["UI/Check_%s.svg" % ("On" if on else "Off")] = svg.render()
        svg = Svg(56, 56)
        svg.circle(28, 28, 23, fill="#FFFFFF", stroke=PALETTE["sky_deep"] if on else
                   PALETTE["slate"], stroke_width=3.5)
        if on:
            svg.circle(28, 28, 13, **paint(svg, PALETTE["sky_deep"], 2))
        out["UI/Radio_%s.svg" % ("On" if on else "Off")] = svg.render()
    for on in (True, False):
        svg = Svg(112, 60)
        toggle(svg, on)
        out["UI/Toggle_%s.svg" % ("On" if on else "Off")] = svg.render()
    svg = Svg(48, 48)
    svg.circle(24, 26, 20, fill=PALETTE["shadow"], opacity=0.2)
    svg.circle(24, 24, 20, **paint(svg, PALETTE["sun"], 3))
    out["UI/Slider_Knob.svg"] = svg.render()


# ---------------------------------------------------------------------------
# Guide pieces, effects, the lucky wheel, cards, level cells, store pictures,
# the logo and the application icon.
# ---------------------------------------------------------------------------

# The hand points with the tip of its index finger at this pixel of its picture.
HAND_TIP = (38, 6)


def hand(svg):
    parts = [
        ("rect", (26, 4, 24, 70, 12)),
        ("rect", (24, 50, 76, 62, 24)),
        ("circle", (60, 56, 12)),
        ("circle", (78, 60, 12)),
        ("circle", (93, 68, 11)),
        ("ellipse", (22, 80, 12, 18, -30)),
    ]

    def draw(**style):
        for kind, a in parts:
            if kind == "rect":
                svg.rect(*a, **style)
            elif kind == "circle":
                svg.circle(*a, **style)
            else:
                svg.ellipse(0, 0, a[2], a[3], transform=translate(a[0], a[1], rot=a[4]), **style)

    # Outline pass then fill pass: the parts merge into one silhouette.
    draw(fill=PALETTE["ink_soft"], stroke=PALETTE["ink_soft"], stroke_width=9)
    draw(fill="#FFFFFF")
    svg.rect(30, 104, 66, 22, 8, fill=PALETTE["sky_deep"], stroke=PALETTE["ink_soft"],
             stroke_width=4)
    for x in (58, 76):
        svg.path("M%d,66 L%d,80" % (x + 2, x + 2), **stroke_only("#D9DCE8", 3))
    svg.rect(31, 12, 8, 30, 4, fill="#E9ECF5")


def finger_dot(svg):
    c = PALETTE["sun"]
    svg.circle(48, 48, 40, fill=c, opacity=0.3)
    svg.circle(48, 48, 28, fill="none", stroke="#FFFFFF", stroke_width=6)
    svg.circle(48, 48, 12, fill="#FFFFFF")


def guide_arrow(svg):
    c = PALETTE["sun"]
    p = [(20, 4), (44, 4), (44, 38), (60, 38), (32, 76), (4, 38), (20, 38)]
    svg.path(rounded_poly_path(p, 4), fill="#FFFFFF", stroke="#FFFFFF", stroke_width=8,
             stroke_linejoin="round")
    svg.path(rounded_poly_path(p, 4), **paint(svg, c, 3))
    svg.rect(24, 10, 6, 22, 3, fill="#FFFFFF", opacity=0.6)


def flower(svg, cx, cy, r, c):
    for i in range(5):
        svg.ellipse(0, -r * 0.5, r * 0.34, r * 0.52, fill=c, stroke=darken(c, 0.2),
                    stroke_width=1.5, transform=translate(cx, cy, rot=72 * i))
    svg.circle(cx, cy, r * 0.26, fill=PALETTE["sun"], stroke=PALETTE["sun_deep"], stroke_width=1.5)


def star_burst(svg, size, c, rays=12):
    half = size / 2.0
    glow = svg.radial([(0, c, 0.85), (0.5, c, 0.35), (1, c, 0)])
    for i in range(rays):
        a0 = math.radians(360.0 * i / rays - 5)
        a1 = math.radians(360.0 * i / rays + 5)
        svg.polygon([(half, half), (half + half * math.cos(a0), half + half * math.sin(a0)),
                     (half + half * math.cos(a1), half + half * math.sin(a1))], fill=glow)
    svg.circle(half, half, half * 0.35, fill=glow)


def sparkle(svg, size, c):
    h = size / 2.0
    svg.polygon(star_points(h, h, h * 0.95, h * 0.22, 4), fill=c)
    svg.polygon(star_points(h, h, h * 0.5, h * 0.12, 4), fill="#FFFFFF")


def complete_burst(svg):
    """The bottle-completion flash: a soft glow ringed by coloured sparkles."""
    glow = svg.radial([(0, "#FFFFFF", 0.9), (0.35, "#FFF3C4", 0.55), (1, "#FFF3C4", 0)])
    svg.circle(96, 96, 96, fill=glow)
    svg.circle(96, 96, 62, fill="none", stroke="#FFFFFF", stroke_width=5, stroke_opacity=0.7)
    cols = [PALETTE["sun"], PALETTE["coral"], PALETTE["sky_deep"], PALETTE["leaf"], PALETTE["grape"],
            PALETTE["peach"], PALETTE["berry"], PALETTE["mint"]]
    for i, col in enumerate(cols):
        a = math.radians(45 * i - 90)
        r = 80 if i % 2 == 0 else 70
        x, y = 96 + r * math.cos(a), 96 + r * math.sin(a)
        size = 13 if i % 2 == 0 else 9
        svg.polygon(star_points(x, y, size, size * 0.32, 4), fill=col, stroke="#FFFFFF",
                    stroke_width=1.5, stroke_linejoin="round")


def snowflake(svg):
    for i in range(6):
        svg.begin("rotate(%d 16 16)" % (60 * i))
        svg.path("M16,16 L16,3 M16,7 L12,4 M16,7 L20,4", **stroke_only("#FFFFFF", 2.2))
        svg.end()
    svg.circle(16, 16, 2.5, fill="#FFFFFF")


def spinner(svg):
    for i in range(8):
        a = math.radians(-90 + 45 * i)
        svg.circle(48 + 34 * math.cos(a), 48 + 34 * math.sin(a), 9 - i * 0.5,
                   fill="#FFFFFF", opacity=1.0 - i * 0.1)


WHEEL_SIZE = 520


def wheel_disc(svg):
    c = WHEEL_SIZE / 2.0
    svg.circle(c, c + 6, c - 4, fill=PALETTE["shadow"], opacity=0.25)
    cols = ["#FFE7A3", "#CDEBFF", "#FFE7A3", "#D8F5E6", "#FFE7A3", "#E6DBFF"]
    wheel(svg, c, c, c - 24, cols, PALETTE["grape_deep"])
    shine = svg.radial([(0, "#FFFFFF", 0.5), (0.75, "#FFFFFF", 0)])
    svg.circle(c, c, c - 40, fill=shine)
    svg.circle(c, c, c - 46, fill="none", stroke=PALETTE["shadow"], stroke_width=10,
               stroke_opacity=0.08)
    svg.circle(c, c, c - 6, fill="none", stroke=PALETTE["grape"], stroke_width=10)
    svg.circle(c, c, c - 40, fill="none", stroke="#FFFFFF", stroke_width=4, stroke_opacity=0.7)


def wheel_pointer(svg):
    c = PALETTE["coral"]
    p = "M36,96 L10,40 A28,28 0 1 1 62,40 Z"
    svg.path(p, fill=PALETTE["shadow"], opacity=0.2, transform="translate(0 4)")
    svg.path(p, **paint(svg, c, 4))
    svg.circle(36, 30, 11, fill="#FFFFFF")


def wheel_centre(svg):
    svg.circle(70, 74, 62, fill=PALETTE["shadow"], opacity=0.22)
    svg.circle(70, 70, 62, **paint(svg, PALETTE["sun"], 6))
    svg.circle(70, 70, 46, fill="none", stroke="#FFFFFF", stroke_width=5, stroke_opacity=0.8)
    gloss(svg, 50, 40, 40, 16, -25)


def wheel_light(svg, on):
    if on:
        glow = svg.radial([(0, "#FFFBE0"), (0.45, "#FFE47A", 0.9), (1, "#FFE47A", 0)])
        svg.circle(16, 16, 16, fill=glow)
        svg.circle(16, 16, 7, fill="#FFFFFF")
    else:
        svg.circle(16, 16, 8, fill="#B9A46A", stroke="#8C7A48", stroke_width=2)


def card(svg, front):
    w, h = 240, 320
    svg.rect(2, 8, w - 4, h - 10, 24, fill=PALETTE["shadow"], opacity=0.25)
    if front:
        svg.rect(2, 2, w - 4, h - 10, 24, fill=PALETTE["cream"], stroke=PALETTE["sun_deep"],
                 stroke_width=5)
        svg.begin(translate(w / 2 - 110, h / 2 - 114, 220.0 / 256))
        star_burst(svg, 256, PALETTE["sun"])
        svg.end()
        svg.rect(14, 14, w - 28, h - 34, 16, fill="none", stroke=PALETTE["sun"], stroke_width=3,
                 stroke_opacity=0.7)
    else:
        face = svg.linear([(0, lighten(PALETTE["grape"], 0.2)), (1, PALETTE["grape_deep"])])
        svg.rect(2, 2, w - 4, h - 10, 24, fill=face, stroke=darken(PALETTE["grape_deep"], 0.3),
                 stroke_width=4)
        svg.rect(14, 14, w - 28, h - 34, 16, fill="none", stroke="#FFFFFF", stroke_width=4,
                 stroke_opacity=0.8)
        for i in range(5):
            for j in range(7):
                if (i + j) % 2 == 0:
                    x, y = 40 + i * 40, 40 + j * 40
                    svg.polygon(star_points(x, y, 7, 2.5, 4), fill="#FFFFFF", opacity=0.25)
        svg.circle(w / 2, h / 2 - 4, 54, fill=lighten(PALETTE["grape"], 0.15), stroke="#FFFFFF",
                   stroke_width=5)
        svg.path(rounded_poly_path(star_points(w / 2, h / 2 - 2, 38, 17), 4),
                 **paint(svg, PALETTE["sun"], 4))


def level_cell(svg, kind):
    w = 120
    c = {"open": PALETTE["sky_deep"], "locked": PALETTE["mist"], "current": PALETTE["sun_deep"]}[kind]
    svg.rect(4, 10, w - 8, w - 12, 26, fill=darken(c, 0.3))
    face = svg.linear([(0, lighten(c, 0.3)), (1, c)])
    svg.rect(4, 4, w - 8, w - 14, 26, fill=face, stroke=darken(c, 0.3), stroke_width=3)
    svg.rect(16, 10, w - 32, 14, 7, fill="#FFFFFF", opacity=0.35)
    if kind == "locked":
        svg.begin(translate(38, 34, 0.35))
        icon_lock(svg)
        svg.end()


def level_circle(svg):
    svg.circle(60, 60, 54, fill="none", stroke=PALETTE["sun"], stroke_width=8)
    svg.circle(60, 60, 54, fill="none", stroke="#FFFFFF", stroke_width=3, stroke_opacity=0.8)


def level_now(svg):
    p = [(24, 44), (6, 20), (6, 10), (16, 2), (32, 2), (42, 10), (42, 20)]
    svg.path(rounded_poly_path(p, 5), **paint(svg, PALETTE["coral"], 3))
    svg.circle(24, 15, 6, fill="#FFFFFF")


def icon_clock(svg):
    ground(svg, rx=40)
    svg.circle(64, 62, 48, **paint(svg, PALETTE["sky_deep"]))
    svg.circle(64, 62, 38, fill="#FFFFFF")
    for i in range(12):
        a = math.radians(30 * i)
        svg.circle(64 + 31 * math.cos(a), 62 + 31 * math.sin(a), 2.5 if i % 3 else 4,
                   fill=PALETTE["ink_soft"])
    svg.path("M64,62 L64,38 M64,62 L82,70", **stroke_only(PALETTE["ink"], 6))
    svg.circle(64, 62, 5, fill=PALETTE["coral"])


def product(svg, draw, glow=None):
    glow = glow or PALETTE["sun"]
    g = svg.radial([(0, glow, 0.6), (1, glow, 0)])
    svg.circle(80, 80, 78, fill=g)
    svg.begin(translate(8, 8, 144.0 / ICON))
    draw(svg)
    svg.end()


def logo(svg):
    # Three tubes leaning together with balls, on a soft cloud; the game's name is
    # set as text by the menu, so the picture carries none.
    svg.ellipse(240, 236, 190, 18, fill=PALETTE["shadow"], opacity=0.15)
    for x, rot, cols in ((140, -16, (8, 3, 6)), (240, 0, (4, 8, 3, 5)), (340, 16, (6, 5, 4))):
        s = 0.5
        svg.begin(translate(x, 238, rot=rot))
        svg.begin(translate(-TUBE_W * s / 2, -TUBE_H * s, s))
        draw_tube(svg, 1)
        for i, n in enumerate(cols):
            cx, cy = TUBE_SLOTS[i]
            svg.begin(translate(cx - 48, cy - 48))
            draw_ball(svg, 1, n)
            svg.end()
        svg.end()
        svg.end()
    for x, y, r in ((60, 60, 18), (420, 50, 22), (440, 150, 12), (40, 150, 12)):
        svg.polygon(star_points(x, y, r, r * 0.3, 4), fill=PALETTE["sun"], stroke="#FFFFFF",
                    stroke_width=3, stroke_linejoin="round")


def app_icon(svg):
    bg = svg.linear([(0, "#9FDCFF"), (1, "#6E8DF0")])
    svg.rect(0, 0, 512, 512, 112, fill=bg)
    svg.circle(256, 560, 300, fill="#FFFFFF", opacity=0.18)
    s = 0.95
    svg.begin(translate(256 - TUBE_W * s / 2, 40, s))
    draw_tube(svg, 1)
    for i, n in enumerate((6, 3, 8, 4)):
        cx, cy = TUBE_SLOTS[i]
        svg.begin(translate(cx - 48, cy - 48))
        draw_ball(svg, 1, n)
        svg.end()
    svg.end()
    svg.polygon(star_points(110, 120, 30, 8, 4), fill="#FFFFFF", opacity=0.9)
    svg.polygon(star_points(400, 200, 22, 6, 4), fill="#FFFFFF", opacity=0.9)


def extras(out):
    def one(name, w, h, draw):
        svg = Svg(w, h)
        draw(svg)
        out["UI/%s.svg" % name] = svg.render()

    one("Guide_Hand", 112, 128, hand)
    one("Guide_FingerDot", 96, 96, finger_dot)
    one("Guide_Arrow", 64, 80, guide_arrow)
    one("Eff_Coin", 64, 64, lambda svg: icon_coin(svg, 64))
    one("Eff_Diamond", 64, 64, lambda svg: gem(svg, 32, 30, 0.6, "#4FB6FF"))
    one("Eff_Flower", 48, 48, lambda svg: flower(svg, 24, 24, 22, "#FF9CC6"))
    one("Eff_Petal", 32, 32, lambda svg: svg.path(
        "M16,2 C28,8 28,22 16,30 C4,22 4,8 16,2 Z", fill="#FF9CC6", stroke="#E4589A",
        stroke_width=1.5))
    one("Eff_StarBurst", 256, 256, lambda svg: star_burst(svg, 256, "#FFF1B0"))
    one("Eff_Sparkle", 64, 64, lambda svg: sparkle(svg, 64, PALETTE["sun"]))
    one("Eff_Glow", 128, 128, lambda svg: svg.circle(64, 64, 64, fill=svg.radial(
        [(0, "#FFFFFF", 0.95), (0.4, "#FFF3C4", 0.6), (1, "#FFF3C4", 0)])))
    one("Eff_Ring", 128, 128, lambda svg: svg.circle(64, 64, 56, fill="none", stroke="#FFFFFF",
                                                     stroke_width=10, stroke_opacity=0.85))
    confetti = [PALETTE["coral"], PALETTE["sun"], PALETTE["sky_deep"], PALETTE["leaf"]]
    for i, col in enumerate(confetti):
        one("Eff_Confetti_%d" % (i + 1), 24, 24, lambda svg, col=col, i=i: (
            svg.rect(2, 7, 20, 10, 3, fill=col) if i % 2 == 0 else svg.circle(12, 12, 8, fill=col)))
    one("Eff_Snow", 32, 32, snowflake)
    one("Eff_Complete", 192, 192, complete_burst)
    one("Loading_Spinner", 96, 96, spinner)
    one("Wheel_Disc", WHEEL_SIZE, WHEEL_SIZE, wheel_disc)
    one("Wheel_Pointer", 72, 100, wheel_pointer)
    one("Wheel_Center", 140, 140, wheel_centre)
    one("Wheel_Light_On", 32, 32, lambda svg: wheel_light(svg, True))
    one("Wheel_Light_Off", 32, 32, lambda svg: wheel_light(svg, False))
    one("Card_Front", 240, 320, lambda svg: card(svg, True))
    one("Card_Back", 240, 320, lambda svg: card(svg, False))
    one("Level_Cell", 120, 120, lambda svg: level_cell(svg, "open"))
    one("Level_Cell_Locked", 120, 120, lambda svg: level_cell(svg, "locked"))
    one("Level_Cell_Current", 120, 120, lambda svg: level_cell(svg, "current"))
    one("Level_Circle", 120, 120, level_circle)
    one("Level_Now", 48, 48, level_now)
    one("Icon_Clock", ICON, ICON, icon_clock)
    one("Logo", 480, 260, logo)
    products = {
        "Shop_Coin_1": lambda svg: icon_coin_pile(svg, 1),
        "Shop_Coin_2": lambda svg: icon_coin_pile(svg, 2),
        "Shop_Coin_3": lambda svg: icon_coin_pile(svg, 4),
        "Shop_Coin_4": lambda svg: icon_coin_pile(svg, 5),
        "Shop_Vip": icon_vip,
        "Shop_NoAds": icon_noads,
        "Shop_GiftPack": icon_gift,
        "Shop_FirstPack": lambda svg: icon_gift(svg, PALETTE["grape"]),
        "Shop_TimeLimitPack": lambda svg: icon_gift(svg, PALETTE["sky_deep"]),
        "Shop_Bank": icon_bank,
        "Shop_Revoke": icon_revoke,
        "Shop_Trans": icon_trans,
        "Shop_Magic": icon_magic,
        "Shop_Bottle": icon_add_bottle,
    }
    for name, draw in products.items():
        one(name, 160, 160, lambda svg, draw=draw: product(svg, draw))
    svg = Svg(512, 512)
    app_icon(svg)
    out["art/AppIcon.svg"] = svg.render()


FAMILIES = [balls, tubes, try_pictures, wallpapers, icons, panels, extras]


# ---------------------------------------------------------------------------
# Lint, write, check
# ---------------------------------------------------------------------------

ALLOWED_TAGS = {"svg", "defs", "g", "path", "rect", "circle", "ellipse", "line", "polyline",
                "polygon", "linearGradient", "radialGradient", "stop"}


def lint(name, text):
    """Fails loudly when a picture uses something the game's rasteriser ignores."""
    root = ET.fromstring(text)
    ns = "{http://www.w3.org/2000/svg}"
    for key in ("width", "height", "viewBox"):
        if key not in root.attrib:
            raise SystemExit("%s: the svg element needs %s" % (name, key))
    for el in root.iter():
        tag = el.tag.replace(ns, "")
        if tag not in ALLOWED_TAGS:
            raise SystemExit("%s: <%s> is not drawn by the game's rasteriser" % (name, tag))
        for key, value in el.attrib.items():
            if key in ("style", "filter", "mask", "clip-path") or "href" in key:
                raise SystemExit("%s: attribute %s is not supported" % (name, key))
            if "nan" in value.lower() and key not in ("id",):
                raise SystemExit("%s: %s has a bad number" % (name, key))


def build():
    out = {}
    for family in FAMILIES:
        family(out)
    for name, text in out.items():
        lint(name, text)
    return out


# Folders the generator owns entirely: a picture found there that the generator
# no longer makes is stale and removed.
OWNED = ["UI", "Style_WallPaper", "art"]


def write(out, base):
    changed = 0
    for rel, text in sorted(out.items()):
        path = os.path.join(base, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as fh:
                old = fh.read()
        if old != text:
            with open(path, "w", encoding="utf-8", newline="\n") as fh:
                fh.write(text)
            changed += 1
    wanted = {os.path.normpath(os.path.join(base, rel)) for rel in out}
    removed = 0
    for folder in OWNED:
        top = os.path.join(base, folder)
        if not os.path.isdir(top):
            continue
        for name in os.listdir(top):
            path = os.path.normpath(os.path.join(top, name))
            if name.endswith(".svg") and path not in wanted:
                os.remove(path)
                removed += 1
    print("artgen: %d pictures, %d written, %d stale removed" % (len(out), changed, removed))


def table_rows(data, name):
    table = data.get(name)
    if not isinstance(table, dict):
        return None
    cols = table.get("Columes", [])
    return [dict(zip(cols, row)) for row in table.get("Values", [])]


def level_colours(rows):
    """Every colour number the level table uses."""
    used = set()
    for row in rows:
        info = row.get("LevelInfo")
        try:
            bottles = json.loads(info) if isinstance(info, str) else info
        except ValueError:
            continue
        for bottle in bottles or []:
            items = bottle
            if isinstance(bottle, str):
                items = [p for p in bottle.replace("[", "").replace("]", "").split(",") if p.strip()]
            for item in items:
                try:
                    value = int(item)
                except (TypeError, ValueError):
                    continue
                if value > 0:
                    used.add(value)
    return used


def coverage(out, base):
    """Problems where the shipped data names a picture the art does not have."""
    bad = []
    path = os.path.join(base, "Data.json")
    if not os.path.exists(path):
        return bad
    with open(path, encoding="utf-8") as fh:
        try:
            data = json.load(fh)
        except ValueError as err:
            print("artgen: Data.json does not parse (%s); style coverage not checked" % err)
            return bad
    sprites = {rel[3:-4] for rel in out if rel.startswith("UI/")}
    colours = level_colours(table_rows(data, "Level") or [])
    families = (("BallStyle_ID", ["Style{0}_Try_Ball"] +
                 ["Style{0}_Ball%d" % c for c in sorted(colours)]),
                ("BuretStyle_ID", ["Style{0}_buret", "Style{0}_Try_buret"]),
                ("WallPaperStyle_ID", ["Style{0}_WallPaper_shop", "WallPaper_Try_{0}"]))
    for table, names in families:
        rows = table_rows(data, table)
        if rows is None and table == "BallStyle_ID":
            # No style table yet: the level colours must still exist in every style we draw.
            rows = [{"ID": i} for i in range(1, len(BALL_STYLE_NAMES) + 1)]
        for row in rows or []:
            for pattern in names:
                name = pattern.format(row.get("ID"))
                if name not in sprites:
                    bad.append("%s row %s needs the sprite %s" % (table, row.get("ID"), name))
            if table == "WallPaperStyle_ID":
                rel = "Style_WallPaper/Style%s_WallPaper.svg" % row.get("ID")
                if rel not in out:
                    bad.append("%s row %s needs %s" % (table, row.get("ID"), rel))
    return bad


def check(out, base):
    bad = coverage(out, base)
    for rel, text in sorted(out.items()):
        path = os.path.join(base, rel)
        if not os.path.exists(path):
            bad.append("missing " + rel)
            continue
        with open(path, encoding="utf-8") as fh:
            if fh.read() != text:
                bad.append("differs " + rel)
    for line in bad:
        print("artgen: " + line)
    print("artgen: %d pictures checked, %d problems" % (len(out), len(bad)))
    return 1 if bad else 0


def board_previews():
    """Boards on every wallpaper, for looking at: twelve tubes holding the twelve
    colours, each wallpaper with a different tube and ball style."""
    out = {}
    for w in range(1, len(WALLPAPERS) + 1):
        tube = (w - 1) % len(TUBE_STYLE_NAMES) + 1
        style = (w - 1) % len(BALL_STYLE_NAMES) + 1
        svg = Svg(WALL_W, WALL_H)
        draw_wallpaper(svg, w)
        s = 0.8
        for i in range(12):
            row, col = divmod(i, 6)
            x = 30 + col * 110
            y = 260 + row * 420
            svg.begin(translate(x, y, s))
            draw_tube(svg, tube)
            for k in range(4):
                number = (i + k * 5) % 12 + 1
                cx, cy = TUBE_SLOTS[k]
                svg.begin(translate(cx - 48, cy - 48))
                draw_ball(svg, style, number)
                svg.end()
            svg.end()
        out["board_%d.svg" % w] = svg.render()
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--preview", metavar="DIR",
                    help="also write board previews (not game assets) into DIR")
    ap.add_argument("--out", default=os.path.join(ROOT, "assets"), help="asset folder")
    ap.add_argument("--check", action="store_true", help="compare instead of writing")
    ap.add_argument("--list", action="store_true", help="print the sprite names")
    args = ap.parse_args()
    out = build()
    if args.preview:
        os.makedirs(args.preview, exist_ok=True)
        for name, text in board_previews().items():
            with open(os.path.join(args.preview, name), "w", encoding="utf-8") as fh:
                fh.write(text)
    if args.list:
        for rel in sorted(out):
            print(rel)
        return 0
    if args.check:
        return check(out, args.out)
    write(out, args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
