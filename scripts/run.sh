#!/usr/bin/env bash
# Builds what the README uses (brevantis and its two companion tools) when
# needed and starts the program in the working folder workdir/, where the
# delivered defaults file (and the sample aperture file) are put when they are
# not there yet. Report files you store land in workdir/. Answers can come from a
# file: ./scripts/run.sh < data/example-answers.txt
#
# What the build says goes to standard error, so that the program's own
# output can be kept apart; nothing is said when nothing needs building.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
targets=(brevantis brevantis-export brevantis-design)

# The console's standard input is the program's alone.
"$root/scripts/install-deps.sh" </dev/null >&2
generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "Building brevantis and its companion tools in build/ for the first time" \
    "(a few minutes on two cores; later runs build only what changed)..." >&2
  cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo </dev/null >/dev/null
  cmake --build "$build" --target "${targets[@]}" </dev/null >&2
else
  # Quiet unless the build does something: its checks that find nothing to
  # do are not shown.
  cmake --build "$build" --target "${targets[@]}" </dev/null 2>&1 |
    awk '/Re-checking globbed directories|no work to do|is up to date/ { next }
         !said { print "Building what changed in brevantis and its companion tools..."; said = 1 }
         { print; fflush() }' >&2
fi

mkdir -p "$root/workdir"
for f in BrevantisDEMO.DEF HolesDEMO.DAT; do
  [ -f "$root/workdir/$f" ] || cp "$root/data/$f" "$root/workdir/$f"
done
cd "$root/workdir"
exec "$root/build/brevantis"
