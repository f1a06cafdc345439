#!/usr/bin/env bash
# keygen and sign with file names that have no folder part write into the current folder.
set -euo pipefail
publisher="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
"$publisher" keygen key.pem > pubkey.txt
printf '{"base_urls":["https://127.0.0.1:1/"]}' > payload.json
"$publisher" sign key.pem payload.json launcher.json
python3 - <<'PY'
import json
doc = json.load(open("launcher.json", encoding="utf-8"))
assert json.loads(doc["payload"])["base_urls"] == ["https://127.0.0.1:1/"], doc
assert len(doc["sig"]) == 88, doc
PY
