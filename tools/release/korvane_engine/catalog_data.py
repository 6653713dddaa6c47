"""The series' games as the port knows them, from games.json beside the scripts."""

import json
import os
from pathlib import Path

CATALOG_FILE = Path(__file__).resolve().parent.parent / "games.json"


class Catalog:
    def __init__(self, doc):
        self.series = doc.get("series", "")
        self._port_version = doc.get("port_version", "")
        self.games = doc["games"]
        self.unofficial = doc.get("unofficial", [])
        self._by_id = {}
        for g in self.games:
            self._by_id[g["id"]] = (g, None)
            for c in g.get("children", []):
                self._by_id[c["id"]] = (c, g)

    @property
    def port_version(self):
        # A build can be made as if by an older port, so a demo can show "rebuild" states.
        return os.environ.get("KV_ENGINE_PORT_VERSION") or self._port_version

    def find(self, game_id):
        """(game, parent) where parent is the collection of a child, or (None, None)."""
        return self._by_id.get(game_id, (None, None))

    def ids(self):
        return list(self._by_id)

    def find_unofficial(self, project_id):
        for p in self.unofficial:
            if p["id"] == project_id:
                return p
        return None

    @staticmethod
    def title_ids(game, parent=None):
        src = parent or game
        return list(src.get("title_ids", [])) + list(src.get("untested_title_ids", []))


_cached = None


def load():
    global _cached
    if _cached is None:
        with open(CATALOG_FILE, encoding="utf-8") as f:
            _cached = Catalog(json.load(f))
    return _cached
