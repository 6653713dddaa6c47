"""Downloads for the kit script: only https, unless --allow-local also lets file:// and
http on this machine through (tests and demos)."""

import hashlib
import ipaddress
import os
import time
import urllib.error
import urllib.parse
import urllib.request

from . import LAUNCHER_RELEASE
from .output import Refusal

TIMEOUT = 30
CHUNK = 64 * 1024


class Stopped(Exception):
    pass


def _loopback(host):
    if host == "localhost":
        return True
    try:
        return ipaddress.ip_address(host).is_loopback
    except ValueError:
        return False


def check_url(url, allow_local, what):
    parts = urllib.parse.urlsplit(url)
    scheme = parts.scheme.lower()
    if scheme == "https" and parts.hostname:
        return
    if allow_local and scheme == "file":
        return
    if allow_local and scheme == "http" and parts.hostname and _loopback(parts.hostname):
        return
    raise Refusal("The %s address must start with https:// (file:// and http:// on this PC only with --allow-local): %s."
                  % (what, url or "none given"))


def open_url(url):
    request = urllib.request.Request(url, headers={"User-Agent": "Korvane-launcher/" + LAUNCHER_RELEASE,
                                                   "Accept": "application/json, application/octet-stream"})
    return urllib.request.urlopen(request, timeout=TIMEOUT)


def describe(error):
    if isinstance(error, urllib.error.HTTPError):
        return "the server answered %d %s" % (error.code, error.reason)
    if isinstance(error, urllib.error.URLError):
        reason = error.reason
        return getattr(reason, "strerror", None) or str(reason)
    return getattr(error, "strerror", None) or str(error)


def fetch_to(url, dest, what, progress=None, stop=None, pace=0.0):
    """Write the body of url to dest; returns its SHA-256. progress(done, total) after every
    chunk; stop() is asked between chunks and raises Stopped. pace stretches the download to
    at least that many seconds (demos)."""
    digest = hashlib.sha256()
    start = time.monotonic()
    try:
        with open_url(url) as response, open(dest, "wb") as f:
            total = int(response.headers.get("Content-Length") or 0)
            done = 0
            while True:
                if stop and stop():
                    raise Stopped()
                chunk = response.read(CHUNK)
                if not chunk:
                    break
                f.write(chunk)
                digest.update(chunk)
                done += len(chunk)
                if pace and total:
                    wait = pace * done / total - (time.monotonic() - start)
                    if wait > 0:
                        time.sleep(wait)
                if progress:
                    progress(done, total)
    except Stopped:
        raise
    except (urllib.error.URLError, OSError, ValueError) as e:
        raise Refusal("The %s could not be downloaded (%s)." % (what, describe(e)))
    return digest.hexdigest()


def read_small(url, what, limit=8 * 1024 * 1024):
    try:
        with open_url(url) as response:
            data = response.read(limit + 1)
    except (urllib.error.URLError, OSError, ValueError) as e:
        raise Refusal("The %s could not be read (%s)." % (what, describe(e)))
    if len(data) > limit:
        raise Refusal("The %s is larger than expected." % what)
    return data


def remove_quietly(path):
    try:
        os.unlink(path)
    except OSError:
        pass
