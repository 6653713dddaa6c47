"""Command line of kit.py."""

import os
import traceback

from . import LAUNCHER_RELEASE
from .catalog_cli import Parser
from .output import Refusal, os_sentence, out, setup_streams


def _status(a, rehash):
    from . import leftovers
    from .kit_fetch import LOCK, TEMPORARY
    from .kit_manifest import kit_state
    leftovers.tidy(a.root, LOCK, TEMPORARY)
    state, release, reason = kit_state(a.root, (a.expect or "").lower(), rehash=rehash)
    if reason and (rehash or state != "missing"):
        out.reason(reason)
    out.status({"state": state, "release": release})
    return 0 if (state == "ready" or not rehash) else 1


def _fetch(a):
    from .kit_fetch import fetch
    try:
        pace = max(0.0, float(os.environ.get("KV_KIT_PACE", "0")))
    except ValueError:
        pace = 0.0
    return fetch(a.root, a.expect, a.url, a.stop_file, a.allow_local, out, pace)


def _check_release(a):
    from .releases import check_release
    out.status(check_release(a.api, a.current, a.allow_local))
    return 0


def _symbols(a):
    from .symbols import fetch_symbols
    placed = fetch_symbols(a.exe, a.url, a.allow_local, a.expect or "", a.api or "")
    out.write("Put %d file%s next to %s" % (len(placed), "" if len(placed) == 1 else "s", a.exe))
    return 0


def build_parser():
    parser = Parser(prog="kit.py", description="Stand-in setup engine: build kit, releases and symbols.",
                    allow_abbrev=False)
    sub = parser.add_subparsers(dest="command", required=True, parser_class=Parser)
    for name, rehash, help_text in (("status", False, "report the kit's state"),
                                    ("verify", True, "re-hash every file of the kit")):
        p = sub.add_parser(name, help=help_text, allow_abbrev=False)
        p.add_argument("--root", required=True)
        p.add_argument("--expect", default="")
        p.set_defaults(func=lambda a, r=rehash: _status(a, r))
    p = sub.add_parser("fetch", help="download, check and install the kit", allow_abbrev=False)
    p.add_argument("--root", required=True)
    p.add_argument("--expect", required=True)
    p.add_argument("--url", required=True)
    p.add_argument("--stop-file", default="")
    p.add_argument("--allow-local", action="store_true")
    p.set_defaults(func=_fetch)
    p = sub.add_parser("check-release", help="ask the release list for a newer release", allow_abbrev=False)
    p.add_argument("--api", required=True)
    p.add_argument("--current", default=LAUNCHER_RELEASE)
    p.add_argument("--allow-local", action="store_true")
    p.set_defaults(func=_check_release)
    p = sub.add_parser("symbols", help="put the launcher's debug information next to it", allow_abbrev=False)
    p.add_argument("--exe", required=True)
    p.add_argument("--url", required=True)
    p.add_argument("--expect", help="the archive's SHA-256, instead of the one the release list states")
    p.add_argument("--api", help="the release list that states the archive's SHA-256")
    p.add_argument("--allow-local", action="store_true")
    p.set_defaults(func=_symbols)
    return parser


def main(argv):
    setup_streams()
    args = build_parser().parse_args(argv)
    try:
        return args.func(args)
    except Refusal as r:
        out.reason(r.sentence)
        return r.code
    except KeyboardInterrupt:
        return 130
    except OSError as e:
        out.reason(os_sentence(e, {"symbols": "put the debug information in place"}.get(argv[0], "finish")))
        return 1
    except Exception as e:  # a fault of the engine itself: say so in one line, details on stderr
        traceback.print_exc()
        out.reason("The kit script failed unexpectedly (%s: %s)." % (type(e).__name__, e))
        return 70
