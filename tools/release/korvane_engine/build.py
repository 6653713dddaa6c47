"""The build command: five steps with progress, a checkpoint after each so a stopped build
continues where it stopped. Checking, extracting and staging are real; the recompiling
(ppu-lift and compile) is simulated."""

import hashlib
import json
import os
import shutil
import time
from pathlib import Path

from . import LAUNCHER_RELEASE, catalog_data, library_file, places, program_check
from .disc import DiscError, read_disc, version_of
from .iso9660 import IsoError, IsoImage
from .library_file import find_record
from .output import Refusal, os_reason
from .scan import refresh_records

STEPS = [("check", 0.0, 8.0), ("extract", 8.0, 25.0), ("ppu-lift", 25.0, 60.0),
         ("compile", 60.0, 90.0), ("stage", 90.0, 100.0)]
BUILDABLE = ("ready_to_build", "port_updated", "built")


class Stopped(Exception):
    pass


class StepFailed(Exception):
    def __init__(self, step, sentence):
        super().__init__(sentence)
        self.step = step
        self.sentence = sentence


def pace_seconds():
    try:
        return max(0.0, float(os.environ.get("KV_ENGINE_PACE", "30")))
    except ValueError:
        return 30.0


def sha256_file(path, on_chunk=None):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        while True:
            chunk = f.read(1 << 20)
            if not chunk:
                break
            digest.update(chunk)
            if on_chunk:
                on_chunk(len(chunk))
    return digest.hexdigest()


