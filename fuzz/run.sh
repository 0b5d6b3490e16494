#!/usr/bin/env bash
# Runs every built fuzz target for a short while. A target's seed inputs, when it has any, are
# the files in fuzz/corpus/<Name>/; a crash, leak or sanitizer finding fails the run.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${VYR_FUZZ_SECONDS:-15}
shopt -s nullglob
failed=0
for target in build/fuzz/fuzz/*Fuzz; do
  name=${target##*/}
  work=$(mktemp -d)
  corpus=("$work/corpus")
  mkdir -p "$work/corpus"
  [[ -d fuzz/corpus/$name ]] && corpus+=("$root/fuzz/corpus/$name")
  echo "== $name (${seconds}s)"
  if (cd "$work" && "$root/$target" -max_total_time="$seconds" -rss_limit_mb=2048 "${corpus[@]}" >"$work/log" 2>&1); then
    tail -n 2 "$work/log"
  else
    tail -n 60 "$work/log"
    echo "fuzz: $name failed" >&2
    failed=1
  fi
  rm -rf "$work"
done
exit "$failed"
