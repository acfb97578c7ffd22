#!/usr/bin/env bash
# The window at rest and after a long game, under a virtual display (Xvfb):
# CPU of the board left alone (percent of one core), its resident memory, and
# the resident memory after a bot has played in the window for a while.
#
#   bench/window_rest.sh [--idle S] [--play S] [--open SCREEN] TUBESORT [REFERENCE]
#
# --open SCREEN leaves that screen open at rest ("UI/GameBoard") instead of
# the main menu start-up ends on.
#
# Each program runs alone on its own virtual display, the reference (an older
# build, say) right after the first, so the two sets of figures share one run.
# Needs Xvfb (Debian: apt-get install xvfb). Not part of the test suite.
set -euo pipefail

idle=30 play=0 open=""
while [[ $# -gt 0 ]]; do
    case "$1" in
        --idle) idle="$2"; shift 2 ;;
        --play) play="$2"; shift 2 ;;
        --open) open="$2"; shift 2 ;;
        --help) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        -*) echo "window_rest: unknown flag \"$1\"" >&2; exit 2 ;;
        *) break ;;
    esac
done
[[ $# -ge 1 && $# -le 2 ]] || { echo "window_rest: give one or two programs (see --help)" >&2; exit 2; }
for n in "$idle" "$play"; do
    [[ "$n" =~ ^[0-9]+$ ]] || { echo "window_rest: seconds must be whole numbers, not \"$n\"" >&2; exit 2; }
done
command -v Xvfb >/dev/null || { echo "window_rest: Xvfb is not installed" >&2; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

ticks=$(getconf CLK_TCK)

# utime + stime of a process, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# A field of /proc/PID/status in MB (VmRSS, VmHWM).
status_mb() { awk -v f="$2:" '$1 == f { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }

# Starts a virtual display of its own and sets $display to its name.
start_display() {
    local fd_file="$work/display.$RANDOM"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        [[ -s "$fd_file" ]] && break
        sleep 0.1
    done
    [[ -s "$fd_file" ]] || { echo "window_rest: Xvfb did not start" >&2; exit 1; }
    display=":$(head -n1 "$fd_file")"
}

# measure LABEL PROGRAM: prints one line of figures.
measure() {
    local label="$1" program="$2" data pid before after rss line
    start_display
    data="$work/data.$RANDOM"
    DISPLAY="$display" "$program" --data-dir "$data" ${open:+--open "$open"} \
        >/dev/null 2>"$work/idle.log" &
    pid=$!
    pids+=($pid)
    sleep 5  # start-up and the first frames
    kill -0 "$pid" 2>/dev/null || { echo "window_rest: $label stopped early:" >&2; cat "$work/idle.log" >&2; exit 1; }
    before=$(cpu_ticks "$pid")
    sleep "$idle"
    after=$(cpu_ticks "$pid")
    rss=$(status_mb "$pid" VmRSS)
    kill "$pid"; wait "$pid" 2>/dev/null || true
    line=$(awk -v t=$((after - before)) -v hz="$ticks" -v s="$idle" -v rss="$rss" \
        'BEGIN { printf "idle: cpu %5.1f %% of a core, rss %6.1f MB", t / hz / s * 100, rss }')
    if [[ "$play" -gt 0 ]]; then
        DISPLAY="$display" "$program" --data-dir "$data.play" --autoplay 1-3000 \
            >"$work/play.out" 2>"$work/play.log" &
        pid=$!
        pids+=($pid)
        sleep "$play"
        if kill -0 "$pid" 2>/dev/null; then
            line+=$(printf '   after %d s of play (%d levels won): rss %6.1f MB (peak %6.1f MB)' \
                "$play" "$(grep -c ' won in ' "$work/play.out")" \
                "$(status_mb "$pid" VmRSS)" "$(status_mb "$pid" VmHWM)")
            kill "$pid"; wait "$pid" 2>/dev/null || true
        else
            line+="   play ended early"
        fi
    fi
    printf '%-10s %s\n' "$label" "$line"
}

measure program "$1"
[[ $# -eq 2 ]] && measure reference "$2"
exit 0
