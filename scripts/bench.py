"""The launcher's benchmarks, each figure a ratio against a reference measured
in the same run.

  python3 scripts/bench.py BUILD_DIR [IDLE_SECONDS]

Start-up, peak memory and idle CPU are measured on a real X window under a
private Xvfb, against the floor program (tests/bench/floor.cpp); idle CPU, a
build's frames and CPU and the time from a key to its frame also against the
launcher drawing every frame (KV_DRAW_EVERY_FRAME); the library file against
nlohmann-json; frameStep against an empty GUI frame; scrolling a library with
large cover art against the same with placeholders.
"""
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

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
        keys = {m: probe(build, e, "Korvane", 2000, 0, ours, ["--latency", "11"]) for m, e in modes.items()}
        lines.append("a key press to the frame that shows it: %.1f ms resting, against %.1f ms drawing every frame "
                     "(medians of 11, Right and Left on the Library page)"
                     % (keys["resting"]["key_frame_ms"], keys["every frame"]["key_frame_ms"]))
    finally:
        xvfb.terminate()
        xvfb.wait()

    lines += flood_memory(launcher)

    lib = google_benchmark(os.path.join(build, "tests", "bench", "library_bench"))
    lines.append("readLibrary, 1,000 games: %.2f x nlohmann-json's parse of the same file (%.2f ms against %.2f ms)"
                 % (lib["ReadLibrary"]["cpu_time"] / lib["NlohmannParse"]["cpu_time"],
                    lib["ReadLibrary"]["cpu_time"] / 1000, lib["NlohmannParse"]["cpu_time"] / 1000))
    frames = google_benchmark(os.path.join(build, "tests", "bench", "frame_bench"))
    empty = frames["EmptyFrame"]["real_time"]
    for page in ("Library", "Details", "Files", "Settings", "About", "Library1000"):
        t = frames[page]["real_time"]
        name = "Library, 1,000 games" if page == "Library1000" else page + ", demo library"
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
