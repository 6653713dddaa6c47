"""The launcher's benchmarks, each figure a ratio against a reference measured
in the same run.

  python3 scripts/bench.py BUILD_DIR [IDLE_SECONDS]

Start-up, peak memory and idle CPU are measured on a real X window under a
private Xvfb, against the floor program (tests/bench/floor.cpp); idle CPU, a
build's frames and CPU and the time from a key to its frame also against the
launcher drawing every frame (KV_DRAW_EVERY_FRAME); the library file against
nlohmann-json; frameStep against an empty GUI frame; scrolling a library with
large cover art against the same with placeholders; 330 MB of engine output
through the job runner and play-only mode against dd; start-up, memory and
the Library frame at 10 to 10,000 games, a reload's longest frame, the
fonts' memory and a library of 100,000 lean games, each against its goal.
"""
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ROUNDS = 5


def start_xvfb():
    """A private X server on a free display; returns (process, display)."""
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    if not number:
        sys.exit("bench: Xvfb did not start")
    return xvfb, ":" + number


def demo_world(folder):
    """The launcher's arguments for the demo world, made by the stand-in engine."""
    out = subprocess.run([sys.executable, os.path.join(HERE, "scripts", "make_demo_world.py"), folder, "--library"],
                         capture_output=True, text=True, check=True).stdout
    line = next(l for l in out.splitlines() if l.startswith("launcher arguments: "))
    args = line[len("launcher arguments: "):].split()
    return args + ["--engine", '%s "%s"' % (sys.executable, os.path.join(HERE, "tools", "release", "catalog.py"))]


def probe(build, env, title, settle_ms, idle_ms, command, options=()):
    out = subprocess.run([os.path.join(build, "tests", "bench", "first_frame_probe")] + list(options) +
                         [title, str(settle_ms), str(idle_ms)] + command, env=env, capture_output=True, text=True,
                         timeout=idle_ms / 1000 + 120)
    if out.returncode != 0:
        sys.exit("bench: %s did not show a frame (%s)" % (title, out.stderr.strip()))
    return {k: float(v) for k, v in re.findall(r"(\w+)=([-\d.]+)", out.stdout)}


def google_benchmark(program):
    out = subprocess.run([program, "--benchmark_format=json"], capture_output=True, text=True, check=True).stdout
    return {b["name"].split("/")[0]: b for b in json.loads(out)["benchmarks"]}


def peak_rss_kb(command):
    """Peak resident memory of a program run to its end, in KiB."""
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               env=dict(os.environ, SDL_VIDEODRIVER="dummy"))
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit("bench: %s ended with %d" % (command[0], process.returncode))
    return usage.ru_maxrss


def flood_memory(launcher):
    """Peak memory of a capture whose engine floods it (a build of 3,200 lines of
    1.1 MB, a settings answer of 1 GB), against the same capture left idle."""
    folder = tempfile.mkdtemp(prefix="kv-bench-flood-")
    hostile = '"%s" "%s"' % (sys.executable, os.path.join(HERE, "tests", "engine", "fakes", "hostile.py"))
    library = ["--library", os.path.join(HERE, "demo", "library.json"), "--size", "640x400"]
    shot = ["--screenshot", os.path.join(folder, "shot.png")]
    runs = {
        "build output": (["--screen", "add", "--progress", "0"], ["--live", "600", "--engine", hostile + " 3200 1100000"]),
        "settings answer": (["--screen", "details"], ["--engine", hostile + " 1000 1000000"]),
    }
    idle_engine = ["--engine", '"%s" -c ""' % sys.executable]
    found = []
    for what, (screen, flood) in runs.items():
        idle = peak_rss_kb([launcher] + shot + library + screen + idle_engine)
        peak = peak_rss_kb([launcher] + shot + library + screen + flood)
        found.append("peak resident memory, an engine flooding its %s: %.2f x the idle launcher "
                     "(%.1f MB against %.1f MB)" % (what, peak / idle, peak / 1024, idle / 1024))
    return found


