"""The engine's line protocol on standard output, and refusals that end a run with one sentence."""

import sys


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


def one_line(text):
    return " ".join(str(text).splitlines())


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
