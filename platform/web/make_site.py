#!/usr/bin/env python3
"""Builds the static site of the browser app into one folder: the page and its scripts, the
app's wasm, the font subset (the glyphs the app shows, cut from DejaVu Sans), the sounds, the
icons (drawn here from the font's king), the manifest and the service worker with the list
of files it keeps. Beside each file that compresses well lie its brotli (name.br) and gzip
(name.gz) twins for a static server that sends precompressed files. The page names its scripts,
style sheet, font and wasm with the site's version (name?v=...), so that a server may let
browsers keep those for good; the page itself and the service worker carry no version. The
folder can be put on any static web host as it is."""

import argparse
import gzip
import hashlib
import json
import pathlib
import shutil
import struct
import sys
import zlib

import brotli
from fontTools import subset
from fontTools.pens.basePen import BasePen
from fontTools.ttLib import TTFont

BACKGROUND = (0x2E, 0x4A, 0x3A)
INK = (0xF6, 0xEA, 0xD2)
PLATE = (0x5A, 0x3A, 0x22)


def used_text(folders):
    """Printable ASCII, Latin-1 letters and every other character in the app's and the page's sources."""
    chars = {chr(c) for c in range(0x20, 0x7F)} | {chr(c) for c in range(0xA0, 0x100)}
    for folder in folders:
        for path in sorted(pathlib.Path(folder).rglob("*")):
            if path.suffix in {".cpp", ".h", ".js", ".css", ".html", ".qml"}:
                text = path.read_text(encoding="utf-8", errors="ignore")
                chars |= {ch for ch in text if ord(ch) > 0x7F}
                # escapes such as "\u265a" in the scripts
                i = text.find("\\u")
                while i >= 0:
                    digits = text[i + 2 : i + 6]
                    if len(digits) == 4 and all(d in "0123456789abcdefABCDEF" for d in digits):
                        chars.add(chr(int(digits, 16)))
                    i = text.find("\\u", i + 2)
    return "".join(sorted(chars))


def make_font(font_path, text, out):
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    font = subset.load_font(font_path, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    subset.save_font(font, str(out), options)


class FlatPen(BasePen):
    """Collects a glyph's outline as closed polygons, the curves cut into short lines."""

    def __init__(self, glyph_set):
        super().__init__(glyph_set)
        self.polygons = []
        self.current = []

    def _moveTo(self, p):
        self.current = [p]

    def _lineTo(self, p):
        self.current.append(p)

    def _curveToOne(self, p1, p2, p3):
        p0 = self.current[-1]
        for i in range(1, 13):
            t = i / 12
            u = 1 - t
            self.current.append(
                tuple(u**3 * a + 3 * u * u * t * b + 3 * u * t * t * c + t**3 * d for a, b, c, d in zip(p0, p1, p2, p3))
            )

    def _qCurveToOne(self, p1, p2):
        p0 = self.current[-1]
        for i in range(1, 9):
            t = i / 8
            u = 1 - t
            self.current.append(tuple(u * u * a + 2 * u * t * b + t * t * c for a, b, c in zip(p0, p1, p2)))

    def _closePath(self):
        if len(self.current) > 2:
            self.polygons.append(self.current)
        self.current = []

    _endPath = _closePath


def coverage(polygons, size, sub=4):
    """Per pixel, the share of it inside the polygons (non-zero winding), sub × sub samples."""
    cover = [[0.0] * size for _ in range(size)]
    edges = []
    for poly in polygons:
        for (x0, y0), (x1, y1) in zip(poly, poly[1:] + poly[:1]):
            if y0 != y1:
                edges.append((x0, y0, x1, y1))
    for sy in range(size * sub):
        y = (sy + 0.5) / sub
        crossings = []
        for x0, y0, x1, y1 in edges:
            if (y0 <= y < y1) or (y1 <= y < y0):
                crossings.append((x0 + (y - y0) * (x1 - x0) / (y1 - y0), 1 if y1 > y0 else -1))
        crossings.sort()
        row = cover[int(y)]
        winding = 0
        for (xa, d), (xb, _) in zip(crossings, crossings[1:]):
            winding += d
            if winding == 0:
                continue
            xa, xb = max(0.0, xa), min(float(size), xb)
            px = int(xa)
            while px < size and px < xb:
                row[px] += (min(xb, px + 1) - max(xa, px)) / sub
                px += 1
    return cover


def write_png(path, pixels, size):
    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in pixels)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    path.write_bytes(png)


