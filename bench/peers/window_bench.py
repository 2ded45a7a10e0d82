#!/usr/bin/env python3
"""The window benchmark: the real application under Xvfb against orlo-stub,
held against floors measured in the same run (scripts/bench-window).

    window_bench.py BUILD_DIR WORK_DIR

The application and the floors print timing marks on standard error when
started with VANTOR_WINDOW_PROBE=1 (src/core/WindowProbe.h). Each round starts
each program afresh; the table keeps each side's best figure over the rounds
and prints one row per workload: the figure, its floor, the ratio, the target
and whether it is met. Phases and frame figures are printed beneath it.
"""
import http.client
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import threading
import time
import urllib.request

ROUNDS = int(os.environ.get("VANTOR_BENCH_ROUNDS", "3"))
SCREEN = os.environ.get("VANTOR_SCREEN_SIZE", "1400x900")
# The application opens on Home, which has no composer: a user's way to
# the first composer is the sidebar's New Task button. Both sides get the
# same click (on the floor's window it lands in its text area) and key.
START_KEYS = ("x",)
NEW_TASK_CLICK = (112, 57)
# A click on a sidebar row is a press and, a moment later, a release; the
# release opens the conversation, and the open is timed from it. A mouse
# button is held some 60-120 ms in a click: the benchmark holds it 60 ms.
PRESS_HOLD_S = 0.06


def now_ns():
    return time.monotonic_ns()


class Probed:
    """A program started with the probe on; its marks are collected as they come."""

    def __init__(self, argv, env, name, log_dir):
        self.name = name
        # What the program writes besides its marks, for a failed run.
        self.log = open(os.path.join(log_dir, name.replace(" ", "-") + ".log"), "a")
        self.marks = []  # (ns, name, detail, gui cpu ns)
        self.lock = threading.Lock()
        self.start_ns = now_ns()
        self.proc = subprocess.Popen(argv, env=env, stdin=subprocess.PIPE,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                     start_new_session=True)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for raw in self.proc.stderr:
            text = raw.decode("utf-8", "replace")
            parts = text.split()
            if not (len(parts) == 5 and parts[0] == "VPROBE"):
                self.log.write(text)
                self.log.flush()
            if len(parts) == 5 and parts[0] == "VPROBE":
                try:
                    mark = (int(parts[1]), parts[2], parts[3], int(parts[4]))
                except ValueError:
                    continue
                with self.lock:
                    self.marks.append(mark)

    def send(self, line):
        self.proc.stdin.write((line + "\n").encode())
        self.proc.stdin.flush()

    def since(self, index, name=None):
        with self.lock:
            got = self.marks[index:]
        return [m for m in got if name is None or m[1] == name]

    def count(self):
        with self.lock:
            return len(self.marks)

    def wait_for(self, name, after=0, timeout=60.0, detail=None):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            for m in self.since(after, name):
                if detail is None or m[2] == detail:
                    return m
            if self.proc.poll() is not None:
                raise RuntimeError(f"{self.name} exited with {self.proc.returncode} "
                                   f"(its output: {self.log.name})")
            time.sleep(0.005)
        raise RuntimeError(f"{self.name}: no '{name}' mark within {timeout:.0f} s")

    def stop(self):
        if self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGTERM)
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.proc.pid, signal.SIGKILL)
                self.proc.wait()
        # VANTOR_BENCH_MARKS=DIR keeps every program's marks (ms from its
        # start, name, detail), to see where a workload's time went.
        keep = os.environ.get("VANTOR_BENCH_MARKS", "")
        if keep:
            os.makedirs(keep, exist_ok=True)
            name = f"{self.name.replace(' ', '-')}-{self.start_ns}.marks"
            with open(os.path.join(keep, name), "w") as out, self.lock:
                for ns, mark, detail, _ in self.marks:
                    out.write(f"{(ns - self.start_ns) / 1e6:10.2f} {mark} {detail}\n")


def tree_pss_bytes(root_pid, skip_names=("orlo-stub",)):
    """Proportional resident memory of a process and its descendants (the web
    engine's processes), without the stand-in engine."""
    return tree_rollup_bytes(root_pid, "Pss:", skip_names)