def cover_art(build, folder):
    """Scrolling 1,000 games with 1920x1080 art against the same with placeholders: each in a
    process of its own, the art made first in another one."""
    bench = os.path.join(build, "tests", "bench", "cover_bench")
    art = os.path.join(folder, "art")
    os.makedirs(art)
    pictures = 12
    subprocess.run([bench, "art", art, str(pictures)], check=True)
    with open(os.path.join(HERE, "demo", "library.json")) as f:
        demo = json.load(f)
    figures = {}
    for mode in ("placeholders", "art"):
        games = []
        for i in range(1000):
            g = dict(demo["games"][i % len(demo["games"])], id="game-%d" % i, order=i)
            g.pop("art", None)
            if mode == "art":
                g["art"] = {"background": os.path.join(art, "art-%d.png" % (i % pictures))}
            games.append(g)
        library = os.path.join(folder, "library-%s.json" % mode)
        with open(library, "w") as f:
            json.dump(dict(demo, games=games), f)
        out = subprocess.run([bench, "scroll", library], capture_output=True, text=True, check=True).stdout
        figures[mode] = {k: float(v) for k, v in re.findall(r"(\w+)=([-\d.]+)", out)}
    art, plain = figures["art"], figures["placeholders"]
    return [
        "peak resident memory after scrolling through 1,000 games with 1920x1080 art: %.2f x the same library with "
        "placeholders (%.1f MB against %.1f MB)"
        % (art["peak_rss_kb"] / plain["peak_rss_kb"], art["peak_rss_kb"] / 1024, plain["peak_rss_kb"] / 1024),
        "longest frame while scrolling it: %.2f x the longest with placeholders (%.1f ms against %.1f ms)"
        % (art["longest_frame_ms"] / plain["longest_frame_ms"], art["longest_frame_ms"], plain["longest_frame_ms"]),
    ]


def engine_output(build, launcher):
    """330 MB of build output through the job runner and through play-only mode's reader, as short lines and as
    64 KiB lines, each against dd reading the same writer's output from a pipe."""
    folder = tempfile.mkdtemp(prefix="kv-bench-output-")
    shapes = [("3,000,000 lines of 110 bytes", "yes \"$(printf '%0109d' 0)\" | head -n 3000000"),
              ("5,035 lines of 64 KiB", "yes \"$(printf '%065535d' 0)\" | head -n 5035")]
    found = []
    for what, writer in shapes:
        script = os.path.join(folder, "writer.sh")
        with open(script, "w") as f:
            f.write(writer + "\n")
        times = {}
        start = time.monotonic()
        subprocess.run(["/bin/sh", "-c", writer + " | dd bs=4096 of=/dev/null 2>/dev/null"], check=True)
        times["dd"] = time.monotonic() - start
        out = subprocess.run([os.path.join(build, "tests", "engine", "stream_bench"), "seconds", writer],
                             capture_output=True, text=True, check=True).stdout
        times["runner"] = float(re.search(r"seconds=([\d.]+)", out).group(1))
        start = time.monotonic()
        # No game result comes, so play-only mode ends with 90; only its time counts.
        subprocess.run([launcher, "--play", "bench", "--library", os.path.join(folder, "library.json"),
                        "--engine", '/bin/sh "%s"' % script], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       env=dict(os.environ, SDL_VIDEODRIVER="dummy"))
        times["play"] = time.monotonic() - start
        found.append("330 MB of engine output as %s: the job runner %.2f x dd (%.2f s against %.2f s), play-only "
                     "mode's reader %.2f x dd (%.2f s)"
                     % (what, times["runner"] / times["dd"], times["runner"], times["dd"], times["play"] / times["dd"],
                        times["play"]))
    shutil.rmtree(folder, ignore_errors=True)
    return found


def write_games(path, count, lean=False):
    """A library of `count` games: the demo's over and over, each with its own id
    and order, or lean ones (an id, a title, a year, an order and a state)."""
    with open(os.path.join(HERE, "demo", "library.json")) as f:
        demo = json.load(f)
    games = []
    for i in range(count):
        if lean:
            games.append({"id": "game-%06d" % i, "title": "Brakkus: Lean Game %06d" % i, "year": 2007 + i % 6,
                          "order": i, "state": "not_ported", "supported": True})
        else:
            games.append(dict(demo["games"][i % len(demo["games"])], id="game-%d" % i, order=i))
    with open(path, "w") as f:
        json.dump(dict(demo, games=games), f, indent=None if lean else 2)
    return os.path.getsize(path)


