#!/usr/bin/python3
"""Writes the seed inputs of the launcher's fuzz targets into tests/fuzz/corpus/.

    tools/fuzzseeds/launcher_seeds.py [CORPUS_DIR]

page_commands: the messages the page sends, one per file, in the shapes app.js gives them
(JSON.stringify of {cmd, ...}), plus a few the parser must refuse.
option_files: Config.bin, the ini and the page's settings, separated by NUL bytes.
status_document: answers of the status endpoint. notes_cache: "launcher_cache/notes.json".
"""
import json
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

SETTINGS = {
    "res_index": 7, "display_mode": "window", "sfx_volume": 60, "music_volume": 35, "brightness": 57,
    "hardware_cursor": True, "camera_rotation": False, "camera_lock": False, "dxt_textures": True, "key_type": 0,
    "view_distance": 1, "hide_scenery": False, "hide_effects": False, "hide_skill_effects": False,
    "show_fps": False, "ui_scale_percent": 100,
}

COMMANDS = {
    "play": {"cmd": "play"},
    "close": {"cmd": "close"},
    "verify": {"cmd": "verify"},
    "open_url": {"cmd": "open_url", "url": "https://zefonline.com.br/noticias/novo-mapa"},
    "open_post": {"cmd": "open_post", "slug": "patch-1-4-2"},
    "open_note": {"cmd": "open_note", "cliver": 42},
    "settings_get": {"cmd": "settings_get"},
    "settings_save": {"cmd": "settings_save", "settings": SETTINGS},
    "prefs_save": {"cmd": "prefs_save", "prefs": {"max_kbps": 250, "on_play": "keep_open"}},
}

# Texts the parser refuses: an unknown command, a member of the wrong type, nesting.
REFUSED = {
    "unknown_command": b'{"cmd":"format_disk"}',
    "cliver_as_text": b'{"cmd":"open_note","cliver":"42"}',
    "nested": b'{"cmd":"prefs_save","prefs":' + b'[' * 40 + b']' * 40 + b'}',
}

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


def write_seeds(corpus, target, seeds):
    folder = os.path.join(corpus, target)
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def main():
    corpus = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "tests", "fuzz", "corpus")
    seeds = {name: json.dumps(message, separators=(",", ":"), ensure_ascii=False).encode("utf-8")
             for name, message in COMMANDS.items()}
    seeds.update(REFUSED)
    write_seeds(corpus, "page_commands", seeds)
    write_seeds(corpus, "option_files", OPTION_SEEDS)
    write_seeds(corpus, "status_document", STATUS_SEEDS)
    write_seeds(corpus, "notes_cache", NOTES_SEEDS)


if __name__ == "__main__":
    main()
