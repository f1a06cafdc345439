#!/bin/sh
# Writes the image files the decoder tests compare: one 8 x 8 picture with alpha (source.png)
# and its opaque copy, saved by ImageMagick in the TGA, DDS and BMP forms the texture loader
# reads. Run from this folder; the files are checked in, so the tests need no ImageMagick.
set -eu
convert=/usr/bin/convert
$convert -size 8x8 gradient:'#ff0000-#0000ff' \( -size 8x8 gradient:'#ffffff-#202020' -rotate 90 \) \
  -alpha off -compose CopyOpacity -composite PNG32:source.png
$convert source.png -alpha off PNG24:opaque.png
$convert source.png -compress none tga-32.tga
$convert source.png -compress RLE tga-32-rle.tga
$convert opaque.png -compress none tga-24.tga
$convert opaque.png -colors 16 -type Palette -compress none tga-mapped.tga
$convert opaque.png -colors 16 -type Palette -compress RLE tga-mapped-rle.tga
$convert opaque.png -colorspace Gray -compress none grey.tga
$convert opaque.png -colorspace Gray PNG24:grey.png
$convert source.png -define dds:compression=none dds-argb.dds
$convert source.png -define dds:compression=dxt5 -define dds:mipmaps=3 dds-dxt5.dds
$convert opaque.png -define dds:compression=dxt1 -define dds:mipmaps=0 dds-dxt1.dds
$convert opaque.png BMP3:bmp-24.bmp
