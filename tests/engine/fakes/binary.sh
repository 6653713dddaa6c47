# One line holding a NUL byte and bytes that are not UTF-8, then a plain one.
printf 'a\000b\377\376\nRESULT ok=1\n'
