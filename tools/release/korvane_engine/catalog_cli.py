"""Command line of catalog.py."""

import argparse
import sys
import traceback

from . import places
from .output import Refusal, one_line, os_sentence, out, setup_streams

PLAY_ONLY_USAGE = 91
DOING = {"scan": "finish the scan", "build": "build", "play": "start the game", "get-settings": "read the settings",
         "get-online": "read the online settings"}


class Parser(argparse.ArgumentParser):
    usage_code = 2

    def error(self, message):
        self.print_usage(sys.stderr)
        sys.stderr.write("%s: error: %s\n" % (self.prog, message))
        sys.exit(self.usage_code)

    def parse_args(self, args=None, namespace=None):
        return super().parse_args(self._values_attached(list(sys.argv[1:] if args is None else args)), namespace)

    def _values_attached(self, argv):
        """argv with the word after an option that takes a value joined to it ("--name=-abc"): the
        launcher passes what the user typed as the next word, and a name may begin with "-"."""
        sub = next((a for a in self._actions if isinstance(a, argparse._SubParsersAction)), None)
        command = sub.choices.get(argv[0]) if sub is not None and argv else None
        if command is None:
            return argv
        takes_value = {o for a in command._actions if a.nargs is None and a.option_strings
                       for o in a.option_strings}
        out, i = argv[:1], 1
        while i < len(argv):
            if argv[i] == "--":
                out += argv[i:]
                break
            if argv[i] in takes_value and i + 1 < len(argv):
                out.append(argv[i] + "=" + argv[i + 1])
                i += 2
            else:
                out.append(argv[i])
                i += 1
        return out


def _scan(a):
    from .scan import scan
    scan(a.library, a.find_rpcs3, out)
    return 0


def _build(a):
    from .build import Build
    return Build(a.library, a.stop_file, out).run(a.game)


def _play(a):
    from .play import play
    return play(a.library, a.game, a.stop_file, a.exit_with_game)


def _get_settings(a):
    from . import game_settings
    game_settings.print_document(game_settings.Store(places.data_folder(a.data)), out)
    return 0


def _set_setting(a):
    from . import game_settings
    if (a.value is None) == (not a.unset):
        raise Refusal("Give either a value or --unset.", code=2)
    store = game_settings.Store(places.data_folder(a.data))
    store.set(None if a.shared else a.game, a.key, None if a.unset else a.value)
    game_settings.print_document(store, out)
    return 0


def _get_online(a):
    from . import online
    online.print_document(online.Online(places.shared_folder(a.shared_dir)), out)
    return 0


def _set_online(a):
    from . import online
    o = online.Online(places.shared_folder(a.shared_dir))
    o.change(method=a.method, server=a.server, name=a.name, preset=a.preset, address=a.address,
             active=a.active, delete=a.delete_preset)
    online.print_document(o, out)
    return 0


def _set_pref(a):
    from .prefs import set_pref
    set_pref(a.library, a.name, a.value)
    return 0


def _set_location(a):
    from .prefs import set_location
    flag = "--add" if a.add else "--remove" if a.remove else "--reset" if a.reset else ""
    if flag == "--reset" and a.value is not None:
        raise Refusal("--reset takes no value.", code=2)
    set_location(a.library, a.name, a.value or "", flag)
    return 0


def _unofficial_set(a):
    from .unofficial import unofficial_set
    unofficial_set(a.library, a.game, a.path)
    return 0


def _unofficial_clear(a):
    from .unofficial import unofficial_clear
    unofficial_clear(a.library, a.game)
    return 0


def _override(a):
    from .overrides import override
    override(a.library, a.game, a.slot, a.path)
    return 0


def _clear_override(a):
    from .overrides import clear_override
    clear_override(a.library, a.game, a.slot)
    return 0


def _identify(a):
    import json
    from .identify import identify
    out.write(json.dumps(identify(a.path), ensure_ascii=False, separators=(",", ":")))
    return 0


