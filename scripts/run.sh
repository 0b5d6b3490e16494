#!/usr/bin/env bash
# Installs what is missing, builds the player and the sample content in the release preset, and
# runs the player on the sample content through an embedded loopback content server: the entry
# component, the version check, the asset packages and code loading into the sample game's entry.
# The windows, texts and progress show here; the engine's console goes to a file, named at the
# end. Arguments go to the player (see build/release/apps/player/vyr-player --help). Exits with
# the player's status: 0 when the game's entry ran. JOBS limits the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release
cmake --build --preset release -j "${JOBS:-$(nproc)}" --target vyr-player
console=build/release/player-console.log
status=0
build/release/apps/player/vyr-player "$@" 2> "$console" || status=$?
grep '^vyr-player: ' "$console" >&2 || true
echo "run: the engine's console is in $console" >&2
exit "$status"
