"""Ctrl-C stops long work promptly: the signal, sent while the work runs off
the interpreter lock, raises KeyboardInterrupt within half a second, and
the module works on afterwards."""

import os
import signal
import threading
import time

import pytest

import brevantis as bv

# Promptly: the work looks at its stop between two trials (up to a tenth of
# a second each on the calibrated model) and the caller looks for a signal every 20 ms, so the exception
# follows the signal within a few hundredths of a second; the bound leaves
# room for a busy machine's thread wake-ups. The runs would take from tens
# of seconds (the robust tuning) to minutes (100,000 trials) to the end.
WITHIN = 0.5
SIGNAL_AFTER = 0.5

LONG_RUNS = {
    "100000 tolerance trials": lambda c, jobs: c.tolerance_trials(diameter=0.0005, edge_distance=0.0005,
                                                                  trials=100000, jobs=jobs),
    "robust tuning": lambda c, jobs: c.tune(robust=True, tolerance={"diameter": 0.0005, "trials": 1000}, jobs=jobs),
}


@pytest.fixture(scope="module")
def coupler():
    return bv.synthesise(law="chebyshev", coupling_db=20, apertures=15, guide=bv.Guide("WR-90"), holes="one")


@pytest.mark.parametrize("jobs", [1, 2])
@pytest.mark.parametrize("run", LONG_RUNS)
def test_ctrl_c_raises_keyboard_interrupt_promptly(run, jobs, coupler):
    sent = []

    def interrupt():
        sent.append(time.monotonic())
        os.kill(os.getpid(), signal.SIGINT)

    timer = threading.Timer(SIGNAL_AFTER, interrupt)
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            LONG_RUNS[run](coupler, jobs)
        raised = time.monotonic()
    finally:
        timer.cancel()
    assert sent, "the run ended before the signal"
    assert raised - sent[0] < WITHIN
    # Nothing is left half done: the next run is whole.
    assert coupler.tolerance_trials(diameter=0.0005, trials=8).trials == 8


def test_other_threads_run_while_the_module_works(coupler):
    ticks = []
    stop = threading.Event()

    def tick():
        while not stop.is_set():
            ticks.append(time.monotonic())
            time.sleep(0.01)

    ticker = threading.Thread(target=tick)
    ticker.start()
    try:
        start = time.monotonic()
        coupler.tolerance_trials(diameter=0.0005, trials=100, jobs=1)
        finished = time.monotonic()
    finally:
        stop.set()
        ticker.join()
    during = [t for t in ticks if start < t < finished]
    # Held, the lock would let the ticker tick not once; a busy machine slows it.
    assert len(during) >= 0.2 * (finished - start) / 0.01
