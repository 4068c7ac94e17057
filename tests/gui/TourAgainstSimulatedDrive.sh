#!/bin/sh
# The whole chain in real time: kv8-sim on a pseudo-terminal, the tool's windows driven through
# the same events the widgets post, connected to it and stepped through every panel. Fails when
# the drive does not answer the connect (node lamp not green) or a picture cannot be saved.
# Usage: TourAgainstSimulatedDrive.sh KV8_SIM KV8_SCREENSHOT OUTDIR
set -eu
sim=$1
screenshot=$2
out=$3

rm -rf "$out"
mkdir -p "$out"
# A link folder of our own, so that parallel runs do not meet.
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
sim_out="$XDG_RUNTIME_DIR/sim.out"
"$sim" >"$sim_out" &
sim_pid=$!
trap 'kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true; rm -rf "$XDG_RUNTIME_DIR"' EXIT

tries=0
while [ ! -s "$sim_out" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 100 ] || ! kill -0 "$sim_pid" 2>/dev/null; then
    echo "the simulated drive did not start" >&2
    exit 1
  fi
  sleep 0.1
done
port=$(head -n 1 "$sim_out")
QT_QPA_PLATFORM=offscreen "$screenshot" "$out" "$port"
test "$(find "$out" -name '*.png' | wc -l)" -eq 11
