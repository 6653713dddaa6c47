"""check-release: the newest launcher release in the release service's list of releases."""

import json
import re
import urllib.parse

from .disc import version_key
from .download import check_url, read_small
from .output import Refusal

TAG = re.compile(r"^(?:launcher-)?v?(\d+(?:\.\d+){1,3})$")


def list_url(api):
    """The list itself, given the repository's API address or the list's own address."""
    path = urllib.parse.urlsplit(api).path.rstrip("/")
    if path.endswith(".json") or path.endswith("/releases"):
        return api
    return api.rstrip("/") + "/releases"


def newest(releases):
    """(version, page) of the newest published release, or ("", "")."""
    best = None
    for r in releases:
        if not isinstance(r, dict) or r.get("draft") is True or r.get("prerelease") is True:
            continue
        m = TAG.match(str(r.get("tag_name", "")))
        if not m:
            continue
        page = r.get("html_url") if isinstance(r.get("html_url"), str) else ""
        if best is None or version_key(m.group(1)) > version_key(best[0]):
            best = (m.group(1), page)
    return best or ("", "")


def check_release(api, current, allow_local):
    url = list_url(api)
    check_url(url, allow_local, "release list")
    try:
        releases = json.loads(read_small(url, "release list").decode("utf-8"))
    except (UnicodeDecodeError, ValueError):
        raise Refusal("The release list could not be read (it is not JSON).")
    if not isinstance(releases, list):
        message = releases.get("message") if isinstance(releases, dict) else None
        raise Refusal("The release list could not be read (%s)." % (message or "it is not a list of releases"))
    latest, page = newest(releases)
    newer = bool(latest) and version_key(latest) > version_key(current)
    return {"latest": latest, "newer": newer, "url": page}
