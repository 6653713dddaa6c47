"""Matches what the finder saw to the catalog's games by title ID."""

from .disc import version_key


def _pick(candidates, preferred_ids):
    def rank(c):
        tid = c["sfo"].get("TITLE_ID", "")
        app = c["sfo"].get("APP_VER") or c["sfo"].get("VERSION") or ""
        return (tid not in preferred_ids, tuple(-v for v in version_key(app)), c.get("kind") != "folder", c["path"])
    return sorted(candidates, key=rank)


def _slot(c):
    return {"path": c["path"], "source": c["source"]}


def assign(catalog, findings):
    """({game id: found slots}, problems). Found slots map "disc", "update", "saves" and
    "digital" to {"path", "source"}."""
    result = {}
    problems = []
    for game in catalog.games:
        supported_ids = list(game.get("title_ids", []))
        disc_ids = set(supported_ids) | set(game.get("untested_title_ids", []))
        found = {}
        discs = _pick([d for d in findings.discs if d["sfo"].get("TITLE_ID") in disc_ids], supported_ids)
        if discs:
            found["disc"] = _slot(discs[0])
            if len(discs) > 1:
                problems.append("%s was found more than once; the engine uses %s." % (game["title"], discs[0]["path"]))
        disc_tid = discs[0]["sfo"].get("TITLE_ID") if discs else None
        updates = [i for i in findings.installed
                   if i["sfo"].get("CATEGORY", "GD") != "HG"
                   and (i["sfo"].get("TITLE_ID") == disc_tid if disc_tid else i["sfo"].get("TITLE_ID") in disc_ids)]
        updates = _pick(updates, supported_ids)
        if updates:
            found["update"] = _slot(updates[0])
        digital_ids = set(game.get("digital_title_ids", []))
        digital = [i for i in findings.installed
                   if i["sfo"].get("CATEGORY") == "HG" and i["sfo"].get("TITLE_ID") in digital_ids]
        if digital:
            found["digital"] = _slot(_pick(digital, [])[0])
        prefixes = tuple(disc_ids | digital_ids)
        children = game.get("children", [])
        tags = [c.get("save_tag", "").upper() for c in children]
        own = [s for s in findings.saves if s["name"].upper().startswith(prefixes)]
        if own:
            found["saves"] = _slot(sorted(own, key=lambda s: s["path"])[0])
        result[game["id"]] = found
        for child, tag in zip(children, tags):
            mine = sorted((s for s in own if tag and tag in s["name"].upper()), key=lambda s: s["path"])
            result[child["id"]] = {"saves": _slot(mine[0])} if mine else {}
    return result, problems
