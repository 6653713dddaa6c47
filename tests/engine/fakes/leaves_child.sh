# Answers and exits, leaving a child that holds the output open for a long
# while: its pid goes to $1.<pid>, and $2 is written if it ever ends on its own.
sh -c 'echo $$ > "$1.$$"; sleep 40; touch "$2"' child "$1" "$2" &
echo '{}'
exit 0
