"""unofficial-set and unofficial-clear: the program of another project's build, chosen by the user."""

import os

from . import catalog_data
from .output import Refusal, short_path
from .scan import refresh_records


def _project_record(doc, project_id):
    if catalog_data.load().find_unofficial(project_id) is None:
        raise Refusal("There is no other project with the id %s." % project_id)
    for rec in doc["unofficial"]:
        if rec.get("id") == project_id:
            return rec
    rec = {"id": project_id}
    doc["unofficial"].append(rec)
    return rec


def unofficial_set(library_path, project_id, path):
    if catalog_data.load().find_unofficial(project_id) is None:
        raise Refusal("There is no other project with the id %s." % project_id)
    path = os.path.abspath(path)
    if not os.path.exists(path):
        raise Refusal("That program does not exist on this PC: %s." % short_path(path))
    if not os.path.isfile(path):
        raise Refusal("Choose the program file itself, not a folder: %s." % short_path(path))
    refresh_records(library_path, lambda doc: _project_record(doc, project_id).__setitem__("exe", path))


def unofficial_clear(library_path, project_id):
    refresh_records(library_path, lambda doc: _project_record(doc, project_id).__setitem__("exe", ""))