def tree_rollup_bytes(root_pid, field, skip_names=("orlo-stub",)):
    """One field of smaps_rollup ("Pss:", "Pss_Anon:") summed over a process
    and its descendants, without the stand-in engine. The anonymous part
    leaves out the shared libraries' pages, whose proportional share moves as
    other programs on the machine map and unmap the same libraries."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
            ppid = int(stat[stat.rindex(")") + 2:].split()[1])
            children.setdefault(ppid, []).append(int(entry))
        except (OSError, ValueError):
            continue
    total = 0
    todo = [root_pid]
    while todo:
        pid = todo.pop()
        try:
            with open(f"/proc/{pid}/comm") as f:
                if f.read().strip() in skip_names:
                    continue
            with open(f"/proc/{pid}/smaps_rollup") as f:
                for line in f:
                    if line.startswith(field):
                        total += int(line.split()[1]) * 1024
        except OSError:
            pass
        todo.extend(children.get(pid, []))
    return total


def process_pss_bytes(pid):
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            for line in f:
                if line.startswith("Pss:"):
                    return int(line.split()[1]) * 1024
    except OSError:
        pass
    return 0


class XInput:
    """Focus, clicks and keys sent through the X test extension from this
    process. An xdotool run with a click and a key takes 0.15 s or more,
    which made the time between two tries, not the program, most of a
    start's figure; these take well under a millisecond."""

    def __init__(self, display):
        import ctypes
        self.ctypes = ctypes
        self.x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                            ctypes.c_ulong]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        for name in ("XTestFakeMotionEvent", "XTestFakeButtonEvent", "XTestFakeKeyEvent"):
            getattr(self.xtst, name).argtypes = None
        # A window that went away between the search and the focus is no
        # reason to end the benchmark (Xlib's own handler would).
        handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
        self.ignore = handler(lambda display, event: 0)
        self.x11.XSetErrorHandler(self.ignore)
        self.display = self.x11.XOpenDisplay(display.encode())
        if not self.display:
            raise RuntimeError(f"cannot open the display {display}")

    def focus(self, window):
        c = self.ctypes
        self.x11.XSetInputFocus(c.c_void_p(self.display), window, 2, 0)
        self.x11.XSync(c.c_void_p(self.display), 0)

    def wheel(self, point, button, notches):
        """`notches` clicks of a wheel button (4 up, 5 down) with the pointer
        at `point`, sent at once, as a fast spin of the wheel sends them."""
        c = self.ctypes
        d = c.c_void_p(self.display)
        x, y = point
        self.xtst.XTestFakeMotionEvent(d, c.c_int(-1), c.c_int(x), c.c_int(y), c.c_ulong(0))
        for _ in range(notches):
            for down in (1, 0):
                self.xtst.XTestFakeButtonEvent(d, c.c_uint(button), c.c_int(down), c.c_ulong(0))
        self.x11.XSync(d, 0)

    def key(self, keysym):
        """One key pressed and released; returns once the X server has it."""
        c = self.ctypes
        d = c.c_void_p(self.display)
        code = self.x11.XKeysymToKeycode(d, self.x11.XStringToKeysym(keysym.encode()))
        for down in (1, 0):
            self.xtst.XTestFakeKeyEvent(d, c.c_uint(code), c.c_int(down), c.c_ulong(0))
        self.x11.XSync(d, 0)

    def click_and_keys(self, window, click, keys):
        c = self.ctypes
        d = c.c_void_p(self.display)
        self.x11.XSetInputFocus(d, window, 2, 0)  # RevertToParent, CurrentTime
        if click:
            x, y = click
            self.xtst.XTestFakeMotionEvent(d, c.c_int(-1), c.c_int(x), c.c_int(y), c.c_ulong(0))
            for down in (1, 0):
                self.xtst.XTestFakeButtonEvent(d, c.c_uint(1), c.c_int(down), c.c_ulong(0))
        for key in keys:
            code = self.x11.XKeysymToKeycode(d, self.x11.XStringToKeysym(key.encode()))
            for down in (1, 0):
                self.xtst.XTestFakeKeyEvent(d, c.c_uint(code), c.c_int(down), c.c_ulong(0))
        self.x11.XSync(d, 0)


def type_until(prog, display, mark, timeout=60.0, keys=("x",), click=None, clicked_mark=None):
    """Types `keys` into the program's window every 10 ms until `mark` comes,
    after a click at `click` (screen coordinates): a person's click and
    typing, tried often enough that the time between two tries hardly
    counts.

    A program that marks `clicked_mark` ("new-task") once a click did what it
    is for, and "clicked" once it has taken a click, is clicked again 20 ms
    after it took the one before, and no more once it marked `clicked_mark`:
    clicks sent while it is busy would wait in its queue and start over what
    the first began. Any other program is clicked every 0.1 s."""
    env = dict(os.environ, DISPLAY=display)
    end = time.monotonic() + timeout
    fast = XInput(display)
    window = None
    clicked = 0.0
    sent = 0
    while time.monotonic() < end:
        if prog.since(0, mark):
            return prog.since(0, mark)[0]
        if window is None:
            found = subprocess.run(["xdotool", "search", "--limit", "1", "--onlyvisible",
                                    "--pid", str(prog.proc.pid)], env=env, text=True,
                                   capture_output=True).stdout.split()
            window = int(found[0]) if found else None
        if window is not None:
            now = time.monotonic()
            if click is None:
                again = False
            elif clicked_mark is None:
                again = now - clicked >= 0.1
            elif prog.since(0, clicked_mark):
                again = False
            else:
                # A click the window never took (it went elsewhere) is not
                # waited for beyond a second.
                taken = len(prog.since(0, "clicked")) >= sent
                again = now - clicked >= (0.02 if taken else 1.0)
            # Counted before the click: the window may take it before the
            # call returns, and a count taken after would then wait for a
            # click that was never sent.
            taken_before = len(prog.since(0, "clicked"))
            fast.click_and_keys(window, click if again else None, keys)
            if again:
                clicked = now
                sent = taken_before + 1
        time.sleep(0.01)
        if prog.proc.poll() is not None:
            raise RuntimeError(f"{prog.name} exited")
    # What the screen showed, for a run that failed here.
    subprocess.run(["import", "-window", "root", os.path.join(os.path.dirname(prog.log.name),
                                                             "no-key.png")],
                   env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    raise RuntimeError(f"{prog.name}: no key reached it within {timeout:.0f} s")


def xdo(display, *args):
    subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=display),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def frames_between(prog, index, begin_ns, end_ns):
    """The longest frame and the longest stall (ms) between two instants."""
    frames = [int(m[2]) / 1000 for m in prog.since(index, "frame") if begin_ns <= m[0] <= end_ns]
    stalls = [int(m[2]) / 1000 + 10 for m in prog.since(index, "stall")
              if begin_ns <= m[0] <= end_ns]
    return (max(frames) if frames else 0.0, max(stalls) if stalls else 0.0, len(frames))


# --- session files, in the engine's format, shaped like scripts/bench's --------

def write_session(path, session_id, msgs, meta):
    """A session file with these messages; its size."""
    body = {"id": session_id, "title": f"Bench {session_id}",
            "created_at": "2025-03-01T09:30:15Z", "updated_at": "2025-03-02T09:30:15Z",
            "messages": msgs, "message_meta": meta}
    with open(path, "w") as f:
        json.dump(body, f, separators=(",", ":"))
    return os.path.getsize(path)


