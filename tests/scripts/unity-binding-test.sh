#!/usr/bin/env bash
# scripts/unity-binding on pairs of sources that one unity batch would compile differently
# (each pair is first shown to: the answer alone differs from the answer in one batch), and
# on sources that may share one.
# Usage: unity-binding-test.sh <scripts folder> <fixtures folder> <C++ compiler>
set -uo pipefail
check="$1/unity-binding"
fixtures="$(cd "$2" && pwd)"
cxx="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Prints what Answer() gives with the second file alone, then after the first in one batch.
answers() {
  local first="$1" second="$2"
  printf '#include "%s"\n#include "%s"\n' "$fixtures/$first" "$fixtures/$second" >"$work/unity.cpp"
  "$cxx" -std=c++20 -w -o "$work/alone" "$fixtures/$second" "$fixtures/answer_main.cpp" &&
    "$cxx" -std=c++20 -w -o "$work/batch" "$work/unity.cpp" "$fixtures/answer_main.cpp" &&
    echo "$("$work/alone") $("$work/batch")"
}

# first file | second file | what the check must say
rebinding_cases=(
  "human_pixels.cpp|aura_pixels.cpp|human_pixels.cpp declares at namespace scope (line 3) a name 'kBackground' that aura_pixels.cpp (or a header it includes) also names"
  "scale_int.cpp|scale_user.cpp|scale_int.cpp declares at namespace scope (line 4) a name 'Scale' that scale_user.cpp (or a header it includes) also names"
  "pick_int.cpp|pick_user.cpp|pick_int.cpp declares at namespace scope (line 2) a name 'Pick' that pick_user.cpp (or a header it includes) also names"
  "bound_includer.cpp|bound_user.cpp|bound_includer.cpp includes bound_int.h, which declares at namespace scope (line 2) a name 'Bound' that bound_user.cpp (or a header it includes) also names"
  "clamp_directive.cpp|clamp_user.cpp|clamp_directive.cpp brings in by 'using namespace fixture_limits' (line 3) a name 'Clamp' that clamp_user.cpp (or a header it includes) also names"
)
for entry in "${rebinding_cases[@]}"; do
  IFS='|' read -r first second expected <<<"$entry"
  read -r alone batch <<<"$(answers "$first" "$second")"
  [[ -n "$alone" && "$alone" != "$batch" ]] ||
    fail "$first then $second: the fixture should answer differently in one batch ($alone / $batch)"
  out="$("$check" check-files "$fixtures/$first" "$fixtures/$second" 2>&1)"
  [[ $? -eq 1 ]] || fail "$first then $second: the check passed"
  grep -qF "$expected" <<<"$out" || fail "$first then $second: expected \"$expected\" in:"$'\n'"$out"
done

# files | exit status | what the check must say
batch_cases=(
  "config_macro.cpp human_pixels.cpp|1|config_macro.cpp defines the macro FIXTURE_CONFIG (line 2): it must be compiled alone"
  "human_pixels.cpp scale_int.cpp clamp_directive.cpp bound_user.cpp widget_user.cpp|0|no file names what another of its batch declares"
  "scale_user.cpp clamp_user.cpp|1|declares at namespace scope (line 8) a name 'Answer' that clamp_user.cpp (or a header it includes) also names"
)
for entry in "${batch_cases[@]}"; do
  IFS='|' read -r files status expected <<<"$entry"
  read -ra paths <<<"$files"
  out="$("$check" check-files "${paths[@]/#/$fixtures/}" 2>&1)"
  got=$?
  [[ $got -eq $status ]] || fail "$files: exit status $got, expected $status:"$'\n'"$out"
  grep -qF "$expected" <<<"$out" || fail "$files: expected \"$expected\" in:"$'\n'"$out"
done
((failures == 0)) && echo "unity-binding: every case as expected"
exit $((failures > 0))