class Build:
    def __init__(self, library_path, stop_file, out):
        self.library_path = Path(library_path)
        self.stop_file = stop_file
        self.out = out
        self.pace = pace_seconds()
        self.log = None

    # -- reporting -------------------------------------------------------------------
    def say(self, text, to_stdout=True):
        if self.log:
            self.log.write(time.strftime("%H:%M:%S ") + text + "\n")
            self.log.flush()
        if to_stdout:
            self.out.write(text)

    def stop_requested(self):
        return bool(self.stop_file) and os.path.exists(self.stop_file)

    def ticks(self, step, count):
        """Yield count times while spreading the step's share of the pace; stops between ticks."""
        _name, lo, hi = next(s for s in STEPS if s[0] == step)
        delay = self.pace * (hi - lo) / 100.0 / max(1, count)
        for i in range(count):
            if self.stop_requested():
                raise Stopped(step)
            if delay:
                time.sleep(delay)
            yield i
            self.out.progress(step, lo + (hi - lo) * (i + 1) / count)
        if self.stop_requested():
            raise Stopped(step)

    def maybe_fail(self, step):
        if os.environ.get("KV_ENGINE_FAIL_AT") == step:
            raise StepFailed(step, "The simulated recompiler failed in the %s step (KV_ENGINE_FAIL_AT is set)." % step)

    # -- the five steps ----------------------------------------------------------------
    def step_check(self, t):
        files = t["record"].get("files")
        # A hand-edited record may hold anything here; what is not a path counts as none.
        files = {k: v for k, v in files.items() if isinstance(v, str)} if isinstance(files, dict) else {}
        disc_path = files.get("disc", "")
        if not disc_path or not os.path.exists(disc_path):
            raise StepFailed("check", "The game files of %s are not on this PC any more: %s." % (t["title"], disc_path or "none recorded"))
        try:
            info = read_disc(disc_path)
        except DiscError as e:
            raise StepFailed("check", "The game files of %s are not a readable disc: %s." % (t["title"], e))
        eboot = files.get("eboot", "")
        if not eboot or not os.path.isfile(eboot):
            raise StepFailed("check", "The decrypted program of %s is not on this PC any more: %s." % (t["title"], eboot or "none recorded"))
        verdict = program_check.check(eboot)
        if verdict["level"] not in ("ok", "warn"):
            raise StepFailed("check", verdict["message"])
        if verdict["level"] == "warn":
            self.say("WARN " + verdict["message"])
        list(self.ticks("check", 4))
        t["disc"] = info
        t["eboot"] = eboot
        t["eboot_sha256"] = sha256_file(eboot)
        self.say("check: disc %s version %s, program %s (sha256 %s...)" % (
            info["sfo"].get("TITLE_ID", "?"), t["record"].get("version") or version_of(info["sfo"]),
            os.path.basename(eboot), t["eboot_sha256"][:12]))
        self.maybe_fail("check")
        key = json.dumps([disc_path, files.get("update", ""), eboot, t["eboot_sha256"], t["record"].get("version", ""),
                          t["port_version"], t["debug_info"]])
        return hashlib.sha256(key.encode("utf-8")).hexdigest()

    def step_extract(self, t):
        info = t["disc"]
        listing = []
        if info["kind"] == "folder":
            root = Path(info["root"])
            for here, _dirs, names in os.walk(root):
                for n in sorted(names):
                    p = Path(here) / n
                    listing.append("%s\t%d" % (p.relative_to(root).as_posix(), p.stat().st_size))
        else:
            try:
                with IsoImage(info["root"]) as image:
                    stack = [("", image.lookup(""))]
                    while stack:
                        prefix, rec = stack.pop()
                        for child in image.listdir(rec):
                            path = prefix + child["name"]
                            if child["dir"]:
                                stack.append((path + "/", child))
                            else:
                                listing.append("%s\t%d" % (path, child["size"]))
            except (OSError, IsoError) as e:
                raise StepFailed("extract", "The disc image could not be read (%s)." % e)
        out_dir = t["work"] / "extract"
        out_dir.mkdir(parents=True, exist_ok=True)
        for i in self.ticks("extract", 8):
            if i == 0:
                self.say("extract: %d files on the disc" % len(listing))
        (out_dir / "files.txt").write_text("\n".join(sorted(listing)) + "\n", encoding="utf-8")
        (out_dir / "param.json").write_text(json.dumps(info["sfo"], sort_keys=True), encoding="utf-8")
        self.maybe_fail("extract")

    def step_lift(self, t):
        seed = t["eboot_sha256"]
        functions = 600 + int(seed[:4], 16) % 900
        lift_dir = t["work"] / "lift"
        lift_dir.mkdir(parents=True, exist_ok=True)
        with open(lift_dir / "ppu-functions.txt", "w", encoding="utf-8") as f:
            for i in self.ticks("ppu-lift", 14):
                done = functions * (i + 1) // 14
                f.write("".join("func_%08x\n" % (0x10200 + 16 * n) for n in range(functions * i // 14, done)))
                if i % 4 == 3:
                    self.say("ppu-lift: %d of %d functions lifted" % (done, functions))
                if i == 7:
                    self.maybe_fail("ppu-lift")

    def step_compile(self, t):
        units = 12
        obj = t["work"] / "obj"
        obj.mkdir(parents=True, exist_ok=True)
        for i in self.ticks("compile", units):
            (obj / ("unit_%02d.o" % (i + 1))).write_bytes(hashlib.sha256(("%s %d" % (t["eboot_sha256"], i)).encode()).digest())
            self.say("compile: [%d/%d] unit_%02d.cpp" % (i + 1, units, i + 1))
            if i == units // 2:
                self.maybe_fail("compile")

    def step_stage(self, t):
        list(self.ticks("stage", 3))
        self.maybe_fail("stage")
        target = t["out_dir"]
        target.mkdir(parents=True, exist_ok=True)
        template = (Path(__file__).resolve().parent / "stand_in_game.py").read_text(encoding="utf-8")
        program = template.replace('"__GAME_ID__"', json.dumps(t["id"])).replace('"__GAME_TITLE__"', json.dumps(t["title"]))
        exe = target / ("korvane-%s.py" % t["id"])
        tmp = exe.with_name(exe.name + ".part")
        tmp.write_text(program, encoding="utf-8", newline="\n")
        os.replace(tmp, exe)
        debug_file = ""
        if t["debug_info"] == "on":
            dbg = target / ("korvane-%s.debug" % t["id"])
            dbg.write_text("debug information of %s\nprogram sha256 %s\n" % (t["title"], t["eboot_sha256"]), encoding="utf-8")
            debug_file = str(dbg)
        self.say("stage: %s" % exe)
        return {"exe": str(exe), "port_version": t["port_version"], "exe_sha256": sha256_file(exe),
                "built_at": library_file.now_text(), "release": LAUNCHER_RELEASE,
                "debug_info": t["debug_info"], "debug_file": debug_file}

    # -- one game -------------------------------------------------------------------
    def build_one(self, t):
        self.out.write("GAME id=%s" % t["id"])
        self.say("Building %s into %s" % (t["title"], t["out_dir"]), to_stdout=False)
        t["work"] = t["out_dir"] / ".work"
        checkpoint_file = t["work"] / "checkpoint.json"
        key = self.step_check(t)
        try:
            checkpoint = json.loads(checkpoint_file.read_text(encoding="utf-8"))
        except (OSError, ValueError):
            checkpoint = {}
        done = checkpoint.get("done", []) if checkpoint.get("inputs") == key else []
        if not done and t["work"].exists():
            shutil.rmtree(t["work"], ignore_errors=True)
        t["work"].mkdir(parents=True, exist_ok=True)
        if done:
            self.say("Continuing where the last build stopped: %s done before." % ", ".join(done))
        steps = {"extract": self.step_extract, "ppu-lift": self.step_lift, "compile": self.step_compile}
        for name, _lo, hi in STEPS[1:4]:
            if name in done:
                self.out.progress(name, hi)
                continue
            steps[name](t)
            done.append(name)
            checkpoint_file.write_text(json.dumps({"inputs": key, "done": done}), encoding="utf-8")
        build = self.step_stage(t)

        def record(doc):
            rec = find_record(doc, t["id"])
            if rec is None:
                rec = {"id": t["id"]}
                doc["games"].append(rec)
            rec["build"] = build

        refresh_records(self.library_path, record)
        shutil.rmtree(t["work"], ignore_errors=True)
        self.say("Built %s: %s" % (t["title"], build["exe"]))

    # -- the command ----------------------------------------------------------------
    def targets(self, doc, game_id):
        catalog = catalog_data.load()
        game, parent = catalog.find(game_id)
        if game is None:
            raise StepFailed("check", "There is no game with the id %s." % game_id)
        rec = find_record(doc, game_id)
        if rec is None:
            raise StepFailed("check", "%s is not in the library yet: scan first." % game["title"])
        chosen = [rec]
        if isinstance(rec.get("children"), list) and rec["children"]:
            kids = [c for c in rec["children"] if isinstance(c, dict)]
            chosen = [c for c in kids if c.get("state") in ("ready_to_build", "port_updated")] \
                or [c for c in kids if c.get("state") == "built"]
            if not chosen:
                raise StepFailed("check", rec.get("reason") or "None of the games of %s can be built yet." % game["title"])
        build_root = places.output_folder(self.library_path, doc["locations"], "build")
        out = []
        for r in chosen:
            if r.get("state") not in BUILDABLE:
                raise StepFailed("check", r.get("reason") or "%s cannot be built yet." % r.get("title", game_id))
            out.append({"id": r["id"], "title": r.get("title", r["id"]), "record": r,
                        "out_dir": build_root / r["id"], "port_version": catalog.port_version,
                        "debug_info": "on" if doc["prefs"].get("debug_info") == "on" else "off"})
        return out

    def run(self, game_id):
        current = "check"
        try:
            doc = library_file.read(self.library_path)
            if doc is None:
                raise StepFailed("check", "There is no library at %s yet: scan first." % self.library_path)
            doc = library_file.normalise(doc)
            if catalog_data.load().find(game_id)[0] is None:
                raise StepFailed("check", "There is no game with the id %s." % game_id)
            logs = places.output_folder(self.library_path, doc["locations"], "logs")
            if places.unsayable(logs):
                raise StepFailed("check", places.unsayable(logs))
            logs.mkdir(parents=True, exist_ok=True)
            log_path = logs / ("%s-build.log" % game_id)
            self.log = open(log_path, "a", encoding="utf-8")
            self.out.log_path(log_path)
            self.say("=== build of %s, %s" % (game_id, library_file.now_text()), to_stdout=False)
            for t in self.targets(doc, game_id):
                current = t["id"]
                self.build_one(t)
            self.out.result(True, "stage", game=game_id)
            return 0
        except Stopped as s:
            self.say("Stopped in the %s step; the next build continues from the last finished step." % s.args[0])
            self.out.write("STOPPED build game=%s step=%s" % (current, s.args[0]))
            self.out.result(False, "cancelled", game=game_id)
            return 1
        except StepFailed as f:
            self.say("FAIL " + f.sentence, to_stdout=False)
            self.out.reason(f.sentence)
            self.out.result(False, f.step, game=game_id)
            return 1
        except Refusal as r:
            self.out.reason(r.sentence)
            self.out.result(False, "stage", game=game_id)
            return 1
        except OSError as e:
            sentence = "The build could not write its files: %s." % os_reason(e)
            self.say("FAIL " + sentence, to_stdout=False)
            self.out.reason(sentence)
            self.out.result(False, "stage", game=game_id)
            return 1
        finally:
            if self.log:
                self.log.close()
