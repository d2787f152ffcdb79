#!/usr/bin/env bash
# Draws the program's icon, tolvandrick.ico beside this script (or the file given): an amber
# folder holding a small white outline tree, at 16, 32 and 48 pixels as bitmaps, 32-bit colour
# with transparency, and at 256 pixels as a PNG image, the form Windows takes for that size
# (Explorer's large views) since Vista. The icon is committed; the release test draws it again
# and compares, so the committed file is always what this script makes.
# Usage: make_icon.sh [OUTPUT]
set -euo pipefail
out="${1:-$(cd "$(dirname "$0")" && pwd)/tolvandrick.ico}"
bitmap_sizes=(16 32 48)
png_size=256

# Bytes as printf escapes: little-endian, and big-endian as PNG writes its numbers.
le16() { printf '\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)); }
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }
be32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 >> 24 & 255)) $(($1 >> 16 & 255)) $(($1 >> 8 & 255)) $(($1 & 255)); }

# The drawing, pixel by pixel, in awk (a shell loop takes many seconds for 256 x 256 pixels).
# Positions are in thousandths of the icon's side, each pixel sampled at its centre. Thin strokes
# are at least one pixel wide, so the tree stays whole at 16 pixels; the folder's darker edge is
# one pixel wide, and at large sizes a little wider, so that it still shows.
#   draw bmp SIZE: the colours B G R A, bottom row first, then the transparency mask (1 for a
#                  transparent pixel), each mask row padded to four bytes.
#   draw png SIZE ADLER_FILE: the rows R G B A, top row first, each after the filter byte 0 (none),
#                  and the Adler-32 sum of these bytes, as zlib ends its stream with, into
#                  ADLER_FILE.
draw() {
    LC_ALL=C awk -v form="$1" -v size="$2" -v adler_file="${3:-}" '
    function inside(x0, y0, x1, y1) { return px >= x0 && px < x1 && py >= y0 && py < y1 }
    # The colour at px py: 0 none, 1 the tree, 2 the folder, 3 its edge, 4 its tab.
    function shape(   pixel, stroke, edge, trunk) {
        pixel = int(1000 / size)
        stroke = pixel > 70 ? pixel : 70
        edge = pixel > 12 ? pixel : 12
        trunk = 250 + stroke
        # The tree: a trunk, two branches and the two sub-folders they lead to.
        if (inside(250, 380, trunk, 720) || inside(250, 440, 480, 440 + stroke) ||
            inside(250, 720 - stroke, 480, 720)) return 1
        if (inside(480, 380, 800, 520) || inside(480, 640, 800, 780)) return 1
        # The folder: its tab behind, its body in front, each with a darker edge.
        if (inside(60, 250, 940, 850)) return inside(60 + edge, 250 + edge, 940 - edge, 850 - edge) ? 2 : 3
        if (inside(60, 150, 430, 250)) return inside(60 + edge, 150 + edge, 430 - edge, 250) ? 4 : 3
        return 0
    }
    function byte(value) {
        printf "%c", value
        a = (a + value) % 65521
        b = (b + a) % 65521
    }
    function pixel_at(x, y,   colour) {
        px = int((2 * x + 1) * 500 / size)
        py = int((2 * y + 1) * 500 / size)
        colour = shape()
        if (form == "bmp") { byte(blue[colour]); byte(green[colour]); byte(red[colour]) }
        else { byte(red[colour]); byte(green[colour]); byte(blue[colour]) }
        byte(colour == 0 ? 0 : 255)
        return colour
    }
    BEGIN {
        split("255 244 176 224", red, " ");   red[0] = 0
        split("255 192 120 160", green, " "); green[0] = 0
        split("255 69 16 32", blue, " ");     blue[0] = 0
        a = 1; b = 0
        if (form == "png") {
            for (y = 0; y < size; y++) {
                byte(0)
                for (x = 0; x < size; x++) pixel_at(x, y)
            }
            print b * 65536 + a > adler_file
            exit
        }
        row_bytes = int((size + 31) / 32) * 4
        mask = ""
        for (y = size - 1; y >= 0; y--) {
            bits = ""
            for (x = 0; x < size; x++) bits = bits (pixel_at(x, y) == 0 ? 1 : 0)
            while (length(bits) < row_bytes * 8) bits = bits "0"
            masks[++rows] = bits
        }
        for (r = 1; r <= rows; r++) {
            for (i = 0; i < row_bytes; i++) {
                value = 0
                for (j = 1; j <= 8; j++) value = value * 2 + substr(masks[r], i * 8 + j, 1)
                byte(value)
            }
        }
    }'
}