def goal(met):
    return "goal met" if met else "GOAL NOT MET"


def sizes_against_the_floor(build, env, floor, launcher, folder):
    """Start-up, peak memory and the Library frame's main-thread CPU at 10, 1,000
    and 10,000 games, against the floor in the same run."""
    lines = []
    first, rss, frame = {}, {}, {}
    counter = os.path.join(folder, "frames-sizes")
    for count in (10, 1000, 10000):
        library = os.path.join(folder, "library-%d.json" % count)
        write_games(library, count)
        command = [launcher, "--theme", "light", "--library", library, "--engine", '"%s" -c ""' % sys.executable]
        runs = {"floor": [], "launcher": []}
        for _ in range(3):
            runs["floor"].append(probe(build, env, "Korvane floor", 500, 0, floor))
            runs["launcher"].append(probe(build, env, "Korvane", 500, 0, command))
        first[count] = {k: statistics.median(r["first_frame_ms"] for r in v) for k, v in runs.items()}
        rss[count] = {k: statistics.median(r["peak_rss_kb"] for r in v) for k, v in runs.items()}
        every = dict(env, KV_FRAME_COUNTER=counter, KV_DRAW_EVERY_FRAME="1")
        drawn = probe(build, every, "Korvane", 1000, 3000, command)
        frame[count] = drawn["main_cpu_ms"] / max(drawn["counted_frames"], 1)
    for count in (10, 1000, 10000):
        f, r = first[count], rss[count]
        start_goal = 1.15 if count <= 10 else 1.3 if count == 10000 else None
        ratio = f["launcher"] / f["floor"]
        lines.append("start-up to the first frame, %s games: %.2f x the floor (launcher %.0f ms, floor %.0f ms, medians "
                     "of 3)%s" % ("{:,}".format(count), ratio, f["launcher"], f["floor"],
                                  "; goal %.2f x: %s" % (start_goal, goal(ratio <= start_goal)) if start_goal else ""))
        ratio = r["launcher"] / r["floor"]
        lines.append("peak resident memory, %s games: %.2f x the floor (launcher %.1f MB, floor %.1f MB)%s"
                     % ("{:,}".format(count), ratio, r["launcher"] / 1024, r["floor"] / 1024,
                        "; goal 1.20 x: %s" % goal(ratio <= 1.2) if count <= 10 else ""))
    for count in (1000, 10000):
        ratio = frame[count] / frame[10]
        lines.append("main-thread CPU of a Library frame, %s games: %.2f x the 10-game frame (%.2f ms against %.2f ms, "
                     "every frame drawn)%s" % ("{:,}".format(count), ratio, frame[count], frame[10],
                                              "; goal 1.20 x: %s" % goal(ratio <= 1.2) if count == 10000 else ""))
    return lines


def memory_figures(build, folder):
    """The fonts' memory against their files, a reload's longest frame, and 100,000
    lean games against their file."""
    probe_program = os.path.join(build, "tests", "bench", "memory_probe")
    lines = []
    out = subprocess.run([probe_program, "fonts", os.path.join(build, "bin", "fonts")], capture_output=True, text=True,
                         check=True).stdout
    fonts = {k: float(v) for k, v in re.findall(r"(\w+)=([-\d.]+)", out)}
    lines.append("memory the fonts take: %.2f x their files (%.1f MB held for %.1f MB in %d files; each file once)"
                 % (fonts["held_kb"] * 1024 / fonts["bytes"], fonts["held_kb"] / 1024, fonts["bytes"] / 2**20,
                    fonts["items"]))
    out = subprocess.run([os.path.join(build, "tests", "bench", "frame_bench"), "reload"], capture_output=True,
                         text=True, check=True).stdout
    reload_ms = float(re.search(r"reload_longest_ms=([\d.]+)", out).group(1))
    lines.append("the longest frame of a reload of 10,000 games: %.1f ms (the file read on the main thread); goal "
                 "under 50 ms: %s" % (reload_ms, goal(reload_ms < 50)))
    lean = os.path.join(folder, "lean.json")
    size = write_games(lean, 100000, lean=True)
    result = subprocess.run([probe_program, "library", lean], capture_output=True, text=True)
    if result.returncode != 0:
        lines.append("100,000 lean games (%.1f MB): did not open (%s); GOAL NOT MET" % (size / 2**20,
                                                                                    result.stderr.strip()))
        return lines
    figures = {k: float(v) for k, v in re.findall(r"(\w+)=([-\d.]+)", result.stdout)}
    per_game = size / figures["items"]
    held = figures["held_kb"] * 1024 / figures["items"]
    peak = figures["peak_kb"] * 1024 / figures["items"]
    lines.append("100,000 lean games (%.1f MB, %.0f bytes a game in the file) open: %.2f x the file held (%.0f bytes "
                 "a game), %.2f x at the peak of reading, the file's bytes included (%.0f bytes a game); goal 4 x: %s"
                 % (size / 2**20, per_game, held / per_game, held, peak / per_game, peak,
                    goal(held / per_game <= 4 and peak / per_game <= 4)))
    return lines


