"""check-release: the newest launcher release in the release service's list of releases."""

import json
import re
import urllib.parse

from .download import check_url, read_small
from .output import Refusal

# Three parts of ASCII digits and an optional pre-release suffix ("0.5.0-rc1").
VERSION = re.compile(r"([0-9]{1,9})\.([0-9]{1,9})\.([0-9]{1,9})(?:-([0-9A-Za-z]+(?:\.[0-9A-Za-z]+)*))?\Z")
TAG = re.compile(r"(?:launcher-)?v?(.*)\Z", re.DOTALL)


def parse_version(text):
    """(sort key, is a pre-release) of a version, or None when it is not one."""
    m = VERSION.match(text) if isinstance(text, str) else None
    if not m:
        return None
    numbers = tuple(int(g) for g in m.groups()[:3])
    suffix = m.group(4)
    if suffix is None:
        return numbers + (1, ()), False
    # A pre-release comes before its release; its parts compare as numbers, then as text.
    parts = tuple((0, int(p), "") if p.isdigit() else (1, 0, p) for p in suffix.split("."))
    return numbers + (0, parts), True


def list_url(api):
    """The list itself, given the repository's API address or the list's own address."""
    path = urllib.parse.urlsplit(api).path.rstrip("/")
    if path.endswith(".json") or path.endswith("/releases"):
        return api
    return api.rstrip("/") + "/releases"


def _flag(release, name):
    value = release.get(name, False)
    if not isinstance(value, bool):
        raise Refusal("The release list could not be read (the %s mark of %s is not true or false)."
                      % (name, release.get("tag_name", "a release")))
    return value


def newest(releases, with_prereleases=False):
    """(version, page) of the newest published release, or ("", "")."""
    best = None
    for r in releases:
        if not isinstance(r, dict):
            raise Refusal("The release list could not be read (an entry is not a release).")
        tag = r.get("tag_name", "")
        if not isinstance(tag, str):
            raise Refusal("The release list could not be read (a release's tag is not text).")
        if _flag(r, "draft"):
            continue
        marked = _flag(r, "prerelease")
        version = TAG.match(tag).group(1)
        parsed = parse_version(version)
        if parsed is None:
            continue
        key, suffixed = parsed
        if (marked or suffixed) and not with_prereleases:
            continue
        page = r.get("html_url") if isinstance(r.get("html_url"), str) else ""
        if best is None or key > best[0]:
            best = (key, version, page)
    return (best[1], best[2]) if best else ("", "")


def read_list(url):
    try:
        releases = json.loads(read_small(url, "release list").decode("utf-8"))
    except RecursionError:
        raise Refusal("The release list could not be read (it is nested too deeply).")
    except (UnicodeDecodeError, ValueError):
        raise Refusal("The release list could not be read (it is not JSON).")
    if not isinstance(releases, list):
        message = releases.get("message") if isinstance(releases, dict) else None
        if not isinstance(message, str):
            message = None
        raise Refusal("The release list could not be read (%s)." % (message or "it is not a list of releases"))
    return releases


def check_release(api, current, allow_local):
    parsed_current = parse_version(current)
    if parsed_current is None:
        raise Refusal("The current release is given as three numbers such as 0.4.3, not %s." % (current or "nothing"), code=2)
    url = list_url(api)
    check_url(url, allow_local, "release list")
    # A launcher that is itself a pre-release is told about newer pre-releases too.
    latest, page = newest(read_list(url), with_prereleases=parsed_current[1])
    newer = bool(latest) and parse_version(latest)[0] > parsed_current[0]
    return {"latest": latest, "newer": newer, "url": page}
