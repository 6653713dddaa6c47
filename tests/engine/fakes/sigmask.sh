# Which signals the engine was started with blocked.
while read -r key value; do
  [ "$key" = "SigBlk:" ] && echo "SIGBLK $value"
done < /proc/self/status
