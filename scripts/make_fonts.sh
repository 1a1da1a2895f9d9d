#!/usr/bin/env bash
# Remakes assets/fonts/*.ttf: three static faces of the open Archivo variable font
# (SIL OFL 1.1), taken from its npm package, instanced, renamed and checked.
# Works on a fresh Debian 12 as root; installs what it needs when missing. With
# Debian 12's python3-fonttools (4.38) every run gives the same bytes.
set -euo pipefail

PACKAGE="@fontsource-variable/archivo"
VERSION="5.3.0"
TARBALL_SHA256="20c4384ed6219fc792761ad56fd578a70ba8758374b307f2f8da3db2009924a9"

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$(cd "$here/.." && pwd)/assets/fonts"

need_apt=()
command -v woff2_decompress >/dev/null || need_apt+=(woff2)
/usr/bin/python3 -c "import fontTools.varLib.instancer" 2>/dev/null || need_apt+=(python3-fonttools)
command -v npm >/dev/null || need_apt+=(npm)
if ((${#need_apt[@]})); then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need_apt[@]}"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

(cd "$work" && npm pack --silent "$PACKAGE@$VERSION" >/dev/null)
tarball="$(ls "$work"/*.tgz)"
actual="$(sha256sum "$tarball" | cut -d' ' -f1)"
if [[ "$actual" != "$TARBALL_SHA256" ]]; then
    echo "unexpected $PACKAGE@$VERSION tarball: sha256 $actual" >&2
    exit 1
fi
tar -xzf "$tarball" -C "$work"

# Both subsets carry the wght and wdth axes; latin-ext widens what preset names can show.
for subset in latin latin-ext; do
    cp "$work/package/files/archivo-$subset-wdth-normal.woff2" "$work/$subset.woff2"
    woff2_decompress "$work/$subset.woff2" >/dev/null
done

mkdir -p "$out"
cp "$work/package/LICENSE" "$out/OFL.txt"

/usr/bin/python3 - "$work" "$out" <<'PY'
import os
import sys
from fontTools import merge
from fontTools.pens.recordingPen import RecordingPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont
from fontTools.varLib import instancer

work, out = sys.argv[1], sys.argv[2]

# (file stem, wght, wdth, OS/2 width class, typographic subfamily)
faces = [
    ("Archivo-Regular",             400, 100.0, 5, "Regular"),
    ("Archivo-SemiExpandedMedium",  500, 112.5, 6, "SemiExpanded Medium"),
    ("Archivo-ExpandedMedium",      500, 125.0, 7, "Expanded Medium"),
]

FAMILY = "Archivo"
FIXED_TIME = 3690798257  # the source's own head.created, so that reruns give the same bytes

# Characters the editor draws that the faces must map.
REQUIRED = [chr(c) for c in range(0x20, 0x7F)] + ["\u2192"]


def set_names(font, style):
    name = font["name"]
    full = f"{FAMILY} {style}"
    postscript = f"{FAMILY}-{style.replace(' ', '')}"
    version = name.getDebugName(5) or "Version 2.001"
    numeric = version.replace("Version ", "").split(";")[0]
    legacy_family = FAMILY if style == "Regular" else full

    keep = {0, 13, 14}
    name.names = [r for r in name.names if r.nameID in keep]
    values = {
        1: legacy_family,
        2: "Regular",
        3: f"{numeric};OMNI;{postscript}",
        4: full,
        5: version,
        6: postscript,
    }
    if style != "Regular":
        values[16] = FAMILY
        values[17] = style
    for name_id, text in values.items():
        name.setName(text, name_id, 3, 1, 0x409)


def add_right_arrow(font):
    """The source has up and down arrows but no rightwards arrow; turn the up arrow a quarter clockwise."""
    cmap = font.getBestCmap()
    if 0x2192 in cmap:
        return
    glyf, hmtx = font["glyf"], font["hmtx"]
    up = glyf["arrowup"]
    up.recalcBounds(glyf)
    advance, lsb = hmtx["arrowup"]
    rsb = advance - up.xMax
    length = up.yMax - up.yMin
    minus = glyf[cmap[0x2212]]
    minus.recalcBounds(glyf)
    axis = (minus.yMin + minus.yMax) // 2
    cx = (up.xMin + up.xMax) // 2

    # (x, y) -> (y - yMin + lsb, axis + cx - x): the tip moves from the top to the right.
    rec = RecordingPen()
    up.draw(rec, glyf)
    pen = TTGlyphPen(None)
    rec.replay(TransformPen(pen, (0, -1, 1, 0, lsb - up.yMin, axis + cx)))
    glyph = pen.glyph()
    glyph.recalcBounds(None)

    name = "arrowright"
    order = font.getGlyphOrder() + [name]
    font.setGlyphOrder(order)
    glyf.glyphOrder = order
    glyf[name] = glyph
    hmtx[name] = (lsb + length + rsb, glyph.xMin)
    for table in font["cmap"].tables:
        if table.isUnicode():
            table.cmap[0x2192] = name


def tidy(font, wght, width_class):
    if "STAT" in font:
        del font["STAT"]
    # Names past 255 only labelled the variable font's axes and instances.
    font["name"].names = [r for r in font["name"].names if r.nameID < 256]
    os2 = font["OS/2"]
    os2.usWeightClass = wght
    os2.usWidthClass = width_class
    os2.fsSelection = (os2.fsSelection & ~0b1100001) | 0b1000000  # REGULAR, not BOLD or ITALIC
    font["head"].macStyle = 0
    font["head"].created = FIXED_TIME
    font["head"].modified = FIXED_TIME
    os2.recalcUnicodeRanges(font)
    os2.recalcAvgCharWidth(font)


for stem, wght, wdth, width_class, style in faces:
    parts = []
    for subset in ("latin", "latin-ext"):
        variable = TTFont(os.path.join(work, f"{subset}.ttf"))
        static = instancer.instantiateVariableFont(variable, {"wght": wght, "wdth": wdth})
        path = os.path.join(work, f"{stem}-{subset}.ttf")
        static.save(path, reorderTables=True)
        parts.append(path)

    font = merge.Merger().merge(parts)
    add_right_arrow(font)
    set_names(font, style)
    tidy(font, wght, width_class)
    target = os.path.join(out, f"{stem}.ttf")
    font.recalcTimestamp = False
    font.save(target)

    check = TTFont(target)
    cmap = check.getBestCmap()
    missing = [c for c in REQUIRED if ord(c) not in cmap]
    if missing:
        sys.exit(f"{target}: no glyph for {' '.join(f'U+{ord(c):04X}' for c in missing)}")
    print(f"{os.path.basename(target)}: {os.path.getsize(target)} bytes, "
          f"{len(check.getGlyphOrder())} glyphs, {len(cmap)} characters, "
          f"full name '{check['name'].getDebugName(4)}'")
PY
