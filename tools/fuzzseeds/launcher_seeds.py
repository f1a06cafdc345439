#!/usr/bin/python3
"""Writes the seed inputs of the launcher's fuzz targets into tests/fuzz/corpus/.

    tools/fuzzseeds/launcher_seeds.py [CORPUS_DIR]

page_commands: the messages the page sends, one per file, in the shapes app.js gives them
(JSON.stringify of {cmd, ...}), plus a few the parser must refuse.
"""
import json
import os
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


def main():
    corpus = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "tests", "fuzz", "corpus")
    folder = os.path.join(corpus, "page_commands")
    os.makedirs(folder, exist_ok=True)
    seeds = {name: json.dumps(message, separators=(",", ":"), ensure_ascii=False).encode("utf-8")
             for name, message in COMMANDS.items()}
    seeds.update(REFUSED)
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
