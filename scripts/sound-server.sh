# Sourced by the test script: a PulseAudio server with a null sink, so that sound tests play for
# real. When none can be started, the sound tests report themselves skipped.
start_sound_server() {
    command -v pulseaudio >/dev/null || return 0
    export XDG_RUNTIME_DIR="$1"
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    pulseaudio --daemonize=yes --exit-idle-time=-1 -n \
        --load="module-null-sink sink_name=null" \
        --load=module-native-protocol-unix >/dev/null 2>&1 || {
        echo "note: no sound server; sound tests will be skipped"; return 0; }
    for _ in $(seq 50); do [ -f "$XDG_RUNTIME_DIR/pulse/pid" ] && break; sleep 0.1; done
}

stop_sound_server() {
    local pidfile="${XDG_RUNTIME_DIR:-/nonexistent}/pulse/pid"
    [ -f "$pidfile" ] && kill "$(cat "$pidfile")" 2>/dev/null || true
}