def build_parser(usage_code=2):
    Parser.usage_code = usage_code
    parser = Parser(prog="catalog.py", description="Stand-in setup engine: catalog of the user's games.",
                    allow_abbrev=False)
    sub = parser.add_subparsers(dest="command", required=True, parser_class=Parser)

    def command(name, func, help_text, library=True):
        p = sub.add_parser(name, help=help_text, allow_abbrev=False)
        if library:
            p.add_argument("--library", required=True, help="path of library.json")
        p.set_defaults(func=func)
        return p

    p = command("scan", _scan, "look for the user's files and write library.json")
    p.add_argument("--find-rpcs3", action="store_true", help="also look for RPCS3 installs in the usual places")

    p = command("build", _build, "build one game (or the games of a collection)")
    p.add_argument("--game", required=True)
    p.add_argument("--stop-file", default="")

    p = command("play", _play, "start a built game and report how it ended")
    p.add_argument("--game", required=True)
    p.add_argument("--stop-file", default="")
    p.add_argument("--exit-with-game", action="store_true", help="print only the GAME_RESULT line and exit with the game's code")

    p = command("get-settings", _get_settings, "print the settings document", library=False)
    p.add_argument("--data")

    p = command("set-setting", _set_setting, "change one setting and print the settings document", library=False)
    p.add_argument("--data")
    scope = p.add_mutually_exclusive_group(required=True)
    scope.add_argument("--shared", action="store_true")
    scope.add_argument("--game")
    p.add_argument("key")
    p.add_argument("value", nargs="?")
    p.add_argument("--unset", action="store_true")

    p = command("get-online", _get_online, "print the online document", library=False)
    p.add_argument("--shared-dir")

    p = command("set-online", _set_online, "change the online settings and print the online document", library=False)
    p.add_argument("--shared-dir")
    p.add_argument("--method")
    p.add_argument("--server")
    p.add_argument("--name")
    p.add_argument("--preset")
    p.add_argument("--address")
    p.add_argument("--active")
    p.add_argument("--delete-preset")

    p = command("set-pref", _set_pref, "store a launcher preference")
    p.add_argument("name")
    p.add_argument("value")

    p = command("set-location", _set_location, "change a folder list, folder or switch")
    p.add_argument("name")
    p.add_argument("value", nargs="?")
    flags = p.add_mutually_exclusive_group()
    flags.add_argument("--add", action="store_true")
    flags.add_argument("--remove", action="store_true")
    flags.add_argument("--reset", action="store_true")

    p = command("unofficial-set", _unofficial_set, "choose the program of another project's build")
    p.add_argument("--game", required=True)
    p.add_argument("path")

    p = command("unofficial-clear", _unofficial_clear, "forget the program of another project's build")
    p.add_argument("--game", required=True)

    p = command("override", _override, "choose a game's file by hand")
    p.add_argument("--game", required=True)
    p.add_argument("--slot", required=True)
    p.add_argument("path")

    p = command("identify", _identify, "say what a path holds and which game it is", library=False)
    p.add_argument("--path", required=True)

    p = command("clear-override", _clear_override, "go back to the file the engine found")
    p.add_argument("--game", required=True)
    p.add_argument("--slot", required=True)
    return parser


def main(argv):
    setup_streams()
    play_only = bool(argv) and argv[0] == "play" and "--exit-with-game" in argv
    job = bool(argv) and argv[0] in ("build", "play")
    args = build_parser(PLAY_ONLY_USAGE if play_only else 2).parse_args(argv)
    try:
        return args.func(args)
    except Refusal as r:
        # Jobs explain a failure with a REASON line; the launcher shows a short
        # run's last line as it stands, so there it is the bare sentence.
        prefix = "REASON " if job else ""
        (sys.stderr if play_only else sys.stdout).write(prefix + one_line(r.sentence) + "\n")
        return 90 if play_only else r.code
    except KeyboardInterrupt:
        return 130
    except OSError as e:  # a full disk, a refused permission, a name too long: the user can act on it
        (sys.stderr if play_only else sys.stdout).write(
            ("REASON " if job else "") + os_sentence(e, DOING.get(argv[0], "store the change")) + "\n")
        return 90 if play_only else 1
    except Exception as e:  # a fault of the engine itself: say so in one line, details on stderr
        traceback.print_exc()
        (sys.stderr if play_only else sys.stdout).write(
            ("REASON " if job else "") + "The setup engine failed unexpectedly (%s: %s).\n" % (type(e).__name__, e))
        return 90 if play_only else 70
