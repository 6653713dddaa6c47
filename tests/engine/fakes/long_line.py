"""One line of BYTES "a" bytes that never ends; with "then", a newline and a verdict follow."""
import sys

total, out = int(sys.argv[1]), sys.stdout.buffer
chunk = b"a" * 65536
while total > 0:
    out.write(chunk[:total])
    total -= min(total, len(chunk))
if len(sys.argv) > 2 and sys.argv[2] == "then":
    out.write(b"\nRESULT ok=1\n")
