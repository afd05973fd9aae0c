#!/usr/bin/env bash
# Installs the room framework we compare against, Colyseus, from the npm registry: its core and
# its WebSocket transport (the meta-package also pulls a native transport that is fetched from
# outside the registry), its client, and the WebSocket package of our node load generator.
# Usage: bench/rooms/install_colyseus.sh [DIR]   (default build/bench-rooms)
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=${1:-build/bench-rooms}
mkdir -p "$dir"
cd "$dir"
if [ ! -f package.json ]; then
  echo '{ "name": "broadside-rooms-bench", "private": true }' > package.json
fi
npm install --no-audit --no-fund --loglevel=error \
  @colyseus/core@0.16 @colyseus/ws-transport@0.16 colyseus.js@0.16.22 ws@8
