"""The play command: start a built game as a child, report how it ended, stop it on request."""

import os
import subprocess
import sys
import time
from pathlib import Path

from . import catalog_data, library_file, places, play_history
from .build import sha256_file
from .library_file import find_record
from .output import Lines, Refusal, os_reason

PLAY_ONLY_FAILURE = 90


def _command(doc, game_id, logs):
    """(argv, working folder, game log path or None) for a built game or another project's program."""
    catalog = catalog_data.load()
    game, _parent = catalog.find(game_id)
    if game is not None:
        rec = find_record(doc, game_id)
        if rec is not None and isinstance(rec.get("children"), list) and rec["children"]:
            raise Refusal("%s is a collection: choose one of its games to play." % game["title"])
        build = rec.get("build") if isinstance(rec, dict) else None
        exe = build.get("exe") if isinstance(build, dict) else None
        if not isinstance(exe, str) or not exe:
            raise Refusal("%s is not built yet: build it first." % game["title"])
        if not os.path.isfile(exe):
            raise Refusal("The built program of %s is not on this PC any more (%s): build it again." % (game["title"], exe))
        if build.get("exe_sha256") and sha256_file(exe) != build["exe_sha256"]:
            raise Refusal("The built program of %s has changed since it was built: build it again." % game["title"])
        game_log = logs / ("%s-game.log" % game_id)
        return [sys.executable, exe, "--log", str(game_log)], str(Path(exe).parent), game_log
    project = catalog.find_unofficial(game_id)
    if project is None:
        raise Refusal("There is no game with the id %s." % game_id)
    rec = next((u for u in doc.get("unofficial", []) if u.get("id") == game_id), {})
    exe = rec.get("exe") if isinstance(rec.get("exe"), str) else ""
    if not exe:
        raise Refusal("Choose the program of %s first." % project["title"])
    if not os.path.isfile(exe):
        raise Refusal("The program of %s is not on this PC any more: %s." % (project["title"], exe))
    argv = [sys.executable, exe] if exe.lower().endswith(".py") else [exe]
    return argv, str(Path(exe).parent), None


def result_line(game_id, code):
    """(GAME_RESULT line, exit code of the engine) for how the game ended."""
    if code < 0:
        return "GAME_RESULT game=%s kind=signal code=%d" % (game_id, -code), 92
    value = code & 0xFFFFFFFF
    return "GAME_RESULT game=%s kind=exit code=%d" % (game_id, value), 92 if value in (90, 91) else value


def play(library_path, game_id, stop_file, exit_with_game):
    lines = Lines(sys.stderr if exit_with_game else None)
    library_path = Path(library_path)
    try:
        doc = library_file.read(library_path)
        if doc is None:
            raise Refusal("There is no library at %s yet." % library_path)
        doc = library_file.normalise(doc)
        logs = places.output_folder(library_path, doc["locations"], "logs")
        if places.unsayable(logs):
            raise Refusal(places.unsayable(logs))
        logs.mkdir(parents=True, exist_ok=True)
        argv, cwd, game_log = _command(doc, game_id, logs)
    except (Refusal, OSError) as e:
        lines.reason(e.sentence if isinstance(e, Refusal) else "The game could not be prepared: %s." % os_reason(e))
        return PLAY_ONLY_FAILURE if exit_with_game else 1

    play_log_path = logs / ("%s-play.log" % game_id)
    lines.log_path(play_log_path)
    with open(play_log_path, "a", encoding="utf-8") as play_log:
        play_log.write("=== %s: %s\n" % (library_file.now_text(), " ".join(argv)))
        play_log.flush()
        # The game's own output must never reach the protocol stream.
        sink = sys.stderr if exit_with_game else play_log
        start = time.monotonic()
        started = time.time()
        try:
            proc = subprocess.Popen(argv, cwd=cwd, stdin=subprocess.DEVNULL, stdout=sink, stderr=sink)
        except OSError as e:
            lines.reason("The game could not be started: %s." % os_reason(e))
            return PLAY_ONLY_FAILURE if exit_with_game else 1
        lines.write("STARTED game=%s pid=%d" % (game_id, proc.pid))
        if game_log is not None:
            lines.game_log_path(game_log)
        stopped = False
        while True:
            try:
                code = proc.wait(timeout=0.1)
                break
            except subprocess.TimeoutExpired:
                pass
            if not stopped and stop_file and os.path.exists(stop_file):
                stopped = True
                play_log.write("stop asked for; ending the game\n")
                proc.terminate()
                try:
                    proc.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    proc.kill()
        seconds = int(time.monotonic() - start)
        play_log.write("ended with %d after %d s\n" % (code, seconds))
    if stopped:
        lines.write("STOPPED game=%s" % game_id)
    lines.write("EXITED game=%s code=%d seconds=%d" % (game_id, code, seconds))
    if catalog_data.load().find(game_id)[0] is not None:  # another project's game keeps no record
        problem = play_history.record_run(library_path, game_id, started, seconds)
        if problem:
            lines.write("WARN " + problem)
    if exit_with_game:
        text, exit_code = result_line(game_id, code)
        sys.stdout.write(text + "\n")
        sys.stdout.flush()
        return exit_code
    return 0
