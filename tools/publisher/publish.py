#!/usr/bin/python3
"""The update publisher: turns folders of release files into a signed update-server tree.

    publish.py keygen KEY.pem                 make a signing key pair, print the public key
    publish.py pubkey KEY.pem                 print the public key (64 hex digits)
    publish.py sign KEY.pem PAYLOAD OUT       wrap a payload file in a signed envelope
    publish.py publish --key KEY.pem --out DIR [--notes NOTES_FOLDER] RELEASE...
    publish.py news --key KEY.pem --out DIR NEWS_FOLDER

A RELEASE is CLIVER=VERSION=FOLDER (e.g. 7=1.4.2=build/r7), given in cliver order. The
tree written under DIR:

    latest.json                  the newest release, its manifest and the full archive
    releases/<cliver>.json       date, notes, patch archive, deleted paths
    manifests/<cliver>.json      every file with its size and SHA-256
    objects/<xx>/<sha256>        each distinct file content as one gzip member
    zips/patch-<cliver>.zip      the files a release added or changed since the one before
    full/full-<cliver>.zip       every file of one release (--full-cliver, default newest)

A NOTES_FOLDER holds one Markdown file per release, "<cliver>.md": a header of "key: value"
lines (date, optional) ended by a line "---", then the release notes. A release without a
file gets "Versao <version>" and the --date.

A NEWS_FOLDER holds one Markdown file per post, each starting with a header of "key: value"
lines (slug, kind, title, date, and optionally summary, url and cover) ended by a line
"---"; images sit beside the posts. `news` writes every body and image as
news/files/<sha256>.<ext> and the signed news/index.json; an image the body names by its
file name ("![alt](photo.png)") becomes one of the post's assets under that name.

Every document is a signed envelope {"payload": "<json text>", "sig": "<base64>"} whose
Ed25519 signature covers the payload text's UTF-8 bytes. Signing goes through the openssl
command line, archives through zip; objects are gzip members (no name, time 0).
"""
import argparse
import base64
import gzip
import hashlib
import json
import datetime
import os
import re
import subprocess
import sys
import tempfile


def run(cmd, **kw):
    return subprocess.run(cmd, check=True, **kw)


def public_key_hex(key_path):
    der = run(["openssl", "pkey", "-in", key_path, "-pubout", "-outform", "DER"], capture_output=True).stdout
    return der[-32:].hex()


def sign_bytes(key_path, data):
    with tempfile.NamedTemporaryFile(delete=False) as f:
        f.write(data)
        name = f.name
    try:
        return run(["openssl", "pkeyutl", "-sign", "-rawin", "-inkey", key_path, "-in", name],
                   capture_output=True).stdout
    finally:
        os.unlink(name)


def envelope(key_path, payload_text):
    sig = sign_bytes(key_path, payload_text.encode("utf-8"))
    return json.dumps({"payload": payload_text, "sig": base64.b64encode(sig).decode("ascii")},
                      ensure_ascii=False)


def write(path, data):
    folder = os.path.dirname(path)
    if folder:  # a bare file name is written in the current folder
        os.makedirs(folder, exist_ok=True)
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(path, mode, **({} if mode == "wb" else {"encoding": "utf-8"})) as f:
        f.write(data)
    os.chmod(path, 0o644)


def write_signed(key, out, rel, record):
    payload = json.dumps(record, ensure_ascii=False, indent=1)
    write(os.path.join(out, rel), envelope(key, payload) + "\n")


