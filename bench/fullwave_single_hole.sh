#!/usr/bin/env bash
# The full-wave verification of one 0.25 in hole 0.2 in from the side wall of
# WR-90 (wall 0.05 in) at one mesh, on two threads: each run's coupling at
# 8.2, 10.3 and 12.4 GHz, the estimate, and the times, as the tool reports them.
#   bench/fullwave_single_hole.sh [MESH] [PROGRAM]   (default converged, build/brevantis-design)
#   ENGINE=openems for the FDTD engine (default fem, the finite elements)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$here")"
mesh="${1:-converged}"
engine="${ENGINE:-fem}"
program="$(realpath "${2:-$root/build/brevantis-design}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

printf 'one hole\n1\n0.25 0.2 0.4\n10.3\n' > "$work/hole.dat"
cat > "$work/hole.toml" <<TOML
[coupler]
aperture_file = "hole.dat"
holes = "one"
[guide]
width = 0.9
height = 0.4
wall = 0.05
[band]
low = 8.2
high = 12.4
[analysis]
start = 8.2
stop = 12.4
step = 0.105
resistivity = 0
roughness = 0
[verify]
engine = "$engine"
mesh = "$mesh"
frequencies = 3
TOML
start=$(date +%s%N)
(cd "$work" && "$program" hole.toml --jobs 2 > summary.txt 2> runs.txt)
end=$(date +%s%N)
cat "$work/runs.txt"
sed -n '/^Full-wave verification of/,/Worst full-wave directivity/p' "$work/summary.txt"
"${PYTHON:-/usr/bin/python3}" - "$work" <<'PY'
import glob, sys
import numpy as np, skrf
for name in sorted(glob.glob(sys.argv[1] + "/*/fullwave-*.s4p")):
    n = skrf.Network(name)
    at = [int(np.argmin(abs(n.f / 1e9 - f))) for f in (8.2, 10.3, 12.4)]
    print("%-28s" % name.rsplit("/", 1)[-1], " ".join("%.2f" % -n.s_db[k, 2, 0] for k in at))
PY
echo "one hole, $engine, mesh $mesh, 2 threads: $(( (end - start) / 1000 / 1000000 )) s in all"
