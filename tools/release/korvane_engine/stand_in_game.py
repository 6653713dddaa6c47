"""Stand-in for a game built by the port. It writes its own log, runs for KV_GAME_SECONDS
seconds and ends with the exit code KV_GAME_EXIT_CODE. The build copies this file beside
the build and fills in the game below."""

import argparse
import os
import sys
import time

GAME_ID = "__GAME_ID__"
GAME_TITLE = "__GAME_TITLE__"


def main():
    parser = argparse.ArgumentParser(description="Built game " + GAME_TITLE)
    parser.add_argument("--log", required=True)
    args = parser.parse_args()
    try:
        seconds = max(0.0, float(os.environ.get("KV_GAME_SECONDS", "8")))
    except ValueError:
        seconds = 8.0
    try:
        code = int(os.environ.get("KV_GAME_EXIT_CODE", "0"))
    except ValueError:
        code = 0
    start = time.monotonic()
    with open(args.log, "a", encoding="utf-8") as log:
        def say(text):
            log.write("[%7.2f] %s\n" % (time.monotonic() - start, text))
            log.flush()
        say("%s (%s) started, pid %d" % (GAME_TITLE, GAME_ID, os.getpid()))
        print("%s: running for %.1f s" % (GAME_ID, seconds), flush=True)
        frame = 0
        while time.monotonic() - start < seconds:
            time.sleep(min(0.25, max(0.0, seconds - (time.monotonic() - start))))
            frame += 1
            if frame % 4 == 0:
                say("still running, frame %d" % (frame * 15))
        say("closing with exit code %d" % code)
    return code


if __name__ == "__main__":
    sys.exit(main())