def main():
    build = sys.argv[1]
    idle_seconds = int(sys.argv[2]) if len(sys.argv) > 2 else 30
    launcher = os.path.join(build, "bin", "launcher")
    fonts = os.path.join(build, "bin", "fonts")
    floor = [os.path.join(build, "tests", "bench", "floor"), fonts]
    lines = []

    xvfb, display = start_xvfb()
    try:
        env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11")
        env.pop("KV_LAUNCHER_ENGINE", None)
        world = tempfile.mkdtemp(prefix="kv-bench-")
        ours = [launcher, "--theme", "light"] + demo_world(os.path.join(world, "demo"))
        runs = {"floor": [], "launcher": []}
        for _ in range(ROUNDS):
            runs["floor"].append(probe(build, env, "Korvane floor", 1000, 0, floor))
            runs["launcher"].append(probe(build, env, "Korvane", 1000, 0, ours))
        first = {k: statistics.median(r["first_frame_ms"] for r in v) for k, v in runs.items()}
        rss = {k: statistics.median(r["peak_rss_kb"] for r in v) for k, v in runs.items()}
        lines.append("start-up to the first frame on screen: %.2f x the floor (launcher %.0f ms, floor %.0f ms, "
                     "medians of %d)" % (first["launcher"] / first["floor"], first["launcher"], first["floor"], ROUNDS))
        lines.append("peak resident memory, demo library open: %.2f x the floor (launcher %.1f MB, floor %.1f MB)"
                     % (rss["launcher"] / rss["floor"], rss["launcher"] / 1024, rss["floor"] / 1024))
        idle_floor = probe(build, env, "Korvane floor", 2000, idle_seconds * 1000, floor)
        # The same launcher, resting and drawing every frame, each counting its frames.
        counter = os.path.join(world, "frames")
        modes = {"resting": dict(env, KV_FRAME_COUNTER=counter),
                 "every frame": dict(env, KV_FRAME_COUNTER=counter, KV_DRAW_EVERY_FRAME="1")}
        idle = {m: probe(build, e, "Korvane", 2000, idle_seconds * 1000, ours) for m, e in modes.items()}
        idle_ours = idle["resting"]["idle_cpu_percent"]
        lines.append("idle CPU over %d s under Xvfb: %.2f x the floor (launcher %.2f %% of one core, %.2f %% of it in "
                     "the software rasterizer's threads; floor %.1f %%; the floor, paced as the launcher is, drew "
                     "%.1f frames a second)"
                     % (idle_seconds, idle_ours / idle_floor["idle_cpu_percent"], idle_ours,
                        idle["resting"]["raster_cpu_percent"], idle_floor["idle_cpu_percent"],
                        idle_floor["frames"] / idle_floor["seconds"]))
        lines.append("idle CPU, resting against drawing every frame: %.2f %% against %.1f %% of one core (%.2f "
                     "against %.1f frames a second)"
                     % (idle_ours, idle["every frame"]["idle_cpu_percent"],
                        idle["resting"]["counted_frames"] / idle_seconds,
                        idle["every frame"]["counted_frames"] / idle_seconds))
        # A build whose engine prints 20 progress lines a second, started from the keyboard:
        # Ember's tile, two to the left of the first built game, then its Build button.
        build_seconds = 10
        busy = [launcher, "--theme", "light"] + demo_world(os.path.join(world, "demo"))[:-1] + [
            '%s "%s" 20 %d' % (sys.executable, os.path.join(HERE, "tests", "bench", "progress_engine.py"),
                               build_seconds + 8)]
        during = {m: probe(build, e, "Korvane", 2000, build_seconds * 1000, busy,
                           ["--press", "Left,Left,Return,Return"]) for m, e in modes.items()}
        lines.append("during a build printing 20 progress lines a second (%d s): %.1f frames a second and %.1f %% of "
                     "one core resting, against %.1f frames a second and %.1f %% drawing every frame"
                     % (build_seconds, during["resting"]["counted_frames"] / build_seconds,
                        during["resting"]["idle_cpu_percent"], during["every frame"]["counted_frames"] / build_seconds,
                        during["every frame"]["idle_cpu_percent"]))
        lines += sizes_against_the_floor(build, env, floor, launcher, world)
        keys = {m: probe(build, e, "Korvane", 2000, 0, ours, ["--latency", "11"]) for m, e in modes.items()}
        lines.append("a key press to the frame that shows it: %.1f ms resting, against %.1f ms drawing every frame "
                     "(medians of 11, Right and Left on the Library page)"
                     % (keys["resting"]["key_frame_ms"], keys["every frame"]["key_frame_ms"]))
        # Sixteen keys in 0.16 s into the Library's find, which shows each in its chip.
        burst = {m: probe(build, e, "Korvane", 2000, 0, ours, ["--burst", "brakkus onyx har"]) for m, e in modes.items()}
        lines.append("16 keys typed in 0.16 s: the last one on screen %d frames (%.0f ms) after it was sent resting, "
                     "against %d frames (%.0f ms) drawing every frame"
                     % (burst["resting"]["burst_frames"], burst["resting"]["burst_ms"],
                        burst["every frame"]["burst_frames"], burst["every frame"]["burst_ms"]))
    finally:
        xvfb.terminate()
        xvfb.wait()

    lines += flood_memory(launcher)
    lines += engine_output(build, launcher)
    sized = tempfile.mkdtemp(prefix="kv-bench-sizes-")
    try:
        lines += memory_figures(build, sized)
    finally:
        shutil.rmtree(sized, ignore_errors=True)

    lib = google_benchmark(os.path.join(build, "tests", "bench", "library_bench"))
    lines.append("readLibrary, 1,000 games: %.2f x nlohmann-json's parse of the same file (%.2f ms against %.2f ms)"
                 % (lib["ReadLibrary"]["cpu_time"] / lib["NlohmannParse"]["cpu_time"],
                    lib["ReadLibrary"]["cpu_time"] / 1000, lib["NlohmannParse"]["cpu_time"] / 1000))
    frames = google_benchmark(os.path.join(build, "tests", "bench", "frame_bench"))
    empty = frames["EmptyFrame"]["real_time"]
    for page in ("Library", "Details", "Files", "Settings", "About", "Library10", "Library1000", "Library10000"):
        t = frames[page]["real_time"]
        counts = {"Library10": "10", "Library1000": "1,000", "Library10000": "10,000"}
        name = "Library, %s games" % counts[page] if page in counts else page + ", demo library"
        lines.append("frameStep CPU time, %s: %.3f ms (%.0f x an empty GUI frame)" % (name, t / 1000, t / empty))

    texts = google_benchmark(os.path.join(build, "tests", "bench", "catalogue_bench"))
    per_text = {name: 1e9 / texts[name]["items_per_second"] for name in ("German", "English", "StringMap")}
    lines.append("a text through the catalogue: %.1f ns in German, %.1f ns in English (a std::unordered_map with a "
                 "std::string key: %.1f ns)" % (per_text["German"], per_text["English"], per_text["StringMap"]))

    covers = tempfile.mkdtemp(prefix="kv-bench-covers-")
    try:
        lines += cover_art(build, covers)
    finally:
        shutil.rmtree(covers, ignore_errors=True)

    print()
    for line in lines:
        print("bench: " + line)


main()
