"""Engine command strings for the launcher's --engine option, made of the test fakes."""
import os
import sys

from tests.cli.launcher_run import SOURCE

FAKES = os.path.join(SOURCE, "tests", "engine", "fakes")


def scripted(*steps):
    """The scripted fake with these steps, quoted the way --engine splits."""
    words = [sys.executable, os.path.join(FAKES, "scripted.py")] + list(steps) + ["--"]
    return " ".join('"%s"' % w for w in words)
