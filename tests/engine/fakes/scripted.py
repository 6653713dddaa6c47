"""A fake setup engine that does exactly what its steps say, in order.

Steps come first on the command line, then "--", then whatever the launcher
appended (ignored unless a step reads it). Texts take Python escapes
(\\n, \\r, \\x00, \\xff), written as the bytes they name.

  out:TEXT / err:TEXT   write to standard output / error, flushed
  sleep:SECONDS
  exit:CODE
  args                  print ARGS and the launcher's arguments as one JSON list
  args:err              the same on standard error
  waitfile:PATH         wait until PATH exists
  stdin                 print STDIN and the number of bytes standard input held
  pidfile:PATH          write this process's id to PATH.<id>
"""
import codecs
import json
import os
import sys
import time


def text(value):
    return codecs.decode(value, "unicode_escape").encode("latin-1")


def write(stream, data):
    stream.write(data)
    stream.flush()


def main():
    argv = sys.argv[1:]
    cut = argv.index("--") if "--" in argv else len(argv)
    steps, rest = argv[:cut], argv[cut + 1:]
    out, err = sys.stdout.buffer, sys.stderr.buffer
    for step in steps:
        name, _, value = step.partition(":")
        if name == "out":
            write(out, text(value))
        elif name == "err":
            write(err, text(value))
        elif name == "sleep":
            time.sleep(float(value))
        elif name == "exit":
            sys.exit(int(value))
        elif name == "args":
            write(err if value == "err" else out, b"ARGS " + json.dumps(rest).encode() + b"\n")
        elif name == "waitfile":
            while not os.path.exists(value):
                time.sleep(0.02)
        elif name == "stdin":
            write(out, b"STDIN %d\n" % len(sys.stdin.buffer.read()))
        elif name == "pidfile":
            with open("%s.%d" % (value, os.getpid()), "w") as f:
                f.write(str(os.getpid()))
        else:
            sys.exit("scripted.py: unknown step " + step)


main()
