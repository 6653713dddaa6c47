#!/usr/bin/env python3
"""Stand-in setup engine of the Korvane launcher: the catalog script (see README.md beside it)."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from korvane_engine.catalog_cli import main  # noqa: E402

if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
