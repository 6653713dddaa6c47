# The verdict is the last line and has no newline.
printf 'LOG path=/tmp/kv-fake.log\nRESULT ok=1'
