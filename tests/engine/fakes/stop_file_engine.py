"""A build engine that writes its pid to PIDFILE.<pid>, says it works, and then
either ends once the file after --stop-file exists ("honours") or never ends
("ignores").

  stop_file_engine.py honours|ignores PIDFILE -- ARGS...
"""
import os
import sys
import time

mode, marker = sys.argv[1], sys.argv[2]
stop = sys.argv[sys.argv.index("--stop-file") + 1]
with open("%s.%d" % (marker, os.getpid()), "w") as f:
    f.write(str(os.getpid()))
print("PROGRESS name=compile pct=40\nWORKING", flush=True)
while mode == "ignores" or not os.path.exists(stop):
    time.sleep(0.02)
print("RESULT ok=0 step=cancelled", flush=True)
