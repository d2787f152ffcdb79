#!/usr/bin/env bash
# Draws the program's icon, tolvandrick.ico beside this script (or the file given): an amber
# folder holding a small white outline tree, at 16, 32 and 48 pixels, 32-bit colour with
# transparency. The icon is committed; the release test draws it again and compares, so the
# committed file is always what this script makes.
# Usage: make_icon.sh [OUTPUT]
set -euo pipefail
out="${1:-$(cd "$(dirname "$0")" && pwd)/tolvandrick.ico}"
sizes=(16 32 48)

# Bytes as printf escapes, little-endian.
le16() { printf '\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)); }
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }

# COLOUR: the pixel's colour (B G R A, as printf escapes) at px py, in thousandths of the icon's
# side. Thin strokes are at least one pixel wide, so the tree stays whole at 16 pixels.
shape_colour() {
    local px=$1 py=$2 size=$3
    local pixel=$((1000 / size))
    local stroke=$((pixel > 70 ? pixel : 70))
    inside() { ((px >= $1 && px < $3 && py >= $2 && py < $4)); }
    local trunk=$((250 + stroke))
    # The tree: a trunk, two branches and the two sub-folders they lead to.
    if inside 250 380 "$trunk" 720 || inside 250 440 480 $((440 + stroke)) ||
        inside 250 $((720 - stroke)) 480 720; then
        COLOUR='\xff\xff\xff\xff'
    elif inside 480 380 800 520 || inside 480 640 800 780; then
        COLOUR='\xff\xff\xff\xff'
    # The folder: its tab behind, its body in front, each with a darker edge.
    elif inside 60 250 940 850; then
        if inside $((60 + pixel)) $((250 + pixel)) $((940 - pixel)) $((850 - pixel)); then
            COLOUR='\x45\xc0\xf4\xff'
        else
            COLOUR='\x10\x78\xb0\xff'
        fi
    elif inside 60 150 430 250; then
        if inside $((60 + pixel)) $((150 + pixel)) $((430 - pixel)) 250; then
            COLOUR='\x20\xa0\xe0\xff'
        else
            COLOUR='\x10\x78\xb0\xff'
        fi
    else
        COLOUR='\x00\x00\x00\x00'
    fi
}

# One image: the bitmap header, the colours bottom row first, then the transparency mask
# (1 for a transparent pixel), each mask row padded to four bytes.
image() {
    local size=$1 x y bits byte mask_row
    local row_bytes=$((((size + 31) >> 5) * 4))
    printf '%b' "$(le32 40)$(le32 "$size")$(le32 $((2 * size)))$(le16 1)$(le16 32)$(le32 0)"
    printf '%b' "$(le32 $((size * size * 4 + row_bytes * size)))$(le32 0)$(le32 0)$(le32 0)$(le32 0)"
    local -a mask=()
    for ((y = size - 1; y >= 0; y--)); do
        bits=""
        for ((x = 0; x < size; x++)); do
            shape_colour $(((2 * x + 1) * 500 / size)) $(((2 * y + 1) * 500 / size)) "$size"
            printf '%b' "$COLOUR"
            if [[ "$COLOUR" == '\x00\x00\x00\x00' ]]; then bits+=1; else bits+=0; fi
        done
        mask_row=""
        while ((${#bits} < row_bytes * 8)); do bits+=0; done
        for ((byte = 0; byte < row_bytes; byte++)); do
            mask_row+="$(printf '\\x%02x' $((2#${bits:byte * 8:8})))"
        done
        mask+=("$mask_row")
    done
    printf '%b' "${mask[@]}"
}

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
for size in "${sizes[@]}"; do image "$size" >"$tmp/$size.bmp"; done

# The icon directory: one entry per image, the images after it in the same order.
{
    printf '%b' "$(le16 0)$(le16 1)$(le16 ${#sizes[@]})"
    offset=$((6 + 16 * ${#sizes[@]}))
    for size in "${sizes[@]}"; do
        bytes=$(stat -c %s "$tmp/$size.bmp")
        printf '%b' "$(printf '\\x%02x\\x%02x' "$size" "$size")\\x00\\x00$(le16 1)$(le16 32)"
        printf '%b' "$(le32 "$bytes")$(le32 "$offset")"
        offset=$((offset + bytes))
    done
    for size in "${sizes[@]}"; do cat "$tmp/$size.bmp"; done
} >"$out"
