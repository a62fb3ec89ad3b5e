#!/usr/bin/env bash
# Builds the program if needed and starts it in the working folder workdir/,
# where the delivered defaults file (and the sample aperture file) are put
# when they are not there yet. Report files you store land in workdir/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
if [ ! -f "$root/build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$root/build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$root/build" --target brevantis >/dev/null
mkdir -p "$root/workdir"
for f in BrevantisDEMO.DEF HolesDEMO.DAT; do
  [ -f "$root/workdir/$f" ] || cp "$root/data/$f" "$root/workdir/$f"
done
cd "$root/workdir"
exec "$root/build/brevantis"
