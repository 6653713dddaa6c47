"""The scan command: look for the user's files and rewrite every game record."""

from pathlib import Path

from . import catalog_data, library_file, places
from .assign import assign
from .evaluate import refresh
from .finder import find


def context(library_path, doc):
    catalog = catalog_data.load()
    return {"port_version": catalog.port_version,
            "art_cache": places.output_folder(library_path, doc.get("locations", {}), "art_cache")}


# Folder changes that land while a walk runs send it round again; after that the walk is
# done under the lock, so the last write always matches the folders listed at that moment.
OPTIMISTIC_WALKS = 3
WALKED = ("library_folders", "excluded", "rpcs3_folders", "rpcs3_auto")


class _FoldersChanged(Exception):
    pass


def _walk(library_path, locations, find_rpcs3, catalog):
    usual = places.usual_places(library_path) if find_rpcs3 and locations.get("rpcs3_auto", True) else []
    findings = find(locations, usual)
    found_by_id, problems = assign(catalog, findings)
    return found_by_id, findings.problems + problems


def scan(library_path, find_rpcs3=True, out=None):
    """Walks outside the lock (it can take a while), then merges under it, so choices made
    meanwhile are kept."""
    library_path = Path(library_path)
    catalog = catalog_data.load()
    doc = None
    for attempt in range(OPTIMISTIC_WALKS + 1):
        last = attempt == OPTIMISTIC_WALKS
        if not last:
            current = library_file.read(library_path)
            walked = library_file.normalise(current if current is not None else library_file.fresh())["locations"]
            walked = {k: walked[k] for k in WALKED}
            found = _walk(library_path, walked, find_rpcs3, catalog)

        def change(d):
            if last:
                found_here = _walk(library_path, d["locations"], find_rpcs3, catalog)
            elif {k: d["locations"][k] for k in WALKED} != walked:
                raise _FoldersChanged()
            else:
                found_here = found
            refresh(d, catalog, context(library_path, d), found_here[0], found_here[1])
            return d

        try:
            doc = library_file.update(library_path, change)
            break
        except _FoldersChanged:
            continue
    if out is not None:
        present = [g["title"] for g in doc["games"] if g.get("files", {}).get("disc")]
        out.write("Scanned: %d of %d games have files on this PC%s" % (
            len(present), len(doc["games"]), (": " + ", ".join(present)) if present else "."))
        for p in doc.get("scan_problems", []):
            out.write("WARN " + p)
    return doc


def refresh_records(library_path, edit):
    """Apply edit(doc) and recompute the records from the last scan's findings, in one locked write."""
    catalog = catalog_data.load()

    def change(d):
        result = edit(d)
        refresh(d, catalog, context(library_path, d))
        return result

    return library_file.update(library_path, change)