def session_file(path, session_id, messages):
    output = "line of tool output " * 150
    msgs = []
    meta = []
    for turn in range(messages // 4):
        n = str(turn)
        msgs += [{"role": "user", "content": f"Question number {n} about the build"},
                 {"role": "assistant", "content": [
                     {"type": "text", "text": f"Checking {n}"},
                     {"type": "tool_use", "id": f"call-{n}", "name": "bash",
                      "input": {"command": f"make -j8 target{n}", "timeout": 30}}]},
                 {"role": "user", "content": [
                     {"type": "tool_result", "tool_use_id": f"call-{n}", "content": output}]},
                 {"role": "assistant", "content": f"Build {n} is done."}]
        meta += [{"timestamp": "2025-03-01T09:30:15.250Z"}] * 4
    return write_session(path, session_id, msgs, meta)


def markdown_reply(turn):
    """About 5 KB of the markdown long replies hold: a heading, long
    paragraphs, fenced code in several languages, a table, nested lists and
    links."""
    n = str(turn)
    languages = ("python", "cpp", "rust", "typescript", "bash")
    code = {
        "python": "def build_{n}(items):\n    total = 0\n    for item in items:\n"
                  "        if item.ready:\n            total += item.size * 2\n    return total\n",
        "cpp": "int build_{n}(const std::vector<Item> &items)\n{{\n    int total = 0;\n"
               "    for (const Item &item : items)\n        total += item.size * 2;\n"
               "    return total;\n}}\n",
        "rust": "fn build_{n}(items: &[Item]) -> usize {{\n    items.iter()\n"
                "        .filter(|i| i.ready)\n        .map(|i| i.size * 2)\n        .sum()\n}}\n",
        "typescript": "export function build_{n}(items: Item[]): number {{\n"
                      "  return items.filter((i) => i.ready)\n"
                      "    .reduce((sum, i) => sum + i.size * 2, 0);\n}}\n",
        "bash": "for target in alpha beta gamma; do\n  make -j8 \"$target\"_{n} || exit 1\n"
                "done\necho \"built {n}\"\n",
    }
    sentence = ("The build of part {n} reads the configuration, resolves every dependency "
                "against the lock file and compiles the targets that changed since the last "
                "run, which keeps an everyday rebuild well under a minute. ")
    parts = [f"## Step {n}: what changed\n\n"]
    k = 0
    while sum(len(p) for p in parts) < 5000:
        lang = languages[(turn + k) % len(languages)]
        parts.append((sentence * 3).format(n=n) + f"See [the notes](https://e.example/{n}/{k}) "
                     "and `make check` for **the details** and *the caveats*.\n\n")
        parts.append(f"```{lang}\n" + code[lang].format(n=n) + "```\n\n")
        parts.append("| target | files | time | state |\n|---|---:|---:|---|\n" + "".join(
            f"| part-{n}-{r} | {r * 17} | {r * 1.5:.1f} s | ok |\n" for r in range(1, 6)) + "\n")
        parts.append(f"- first the sources of {n}\n  - then the *headers*\n"
                     f"  - and the [generated](https://e.example/gen/{n}) files\n"
                     f"- last the **tests**\n  1. unit\n  2. journeys\n\n")
        k += 1
    return "".join(parts)


def markdown_session_file(path, session_id, turns):
    msgs = []
    meta = []
    for turn in range(turns):
        msgs += [{"role": "user", "content": f"Question {turn} about the build, in some detail"},
                 {"role": "assistant", "content": markdown_reply(turn)}]
        meta += [{"timestamp": "2025-03-01T09:30:15.250Z"}] * 2
    return write_session(path, session_id, msgs, meta)


# The line typed while the markdown reply streams: 200 characters.
TYPED_LINE = ("the quick brown fox jumps over the lazy dog " * 5)[:200]
# A fast typist's pace: one key each 50 ms (240 characters a minute).
KEY_INTERVAL_S = 0.05
# A wheel spun fast: a burst of notches each 16 ms.
WHEEL_NOTCHES = 6
WHEEL_INTERVAL_S = 0.016


def floor_open_ns(build, path):
    out = subprocess.run([f"{build}/bench/bench_side_by_side", "--floor-open", path],
                         check=True, capture_output=True, text=True).stdout.split()
    return float(out[0])


# --- the workloads --------------------------------------------------------------

class Run:
    def __init__(self, build, work):
        self.build = build
        self.work = work
        self.home = os.path.join(work, "home")
        self.sessions = os.path.join(self.home, ".morvane", "sessions")
        os.makedirs(self.sessions, exist_ok=True)
        runtime = os.path.join(work, "runtime")
        os.makedirs(runtime, exist_ok=True)
        os.chmod(runtime, 0o700)
        self.env = dict(os.environ)
        self.env.update({
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local/share"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_RUNTIME_DIR": runtime,
            "QT_QPA_PLATFORM": "xcb",
            "VANTOR_WINDOW_PROBE": "1",
            "ORLO_BIN": f"{build}/tools/stub-engine/orlo-stub",
            "ORLO_STUB_SIGNED_IN": "demo@example.com",
        })
        if os.getuid() == 0:
            self.env["QTWEBENGINE_DISABLE_SANDBOX"] = "1"
        self.engine = None  # the stand-in engine this benchmark started
        self.results = {}  # workload -> {variant: [values]}
        self.notes = {}  # name -> [values]

    def add(self, workload, variant, value):
        self.results.setdefault(workload, {}).setdefault(variant, []).append(value)

    def note(self, name, value):
        self.notes.setdefault(name, []).append(value)

    def start_x(self):
        # VANTOR_BENCH_DISPLAY names the display to take (":88"); without it
        # the X server picks a free one.
        fixed = os.environ.get("VANTOR_BENCH_DISPLAY", "")
        args = ["Xvfb", "-screen", "0", f"{SCREEN}x24", "-nolisten", "tcp"]
        if fixed:
            self.xvfb = subprocess.Popen(["Xvfb", fixed] + args[1:], stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL)
            number = fixed.lstrip(":")
        else:
            rfd, wfd = os.pipe()
            self.xvfb = subprocess.Popen(args + ["-displayfd", str(wfd)], pass_fds=(wfd,),
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(wfd)
            number = b""
            while not number.endswith(b"\n"):
                got = os.read(rfd, 64)
                if not got:
                    break
                number += got
            os.close(rfd)
            number = number.decode().strip()
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                break
            time.sleep(0.05)
        self.display = f":{number}"
        self.env["DISPLAY"] = self.display
        print(f"bench-window: X server {self.display}", file=sys.stderr)

    def stop_x(self):
        self.xvfb.terminate()
        self.xvfb.wait()

    def engine_answers(self):
        port = int(os.environ.get("VANTOR_ENGINE_PORT", "7533"))
        try:
            with urllib.request.urlopen(f"http://127.0.0.1:{port}/health", timeout=0.5) as got:
                got.read()
            return True
        except (OSError, http.client.HTTPException):
            return False

    def start_engine(self):
        """The stand-in engine, started before the application and answering:
        the application finds it running and takes it over (and ends it when
        it quits)."""
        self.stop_engine()
        self.engine = subprocess.Popen([f"{self.build}/tools/stub-engine/orlo-stub", "daemon",
                                        "start"], env=self.env, cwd=self.home,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                       start_new_session=True)
        end = time.monotonic() + 10
        while not self.engine_answers():
            if time.monotonic() > end or self.engine.poll() is not None:
                raise RuntimeError("the stand-in engine did not start")
            time.sleep(0.02)
        # Its start's own work (threads, files) is over before the window's.
        time.sleep(0.3)

    def stop_engine(self):
        """No engine on the port: the one started here, or one the last
        application launched, has ended."""
        if self.engine is not None and self.engine.poll() is None:
            self.engine.terminate()
            try:
                self.engine.wait(5)
            except subprocess.TimeoutExpired:
                self.engine.kill()
                self.engine.wait()
        self.engine = None
        end = time.monotonic() + 10
        while self.engine_answers():
            if time.monotonic() > end:
                raise RuntimeError("an engine still answers on the benchmark's port")
            time.sleep(0.05)

    def app(self, engine_running=True):
        if engine_running:
            self.start_engine()
        else:
            self.stop_engine()
        return Probed([f"{self.build}/src/app/vantor-dadeziz"], self.env, "application", self.work)

    def prepare(self):
        print("bench-window: writing the sessions", file=sys.stderr)
        self.big = {}
        for sid, count in (("bench-10k", 10000), ("bench-55mb", 61908)):
            path = os.path.join(self.sessions, f"{sid}.json")
            self.big[sid] = (path, session_file(path, sid, count))
        # The same length, opened by a release alone (no press before it).
        session_file(os.path.join(self.sessions, "bench-10k-unpressed.json"), "bench-10k-unpressed",
                     10000)
        session_file(os.path.join(self.sessions, "bench-200.json"), "bench-200", 200)
        # The long markdown conversation: opened and scrolled, and a copy
        # that the streamed reply goes into (so the open reads the same file
        # in every round).
        path = os.path.join(self.sessions, "bench-md300.json")
        self.big["bench-md300"] = (path, markdown_session_file(path, "bench-md300", 300))
        markdown_session_file(os.path.join(self.sessions, "bench-md300-typing.json"),
                              "bench-md300-typing", 300)
        session_file(os.path.join(self.sessions, "bench-warm.json"), "bench-warm", 200)
        for i in range(20):
            session_file(os.path.join(self.sessions, f"bench-s{i}.json"), f"bench-s{i}", 200)
        # Two starts fill the caches a user's earlier starts would have
        # filled; the starts measured after them are a user's everyday ones.
        # (One was not enough: the first start measured after it still had
        # a New Task frame of 70-130 ms, against 2-5 ms in the later ones.)
        for first in (True, False):
            print("bench-window: " + ("first start" if first else "second start"),
                  file=sys.stderr)
            app = self.app()
            try:
                app.wait_for("qml-loaded", timeout=90)
                # Started the way the measured starts are, with the New Task
                # screen clicked as soon as it can be: the drawings of the
                # first moments (the shell coming in, that screen over it)
                # fill the shader cache.
                type_until(app, self.display, "composer-key", timeout=90, keys=START_KEYS,
                           click=NEW_TASK_CLICK, clicked_mark="new-task")
                time.sleep(2)  # what the start stores is written
            finally:
                app.stop()
                self.stop_engine()

    def floors(self):
        floor = f"{self.build}/bench/bench_window_floor"
        prog = Probed([floor, "textarea"], self.env, "floor textarea", self.work)
        try:
            key = type_until(prog, self.display, "composer-key", keys=START_KEYS,
                             click=NEW_TASK_CLICK)
            # Both starts are held against the same floor.
            for workload in ("start-up", "start-up/launching"):
                self.add(workload, "floor", (key[0] - prog.start_ns) / 1e6)
        finally:
            prog.stop()
        prog = Probed([floor + "_web", "webengine"], self.env, "floor web view", self.work)
        try:
            prog.wait_for("page-ready")
            time.sleep(3)
            self.add("memory/idle", "floor", tree_pss_bytes(prog.proc.pid) / 2**20)
            self.web_view_draws(prog)
        finally:
            prog.stop()
        for sid, (path, size) in self.big.items():
            self.add(f"open/{sid}", "floor", floor_open_ns(self.build, path) / 1e6)

    def web_view_draws(self, prog, clicks=5):
        """The least a drawing of a web view takes: a click on the
        one-WebEngineView window, held as the benchmark holds a row, whose
        release changes a line of its page; timed from the release to the
        same end as an open (the frame after the one that drew it begins).
        No work of ours is in it: the web engine's input, script, frames
        and messages back alone."""
        fast = XInput(self.display)
        c = fast.ctypes
        d = c.c_void_p(fast.display)
        width, height = (int(v) for v in SCREEN.split("x"))
        for _ in range(clicks):
            index = prog.count()
            fast.xtst.XTestFakeMotionEvent(d, c.c_int(-1), c.c_int(width // 2),
                                           c.c_int(height // 2), c.c_ulong(0))
            fast.xtst.XTestFakeButtonEvent(d, c.c_uint(1), c.c_int(1), c.c_ulong(0))
            fast.x11.XSync(d, 0)
            time.sleep(PRESS_HOLD_S)
            fast.xtst.XTestFakeButtonEvent(d, c.c_uint(1), c.c_int(0), c.c_ulong(0))
            fast.x11.XSync(d, 0)
            try:
                drawn = prog.wait_for("floor-drawn", after=index, timeout=10)
            except RuntimeError as error:
                # The row stays unmeasured; the other workloads still run.
                print(f"bench-window: the web view's drawing: {error}", file=sys.stderr)
                return
            released = prog.since(index, "floor-release")
            if released:
                self.add("draw/web-view", "ours", (drawn[0] - released[0][0]) / 1e6)
            # Apart, as a person's clicks are.
            time.sleep(0.3)

    def open_session(self, app, sid, timeout=120, press=True):
        index = app.count()
        # As a click on the session's row in the sidebar opens it.
        if press:
            app.send(f"press {sid}")
            time.sleep(PRESS_HOLD_S)
        app.send(f"click {sid}")
        opened = app.wait_for("open", after=index, timeout=10)
        # The page's first drawing of the conversation's messages: a load of
        # an empty page (the view's reset) does not count.
        end = time.monotonic() + timeout
        while True:
            # Only the drawing of this open's transcript counts: the chat
            # screen coming back first redraws the conversation it showed
            # before, and the model reports a render of its current load
            # (transcript-rendered) in the same turn as the page's mark.
            current = app.since(index, "transcript-rendered")
            rendered = [m for m in app.since(index, "page-rendered")
                        if int(m[2]) > 0 and current and m[0] <= current[0][0]]
            if rendered:
                return index, opened, rendered[-1]
            if time.monotonic() > end or app.proc.poll() is not None:
                raise RuntimeError(f"open {sid}: the transcript was not drawn")
            time.sleep(0.005)

    def drawn_after(self, app, index, rendered, timeout=5.0):
        """The page's report that the frame after the one that drew the load
        has begun: the newest messages have then been handed on to the
        screen. The open's figure runs to it."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            for m in app.since(index, "page-drawn"):
                if m[0] >= rendered[0]:
                    return m
            time.sleep(0.002)
        raise RuntimeError("open: the page never reported the load drawn")

    def note_phases(self, app, index, sid, rendered, drawn):
        """Where the page's time went: its phases (ms from the load's
        script starting) of the load it drew."""
        for m in app.since(index, "page-phases"):
            if rendered[0] - 5e6 <= m[0] <= drawn[0]:
                for part in m[2].split(","):
                    name, _, value = part.partition("=")
                    try:
                        self.note(f"open {sid}: page phase {name} (ms)", float(value))
                    except ValueError:
                        pass

    def go_home(self, app):
        index = app.count()
        app.send("home")
        app.wait_for("home", after=index, timeout=10)
        time.sleep(0.3)

    def timed_start(self, app, workload):
        """Process start to the New Task composer's first key, and the phases."""
        key = type_until(app, self.display, "composer-key", timeout=90, keys=START_KEYS,
                         click=NEW_TASK_CLICK, clicked_mark="new-task")
        start = app.start_ns
        self.add(workload, "ours", (key[0] - start) / 1e6)
        for phase in ("main", "webengine-prepared", "app-made", "engine-start-begin",
                      "credentials-checked", "engine-spawned", "qml-load-begin", "qml-types-ready",
                      "qml-loaded", "first-frame", "engine-healthy", "shell-shown", "shell-visible",
                      "new-task", "composer-focus", "engine-first-answer", "webengine-requested",
                      "webengine-loaded", "page-ready"):
            got = app.since(0, phase)
            if got:
                self.note(f"{workload} phase: {phase} (ms)", (got[0][0] - start) / 1e6)

    def launching_start(self):
        """A start without a running engine: the window launches it, waits
        for its first answer and only then shows Home."""
        app = self.app(engine_running=False)
        try:
            self.timed_start(app, "start-up/launching")
        finally:
            app.stop()
            self.stop_engine()

    def application(self):
        app = self.app()
        try:
            self.timed_start(app, "start-up")
            # VANTOR_BENCH_STARTUP_ONLY=1: the starts alone, to look at their phases.
            if os.environ.get("VANTOR_BENCH_STARTUP_ONLY"):
                return
            # VANTOR_BENCH_STREAM_ONLY=1: the start and the streamed reply alone.
            if os.environ.get("VANTOR_BENCH_STREAM_ONLY"):
                self.streaming(app)
                return
            # VANTOR_BENCH_LONG_ONLY=1: the start and the long markdown
            # conversation alone (its open, scrolling, typing while streaming).
            if os.environ.get("VANTOR_BENCH_LONG_ONLY"):
                time.sleep(1)
                self.open_session(app, "bench-warm")
                self.go_home(app)
                self.long_conversation(app)
                return
            time.sleep(3)
            self.add("memory/idle", "ours", tree_pss_bytes(app.proc.pid) / 2**20)
            self.note("memory: idle, application process alone (MiB)",
                      process_pss_bytes(app.proc.pid) / 2**20)

            # The first conversation opened in a process also makes the
            # transcript's web view and loads its page: timed on its own, so
            # that the large opens after it time the open itself.
            index, opened, rendered = self.open_session(app, "bench-warm")
            self.note("open: first conversation, web view made (ms)",
                      (rendered[0] - opened[0]) / 1e6)
            self.go_home(app)
            for sid in self.big:
                if sid == "bench-md300":
                    continue  # the long conversation's workload, below
                index, opened, rendered = self.open_session(app, sid)
                drawn = self.drawn_after(app, index, rendered)
                self.add(f"open/{sid}", "ours", (drawn[0] - opened[0]) / 1e6)
                self.note(f"open {sid}: release to the page's drawing call (ms)",
                          (rendered[0] - opened[0]) / 1e6)
                self.note_phases(app, index, sid, rendered, drawn)
                # Where the open's time goes: the history read (on its worker)
                # and the page's drawing after the payload went to it.
                reads = [m for m in app.since(index, "history-read") if m[0] <= rendered[0]]
                sent = [m for m in app.since(index, "page-payload-sent") if m[0] <= rendered[0]]
                # The read's own work on its worker thread, and when the GUI
                # thread took its result, from the release (below 0: while
                # the button was held).
                for phase in ("history-worker-begin", "history-worker-end"):
                    on_worker = [m for m in app.since(index, phase) if m[0] <= rendered[0]]
                    if on_worker:
                        self.note(f"open {sid}: {phase} (ms)", (on_worker[-1][0] - opened[0]) / 1e6)
                if reads:
                    self.note(f"open {sid}: history read done (ms)", (reads[-1][0] - opened[0]) / 1e6)
                if sent:
                    self.note(f"open {sid}: page drawing after the payload (ms)",
                              (rendered[0] - sent[-1][0]) / 1e6)
                # The load begins with the press.
                pressed = app.since(index, "press")
                began = pressed[0][0] if pressed else opened[0]
                frame, stall, _ = frames_between(app, index, began, rendered[0])
                self.add(f"open/{sid}/responsive", "ours", max(frame, stall))
                if sid == "bench-10k":
                    time.sleep(2)
                    self.add("memory/after-10k", "ours", tree_pss_bytes(app.proc.pid) / 2**20)
                self.go_home(app)
            # What the read during the press saves: the same length opened
            # by a release that no press came before (as the palette's Enter).
            _, opened, rendered = self.open_session(app, "bench-10k-unpressed", press=False)
            self.note("open bench-10k: without the press before the release (ms)",
                      (rendered[0] - opened[0]) / 1e6)
            self.go_home(app)

            sizes = []
            own = []
            anon = []
            for i in range(20):
                self.open_session(app, f"bench-s{i}")
                self.go_home(app)
                if i == 0:
                    time.sleep(2)
                    sizes.append(tree_pss_bytes(app.proc.pid))
                    own.append(process_pss_bytes(app.proc.pid))
                    anon.append(tree_rollup_bytes(app.proc.pid, "Pss_Anon:"))
            time.sleep(2)
            sizes.append(tree_pss_bytes(app.proc.pid))
            own.append(process_pss_bytes(app.proc.pid))
            anon.append(tree_rollup_bytes(app.proc.pid, "Pss_Anon:"))
            self.add("memory/20-opens", "ours", (sizes[1] / sizes[0] - 1) * 100)
            self.note("memory: growth over 20 opens, application process alone (%)",
                      (own[1] / own[0] - 1) * 100)
            self.note("memory: growth over 20 opens, anonymous memory alone (%)",
                      (anon[1] / anon[0] - 1) * 100)

            self.streaming(app)
            self.go_home(app)
            self.long_conversation(app)
        finally:
            app.stop()
            self.stop_engine()

    def window_of(self, app):
        found = subprocess.run(["xdotool", "search", "--limit", "1", "--onlyvisible", "--pid",
                                str(app.proc.pid)], env=dict(os.environ, DISPLAY=self.display),
                               text=True, capture_output=True).stdout.split()
        if not found:
            raise RuntimeError("the application's window is not on the screen")
        window = int(found[0])
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", str(window)],
                                  env=dict(os.environ, DISPLAY=self.display), text=True,
                                  capture_output=True).stdout
        values = dict(line.split("=", 1) for line in geometry.split() if "=" in line)
        return window, {k: int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT")}

    def long_conversation(self, app):
        """The 300-turn markdown conversation: opened from its row, scrolled
        with the wheel from the newest message to the oldest and back, and a
        line typed into the composer while a markdown reply streams in."""
        sid = "bench-md300"
        index, opened, rendered = self.open_session(app, sid)
        drawn = self.drawn_after(app, index, rendered)
        self.add(f"open/{sid}", "ours", (drawn[0] - opened[0]) / 1e6)
        self.note(f"open {sid}: release to the page's drawing call (ms)",
                  (rendered[0] - opened[0]) / 1e6)
        self.note_phases(app, index, sid, rendered, drawn)
        sent = [m for m in app.since(index, "page-payload-sent") if m[0] <= rendered[0]]
        reads = [m for m in app.since(index, "history-read") if m[0] <= rendered[0]]
        if reads:
            self.note(f"open {sid}: history read done (ms)", (reads[-1][0] - opened[0]) / 1e6)
        if sent:
            self.note(f"open {sid}: page drawing after the payload (ms)",
                      (rendered[0] - sent[-1][0]) / 1e6)
        pressed = app.since(index, "press")
        frame, stall, _ = frames_between(app, index, pressed[0][0] if pressed else opened[0],
                                         rendered[0])
        self.add(f"open/{sid}/responsive", "ours", max(frame, stall))
        time.sleep(1.0)
        # VANTOR_BENCH_OPEN_ONLY=1 (with VANTOR_BENCH_LONG_ONLY=1): the long
        # conversation opened four times more from Home, and nothing else.
        if os.environ.get("VANTOR_BENCH_OPEN_ONLY"):
            for _ in range(4):
                self.go_home(app)
                index, opened, rendered = self.open_session(app, sid)
                drawn = self.drawn_after(app, index, rendered)
                self.add(f"open/{sid}", "ours", (drawn[0] - opened[0]) / 1e6)
                self.note(f"open {sid}: release to the page's drawing call (ms)",
                          (rendered[0] - opened[0]) / 1e6)
                self.note_phases(app, index, sid, rendered, drawn)
                time.sleep(1.0)
            return
        self.scroll_through(app)
        self.go_home(app)
        self.typing_while_streaming(app)

    def scroll_through(self, app):
        window, geo = self.window_of(app)
        fast = XInput(self.display)
        fast.focus(window)
        # Over the transcript: right of the sidebar, above the composer.
        point = (geo["X"] + geo["WIDTH"] * 3 // 5, geo["Y"] + geo["HEIGHT"] * 2 // 5)

        def position(after):
            got = app.since(after, "page-scrolled")
            if not got:
                return None
            top, below, backlog = (int(v) for v in got[-1][2].split(","))
            return top, below, backlog

        index = app.count()
        began = now_ns()
        # Up until the oldest message is drawn and at the top, then down to
        # the newest: a wheel spun fast, in bursts, as long as the page moves.
        for button, done in ((4, lambda p: p[0] == 0 and p[2] == 0), (5, lambda p: p[1] == 0)):
            end = time.monotonic() + 120
            leg = app.count()
            notches = 0
            while True:
                fast.wheel(point, button, WHEEL_NOTCHES)
                notches += WHEEL_NOTCHES
                time.sleep(WHEEL_INTERVAL_S)
                now = position(leg)
                if now is not None and done(now):
                    break
                if time.monotonic() > end or app.proc.poll() is not None:
                    raise RuntimeError(f"scroll: the page did not reach its "
                                       f"{'top' if button == 4 else 'end'} (at {now})")
            self.note(f"scroll: wheel notches {'up' if button == 4 else 'down'}", notches)
        ended = now_ns()
        frame, stall, count = frames_between(app, index, began, ended)
        frames = [int(m[2]) / 1000 for m in app.since(index, "frame") if began <= m[0] <= ended]
        self.add("scroll/longest-frame", "ours", frame)
        self.add("scroll/longest-stall", "ours", stall)
        self.note("scroll: time from the newest to the oldest and back (s)", (ended - began) / 1e9)
        self.note("scroll: frames drawn", count)
        if frames:
            self.note("scroll: frame time, 95th percentile (ms)",
                      sorted(frames)[int(0.95 * (len(frames) - 1))])
        first = position(index)
        self.note("scroll: page height at the end (px)",
                  (first[0] + first[1]) if first else 0)

    def typing_while_streaming(self, app):
        sid = "bench-md300-typing"
        self.open_session(app, sid)
        time.sleep(1.0)
        window, _ = self.window_of(app)
        fast = XInput(self.display)
        fast.focus(window)
        drawn = app.since(0, "key-drawn")
        base = int(drawn[-1][2]) if drawn else 0
        index = app.count()
        app.send(f"stream-md {sid}")
        first = app.wait_for("delta", after=index, timeout=30)
        sent = []
        for char in TYPED_LINE:
            at = now_ns()
            fast.key("space" if char == " " else char)
            sent.append(at)
            pause = KEY_INTERVAL_S - (now_ns() - at) / 1e9
            if pause > 0:
                time.sleep(pause)
        typed_end = now_ns()
        end = time.monotonic() + 10
        while time.monotonic() < end:
            got = app.since(index, "key-drawn")
            if got and int(got[-1][2]) >= base + len(sent):
                break
            time.sleep(0.01)
        marks = [(m[0], int(m[2]) - base) for m in app.since(index, "key-drawn")]
        waits = []
        at = 0
        for i, pressed in enumerate(sent, start=1):
            while at < len(marks) and (marks[at][1] < i or marks[at][0] < pressed):
                at += 1
            if at == len(marks):
                break
            waits.append((marks[at][0] - pressed) / 1e6)
        if len(waits) < len(sent):
            self.note("typing: keys never drawn in the composer (of 200)", len(sent) - len(waits))
        if waits:
            ordered = sorted(waits)
            self.add("typing/key-drawn", "ours", ordered[int(0.95 * (len(ordered) - 1))])
            self.add("typing/key-drawn-worst", "ours", ordered[-1])
            self.note("typing: key to its character drawn, median (ms)", statistics.median(waits))
        deltas = app.since(index, "delta")
        in_typing = [d for d in deltas if d[0] <= typed_end]
        self.note("typing: deltas that came while the line was typed", len(in_typing))
        # The reply still drawn as it arrives while the person types.
        end = time.monotonic() + 60
        while time.monotonic() < end and len(app.since(index, "delta")) < 2000:
            time.sleep(0.02)
        deltas = app.since(index, "delta")[:2000]
        if len(deltas) < 2000:
            raise RuntimeError(f"typing: {len(deltas)} deltas of 2000 arrived")
        length = sum(int(d[2]) for d in deltas)
        painted = None
        end = time.monotonic() + 10
        while time.monotonic() < end and painted is None:
            for m in sorted(app.since(index, "page-streamed") + app.since(index, "page-painted")):
                if m[0] >= deltas[-1][0] and int(m[2]) >= length:
                    painted = m
                    break
            time.sleep(0.01)
        self.measure_drawn(app, index, deltas, painted, workload="typing/delta-drawn",
                           prefix="typing stream")
        frame, stall, _ = frames_between(app, index, first[0], deltas[-1][0])
        self.add("typing/longest-frame", "ours", max(frame, stall))

    def measure_drawn(self, app, index, deltas, painted, workload="stream/delta-drawn",
                      prefix="stream"):
        """What the screen showed while the reply streamed: each delta to the
        first drawing that holds its text, and how much of the text each
        drawing added. A stream whose text shows only at its end fails here,
        whatever its frame times."""
        drawn = [(m[0], int(m[2])) for m in app.since(index, "page-streamed")]
        if painted is not None:
            drawn = [d for d in drawn if d[0] < painted[0]] + [(painted[0], float("inf"))]
        waits = []
        offset = 0
        at = 0
        for delta in deltas:
            offset += int(delta[2])
            while at < len(drawn) and (drawn[at][1] < offset or drawn[at][0] < delta[0]):
                at += 1
            if at == len(drawn):
                waits = None
                break
            waits.append((drawn[at][0] - delta[0]) / 1e6)
        if waits:
            waits.sort()
            self.add(workload, "ours", waits[int(0.95 * (len(waits) - 1))])
            self.note(f"{prefix}: a delta to its text drawn, longest (ms)", waits[-1])
        else:
            self.note(f"{prefix}: deltas whose text was never reported drawn (rounds)", 1)
        # The drawings while deltas came, and the characters each added.
        during = [d for d in drawn if deltas[0][0] <= d[0] <= deltas[-1][0]]
        growth = [b[1] - a[1] for a, b in zip(during, during[1:]) if b[1] > a[1]]
        self.note(f"{prefix}: drawings of growing text while streaming", len(growth))
        if growth:
            self.note(f"{prefix}: characters a drawing added, median", statistics.median(growth))
        gaps = [(b[0] - a[0]) / 1e6 for a, b in zip(during, during[1:])]
        if gaps:
            self.note(f"{prefix}: longest time the drawn text stood still (ms)", max(gaps))

    def streaming(self, app):
        self.open_session(app, "bench-200")
        time.sleep(1.5)
        index = app.count()
        # The prompt goes as the quick bar's requests do (typed keys do not
        # reach the composer reliably without a window manager); its word
        # makes the stand-in stream the benchmark's reply.
        app.send("stream bench-200")
        first = app.wait_for("delta", after=index, timeout=30)
        end = time.monotonic() + 30
        deltas = []
        while time.monotonic() < end:
            deltas = app.since(index, "delta")
            if len(deltas) >= 2000:
                break
            time.sleep(0.02)
        if len(deltas) < 2000:
            raise RuntimeError(f"streaming: {len(deltas)} deltas of 2000 arrived")
        last = deltas[1999]
        length = sum(int(d[2]) for d in deltas[:2000])
        # The reply's whole text drawn: the first report of its full length
        # (the page reports how much of the streaming reply each of its
        # drawings holds, "page-streamed", and the length of a message it
        # drew again, "page-painted": the reply goes into the message of the
        # turn's first words).
        painted = None
        end = time.monotonic() + 10
        while time.monotonic() < end and painted is None:
            for m in sorted(app.since(index, "page-streamed") + app.since(index, "page-painted")):
                if m[0] >= last[0] and int(m[2]) >= length:
                    painted = m
                    break
            time.sleep(0.01)
        self.measure_drawn(app, index, deltas[:2000], painted)
        wall = last[0] - first[0]
        cpu = last[3] - first[3]
        self.add("stream/gui-share", "ours", cpu / wall * 100)
        frame, stall, count = frames_between(app, index, first[0], last[0])
        self.add("stream/longest-frame", "ours", max(frame, stall))
        self.note("stream: deltas per second (stand-in)", 1999 / (wall / 1e9))
        self.note("stream: frames drawn while streaming", count)
        self.note("stream: longest frame, scene graph (ms)", frame)
        self.note("stream: longest GUI stall (ms)", stall)
        if painted is not None:
            self.add("stream/last-visible", "ours", (painted[0] - last[0]) / 1e6)
        else:
            self.note("stream: full text never reported drawn (rounds)", 1)


# workload: (floor variant or None, sense, target, what the figure is)
ROWS = [
    ("start-up", "floor", "x one-TextArea window", 2.0, "ms to the New Task composer's first key"),
    ("start-up/launching", "floor", "x one-TextArea window", None,
     "the same, the window launching the engine"),
    ("open/bench-10k", "floor", "x simdjson session decode", 3.0,
     "ms, release to the newest messages drawn"),
    ("open/bench-55mb", "floor", "x simdjson session decode", 3.0,
     "ms, release to the newest messages drawn"),
    ("draw/web-view", None, "ms", None,
     "a one-WebEngineView window: release to a changed line drawn (the opens' end)"),
    ("open/bench-55mb/responsive", None, "ms longest frame/stall", 100, "while it loads"),
    ("open/bench-10k/responsive", None, "ms longest frame/stall", 100, "while it loads"),
    ("memory/idle", "floor", "x one-WebEngineView window", 1.5, "MiB PSS, all processes"),
    ("memory/after-10k", None, "MiB PSS", None, "after the 10,000-message open"),
    ("memory/20-opens", None, "% growth", 5, "over 20 opens and closes"),
    ("stream/gui-share", None, "% of one core", 30, "GUI thread CPU / wall"),
    ("stream/longest-frame", None, "ms", 33, "longest frame/stall after the first delta"),
    ("stream/last-visible", None, "ms", 50, "last delta to its text drawn"),
    ("stream/delta-drawn", None, "ms", 50, "95th percentile, a delta to its text drawn"),
    ("open/bench-md300", "floor", "x simdjson session decode", 3.0,
     "ms, release to drawn: 300 turns of 5 KB markdown"),
    ("open/bench-md300/responsive", None, "ms longest frame/stall", 100, "while it loads"),
    ("scroll/longest-frame", None, "ms", 33, "wheel, newest to oldest and back"),
    ("scroll/longest-stall", None, "ms", 50, "the same, longest time the window does not answer"),
    ("typing/key-drawn", None, "ms", 33, "95th percentile, key to its character drawn"),
    ("typing/key-drawn-worst", None, "ms", 100, "the same, the worst of 200 keys"),
    ("typing/delta-drawn", None, "ms", 50, "95th percentile, a markdown delta to its text drawn"),
    ("typing/longest-frame", None, "ms", 33, "longest frame/stall while typing and streaming"),
]


def table(run):
    header = ("workload", "ours", "floor", "ratio", "of", "target", "met", "ours median")
    rows = [header]
    for workload, floor, sense, target, what in ROWS:
        got = run.results.get(workload, {})
        if "ours" not in got:
            rows.append((workload, "-", "-", "-", sense, "-", "not measured", "-"))
            continue
        ours = min(got["ours"])
        median = f"{statistics.median(got['ours']):.1f}"
        if floor:
            if floor not in got:
                continue
            base = min(got[floor])
            ratio = ours / base
            met = "-" if target is None else ("yes" if ratio <= target else "NO")
            rows.append((workload, f"{ours:.1f}", f"{base:.1f}", f"{ratio:.2f}", sense,
                         "-" if target is None else f"<= {target:g}", met, median))
        else:
            met = "-" if target is None else ("yes" if ours <= target else "NO")
            rows.append((workload, f"{ours:.1f}", "-", "-", sense,
                         "-" if target is None else f"<= {target:g}", met, median))
    widths = [max(len(str(r[i])) for r in rows) for i in range(len(header))]
    print()
    print(f"window workloads: best of {ROUNDS} round(s), the median beside it")
    for i, row in enumerate(rows):
        print("  ".join(str(c).ljust(w) for c, w in zip(row, widths)).rstrip())
        if i == 0:
            print("  ".join("-" * w for w in widths))
    print()
    for name, values in run.notes.items():
        print(f"  {name}: median {statistics.median(values):.1f} "
              f"(best {min(values):.1f}, worst {max(values):.1f})")
    print()
    for workload, variants in run.results.items():
        for variant, values in variants.items():
            print(f"  {workload} {variant}: " + " ".join(f"{v:.1f}" for v in values))


def main():
    # A stopped benchmark still stops what it started (the finally blocks).
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    build, work = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    run = Run(build, work)
    run.start_x()
    try:
        run.prepare()
        for r in range(ROUNDS):
            print(f"bench-window: round {r + 1} of {ROUNDS}", file=sys.stderr)
            run.floors()
            for workload in (run.application, run.launching_start):
                try:
                    workload()
                except RuntimeError as error:
                    print(f"bench-window: round {r + 1}: {error}", file=sys.stderr)
    finally:
        try:
            run.stop_engine()
        finally:
            run.stop_x()
    table(run)


if __name__ == "__main__":
    main()
