#!/usr/bin/env bash
# Builds everything and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" --touchstone
generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
jobs="$(nproc 2>/dev/null || echo 2)"

cmake -S "$root" -B "$root/build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j "$jobs"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

# The same tests with AddressSanitizer and UndefinedBehaviorSanitizer, then a
# minute of fuzzing for each fuzz target (clang and libFuzzer).
"$root/scripts/install-deps.sh" --fuzz
"$root/scripts/sanitize.sh"
"$root/scripts/fuzz.sh" 60
