"""The engine's line protocol on standard output, and refusals that end a run with one sentence."""

import errno
import os
import re
import sys

PATH_LIMIT = 60
# What the user can do something about, said as the end of a sentence.
OS_REASONS = {
    errno.ENOSPC: "the disk is full",
    errno.EDQUOT: "the disk quota is used up",
    errno.EACCES: "permission was refused",
    errno.EPERM: "permission was refused",
    errno.EROFS: "the disk is read-only",
    errno.ENAMETOOLONG: "a name in the path is too long",
    errno.ENOENT: "a folder on the way does not exist",
    errno.ENOTDIR: "a file stands where a folder should be",
    errno.EISDIR: "a folder stands where a file should be",
    errno.EEXIST: "something of that name is already there",
    errno.ENOTEMPTY: "a folder in the way is not empty",
    errno.EBUSY: "it is in use by another program",
    errno.EIO: "the disk reported a read or write error",
    errno.ELOOP: "the path goes round in links",
}


class Refusal(Exception):
    """The engine turns the request down; sentence is shown to the user as it is."""

    def __init__(self, sentence, code=1):
        super().__init__(sentence)
        self.sentence = sentence
        self.code = code


def setup_streams():
    # The launcher reads UTF-8 and needs each line as soon as it is written.
    for stream in (sys.stdout, sys.stderr):
        try:
            stream.reconfigure(encoding="utf-8", errors="replace", newline="\n", line_buffering=True)
        except (AttributeError, ValueError):
            pass


def short_path(path, limit=PATH_LIMIT):
    """A path cut to its last names, with ".../" in front, when it is longer than limit."""
    text = str(path)
    if len(text) <= limit:
        return text
    tail = text[-(limit - 4):]
    cut = min((i for i in (tail.find("/"), tail.find("\\")) if i >= 0), default=-1)
    if 0 <= cut < len(tail) - 1:
        tail = tail[cut + 1:]
    sep = "\\" if "\\" in text and "/" not in text else "/"
    return "..." + sep + tail


CONTROL = re.compile(r"[\x00-\x1f\x7f]")


def visible(text):
    """text with its control characters written as escapes, so a sentence stays one line."""
    return CONTROL.sub(lambda m: m.group(0).encode("unicode_escape").decode("ascii"), str(text))


def os_reason(error):
    """How an operating-system error reads inside a sentence, with its path shortened."""
    reason = OS_REASONS.get(getattr(error, "errno", None)) or (getattr(error, "strerror", None) or str(error)).lower()
    if getattr(error, "filename", None):
        reason += " (%s)" % short_path(os.fsdecode(error.filename) if not isinstance(error.filename, str) else error.filename)
    return reason


def without_temporary(error, folder, prefixes):
    """error as the user would see it: a path inside a temporary entry of folder (a name starting
    with one of prefixes) becomes the path it stands for, the entry itself the folder."""
    name = getattr(error, "filename", None)
    if not isinstance(error, OSError) or not name:
        return error
    name = os.fsdecode(name)
    try:
        rel = os.path.relpath(name, str(folder))
    except ValueError:  # another drive
        return error
    parts = rel.replace("\\", "/").split("/")
    if parts[0] == ".." or not parts[0].startswith(tuple(prefixes)):
        return error
    return OSError(error.errno, error.strerror, os.path.join(str(folder), *parts[1:]))


def os_sentence(error, doing="finish"):
    return "The engine could not %s: %s." % (doing, os_reason(error))


_BREAK = re.compile(r"\r\n|\r|\n")


def one_line(text):
    # Only these end a line for the launcher; U+2028 and the like are text.
    return _BREAK.sub(" ", str(text).rstrip("\r\n"))


class Lines:
    """Protocol writer; play-only mode points it at standard error so that stdout keeps one line."""

    def __init__(self, stream=None):
        self.stream = stream

    def write(self, text):
        stream = self.stream or sys.stdout
        stream.write(one_line(text) + "\n")
        stream.flush()

    def progress(self, name, pct):
        self.write("PROGRESS name=%s pct=%.1f" % (name, max(0.0, min(100.0, pct))))

    def log_path(self, path):
        self.write("LOG path=%s" % path)

    def game_log_path(self, path):
        self.write("GAMELOG path=%s" % path)

    def reason(self, sentence):
        self.write("REASON " + sentence)

    def result(self, ok, step, **fields):
        extra = "".join(" %s=%s" % (k, v) for k, v in fields.items())
        self.write("RESULT ok=%d step=%s%s" % (1 if ok else 0, step, extra))

    def status(self, document):
        import json
        self.write("STATUS " + json.dumps(document, ensure_ascii=False, separators=(",", ":")))


out = Lines()
