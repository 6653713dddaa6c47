"""A fake setup engine whose identify answers only once a gate file exists.

  slow_identify.py GATE -- ARGS...

"identify --path P" waits for GATE, then prints a document naming P as the
disc of jade; any other command prints ARGS and its arguments and exits 0.
"""
import json
import os
import sys
import time

argv = sys.argv[1:]
cut = argv.index("--")
gate, rest = argv[0], argv[cut + 1:]
if rest[:1] == ["identify"]:
    while not os.path.exists(gate):
        time.sleep(0.01)
    print(json.dumps({"kind": "disc_folder", "title_id": "KVUS30404", "title": "BRAKKUS JADE VERGE",
                      "version": "01.01", "game": "jade", "game_title": "Brakkus: Jade Verge", "problem": ""}))
else:
    print("ARGS " + json.dumps(rest))
sys.stdout.flush()
