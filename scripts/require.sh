# Sourced by the scripts: stops the calling script with one line naming the first tool that is
# not on the PATH, so that a missing package never shows up as a silent failure further on.
#   require cmake ninja g++
require() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 && continue
        echo "$(basename "$0"): $tool not found; run scripts/setup.sh" >&2
        exit 1
    done
}