# One bitmap image: its header, then what draw makes of it.
bitmap() {
    local size=$1
    local row_bytes=$((((size + 31) >> 5) * 4))
    printf '%b' "$(le32 40)$(le32 "$size")$(le32 $((2 * size)))$(le16 1)$(le16 32)$(le32 0)"
    printf '%b' "$(le32 $((size * size * 4 + row_bytes * size)))$(le32 0)$(le32 0)$(le32 0)$(le32 0)"
    draw bmp "$size"
}

# The CRC-32 of a file's bytes, the one gzip ends its output with (and PNG its chunks with),
# as a number.
crc32() {
    local bytes
    bytes=$(gzip -c <"$1" | tail -c 8 | head -c 4 | od -An -tu1)
    # shellcheck disable=SC2086  # four numbers, least significant first
    set -- $bytes
    echo $(($1 | $2 << 8 | $3 << 16 | $4 << 24))
}

# chunk TYPE FILE: one PNG chunk, its length, its type, the file's bytes and their CRC.
chunk() {
    local type=$1 data=$2
    printf '%s' "$type" >"$tmp/chunk"
    cat "$data" >>"$tmp/chunk"
    printf '%b' "$(be32 "$(stat -c %s "$data")")"
    cat "$tmp/chunk"
    printf '%b' "$(be32 "$(crc32 "$tmp/chunk")")"
}

# The PNG image: 8-bit RGBA, not interlaced. Its pixels are a zlib stream: gzip's deflate
# (level 9, with neither a name nor a time in its header, so the same bytes every time) between
# zlib's header and the Adler-32 sum, in place of gzip's own header and trailer.
png() {
    local size=$1
    printf '%b' "$(be32 "$size")$(be32 "$size")\\x08\\x06\\x00\\x00\\x00" >"$tmp/ihdr"
    draw png "$size" "$tmp/adler" >"$tmp/rows"
    {
        printf '\x78\xda'
        gzip -9nc <"$tmp/rows" | tail -c +11 | head -c -8
        printf '%b' "$(be32 "$(cat "$tmp/adler")")"
    } >"$tmp/idat"
    : >"$tmp/iend"
    printf '\x89PNG\r\n\x1a\n'
    chunk IHDR "$tmp/ihdr"
    chunk IDAT "$tmp/idat"
    chunk IEND "$tmp/iend"
}

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
images=()
for size in "${bitmap_sizes[@]}"; do
    bitmap "$size" >"$tmp/$size.image"
    images+=("$size")
done
png "$png_size" >"$tmp/$png_size.image"
images+=("$png_size")

# The icon directory: one entry per image, the images after it in the same order. A side of 256
# is written as 0.
{
    printf '%b' "$(le16 0)$(le16 1)$(le16 ${#images[@]})"
    offset=$((6 + 16 * ${#images[@]}))
    for size in "${images[@]}"; do
        bytes=$(stat -c %s "$tmp/$size.image")
        printf '%b' "$(printf '\\x%02x\\x%02x' $((size & 255)) $((size & 255)))\\x00\\x00$(le16 1)$(le16 32)"
        printf '%b' "$(le32 "$bytes")$(le32 "$offset")"
        offset=$((offset + bytes))
    done
    for size in "${images[@]}"; do cat "$tmp/$size.image"; done
} >"$out"
