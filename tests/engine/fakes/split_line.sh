# A progress line cut inside its name, ended by CR LF, in two writes.
printf 'PROGRESS name=com'
sleep 0.3
printf 'pile pct=40\r\n'
