#!/bin/sh
# Writes the images the texture pixel tests compare: a 16 x 16 picture with alpha saved by
# ImageMagick as a 32-bit TGA, as DXT1 and DXT3 DDS files and at double size, and
# ImageMagick's own decode of each as raw RGBA bytes (the reference texels). Run from this
# folder; the files are checked in, so the tests need no ImageMagick.
set -eu
convert=/usr/bin/convert
$convert -size 16x16 gradient:'#ff4010-#1040ff' \( -size 16x16 gradient:'#ffffff-#404040' -rotate 90 \) \
  -alpha off -compose CopyOpacity -composite PNG32:picture.png
$convert picture.png -compress none picture.tga
$convert picture.png -scale 200% -compress none picture-2x.tga
$convert picture.png -define dds:compression=dxt1 -define dds:mipmaps=0 picture-dxt1.dds
# ImageMagick writes no DXT3: its DXT5 file gets each block's interpolated alpha as the
# explicit 4-bit alpha of DXT3 (ImageMagick then decodes the result for the reference).
$convert picture.png -define dds:compression=dxt5 -define dds:mipmaps=0 picture-dxt5.dds
python3 - <<'PY'
data = bytearray(open("picture-dxt5.dds", "rb").read())
data[84:88] = b"DXT3"
for at in range(128, len(data), 16):
    a0, a1 = data[at], data[at + 1]
    bits = int.from_bytes(data[at + 2:at + 8], "little")
    if a0 > a1:
        table = [a0, a1] + [((7 - i) * a0 + i * a1) // 7 for i in range(1, 7)]
    else:
        table = [a0, a1] + [((5 - i) * a0 + i * a1) // 5 for i in range(1, 5)] + [0, 255]
    alphas = [table[(bits >> (3 * i)) & 7] >> 4 for i in range(16)]
    data[at:at + 8] = sum(a << (4 * i) for i, a in enumerate(alphas)).to_bytes(8, "little")
open("picture-dxt3.dds", "wb").write(data)
PY
rm picture-dxt5.dds
for file in picture.tga picture-2x.tga picture-dxt1.dds picture-dxt3.dds; do
  $convert "$file" -auto-orient -depth 8 "RGBA:$file.rgba"
done
