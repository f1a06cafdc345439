#!/usr/bin/python3
"""Writes the seed inputs of the patch engine's fuzz targets into tests/fuzz/corpus/.

    tools/fuzzseeds/patchcore_seeds.py [CORPUS_DIR]

The documents and archives come from a small update-server tree made by the publisher
(tools/publisher/publish.py) with a throwaway key; the rest is written here. Seeds are
small on purpose: libFuzzer grows the corpus itself, these only show it the shapes.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
PUBLISHER = os.path.join(ROOT, "tools", "publisher", "publish.py")

# The signed_documents target reads the first byte as the reader to use.
LATEST, RELEASE, MANIFEST, LAUNCHER_CONFIG, NEWS_INDEX, NOTES, ENVELOPE, KEY_TEXT = range(8)


def run(cmd, **kw):
    return subprocess.run(cmd, check=True, **kw)


def write_files(folder, files):
    for rel, data in files.items():
        path = os.path.join(folder, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)


def publish_tree(work):
    key = os.path.join(work, "key.pem")
    pub = run([PUBLISHER, "keygen", key], capture_output=True, text=True).stdout.strip()
    write_files(os.path.join(work, "r1"), {"RYN.exe": b"MZ one", "Data/table.txt": b"a\tb\r\n" * 8})
    write_files(os.path.join(work, "r2"), {"RYN.exe": b"MZ two", "Data/table.txt": b"a\tb\r\n" * 8,
                                           "Data/novo \xc3\xa7.bin": bytes(range(64))})
    out = os.path.join(work, "server")
    run([PUBLISHER, "publish", "--key", key, "--out", out,
         "1=1.0.0=" + os.path.join(work, "r1"), "2=1.0.1=" + os.path.join(work, "r2")])
    return out, pub


def read(path):
    with open(path, "rb") as f:
        return f.read()


def payload(envelope_path):
    return json.loads(read(envelope_path))["payload"].encode("utf-8")


class Corpus:
    def __init__(self, root):
        self.root = root

    def seed(self, target, name, data):
        folder = os.path.join(self.root, target)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def document_seeds(corpus, server, pub):
    def doc(name, reader, data):
        corpus.seed("signed_documents", name, bytes([reader]) + data)

    doc("latest", LATEST, payload(os.path.join(server, "latest.json")))
    doc("latest_array_form", LATEST, b'[2,"1.0.1","2026-01-01T00:00:00Z","manifests/2.json",null]')
    doc("release", RELEASE, payload(os.path.join(server, "releases", "2.json")))
    doc("manifest", MANIFEST, payload(os.path.join(server, "manifests", "2.json")))
    doc("launcher_config", LAUNCHER_CONFIG,
        b'{"base_urls":["https://a.example/zef/","https://b.example/"],"status_url":null}')
    doc("news_index", NEWS_INDEX, json.dumps({
        "format": 1, "generated": "2026-01-01T00:00:00Z",
        "posts": [{"slug": "abertura", "kind": "event", "title": "Abertura \u00e9pica",
                   "date": "2026-01-01", "summary": "s", "cover": "capa.jpg", "body": "# T\n\ntexto",
                   "assets": {"capa.jpg": "0" * 64}, "url": None},
                  {"slug": "aviso", "kind": {"warn": None}, "title": "t", "date": "2026-01-02",
                   "body": "b", "assets": {}}]}, ensure_ascii=False).encode("utf-8"))
    doc("notes", NOTES, b'[{"cliver":2,"version":"1.0.1","date":"2026-01-01","notes":"linha\\n\\u00e7"}]')
    doc("envelope", ENVELOPE, read(os.path.join(server, "latest.json")))
    doc("key_text", KEY_TEXT, ("# chave de teste\r\n\r\n" + pub + "\r\n").encode("ascii"))


def archive_seeds(corpus, server, work):
    corpus.seed("full_archive", "full", read(os.path.join(server, "full", "full-2.zip")))
    # The same files with ZIP64 records forced, as large archives carry them.
    zip64 = os.path.join(work, "zip64.zip")
    run(["zip", "-X", "-q", "-fz", zip64, "RYN.exe", "Data/table.txt"], cwd=os.path.join(work, "r2"))
    corpus.seed("full_archive", "zip64", read(zip64))

    corpus.seed("patch_archive", "patch", read(os.path.join(server, "zips", "patch-2.zip")))
    links = os.path.join(work, "links")
    os.makedirs(links)
    os.symlink("RYN.exe", os.path.join(links, "link"))
    write_files(links, {"RYN.exe": b"MZ"})
    with_link = os.path.join(work, "with_link.zip")
    run(["zip", "-X", "-q", "-y", with_link, "RYN.exe", "link"], cwd=links)
    corpus.seed("patch_archive", "symbolic_link", read(with_link))

    objects = os.path.join(server, "objects")
    first = sorted(os.path.join(d, f) for d, _, fs in os.walk(objects) for f in fs)[0]
    # content_object: an odd first byte reads gzip, an even one raw deflate.
    corpus.seed("content_object", "gzip_object", b"\x01" + read(first))
    raw = zlib.compressobj(9, zlib.DEFLATED, -15)
    corpus.seed("content_object", "raw_deflate", b"\x20" + raw.compress(b"a\tb\r\n" * 64) + raw.flush())


def text_seeds(corpus):
    corpus.seed("ignore_rules", "rules_and_paths",
                b"# jogador\r\n/Config.bin\r\n*.log\r\n/launcher_cache/\r\ndocs/**/tmp/\r\n"
                b"!/keep.log\r\n!  spaced.log\r\nZef?auncher.exe.old.*\r\n\x00"
                b"Config.bin\nsub/a.log\nkeep.log\nlauncher_cache/\ndocs/tmp/\ndocs/a/b/tmp/x\n")
    corpus.seed("ignore_rules", "many_stars", b"*" * 30 + b"c\n\x00" + b"a" * 10 + b"/" + b"a" * 13 + b"b\n")
    for name, text in [("nested", "Data/Sub/file.bin"), ("backslashes", "Data\\Sub\\file.bin"),
                       ("unicode", "M\u00fasica/can\u00e7\u00e3o.mp3"), ("device", "Data/com1.txt"),
                       ("dot_dot", "Data/../x")]:
        corpus.seed("safe_path", name, text.encode("utf-8"))
    corpus.seed("version_ini", "plain", b"[client]\nversion=1.4.2\ncliver=37\n")
    corpus.seed("version_ini", "bom_crlf_sections",
                b"\xef\xbb\xbf; comentario\r\n[Other]\r\nversion=9.9.9\r\n[ CLIENT ]\r\n"
                b"  cliver = 2147483647 \r\nversion=01.0.3\r\n")


def main():
    corpus = Corpus(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "tests", "fuzz", "corpus"))
    work = tempfile.mkdtemp(prefix="patchcore-seeds-")
    try:
        server, pub = publish_tree(work)
        document_seeds(corpus, server, pub)
        archive_seeds(corpus, server, work)
        text_seeds(corpus)
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
