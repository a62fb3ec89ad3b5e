"""What made a data file: the repository's version (git describe) and the time, in UTC."""

import datetime
import subprocess


def run_stamp(root):
    """(version, date): "unknown" for a tree git cannot describe."""
    try:
        version = subprocess.run(["git", "-C", root, "describe", "--always", "--dirty"], capture_output=True,
                                 text=True, check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        version = "unknown"
    return version, datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
