"""Says it is waiting, then ends only once the file after --stop-file exists."""
import os
import sys
import time

stop = sys.argv[sys.argv.index("--stop-file") + 1]
print("WAITING", flush=True)
while not os.path.exists(stop):
    time.sleep(0.02)
print("RESULT ok=0 step=cancelled", flush=True)
