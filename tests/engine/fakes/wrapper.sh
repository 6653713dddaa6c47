# A wrapper script that runs the engine without exec, so the engine is its
# child: $1 is the interpreter, the rest its arguments.
"$@"