def make_icon(font_path, size, glyph_share, rounded, out):
    """The black king in the app's cream on a brown plate over the app's green."""
    font = TTFont(font_path)
    glyph_name = font.getBestCmap()[0x265A]
    glyph_set = font.getGlyphSet()
    pen = FlatPen(glyph_set)
    glyph_set[glyph_name].draw(pen)
    xs = [x for poly in pen.polygons for x, _ in poly]
    ys = [y for poly in pen.polygons for _, y in poly]
    width, height = max(xs) - min(xs), max(ys) - min(ys)
    k = size * glyph_share / max(width, height)
    ox = (size - width * k) / 2 - min(xs) * k
    oy = (size - height * k) / 2 + max(ys) * k
    polygons = [[(ox + x * k, oy - y * k) for x, y in poly] for poly in pen.polygons]
    glyph = coverage(polygons, size)
    radius = size * 0.18 if rounded else 0
    pixels = []
    for py in range(size):
        row = []
        for px in range(size):
            # the plate: a rounded square (corners transparent) or the whole square
            inside = 1.0
            if radius:
                cx = min(max(px + 0.5, radius), size - radius)
                cy = min(max(py + 0.5, radius), size - radius)
                dist = ((px + 0.5 - cx) ** 2 + (py + 0.5 - cy) ** 2) ** 0.5
                inside = max(0.0, min(1.0, radius - dist + 0.5))
            g = min(1.0, glyph[py][px])
            base = PLATE if rounded else BACKGROUND
            rgb = tuple(round(b + (i - b) * g) for b, i in zip(base, INK))
            row.append(rgb + (round(255 * inside),))
        pixels.append(row)
    write_png(out, pixels, size)


# Files worth compressing on the wire; the font, the icons and the sounds are compressed already.
COMPRESSED_SUFFIXES = {".html", ".js", ".css", ".wasm", ".webmanifest", ".json", ".svg"}
# What the page names with the site's version (in index.html, and the font in style.css).
VERSIONED = ["dom.js", "looks.js", "style.css", "orvane.js", "orvane.wasm", "orvane-font.woff2"]


def write_twins(path):
    """name.br (brotli, best) and name.gz (gzip -9) beside the file; a twin no smaller than the
    file is left out, so a server falls back to the file itself."""
    body = path.read_bytes()
    for suffix, packed in ((".br", brotli.compress(body, quality=11)), (".gz", gzip.compress(body, 9, mtime=0))):
        twin = path.with_name(path.name + suffix)
        if len(packed) < len(body):
            twin.write_bytes(packed)


def stamp_versions(out, version):
    """The page's references to the versioned files get ?v=<version>."""
    page = (out / "index.html").read_text()
    for name in VERSIONED:
        page = page.replace(f'"{name}"', f'"{name}?v={version}"')
    (out / "index.html").write_text(page.replace("@VERSION@", version))
    style = (out / "style.css").read_text()
    (out / "style.css").write_text(style.replace('url("orvane-font.woff2")', f'url("orvane-font.woff2?v={version}")'))


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--site-src", required=True)
    ap.add_argument("--app", required=True, help="folder of orvane.js, orvane.wasm and the thinking worker's orvane-think.js and .wasm")
    ap.add_argument("--audio", required=True)
    ap.add_argument("--font", required=True)
    ap.add_argument("--text-from", action="append", default=[])
    ap.add_argument("--out", required=True)
    args = ap.parse_args()

    src = pathlib.Path(args.site_src)
    out = pathlib.Path(args.out)
    if out.exists():
        shutil.rmtree(out)
    (out / "audio").mkdir(parents=True)

    for name in ["index.html", "dom.js", "looks.js", "style.css", "manifest.webmanifest", "think_worker.js"]:
        shutil.copy(src / name, out / name)
    for name in ["orvane.js", "orvane.wasm", "orvane-think.js", "orvane-think.wasm"]:
        shutil.copy(pathlib.Path(args.app) / name, out / name)
    for mp3 in sorted(pathlib.Path(args.audio).glob("*.mp3")):
        shutil.copy(mp3, out / "audio" / mp3.name)

    make_font(args.font, used_text([src] + args.text_from), out / "orvane-font.woff2")
    make_icon(args.font, 192, 0.62, True, out / "icon-192.png")
    make_icon(args.font, 512, 0.62, True, out / "icon-512.png")
    make_icon(args.font, 512, 0.45, False, out / "icon-512-maskable.png")

    files = sorted(p.relative_to(out).as_posix() for p in out.rglob("*") if p.is_file())
    digest = hashlib.sha256()
    for f in files:
        digest.update(f.encode() + b"\0" + (out / f).read_bytes())
    version = digest.hexdigest()[:16]
    stamp_versions(out, version)
    worker = (src / "sw.js").read_text()
    worker = worker.replace("@VERSION@", version).replace("@FILES@", json.dumps(["./"] + files))
    (out / "sw.js").write_text(worker)
    for f in files + ["sw.js"]:
        if pathlib.Path(f).suffix in COMPRESSED_SUFFIXES:
            write_twins(out / f)
    print(f"site: {len(files) + 1} files in {out}, version {version}")


if __name__ == "__main__":
    sys.exit(main())
