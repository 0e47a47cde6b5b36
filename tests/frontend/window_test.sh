# Sourced by the window tests driven under Xvfb with xdotool: skips the test (exit 77) when a
# tool is missing, and makes the scratch folder $work, removed at the end.
for tool in xvfb-run xdotool; do
    command -v $tool >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
