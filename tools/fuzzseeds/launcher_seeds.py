#!/usr/bin/python3
"""Writes the seeds of the launcher's fuzz targets: the option files with the page's
settings, status documents and release-notes caches.

    launcher_seeds.py CORPUS_DIR      (tests/fuzz/corpus)
"""
import json
import os
import struct
import sys

TEMPLATE = [7000, 7, 2, 50, 50, -1, 57, 2, 1, 1, 1, 0, 0, 0, 1]
HEADER = b"# Opcoes extras do cliente (painel Opcoes no jogo). O resto fica no Config.bin.\n"


def words(values):
    return b"".join(struct.pack("<h", v) for v in values)


def option_seed(config, ini, page):
    return config + b"\0" + ini + b"\0" + json.dumps(page).encode()


OPTION_SEEDS = {
    "missing": option_seed(b"", b"", {}),
    "template": option_seed(words(TEMPLATE), HEADER + b"view_distance=3\nshow_fps=sim\nui_scale=110abc\n",
                            {"res_index": 19.5, "display_mode": "borderless", "view_distance": 2}),
    "short": option_seed(words([0, 12, 0, 80, -4]), b"chat_reino=no\r\ngfx_preset=custom\nmsaa=4\n",
                         {"sfx_volume": 1e30, "key_type": 1, "ui_scale_percent": 103}),
    "long": option_seed(words(TEMPLATE + [9, 9, 9, 9, 9]), b"# c\n;x\nno equals\n VIEW_DISTANCE = far \n",
                        {"hardware_cursor": False, "dxt_textures": False, "camera_lock": True}),
}

STATUS_SEEDS = {
    "online": b'{"online":true,"players":37}',
    "big": b'{"online":true,"players":5000000000}',
    "text": b'{"online":"true","players":37}',
    "trailing": b'{"online":true,"players":37} x',
    "offline": b' {"online":false} ',
}


def notes(count):
    return [{"cliver": c, "version": "1.0.%d" % c, "date": "2026-03-01T09:00:00-03:00",
             "notes": "# Notas %d\n\n- item <b>" % c} for c in range(1, count + 1)]


NOTES_SEEDS = {
    "three": json.dumps(notes(3), ensure_ascii=False).encode(),
    "twelve": json.dumps(notes(12)).encode(),
    "broken": b'[{"cliver":1,',
    "object": b'{"cliver":1}',
}


def main():
    out = sys.argv[1]
    for target, seeds in (("option_files", OPTION_SEEDS), ("status_document", STATUS_SEEDS),
                          ("notes_cache", NOTES_SEEDS)):
        os.makedirs(os.path.join(out, target), exist_ok=True)
        for name, data in seeds.items():
            with open(os.path.join(out, target, name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