def sha256_file(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


def scan(folder):
    """Every file below the folder: relative '/' path -> (sha256, size)."""
    files = {}
    for root, dirs, names in os.walk(folder):
        dirs.sort()
        for name in sorted(names):
            full = os.path.join(root, name)
            rel = os.path.relpath(full, folder).replace(os.sep, "/")
            files[rel] = (sha256_file(full), os.path.getsize(full))
    return files


def make_zip(folder, paths, archive):
    os.makedirs(os.path.dirname(archive), exist_ok=True)
    if os.path.exists(archive):
        os.unlink(archive)
    listing = "".join(p + "\n" for p in paths).encode("utf-8")
    run(["zip", "-X", "-D", "-q", os.path.abspath(archive), "-@"], cwd=folder, input=listing)
    os.chmod(archive, 0o644)


def zip_ref(archive):
    return {"name": os.path.basename(archive), "size": os.path.getsize(archive), "sha256": sha256_file(archive)}


def publish(args):
    releases = []
    for spec in args.release:
        cliver, version, folder = spec.split("=", 2)
        releases.append((int(cliver), version, folder))
    releases.sort()
    out = args.out
    previous = None
    manifests = {}
    for cliver, version, folder in releases:
        files = scan(folder)
        manifests[cliver] = files
        for rel, (digest, _size) in files.items():
            obj = os.path.join(out, "objects", digest[:2], digest)
            if not os.path.exists(obj):
                with open(os.path.join(folder, rel), "rb") as f:
                    write(obj, gzip.compress(f.read(), compresslevel=6, mtime=0))
        write_signed(args.key, out, "manifests/%d.json" % cliver, {
            "cliver": cliver, "version": version,
            "files": {rel: {"sha256": d, "size": s} for rel, (d, s) in sorted(files.items())}})
        patch = None
        deleted = []
        if previous is not None:
            prev_files = manifests[previous]
            changed = [rel for rel, entry in sorted(files.items()) if prev_files.get(rel) != entry]
            deleted = [rel for rel in sorted(prev_files) if rel not in files]
            if cliver not in args.no_patch:
                archive = os.path.join(out, "zips", "patch-%d.zip" % cliver)
                if changed:
                    make_zip(folder, changed, archive)
                else:
                    write(archive, b"PK\x05\x06" + b"\x00" * 18)
                patch = zip_ref(archive)
        date, notes = release_notes(args, cliver, version)
        write_signed(args.key, out, "releases/%d.json" % cliver, {
            "cliver": cliver, "version": version, "date": date,
            "notes": notes, "patch": patch, "deleted": deleted})
        previous = cliver
    newest_cliver, newest_version, _ = releases[-1]
    latest = {"cliver": newest_cliver, "version": newest_version, "date": args.date,
              "manifest": "manifests/%d.json" % newest_cliver, "full": None}
    if not args.no_full:
        full_cliver = args.full_cliver or newest_cliver
        folder = dict((c, f) for c, _v, f in releases)[full_cliver]
        archive = os.path.join(out, "full", "full-%d.zip" % full_cliver)
        make_zip(folder, sorted(manifests[full_cliver]), archive)
        latest["full"] = zip_ref(archive)
        latest["full_cliver"] = full_cliver
    write_signed(args.key, out, "latest.json", latest)
    for root, dirs, _names in os.walk(out):
        for d in dirs:
            os.chmod(os.path.join(root, d), 0o755)
    os.chmod(out, 0o755)


NEWS_IMAGE = re.compile(r"!\[[^\]]*\]\(([^)\s]+)")


def news_file(out, data, ext):
    """Stores one news file under its hash; returns its news asset path."""
    rel = "news/files/%s.%s" % (hashlib.sha256(data).hexdigest(), ext)
    write(os.path.join(out, rel), data)
    return rel


def news_image(out, folder, name):
    with open(os.path.join(folder, name), "rb") as f:
        return news_file(out, f.read(), os.path.splitext(name)[1][1:].lower())


def read_headed_markdown(path):
    """A Markdown file whose "key: value" header ends at a line "---": (fields, body)."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    header, sep, body = text.partition("\n---\n")
    if not sep:
        raise SystemExit("%s: header not ended by a line '---'" % path)
    fields = {}
    for line in header.splitlines():
        if line.strip():
            key, _, value = line.partition(":")
            fields[key.strip()] = value.strip()
    return fields, body


def release_notes(args, cliver, version):
    """The release's date and notes: from NOTES_FOLDER/<cliver>.md when there is one."""
    path = os.path.join(args.notes, "%d.md" % cliver) if args.notes else None
    if not path or not os.path.isfile(path):
        return args.date, "Versao %s" % version
    fields, body = read_headed_markdown(path)
    return fields.get("date", args.date), body.strip("\n")


def news_post(out, folder, name):
    fields, body = read_headed_markdown(os.path.join(folder, name))
    post = {k: fields[k] for k in ("slug", "kind", "title", "date")}
    if "summary" in fields:
        post["summary"] = fields["summary"]
    if "cover" in fields:
        post["cover"] = news_image(out, folder, fields["cover"])
    post["body"] = news_file(out, body.encode("utf-8"), "md")
    assets = {dest: news_image(out, folder, dest) for dest in NEWS_IMAGE.findall(body)
              if os.path.isfile(os.path.join(folder, dest))}
    if assets:
        post["assets"] = assets
    if "url" in fields:
        post["url"] = fields["url"]
    return post


def publish_news(args):
    posts = [news_post(args.out, args.folder, name) for name in sorted(os.listdir(args.folder)) if name.endswith(".md")]
    generated = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")
    write_signed(args.key, args.out, "news/index.json", {"format": 1, "generated": generated, "posts": posts})
    for root, dirs, _names in os.walk(args.out):
        for d in dirs:
            os.chmod(os.path.join(root, d), 0o755)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    p = sub.add_parser("keygen")
    p.add_argument("key")
    p = sub.add_parser("pubkey")
    p.add_argument("key")
    p = sub.add_parser("sign")
    p.add_argument("key")
    p.add_argument("payload")
    p.add_argument("out")
    p = sub.add_parser("publish")
    p.add_argument("--key", required=True)
    p.add_argument("--out", required=True)
    p.add_argument("--date", default="2026-01-01T00:00:00Z")
    p.add_argument("--full-cliver", type=int, default=0)
    p.add_argument("--no-full", action="store_true")
    p.add_argument("--notes", help="folder of <cliver>.md release notes")
    p.add_argument("--no-patch", type=int, action="append", default=[], help="publish this cliver without a patch")
    p.add_argument("release", nargs="+")
    p = sub.add_parser("news")
    p.add_argument("--key", required=True)
    p.add_argument("--out", required=True)
    p.add_argument("folder")
    args = parser.parse_args()
    if args.command == "keygen":
        run(["openssl", "genpkey", "-algorithm", "ed25519", "-out", args.key])
        os.chmod(args.key, 0o600)
        print(public_key_hex(args.key))
    elif args.command == "pubkey":
        print(public_key_hex(args.key))
    elif args.command == "sign":
        with open(args.payload, encoding="utf-8") as f:
            payload = f.read()
        write(args.out, envelope(args.key, payload) + "\n")
    elif args.command == "news":
        publish_news(args)
    else:
        publish(args)


if __name__ == "__main__":
    sys.exit(main())
