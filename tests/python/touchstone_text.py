"""The numbers of a Touchstone file of four ports as written, and their
comparison with a network to the digits printed."""

import math

import numpy as np


def read_s4p(text: str):
    """(frequencies as printed, [(dB, degrees) 4x4 per frequency] as printed)."""
    tokens = []
    seen_option = False
    for line in text.splitlines():
        if line.startswith("!"):
            continue
        if line.startswith("#"):
            assert line.split() == ["#", "GHz", "S", "DB", "R", "50"], line
            seen_option = True
            continue
        tokens.extend(line.split())
    assert seen_option
    per = 1 + 32
    assert len(tokens) % per == 0
    f, values = [], []
    for k in range(0, len(tokens), per):
        f.append(tokens[k])
        pairs = tokens[k + 1:k + per]
        values.append([[(pairs[2 * (4 * i + j)], pairs[2 * (4 * i + j) + 1]) for j in range(4)] for i in range(4)])
    return f, values


def same_to_nine_digits(value: float, printed: str) -> bool:
    """value, rounded to the nine significant digits of the file, is the
    printed number; a last digit off by one is allowed for the rounding of
    log10 and atan2, which are not the same functions in numpy and in C++."""
    p = float(printed)
    if float(f"{value:.9g}") == p:
        return True
    scale = 10.0 ** (math.floor(math.log10(abs(p))) - 8) if p != 0 else 1e-300
    return abs(value - p) <= 1.01 * scale


def assert_network_is_file(network, text: str, shortest_frequencies: bool = True) -> None:
    """shortest_frequencies: the file writes each frequency in its shortest
    form (8.2, not 8.19999981); else to nine digits, the same single-precision
    number."""
    f, values = read_s4p(text)
    ghz = network.frequency.f / 1e9
    assert len(f) == len(ghz)
    if shortest_frequencies:
        assert [float(x) for x in f] == pytest_approx_list(ghz)
    else:
        assert [np.float32(x) for x in f] == [np.float32(v) for v in ghz]
    s = network.s
    magnitude = np.maximum(np.abs(s), 1e-30)
    db = 20.0 * np.log10(magnitude)
    deg = np.where(np.abs(s) == 0, 0.0, np.degrees(np.arctan2(s.imag, s.real)))
    bad = []
    for k in range(len(f)):
        for i in range(4):
            for j in range(4):
                pdb, pdeg = values[k][i][j]
                if not same_to_nine_digits(db[k, i, j], pdb) or not same_to_nine_digits(deg[k, i, j], pdeg):
                    bad.append((f[k], i + 1, j + 1, db[k, i, j], pdb, deg[k, i, j], pdeg))
    assert not bad, f"{len(bad)} values differ, the first: {bad[:3]}"


def pytest_approx_list(values):
    # Hz to GHz divides by 1e9 and back: the frequency as written to 12 digits.
    return [float(f"{v:.12g}") for v in values]
