#!/usr/bin/python3
"""Writes the seed inputs of the client_settings fuzz target into tests/fuzz/corpus/.

    tools/fuzzseeds/client_settings_seeds.py RYN_OPTIONFILES [CORPUS_DIR]

Each seed is a pair of option files made by ryn-optionfiles from a listing below, packed
as the target reads them: a flags byte (1 Config.bin, 2 the ini), the length of
Config.bin (u16, little-endian), its bytes, then the ini's bytes.
"""
import os
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

LISTINGS = {
    "defaults": "",
    "short_config": "config-bytes 17\nno-ini\n",
    "long_config_foreign_lines": (
        "config-bytes 40\nword 16 -5\nres_index 2\ndisplay_mode 2\nhardware_cursor no\n"
        "view_distance 3\nui_scale 87\nline launcher_theme=dark\nline ; comment\n"),
    "custom_graphics": (
        "gfx_preset custom\nanisotropy 16\nmsaa 3\nvsync no\nfps_cap 100\nshadows 2\n"
        "fxaa 1\nsharpen 2\nbloom 1\ngrass 3\nchat_pvt no\nchat_guilda nao\n"),
    "odd_lines": (
        "no-config\nline   Hide_Scenery = SIM\nline ui_scale=99999999999\r\n"
        "line view_distance=far\nline touch_hud=84\nline no equals sign\nline phone_fps=-1\n"),
}


def pack(folder):
    parts = {}
    for name in ("Config.bin", "client_settings.ini"):
        path = os.path.join(folder, name)
        parts[name] = open(path, "rb").read() if os.path.exists(path) else None
    config, ini = parts["Config.bin"], parts["client_settings.ini"]
    flags = (1 if config is not None else 0) | (2 if ini is not None else 0)
    config = config or b""
    return bytes([flags]) + struct.pack("<H", len(config)) + config + (ini or b"")


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    tool = sys.argv[1]
    corpus = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
        ROOT, "tests", "fuzz", "corpus", "client_settings")
    os.makedirs(corpus, exist_ok=True)
    for name, listing in LISTINGS.items():
        with tempfile.TemporaryDirectory() as work:
            source = os.path.join(work, "listing.txt")
            with open(source, "w") as f:
                f.write(listing)
            subprocess.run([tool, source, work], check=True)
            with open(os.path.join(corpus, name), "wb") as f:
                f.write(pack(work))


if __name__ == "__main__":
    main()
