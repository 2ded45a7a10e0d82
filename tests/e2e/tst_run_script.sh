#!/usr/bin/env bash
# scripts/run's cloud, as a person starts it without an installed engine: the
# stand-in cloud beside the stand-in engine, reached by the application with
# the run's account and stopped with the application (quit with Ctrl+Q, or
# ended) or with the run; a cloud the person configured is kept and no
# stand-in starts. Runs under tests/isolate (a private home, X server and
# session bus); the first argument is the build folder.
set -uo pipefail
build="$1"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
failures=0
run_pid=""
run_log=""
data_folder="${XDG_DATA_HOME:-$HOME/.local/share}/run.morvane.quillmar"

fail() {
    echo "FAIL: $*" >&2
    [[ -n "$run_log" && -f "$run_log" ]] && sed 's/^/  run: /' "$run_log" | tail -n 40 >&2
    failures=$((failures + 1))
}

# Waits up to $2 seconds (default 90) for the command $1 to succeed.
wait_for() {
    local deadline=$((SECONDS + ${2:-90}))
    until eval "$1"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.2
    done
}

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# Every process whose command line names $1 (the run's folders).
processes_naming() {
    local pid
    for pid in /proc/[0-9]*; do
        tr '\0' ' ' 2>/dev/null <"$pid/cmdline" | grep -qF -- "$1" && echo "${pid#/proc/}"
    done
    return 0
}

start_run() {
    run_log="$(mktemp "$TMPDIR/run-log.XXXXXX")"
    VANTOR_RUN_SKIP_BUILD=1 VANTOR_BUILD_DIR="$build" VANTOR_ENGINE_PORT="$(free_port)" \
        "$root/scripts/run" >"$run_log" 2>&1 &
    run_pid=$!
}

# The run's stand-in cloud: sets cloud_folder, stub_pid, control_port.
stand_in_started() {
    wait_for 'grep -q "run: the cloud is the stand-in morvane-stub" "$run_log"' || return 1
    control_port="$(sed -n 's/.*(control port \([0-9]*\)).*/\1/p' "$run_log" | head -n 1)"
    cloud_folder="$(ls -d "$TMPDIR"/vantor-cloud.* 2>/dev/null | head -n 1)"
    stub_pid="$(pgrep -P "$run_pid" -x morvane-stub | head -n 1)"
    [[ -n "$control_port" && -d "$cloud_folder" && -n "$stub_pid" ]]
}

# The application asked the stand-in for the account with the run's key.
app_reached_the_cloud() {
    local key
    key="$(sed -n 's/^api_key: //p' "$cloud_folder/cloud.yaml")"
    [[ -n "$key" ]] || return 1
    curl -s --max-time 5 "http://127.0.0.1:$control_port/control/requests?path=/api/v1/auth/me" \
        | python3 -c 'import json, sys; key = sys.argv[1]
sys.exit(0 if any(r["headers"].get("X-API-Key") == key for r in json.load(sys.stdin)) else 1)' "$key"
}

ended_cleanly() {
    local what="$1"
    if ! wait_for '! kill -0 "$run_pid" 2>/dev/null' 60; then
        fail "$what: scripts/run still runs"
        kill "$run_pid" 2>/dev/null
        return
    fi
    kill -0 "$stub_pid" 2>/dev/null && fail "$what: the stand-in cloud outlived the run"
    [[ -e "$cloud_folder" ]] && fail "$what: the run's cloud folder is left behind"
    # The engine the application started goes with it (its socket is in
    # the application's data folder).
    if ! wait_for '[[ -z "$(processes_naming "$cloud_folder")$(processes_naming "$data_folder")" ]]' 30; then
        fail "$what: processes left behind: $(processes_naming "$cloud_folder") $(processes_naming "$data_folder")"
    fi
    [[ -e "$HOME/.morvane/config.yaml" ]] && fail "$what: the shared configuration file was written"
    return 0
}

# The application names its process after its id, so it is found by its file.
app_pid_of_run() {
    pgrep -P "$run_pid" -f "$build/src/app/vantor-dadeziz" | head -n 1
}

# 1. Nothing configured: the stand-in cloud, which the application reaches;
#    Ctrl+Q in the window ends the application, the run and the stand-in.
start_run
if ! stand_in_started; then
    fail "no stand-in cloud was started"
elif ! wait_for app_reached_the_cloud; then
    fail "the application did not reach the stand-in cloud with the run's account"
else
    app_pid="$(app_pid_of_run)"
    window=""
    wait_for 'window="$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -n 1)"; [[ -n "$window" ]]' 30
    if [[ -z "$window" ]]; then
        fail "no window of the application"
    else
        # Pressed until the application goes: the first press may come
        # before the window takes keys.
        wait_for 'xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+q 2>/dev/null; ! kill -0 "$app_pid" 2>/dev/null' 60 \
            || fail "Ctrl+Q did not quit the application"
    fi
    ended_cleanly "Ctrl+Q"
fi
kill "$run_pid" 2>/dev/null
wait "$run_pid" 2>/dev/null

# 2. The application ended from outside: the run ends and stops the stand-in.
start_run
if stand_in_started && wait_for app_reached_the_cloud; then
    kill "$(app_pid_of_run)"
    ended_cleanly "application ended"
else
    fail "the second run's stand-in cloud was not reached"
fi
kill "$run_pid" 2>/dev/null
wait "$run_pid" 2>/dev/null

# 3. The run itself ended: the application and the stand-in go with it.
start_run
if stand_in_started && wait_for app_reached_the_cloud; then
    app_pid="$(app_pid_of_run)"
    kill "$run_pid"
    ended_cleanly "run ended"
    kill -0 "$app_pid" 2>/dev/null && fail "run ended: the application outlived the run"
else
    fail "the third run's stand-in cloud was not reached"
fi
kill "$run_pid" 2>/dev/null
wait "$run_pid" 2>/dev/null

# 4. A configured cloud is kept: no stand-in starts, the file stays as it was.
mkdir -p "$HOME/.morvane"
printf 'endpoint: "https://cloud.example.test"\nmodel: m\n' >"$HOME/.morvane/config.yaml"
start_run
if ! wait_for 'grep -q "run: the cloud is the configured one: https://cloud.example.test (from ~/.morvane/config.yaml)" "$run_log"'; then
    fail "the configured cloud was not kept"
fi
wait_for '[[ -n "$(app_pid_of_run)" ]]' 30 || fail "the application did not start beside the configured cloud"
[[ -z "$(pgrep -P "$run_pid" -x morvane-stub)" ]] || fail "a stand-in cloud started beside a configured one"
ls -d "$TMPDIR"/vantor-cloud.* >/dev/null 2>&1 && fail "a stand-in cloud folder was made beside a configured cloud"
kill "$run_pid"
wait_for '! kill -0 "$run_pid" 2>/dev/null' 60 || fail "the run with a configured cloud did not end"
[[ "$(cat "$HOME/.morvane/config.yaml")" == $'endpoint: "https://cloud.example.test"\nmodel: m' ]] \
    || fail "the configured cloud's file changed"

if ((failures > 0)); then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "PASS: scripts/run's cloud"
