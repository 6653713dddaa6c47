# Prints nothing and exits with the code given first.
exit "${1:-0}"
