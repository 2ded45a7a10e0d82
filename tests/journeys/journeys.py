#!/usr/bin/python3
"""Journey tests: the real application used the way a person uses it.

    journeys.py BUILD_DIR [--dark] [--keep DIR] [NAME...]   run the named journeys (all: none named)
    journeys.py --list                                       the journeys and what each waits for

Each journey starts the checking build's application (BUILD_DIR/src/app/vantor-dadeziz) in a home
of its own, with the stand-in engine (BUILD_DIR/tools/stub-engine/orlo-stub), which the
application starts itself through ORLO_BIN, on a free port; on an X server of its own (Xvfb) with
openbox; on a private session bus where only the accessibility bus can start. Input goes only
through the X server (xdotool); checks read only what the screen shows (pictures taken with
ImageMagick's import) or what the accessibility tree says (pyatspi, with Qt's bridge always on;
the web views' trees are there by the application's own doing, as for a screen reader). A journey
fails when the application crashes or writes a QML warning ("qml:" or ".qml:NN" lines), a binding
loop, a missing module or a sanitizer's report to its standard error. On a sanitized build
(scripts/sanitize) the journeys run with the settings of scripts/sanitizer/environment.sh.
Whatever a journey started (the application's stand-in engine and web engine processes, the
servers beside it, the desktop) is ended with it, however the application ended; a journey
that leaves anything running past that fails.

CTest runs every journey as a test of its own (tests/journeys/CMakeLists.txt, which also lists
the journeys that wait for work elsewhere, registered but disabled). --keep DIR keeps each
journey's pictures and the application's output; --dark starts the application dark. Runs side
by side keep to X displays and ports of their own with JOURNEY_DISPLAYS and JOURNEY_PORTS
("160-169"); without them the X server and the ports are any free ones.

A journey is a function taking a Journey, registered with @journey("name"); keep it to seconds.
What a Journey offers:

    j.start(*args) / j.restart() / j.stop()   the application (the home stays across restarts);
                                              keys="ctrl+q" quits it as a person does
    j.click_node(node) / j.click(x, y)        a click through the X server
    j.click_on(role, name, within=None)       a click on a node, looked up until its place reads
    j.key("ctrl+n") / j.type("text")          keys into the focused window
    j.node(role, name=None, within=None)      the first accessible node of a role (and name)
    j.wait_node(...)                          the same, waited for
    j.transcript_text()                       the text the transcript shows
    j.wait(check, what, timeout)              polls until check() is true, else fails with `what`
    j.shot(name)                              a picture of the screen, returned as its path
    j.send(text)                              types a message into the composer and sends it
    j.start_sound_server() / j.start_cloud()  before start(): a sound server with a microphone of
                                              the journey's own, the stand-in cloud with the
                                              stand-in engine's user as its account
    j.play_into_microphone(seconds)           a tone the microphone hears, returned once played

Failures raise JourneyFailed; the driver then keeps a last picture and the application's output.
JOURNEY_DISPLAYS=140-149 and JOURNEY_PORTS=47400-47499 keep a run to those X displays and ports.
"""
import argparse
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SCREEN = "1400x900"

JOURNEYS = {}


class JourneyFailed(Exception):
    pass


def journey(name):
    def register(function):
        JOURNEYS[name] = function
        return function
    return register


# What on the application's standard error fails a journey: QML's own warnings and the lines
# of QML files, binding loops, modules or plugins that could not be loaded, and crashes.
BAD_LINES = [
    re.compile(r"(^|[\s:])qml:\s"),
    re.compile(r"\.qml:\d+"),
    re.compile(r"[Bb]inding loop"),
    re.compile(r'module "[^"]+" (is not installed|plugin .* not found)'),
    re.compile(r"Cannot load library|cannot load plugin|Could not load the Qt platform plugin"),
    re.compile(r"Segmentation fault|Aborted \(core dumped\)|terminate called"),
]

# A sanitized build's reports (scripts/sanitize): an error of AddressSanitizer, leaks found at
# exit, undefined behaviour, a signal the sanitizers caught. Each fails the journey, also when
# the application goes on after it (undefined behaviour does not stop it unless told to) or
# quits as asked; a report runs from its first line to its summary.
SANITIZER_START = re.compile(
    r"==\d+==ERROR: \w+Sanitizer|\bruntime error: |\w+Sanitizer:DEADLYSIGNAL")
SANITIZER_END = re.compile(r"^SUMMARY: \w+Sanitizer")
BAD_LINES += [SANITIZER_START, SANITIZER_END]


# How long the driver waits for an answer of the application's accessibility bridge.
ACCESSIBILITY_REPLY_MS = 30000


def sanitizer_reports(path):
    """The sanitizers' reports in the application's output, each as its lines."""
    reports, current = [], None
    try:
        with open(path, errors="replace") as f:
            for line in f:
                line = line.rstrip("\n")
                if current is None:
                    if SANITIZER_START.search(line):
                        current = [line]
                    continue
                current.append(line)
                if SANITIZER_END.search(line):
                    reports.append(current)
                    current = None
    except OSError:
        return []
    # One cut short: the process ended (or was ended) while writing it.
    if current is not None:
        reports.append(current)
    return reports


def sanitizer_environment(build):
    """The settings scripts/sanitize runs with (scripts/sanitizer/environment.sh), for a sanitized
    build whose journeys are started directly: without them the suppressions of Qt's own leaks
    are missing, and the slow unwinder hangs beside the GL driver that compiles at run time.
    Nothing when the build is not sanitized or the settings are already there."""
    try:
        with open(os.path.join(build, "CMakeCache.txt")) as f:
            sanitized = "VANTOR_SANITIZE:BOOL=ON" in f.read()
    except OSError:
        return {}
    if not sanitized or "ASAN_OPTIONS" in os.environ:
        return {}
    script = os.path.join(ROOT, "scripts", "sanitizer", "environment.sh")
    listed = subprocess.run(["bash", "-c", 'source "$1" && env -0', "-", script],
                            capture_output=True, check=True).stdout
    found = dict(entry.split("=", 1) for entry in listed.decode().split("\0") if "=" in entry)
    return {k: v for k, v in found.items() if os.environ.get(k) != v and k != "_"}


def number_range(variable):
    """The numbers of an environment variable such as "160-169", or None when it is not set:
    runs side by side on one machine keep to X displays and ports of their own that way."""
    value = os.environ.get(variable, "").strip()
    if not value:
        return None
    first, _, last = value.partition("-")
    return range(int(first), int(last or first) + 1)


GIVEN_PORTS = set()


def free_port():
    """A port no one listens on, and not one this run has given out already."""
    ports = list(number_range("JOURNEY_PORTS") or [0])
    # Journeys run side by side start at different places of the range.
    start = os.getpid() % len(ports)
    for port in ports[start:] + ports[:start]:
        if port in GIVEN_PORTS:
            continue
        with socket.socket() as s:
            try:
                s.bind(("127.0.0.1", port))
            except OSError:
                continue
            GIVEN_PORTS.add(s.getsockname()[1])
            return s.getsockname()[1]
    raise JourneyFailed("no free port in JOURNEY_PORTS")


def displays():
    """The displays an X server may take: those of JOURNEY_DISPLAYS not in use, else one the
    server picks itself (an empty list)."""
    numbers = number_range("JOURNEY_DISPLAYS")
    if numbers is None:
        return [[]]
    return [[f":{n}"] for n in numbers if not (os.path.exists(f"/tmp/.X{n}-lock")
                                              or os.path.exists(f"/tmp/.X11-unix/X{n}"))]


def descendants(pid):
    """The processes below `pid`, by their parent links."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
            parent = int(stat[stat.rindex(")") + 2:].split()[1])
        except (OSError, ValueError):
            continue
        children.setdefault(parent, []).append(int(entry))
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


# Every process started for a journey has this in its environment, with the journey's own value,
# and so has whatever those start in turn (the application's stand-in engine and web engine
# processes, the servers beside it, the desktop's): the driver finds them by it, also once what
# started them is gone (an application the sanitizers ended leaves its children to the system)
# or they have left its session.
RUN_MARK = "JOURNEY_RUN"
# The same for one start of the application: what that start leaves behind.
APPLICATION_MARK = "JOURNEY_APPLICATION"


def process_start(pid):
    """When the process began (in clock ticks since boot), or None when it is not running (ended,
    or a zombie): a process is told by its number and its start together, as a number is given
    out again."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            stat = f.read()
    except OSError:
        return None
    fields = stat[stat.rindex(")") + 2:].split()
    return None if fields[0] in ("Z", "X") else int(fields[19])


def started_with(variable, value):
    """The running processes with variable=value in their environment, as (number, start)."""
    wanted = f"{variable}={value}".encode()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as f:
                if wanted not in f.read().split(b"\0"):
                    continue
        except OSError:
            continue
        start = process_start(int(entry))
        if start is not None:
            found.append((int(entry), start))
    return found


def running(processes):
    return [(pid, start) for pid, start in processes if process_start(pid) == start]


def describe(pid):
    """A process as `ps` shows it: its number and command line."""
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            line = f.read().replace(b"\0", b" ").decode(errors="replace").strip()
    except OSError:
        line = ""
    return f"{pid} {line or '?'}"


def end_processes(processes, linger):
    """Ends the processes (as (number, start)): those still running `linger` seconds on are
    killed. Returns those, as describe() gives them."""
    end = time.monotonic() + linger
    while running(processes) and time.monotonic() < end:
        time.sleep(0.1)
    left = running(processes)
    told = [describe(pid) for pid, _ in left]
    for pid, _ in left:
        try:
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass
    # Gone once the kill is through (a zombie no longer runs).
    end = time.monotonic() + 10
    while running(left) and time.monotonic() < end:
        time.sleep(0.05)
    return told


def outlived(mark, linger=5):
    """What a journey started (its mark, RUN_MARK) that still runs now that it is over, once what
    ends with its parent has had `linger` seconds to: each is ended, and returned as describe()
    gives it."""
    return end_processes(started_with(RUN_MARK, mark), linger)


class Desktop:
    """An X server with a window manager and the accessibility bus, on the session bus this
    driver runs on."""

    def __init__(self, work):
        self.work = work
        self.procs = []
        # A display taken by another run meanwhile ends the server at once: the next is tried.
        for display in displays():
            read, write = os.pipe()
            xvfb = subprocess.Popen(["Xvfb", *display, "-displayfd", str(write), "-screen", "0",
                                     SCREEN + "x24", "-nolisten", "tcp"], pass_fds=(write,),
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(write)
            number = b""
            while not number.endswith(b"\n"):
                got = os.read(read, 16)
                if not got:
                    break
                number += got
            if number.endswith(b"\n"):
                break
            os.close(read)
            xvfb.wait()
        else:
            raise JourneyFailed("the X server did not start")
        self.procs.append(xvfb)
        os.close(read)
        self.display = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.display)
        self.env.pop("XAUTHORITY", None)
        # What the window manager says goes to the run's folder.
        self.wm_log = open(os.path.join(work, "openbox.log"), "ab")
        self.wm = None
        self.wait_for(self.window_manager_ready, "the window manager", 60)
        # The accessibility bus, started now rather than on the first request: its address is on
        # the root window before the application asks for it.
        self.procs.append(subprocess.Popen(["/usr/libexec/at-spi-bus-launcher",
                                            "--launch-immediately"], env=self.env,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        self.wait_for(lambda: b"unix:" in subprocess.run(
            ["xprop", "-root", "AT_SPI_BUS"], env=self.env, capture_output=True).stdout,
            "the accessibility bus", 30)
        os.environ["DISPLAY"] = self.display
        os.environ.pop("XAUTHORITY", None)

    def window_manager_ready(self):
        """Whether the window manager has taken the screen; one that is not running (yet, or
        any more: one that gave up on a busy machine) is started."""
        if self.wm is None or self.wm.poll() is not None:
            self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                       stdout=self.wm_log, stderr=self.wm_log)
            self.procs.append(self.wm)
            return False
        return b"window id" in subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                              env=self.env, capture_output=True).stdout

    @staticmethod
    def wait_for(check, what, timeout):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if check():
                return
            time.sleep(0.05)
        raise JourneyFailed(f"{what} did not start within {timeout} s")

    def close(self):
        self.wm_log.close()
        for proc in reversed(self.procs):
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()


class Journey:
    def __init__(self, name, build, desktop, work, dark):
        self.name = name
        self.build = build
        self.desktop = desktop
        self.work = work
        self.dark = dark
        self.app = None
        self.log_path = os.path.join(work, "application.log")
        self.log = None
        self.shots = 0
        self.starts = 0
        # Servers a journey starts beside the application (sound, cloud), ended after it.
        self.helpers = []
        home = os.path.join(work, "home")
        runtime = os.path.join(work, "runtime")
        os.makedirs(os.path.join(home, ".config", "run.morvane.quillmar"), exist_ok=True)
        os.makedirs(runtime, exist_ok=True)
        os.chmod(runtime, 0o700)
        # The microphone question of a first start, answered as an earlier start would have.
        with open(os.path.join(home, ".config", "run.morvane.quillmar", "defaults.ini"), "w") as f:
            f.write("[General]\nmicrophoneConsent=denied\n")
        self.env = dict(desktop.env)
        # The journey's folder names it among the runs side by side.
        self.mark = os.path.basename(os.path.normpath(work))
        self.env[RUN_MARK] = self.mark
        self.application_mark = None
        for name_ in ("VANTOR_AUTOMATION", "XCTestConfigurationFilePath", "VANTOR_ENGINE_PORT",
                      "ORLO_STUB_CONTROL_PORT", "QT_QPA_PLATFORM"):
            self.env.pop(name_, None)
        self.env.update({
            "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "XDG_STATE_HOME": os.path.join(home, ".local", "state"),
            "XDG_RUNTIME_DIR": runtime,
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            # The web views' content reaches the accessibility tree by the application's own
            # doing, as it does for a screen reader.
            "QTWEBENGINE_CHROMIUM_FLAGS": "--no-sandbox" if os.getuid() == 0 else "",
            "ORLO_BIN": os.path.join(build, "tools", "stub-engine", "orlo-stub"),
            "ORLO_STUB_SIGNED_IN": "demo@example.com",
            "VANTOR_ENGINE_PORT": str(free_port()),
        })
        if number_range("JOURNEY_PORTS"):
            self.env["ORLO_STUB_CONTROL_PORT"] = str(free_port())

    # ---- the application

    # How long what the application started may take to end after it, once it has quit as asked.
    LINGER = 10

    def start(self, *args, until=None):
        """Starts the application; ready when its window offers `until` (a role and a name)."""
        if self.app is not None:
            raise JourneyFailed("the application is already running")
        argv = [os.path.join(self.build, "src", "app", "vantor-dadeziz")]
        if self.dark:
            argv.append("--sample-dark")
        self.launch(argv + list(args))
        # Every journey runs with a screen reader's listener on the bus, as a person who uses
        # one does: the application then tells of every change, and answers for each.
        self.listen()
        self.page_node = None
        # Ready when the window offers its New Task button (or what `until` names).
        self.window = None
        if until is None:
            until = ("push button", getattr(self, "new_task_name", "New Task"))
        self.wait_node(*until, timeout=90)
        self.window = next(frame for frame in self.nodes("frame")
                           if self.nodes(*until, within=frame))

    def launch(self, argv):
        """Starts the program as the application, its output going to the journey's log; what
        this start of it starts carries its mark (APPLICATION_MARK)."""
        self.starts += 1
        self.log = open(self.log_path, "a")
        self.log.write(f"---- start {self.starts}\n")
        self.log.flush()
        self.application_mark = f"{self.mark}/{self.starts}"
        self.app = subprocess.Popen(argv, env=dict(self.env, **{
            APPLICATION_MARK: self.application_mark}), stdin=subprocess.DEVNULL, stdout=self.log,
            stderr=subprocess.STDOUT)

    def end_what_it_started(self, below, linger):
        """Ends what the application's last start started (the stand-in engine, the web engine's
        processes), however the application ended: those of `below` (the processes below it
        while it ran, as descendants() gives them) and those with its mark. What still runs
        `linger` seconds on is killed."""
        processes = set(started_with(APPLICATION_MARK, self.application_mark))
        processes.update((pid, start) for pid in below
                         if (start := process_start(pid)) is not None)
        end_processes(sorted(processes), linger)

    def stop(self, keys=None):
        """Ends the application: with SIGTERM, or with the keys a person quits with."""
        if self.app is None:
            return
        self.check_alive()
        below = descendants(self.app.pid)
        if keys:
            self.key(keys)
        else:
            self.app.terminate()
        try:
            code = self.app.wait(30)
        except subprocess.TimeoutExpired:
            self.app.kill()
            self.app.wait()
            raise JourneyFailed(f"the application did not quit within 30 s of {keys or 'SIGTERM'}")
        finally:
            self.app = None
            # What it started goes with it.
            self.end_what_it_started(below, self.LINGER)
            self.log.close()
        if code not in (0, -signal.SIGTERM, 128 + signal.SIGTERM):
            raise JourneyFailed(f"the application ended with {code} when asked to quit"
                                + self.reports_told())
        self.check_output()

    def restart(self, *args, keys=None):
        self.stop(keys)
        self.start(*args)

    def check_alive(self):
        if self.app is not None and self.app.poll() is not None:
            code = self.app.returncode
            self.app = None
            # Ended without a word to what it started (a sanitizer's report ends it at once):
            # that is left running, its parent gone, until it is ended here.
            self.end_what_it_started([], 2)
            self.log.close()
            raise JourneyFailed(f"the application ended by itself with {code}"
                                + self.reports_told())

    def reports_told(self):
        """A word on the sanitizers' reports in the application's output, when there are any
        (run_one prints them whole)."""
        count = len(sanitizer_reports(self.log_path))
        return f" ({count} sanitizer report(s) in its output)" if count else ""

    def check_output(self):
        with open(self.log_path, errors="replace") as f:
            bad = [line.rstrip() for line in f if any(p.search(line) for p in BAD_LINES)]
        if bad:
            raise JourneyFailed("the application's output has warnings:\n  " + "\n  ".join(bad))

    def close_helpers(self):
        for proc in reversed(self.helpers):
            proc.terminate()
            try:
                proc.wait(10)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
        self.helpers = []

    # ---- servers beside the application

    def start_sound_server(self):
        """A sound server of the journey's own with a speaker and a microphone: what is played
        into the sink "micsrc" is what the microphone "mic" hears. Before start()."""
        env = dict(self.env)
        proc = subprocess.Popen(
            ["pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n",
             "--load=module-native-protocol-unix",
             "--load=module-null-sink sink_name=speaker",
             "--load=module-null-sink sink_name=micsrc",
             "--load=module-remap-source source_name=mic master=micsrc.monitor",
             "--load=module-always-sink"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.helpers.append(proc)
        self.wait(lambda: subprocess.run(["pactl", "set-default-source", "mic"], env=env,
                                         capture_output=True).returncode == 0,
                  "the sound server", 20)

    def play_into_microphone(self, seconds):
        """A tone of `seconds` played into the microphone; returns once it has been played."""
        import math
        import struct
        import wave
        path = os.path.join(self.work, "tone.wav")
        with wave.open(path, "w") as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(16000)
            out.writeframes(b"".join(
                struct.pack("<h", int(9000 * math.sin(2 * math.pi * 220 * i / 16000)
                                      * (0.6 + 0.4 * math.sin(2 * math.pi * 3 * i / 16000))))
                for i in range(int(16000 * seconds))))
        subprocess.run(["paplay", "-d", "micsrc", path], env=self.env, check=True,
                       timeout=60 + seconds)

    def start_cloud(self, profile=None):
        """The stand-in cloud, as scripts/run starts it: its own certificate authority, the
        stand-in engine's user as its account (with `profile`, else a finished questionnaire),
        its address and key in a file of the journey's. Before start()."""
        folder = os.path.join(self.work, "cloud")
        os.makedirs(folder, mode=0o700)
        ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
        steps = [
            ["openssl", "req", "-x509", *ec, "-keyout", "ca.key", "-out", "ca.pem", "-days", "2",
             "-subj", "/CN=journey authority", "-addext", "basicConstraints=critical,CA:TRUE",
             "-addext", "keyUsage=critical,keyCertSign"],
            ["openssl", "req", *ec, "-keyout", "server.key", "-out", "server.csr",
             "-subj", "/CN=127.0.0.1"],
            ["openssl", "x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
             "-CAcreateserial", "-days", "2", "-out", "server.pem", "-extfile", "server.ext"],
        ]
        with open(os.path.join(folder, "server.ext"), "w") as f:
            f.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
                    "extendedKeyUsage=serverAuth\n")
        for step in steps:
            subprocess.run(step, cwd=folder, check=True, capture_output=True)
        log_path = os.path.join(folder, "stub.log")
        log = open(log_path, "w")
        proc = subprocess.Popen([os.path.join(self.build, "tools", "stub-cloud", "morvane-stub"),
                                 "--cert", os.path.join(folder, "server.pem"),
                                 "--key", os.path.join(folder, "server.key")],
                                stdout=log, stderr=subprocess.STDOUT)
        log.close()
        self.helpers.append(proc)

        def ports():
            with open(log_path) as f:
                got = re.search(r"listening port=(\d+) control_port=(\d+)", f.read())
            return got and (int(got.group(1)), int(got.group(2)))
        port, control = self.wait(ports, "the stand-in cloud", 20)
        self.cloud_control_port = control
        import json
        import urllib.request
        request = urllib.request.Request(
            f"http://127.0.0.1:{control}/control/accounts", method="POST",
            data=json.dumps({"email": "demo@example.com", "password": "password",
                             "profile": profile if profile is not None
                             else {"onboarding_completed": True}}).encode())
        with urllib.request.urlopen(request, timeout=20) as answer:
            key = json.load(answer)["api_key"]
        config = os.path.join(folder, "cloud.yaml")
        with open(config, "w") as f:
            f.write(f"endpoint: https://127.0.0.1:{port}\napi_key: {key}\n")
        self.env.update({
            "VANTOR_CLOUD_CONFIG": config,
            "VANTOR_CLOUD_TEST_CA": os.path.join(folder, "ca.pem"),
            "ORLO_STUB_CLOUD_KEY": f"demo@example.com:{key}",
        })

    def ask_microphone(self):
        """No answer to the microphone question yet, as on a fresh home. Before start()."""
        os.remove(os.path.join(self.env["XDG_CONFIG_HOME"], "run.morvane.quillmar",
                               "defaults.ini"))

    def microphone_answer(self):
        """The microphone answer the application keeps in its settings, or None."""
        path = os.path.join(self.env["XDG_CONFIG_HOME"], "run.morvane.quillmar", "defaults.ini")
        if not os.path.exists(path):
            return None
        with open(path) as f:
            return next((line.split("=", 1)[1].strip() for line in f
                         if line.startswith("microphoneConsent=")), None)

    def stub_control(self, method, path, body=None):
        """A call to the stand-in engine's test-control port, which use_stub_control() fixed; the
        answer's JSON."""
        import json
        import urllib.request
        request = urllib.request.Request(
            f"http://127.0.0.1:{self.env['ORLO_STUB_CONTROL_PORT']}{path}", method=method,
            data=None if body is None else json.dumps(body).encode(),
            headers={"Content-Type": "application/json"})
        with urllib.request.urlopen(request, timeout=20) as answer:
            return json.load(answer)

    def cloud_control(self, method, path, body=None):
        """A call to the stand-in cloud's control port (start_cloud()); the answer's JSON."""
        import json
        import urllib.request
        request = urllib.request.Request(
            f"http://127.0.0.1:{self.cloud_control_port}{path}", method=method,
            data=None if body is None else json.dumps(body).encode(),
            headers={"Content-Type": "application/json"})
        with urllib.request.urlopen(request, timeout=20) as answer:
            return json.load(answer)

    def use_stub_control(self):
        """The stand-in engine's test-control port on a free port. Before start()."""
        self.env["ORLO_STUB_CONTROL_PORT"] = str(free_port())

    def allow_microphone(self, meetings=False):
        """The microphone question answered Allow by an earlier start (for meetings too: the
        question of a first recording). Before start()."""
        with open(os.path.join(self.env["XDG_CONFIG_HOME"], "run.morvane.quillmar",
                               "defaults.ini"), "w") as f:
            f.write("[General]\nmicrophoneConsent=granted\n"
                    + ("meetingRecordingConsent=granted\n" if meetings else ""))

    # ---- the accessibility tree

    def listen(self):
        """A screen reader's listener on the bus from now on (ScreenReader)."""
        if getattr(self, "reader", None) is None:
            self.reader = ScreenReader(self)

    def heard(self, kind=None, name=None):
        """What the listener heard: (event type, role, name) of each event, of a type starting
        with `kind` and a name matching `name` (a string it contains or a pattern)."""
        reader = getattr(self, "reader", None)
        if reader is None:
            return []
        reader.pump()
        return [each for each in reader.heard
                if (kind is None or each[0].startswith(kind)) and (
                    name is None or (name in each[2] if isinstance(name, str)
                                     else name.search(each[2])))]

    def root(self):
        import pyatspi
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app and app.get_process_id() == self.app.pid:
                    return app
            except Exception:
                continue
        return None

    @staticmethod
    def children(node):
        try:
            count = node.childCount
        except Exception:
            return []
        found = []
        for i in range(count):
            try:
                child = node.getChildAtIndex(i)
            except Exception:
                continue
            if child is not None:
                found.append(child)
        return found

    def nodes(self, role=None, name=None, within=None, showing=True):
        """Accessible nodes of the role (and the name, a string or a compiled pattern), in tree
        order; only those on screen unless showing is False."""
        start = within if within is not None else self.root()
        if start is None:
            return []
        import pyatspi
        found, todo = [], [start]
        while todo:
            node = todo.pop(0)
            try:
                node_role, node_name = node.getRoleName(), node.name or ""
                states = node.getState()
            except Exception:
                continue
            if showing and node is not start and not states.contains(pyatspi.STATE_SHOWING):
                continue
            if (role is None or node_role == role) and (
                    name is None or (node_name == name if isinstance(name, str)
                                     else name.search(node_name))):
                found.append(node)
            todo[0:0] = self.children(node)
        return found

    def node(self, role=None, name=None, within=None):
        got = self.nodes(role, name, within)
        return got[0] if got else None

    def wait_node(self, role=None, name=None, within=None, timeout=20):
        found = []

        def present():
            self.check_alive()
            found[:] = self.nodes(role, name, within)[:1]
            return bool(found)
        self.wait(present, f"a {role} named {name!r}", timeout)
        return found[0]

    def text_of(self, node):
        """The text a node and the nodes below it show, one line each."""
        lines = []
        # The tree changes under the walk (a reply growing): a node gone meanwhile says nothing.
        for each in [node] + self.nodes(within=node):
            value = ""
            try:
                text = each.queryText()
                value = text.getText(0, text.characterCount)
            except Exception:
                pass
            try:
                if not value and each.getRoleName() in ("label", "static"):
                    value = each.name or ""
            except Exception:
                pass
            if value and value.strip() != "\ufffc":
                lines.append(value)
        return "\n".join(lines)

    def transcript(self):
        return self.node("document web", "Conversation")

    def transcript_text(self):
        """The transcript's text, one line a text run. Read often while a reply streams in, so
        it asks the tree as little as it can: only roles, children and the texts' names."""
        page = getattr(self, "page_node", None)
        try:
            if page is None or page.getRoleName() != "document web":
                page = None
        except Exception:
            page = None
        if page is None:
            page = self.page_node = self.transcript()
        if page is None:
            return ""
        lines, todo = [], [page]
        while todo:
            node = todo.pop()
            try:
                role = node.getRoleName()
                if role in ("label", "static"):
                    lines.append(node.name or "")
                    continue
                below = [node.getChildAtIndex(i) for i in range(node.childCount)]
            except Exception:
                continue
            todo.extend(child for child in reversed(below) if child is not None)
        return "\n".join(lines)

    def state(self, node, state):
        import pyatspi
        return node.getState().contains(getattr(pyatspi, "STATE_" + state.upper()))

    # ---- input through the X server

    def xdo(self, *args):
        subprocess.run(["xdotool", *args], env=self.desktop.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def click(self, x, y):
        self.xdo("mousemove", str(int(x)), str(int(y)), "click", "1")

    def hover(self, x, y):
        self.xdo("mousemove", str(int(x)), str(int(y)))

    def box(self, node):
        """Where a node is on the screen: (x, y, width, height)."""
        import pyatspi
        got = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        x, y = got.x, got.y
        # The web views place their content as if each view filled its window: the view's own
        # item, the same size as its document, says where the document really is.
        document = node
        for _ in range(100):
            try:
                if document is None or document.getRoleName() == "document web":
                    break
                document = document.parent
            except Exception:
                document = None
        if document is not None:
            page = document.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            for item in self.nodes("filler", within=self.window):
                try:
                    view = item.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                except Exception:
                    continue
                if (view.width, view.height) == (page.width, page.height):
                    x, y = x - page.x + view.x, y - page.y + view.y
                    break
        return x, y, got.width, got.height

    def center(self, node):
        x, y, width, height = self.box(node)
        return x + width / 2, y + height / 2

    def click_node(self, node):
        self.click(*self.center(node))

    def place_of(self, role=None, name=None, within=None):
        """Where the first such node is, or None. A node the page redraws between the lookup
        and the reading of its place is looked up again at the next call."""
        try:
            got = self.nodes(role, name, within)
            return self.center(got[0]) if got else None
        except Exception:
            return None

    def click_on(self, role=None, name=None, within=None, timeout=20):
        """A click on the first such node, once its place can be read and has stayed the same
        between two readings: a panel that is still growing or sliding in (slowly, on a busy
        machine) would otherwise take the click where the node was a moment ago."""
        last = [None]

        def ready():
            self.check_alive()
            got = self.place_of(role, name, within)
            steady = got is not None and got == last[0]
            last[0] = got
            return got if steady else None
        self.click(*self.wait(ready, f"a {role} named {name!r} in a place it keeps", timeout))

    def key(self, *keys):
        self.xdo("key", "--clearmodifiers", *keys)

    def type(self, text):
        self.xdo("type", "--delay", "12", "--", text)

    def composer(self):
        """The composer's text field: the last text entry of the window that is not in the
        transcript or the sidebar's search."""
        fields = [n for n in self.nodes("text", within=self.window)
                  if self.state(n, "editable") and self.state(n, "focusable")]
        return fields[-1] if fields else None

    def composer_keeps_keyboard(self, what):
        """Fails unless the composer still has the keyboard after `what` came."""
        field = self.composer()
        if field is None or not self.state(field, "focused"):
            raise JourneyFailed(f"{what} took the keyboard from the composer")

    def send(self, text):
        field = self.wait(self.composer, "the composer")
        self.click_node(field)
        self.type(text)
        self.key("Return")

    # ---- checks

    def wait(self, check, what, timeout=20):
        end = time.monotonic() + timeout
        while True:
            if getattr(self, "reader", None) is not None:
                self.reader.pump()
            try:
                got = check()
            except JourneyFailed:
                raise
            except Exception:
                # A node the page has just redrawn away: look again.
                got = None
            if got:
                return got
            if time.monotonic() > end:
                raise JourneyFailed(f"waited {timeout} s for {what}")
            time.sleep(0.1)

    def shot(self, name):
        self.shots += 1
        path = os.path.join(self.work, f"{self.shots:02d}-{name}.png")
        subprocess.run(["import", "-window", "root", path], env=self.desktop.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return path


def image_region_differs(first, second, node_box):
    """Whether the pictures differ inside the box (x, y, width, height)."""
    x, y, w, h = node_box
    got = subprocess.run(["compare", "-metric", "AE", "-extract", f"{w}x{h}+{x}+{y}", first,
                          second, "null:"], capture_output=True, text=True)
    try:
        return float(got.stderr.split()[0]) > 0
    except (IndexError, ValueError):
        return False


# ---- the journeys -------------------------------------------------------------------------------

def new_task(j):
    j.click_on("push button", "New Task")
    j.wait(j.composer, "the New Task composer")


def new_task_composer_focused(j):
    """A new task whose composer has the keyboard, clicked into; the composer's field."""
    new_task(j)
    field = j.composer()
    j.click_node(field)
    j.wait(lambda: j.state(field, "focused"), "the keyboard in the composer", 10)
    return field


def wait_turn_done(j, timeout=30):
    """The turn is over when the composer offers Send again, not Stop: Send is there, not only
    Stop gone (the button is read as neither while the tree is being made again)."""
    j.wait(lambda: j.node("push button", re.compile(r"^Stop")) is None
           and j.node("push button", "Send") is not None, "the turn's end", timeout)


def pieces(text):
    """The slow reply's pieces on screen: "Piece 1 ..." to "Piece 30"."""
    return [int(n) for n in re.findall(r"Piece (\d+) of the reply", text)]


@journey("stream_grows")
def stream_grows(j):
    """A reply that streams in grows on screen while it comes, not only at its end."""
    j.start()
    new_task(j)
    j.send("Tell me slowly [slow-stream]")
    seen = []  # (seconds, how many pieces the transcript shows)
    began = time.monotonic()
    pictures = []
    while time.monotonic() - began < 20:
        count = len(pieces(j.transcript_text()))
        if seen and count < seen[-1][1]:
            # Read again: the tree may have been read while the page changed it.
            time.sleep(0.05)
            count = len(pieces(j.transcript_text()))
        if not seen or count != seen[-1][1]:
            seen.append((time.monotonic() - began, count))
            if 0 < count < 30 and len(pictures) < 2 and (not pictures or count >= 8):
                pictures.append(j.shot(f"growing-{count}"))
        if count >= 30:
            break
        time.sleep(0.1)
    counts = [count for _, count in seen]
    if not counts or counts[-1] < 30:
        raise JourneyFailed(f"the whole reply never showed; pieces seen over time: {seen}")
    growing = [count for count in counts if 0 < count < 30]
    # 30 pieces over 6 s: the text is seen at several lengths on its way, even when a reading
    # of the tree takes a second on a busy machine.
    if len(growing) < 3:
        raise JourneyFailed(f"the reply did not grow while it streamed: pieces seen {seen}")
    if growing != sorted(growing):
        raise JourneyFailed(f"the reply's text went back while it streamed: {seen}")
    # The screen itself changed between two pictures taken while it grew.
    if len(pictures) == 2:
        if not image_region_differs(pictures[0], pictures[1], j.box(j.transcript())):
            raise JourneyFailed("the transcript's pictures did not change while the reply grew")
    wait_turn_done(j)
    j.shot("done")
    # One reply: its text is not shown twice once it has arrived. The accessibility tree takes
    # the page's last drawing a moment later, so the tree is read until it has settled on it.
    try:
        j.wait(lambda: pieces(j.transcript_text()).count(1) == 1,
               "the reply's text shown once after it arrived", 10)
    except JourneyFailed:
        raise JourneyFailed("the reply's text shows twice after it arrived")
    j.stop()


def two_turns(j):
    j.start()
    new_task(j)
    j.send("First question")
    j.wait(lambda: "Hello, world" in j.transcript_text(), "the first reply")
    wait_turn_done(j)
    j.send("Second question")
    j.wait(lambda: j.transcript_text().count("Hello, world") >= 2, "the second reply")
    wait_turn_done(j)


def editor_holding(j, text):
    """An editable field holding the text, on the page or over it."""
    return next((n for n in j.nodes(within=j.window)
                 if j.state(n, "editable") and text in j.text_of(n)), None)


def place_of_editor(j, text):
    try:
        editor = editor_holding(j, text)
        return j.center(editor) if editor is not None else None
    except Exception:
        return None


def open_editor_on_first(j):
    page = j.transcript()

    j.hover(*j.wait(lambda: j.place_of("label", "First question", within=page),
                    "the first message on the page"))
    j.click_on("push button", "Edit", within=page)
    return j.wait(lambda: editor_holding(j, "First question"),
                  "an editor with the message's text", 10)


@journey("edit_cancel")
def edit_cancel(j):
    """Edit on an earlier message opens an editor; Escape leaves the conversation as it was and
    hands the keyboard to the composer."""
    two_turns(j)

    def whole(text):
        return ("First question" in text and "Second question" in text
                and text.count("Hello, world") == 2)
    # Read once the streamed reply's copy has given way to the stored message.
    j.wait(lambda: whole(j.transcript_text()), "both turns once, as the engine keeps them")
    open_editor_on_first(j)
    j.shot("editing")
    j.key("Escape")
    j.wait(lambda: editor_holding(j, "First question") is None, "the editor closed", 10)
    # The keyboard went back to the composer with the editor.
    j.type("after the cancel")
    j.wait(lambda: "after the cancel" in j.text_of(j.composer()),
           "the words typed after the cancel in the composer", 10)
    # Nothing may follow a cancel: the conversation is watched for a while after it.
    end = time.monotonic() + 1.5
    while time.monotonic() < end:
        after = j.transcript_text()
        if not whole(after):
            j.shot("cancelled")
            raise JourneyFailed(f"the conversation changed after a cancelled edit:\n{after}")
        time.sleep(0.1)
    j.shot("cancelled")
    j.stop()


@journey("edit_send")
def edit_send(j):
    """Edit on an earlier message, new text sent: the message says it, a new reply follows and
    the keyboard is the composer's again."""
    two_turns(j)
    editor = open_editor_on_first(j)
    j.click(*j.wait(lambda: place_of_editor(j, "First question"), "the editor's place", 10))
    j.key("ctrl+a")
    j.type("Edited question")
    # The editor's own Send: the one nearest to it. A node redrawn meanwhile is read again.
    def nearest_send():
        try:
            _, top, _, height = j.box(editor_holding(j, "Edited question") or editor)
            places = [j.box(n) for n in j.nodes("push button", "Send", within=j.window)]
        except Exception:
            return None
        if not places:
            return None
        x, y, width, tall = min(places, key=lambda b: abs(b[1] - (top + height)))
        return x + width / 2, y + tall / 2
    j.click(*j.wait(nearest_send, "the editor's Send", 10))
    j.wait(lambda: "Edited question" in j.transcript_text(), "the edited message")
    # The keyboard went back to the composer with the editor's Send.
    j.type("after the send")
    j.wait(lambda: "after the send" in j.text_of(j.composer()),
           "the words typed after the send in the composer", 10)
    wait_turn_done(j)

    # The page redraws the conversation once the engine has it: read it when it has settled.
    def edited_and_answered():
        text = j.transcript_text()
        return ("Edited question" in text
                and "Hello, world" in text.split("Edited question", 1)[1]
                and "First question" not in text and "Second question" not in text)
    try:
        j.wait(edited_and_answered, "the edited message with its new reply, without the old turns")
    finally:
        j.shot("edited")
    j.stop()


@journey("ctrl_n_types")
def ctrl_n_types(j):
    """Ctrl+N, the New Task button, the palette's and the island's New Task from a conversation:
    what the person types right after them, without waiting for anything on screen, lands whole
    and in order in the new composer, and nowhere else."""
    j.start()
    new_task(j)
    j.send("A first task")
    j.wait(lambda: "Hello, world" in j.transcript_text(), "the reply")
    wait_turn_done(j)

    held = [None]

    def typed(words):
        field = j.composer()
        # The field's own text, whole: not the lines of the nodes below it, which repeat it.
        if field is None:
            return False
        text = field.queryText()
        held[0] = text.getText(0, text.characterCount)
        return held[0].strip() == words
    # From the conversation's composer, and with the transcript clicked last.
    for words, before in (("typed at once", lambda: j.click_node(j.composer())),
                          ("typed after the page", lambda: j.click_node(
                              j.wait_node("label", "A first task", within=j.transcript())))):
        j.click_on("list item", re.compile(r"A first task"))
        j.wait(lambda: "Hello, world" in j.transcript_text(), "the conversation")
        before()
        j.key("ctrl+n")
        j.type(words)
        try:
            j.wait(lambda: typed(words), f"{words!r} in the new composer", 20)
        except JourneyFailed:
            raise JourneyFailed(f"the new composer holds {held[0]!r}, not {words!r}")
        finally:
            j.shot("after-ctrl-n")
        j.key("ctrl+a", "BackSpace")
    # The New Task button while the old composer has the keyboard.
    j.click_on("list item", re.compile(r"A first task"))
    j.wait(lambda: "Hello, world" in j.transcript_text(), "the conversation")
    j.click_node(j.composer())
    j.click_on("push button", "New Task")
    j.type("typed after the button")
    try:
        j.wait(lambda: typed("typed after the button"), "the typed text in the new composer", 20)
    finally:
        j.shot("after-new-task")
    j.key("ctrl+a", "BackSpace")
    # The palette: what is typed right after Ctrl+K is its search, whole; its New Task, chosen
    # with the arrow keys and Return, gives the new composer the keyboard.
    j.click_on("list item", re.compile(r"A first task"))
    j.wait(lambda: "Hello, world" in j.transcript_text(), "the conversation")
    j.click_node(j.composer())
    j.key("ctrl+k")
    j.type("New Task")
    # The palette's first row searches the tasks for what was typed.
    try:
        j.wait_node(None, re.compile(r"^Search tasks for .New Task.$"), timeout=20)
    finally:
        j.shot("palette")
    j.key("Down")
    j.wait(lambda: any(j.state(n, "selected") for n in j.nodes(None, "New Task")),
           "the palette's New Task row selected", 10)
    # Typed the moment Return is down, as a person who knows what comes next: no key may be lost
    # while the palette closes and the new composer is built.
    j.key("Return")
    j.type("typed after the palette")
    try:
        j.wait(lambda: typed("typed after the palette"), "the typed text after the palette", 20)
    finally:
        j.shot("after-palette")
    j.key("ctrl+a", "BackSpace")
    # The island's "Start a new task", from the conversation's composer.
    j.click_on("list item", re.compile(r"A first task"))
    j.wait(lambda: "Hello, world" in j.transcript_text(), "the conversation")
    j.click_node(j.composer())
    # The pointer goes onto the pill at the top of the island's window, which opens the island.
    # Not a click in the window's middle: that is below the pill, where clicks go through to the
    # desktop, and one there has the window manager take the keyboard from every window, so that
    # what is typed next reaches no window at all until the new task's window is activated.
    x, y, width, _ = j.box(j.wait(lambda: island(j), "the island"))
    j.xdo("mousemove", str(int(x + width / 2)), str(int(y + 12)))
    j.click_on("push button", "Start a new task", within=island(j))
    j.type("typed after the island")
    try:
        j.wait(lambda: typed("typed after the island"), "the typed text after the island", 20)
    except JourneyFailed:
        raise JourneyFailed(f"the new composer holds {held[0]!r} after the island's new task")
    finally:
        j.shot("after-island")
    # Nothing typed for the new task went into the conversation left behind.
    j.click_on("list item", re.compile(r"A first task"))
    j.wait(lambda: "Hello, world" in j.transcript_text(), "the conversation again")
    j.wait(lambda: typed(""), "the conversation's composer as it was left, empty", 10)
    j.stop()


@journey("answer_question")
def answer_question(j):
    """A question is answered: Confirm waits for a choice, and the card keeps what was chosen."""
    j.start()
    new_task(j)
    j.send("Ask me [question]")
    page = j.transcript()
    confirm = j.wait_node("push button", "Confirm choice", within=page, timeout=30)
    j.shot("question")
    if j.state(confirm, "enabled") and j.state(confirm, "sensitive"):
        raise JourneyFailed("Confirm choice is offered before anything is chosen")
    # The choices: the card's buttons above Confirm, aligned with it (the steps' button and the
    # island's copy of the card stand elsewhere).
    confirm_x, confirm_y, _, _ = j.box(confirm)

    # They read as the choice they are: radio buttons (one of them) or check boxes. Read again
    # should the page draw the card anew while they are read (a node gone meanwhile).
    def choices():
        return [n for n in j.nodes(within=page)
                if n.getRoleName() in ("radio button", "check box") and n.name
                and abs(j.box(n)[0] - confirm_x) <= 2 and j.box(n)[1] < confirm_y]
    try:
        options = j.wait(choices, "the question's choices", 10)
    except JourneyFailed:
        raise JourneyFailed("the question offers no choice read as a radio button or check box")
    if any(j.state(n, "checked") for n in options):
        raise JourneyFailed("a choice of the question reads checked before anything is chosen")
    chosen = options[0].name.split("\n")[0]
    j.click_node(options[0])
    # The choice reads checked.
    j.wait(lambda: any(j.state(n, "checked") and n.name.split("\n")[0] == chosen
                       for n in j.nodes(within=page)
                       if n.getRoleName() in ("radio button", "check box") and n.name),
           f"the choice {chosen!r} read as checked", 10)

    # The card is drawn anew on a choice: the button may be gone for a moment.
    def confirm_enabled():
        confirm = j.node("push button", "Confirm choice", within=page)
        return confirm is not None and j.state(confirm, "enabled")
    j.wait(confirm_enabled, "Confirm choice after a choice")
    j.click_on("push button", "Confirm choice", within=page)
    j.wait(lambda: j.node("push button", "Confirm choice", within=page) is None,
           "the answered card")
    wait_turn_done(j)
    # The answered card is drawn once the page has the answer: it may come after the turn's end.
    try:
        j.wait(lambda: chosen.split()[0] in j.transcript_text(),
               f"the answered card saying what was chosen ({chosen})", 10)
    except JourneyFailed as failure:
        raise JourneyFailed(f"{failure}:\n{j.transcript_text()}") from None
    finally:
        j.shot("answered")
    # After a restart the card still says what was asked and chosen, not only a step.
    asked = "Which colour should the chart use?"
    j.restart(keys="ctrl+q")
    j.click_node(j.wait_node("list item", re.compile(r"Ask me")))
    j.wait(lambda: "Ask me" in j.transcript_text(), "the reopened conversation")

    def card_kept():
        text = j.transcript_text()
        return asked in text and chosen.split()[0] in text.split(asked, 1)[1]
    try:
        j.wait(card_kept, "the answered card after the restart", 10)
    finally:
        j.shot("answered-reopened")
    j.stop()


@journey("approve_and_reopen")
def approve_and_reopen(j):
    """An approval is answered on its card, and the card keeps what was asked and decided, live
    and in the conversation reopened after a restart."""
    j.start()
    new_task(j)
    j.send("List the folder [approval]")
    page = j.transcript()
    allow_name = re.compile(r"^Allow [Oo]nce")
    j.wait_node("push button", allow_name, within=page, timeout=30)
    j.shot("approval")
    # Answered from the keyboard: Shift+Tab from the composer walks back onto the card's
    # buttons, and Space presses the one that has the keyboard.
    j.click_node(j.composer())

    def allow_focused():
        try:
            node = j.node("push button", allow_name, within=j.transcript())
            return node is not None and j.state(node, "focused")
        except Exception:
            return False  # redrawn while looked at
    for _ in range(8):
        if allow_focused():
            break
        j.key("shift+Tab")
        time.sleep(0.2)
    j.wait(allow_focused, "Allow Once to take the keyboard", 10)
    j.key("space")

    def card_answered():
        text = j.transcript_text()
        return "Allowed once" in text and "bash" in text.split("Allowed once", 1)[0]
    j.wait(card_answered, "the answered approval card")
    # The buttons went, and the keyboard with them to the composer: what is typed next is
    # kept there.
    j.type("thanks")
    j.wait(lambda: "thanks" in j.text_of(j.composer()), "the words typed after the answer in "
           "the composer", 10)
    j.key("ctrl+a", "BackSpace")
    wait_turn_done(j)
    j.shot("approved")
    j.restart()
    j.click_node(j.wait_node("list item", re.compile(r"List the folder"), timeout=20))
    j.wait(lambda: "List the folder" in j.transcript_text(), "the reopened conversation")
    try:
        j.wait(card_answered, "the answered approval card after the restart", 10)
    finally:
        j.shot("approved-reopened")
    if j.node("push button", re.compile(r"^Allow [Oo]nce"), within=j.transcript()) is not None:
        raise JourneyFailed("the reopened approval card offers its buttons again")
    j.stop()


def place_on_page(j, role, name):
    """Where the first node of the role and name on the page is, looked up afresh each time
    (the page may redraw it while it is looked at); None while there is none."""
    def found():
        try:
            nodes = j.nodes(role, name, within=j.transcript())
            return j.center(nodes[0]) if nodes else None
        except Exception:
            return None
    return found


def offers_edit(j, text, what):
    """Edit on the message with the text opens an editor holding it; Escape closes it."""
    j.hover(*j.wait(place_on_page(j, "label", text), f"the message {what}"))
    j.click(*j.wait(place_on_page(j, "push button", "Edit"), f"the message's Edit {what}"))
    j.wait(lambda: editor_holding(j, text), f"an editor with the message's text {what}", 10)
    j.key("Escape")
    j.wait(lambda: editor_holding(j, text) is None, f"the editor closed {what}", 10)


@journey("stop_and_reopen")
def stop_and_reopen(j):
    """A stopped turn keeps its marker, live and in the conversation reopened after a restart,
    its message can be edited in both, and its task stays listed."""
    j.start()
    new_task(j)
    j.send("Take your time [long]")
    stop = j.wait_node("push button", re.compile(r"^Stop"), timeout=20)
    j.click_node(stop)
    j.wait(lambda: "Stopped" in j.transcript_text(), "the stopped turn's marker")
    j.shot("stopped")
    offers_edit(j, "Take your time [long]", "after the stop")
    # The stopped first turn of a new task stays in the sidebar's list, also once another
    # task is begun.
    new_task(j)
    j.wait_node("list item", re.compile(r"Take your time"), timeout=20)
    j.restart(keys="ctrl+q")
    row = j.wait_node("list item", re.compile(r"Take your time"), timeout=20)
    j.click_node(row)
    j.wait(lambda: "Take your time" in j.transcript_text(), "the reopened conversation")
    try:
        j.wait(lambda: "Stopped" in j.transcript_text(), "the marker after the restart", 10)
    finally:
        j.shot("reopened")
    offers_edit(j, "Take your time [long]", "after the restart")
    j.stop()


def row_menu(j, title):
    """The context menu of the sidebar's row with the title, opened with a right click on the
    row once it keeps its place. The list sorts its rows anew as tasks change (a reply that
    ends moves its task up): a click that met another row, or none, as the row moved, is made
    again where the row now is; the menu that opens is the row's own, named by its title."""
    pattern = re.compile("^" + re.escape(title))
    last = [None]

    def own_menu():
        return j.node("popup menu", pattern) is not None and j.node("menu item", "Rename")

    def opened():
        if own_menu():
            return True
        if j.node("popup menu"):
            # Another row's, from a click the list moved under: closed, and the click made
            # again.
            j.key("Escape")
            j.wait(lambda: j.node("popup menu") is None, "the other row's menu closed", 5)
        place = j.place_of("list item", pattern, within=j.window)
        steady = place is not None and place == last[0]
        last[0] = place
        if not steady:
            return False
        j.xdo("mousemove", str(int(place[0])), str(int(place[1])), "click", "3")
        end = time.monotonic() + 3
        while time.monotonic() < end:
            if own_menu():
                return True
            time.sleep(0.1)
        last[0] = None
        return False
    try:
        j.wait(opened, f"the menu of the row {title!r}")
    except JourneyFailed:
        raise JourneyFailed(f"the row {title!r} offers no menu")


def fill(j, field, text):
    j.click_node(field)
    j.key("ctrl+a")
    j.type(text)


def names_show(j, *texts):
    """Whether the window's nodes name each of the texts (a row's name or a label's)."""
    names = [n.name or "" for n in j.nodes(within=j.window)]
    return all(any(text in name for name in names) for text in texts)


def last_node(j, role, name):
    """The last such node on screen: on a sheet, not on the page under it."""
    def found():
        got = j.nodes(role, name)
        return got[-1] if got else None
    return j.wait(found, f"a {role} named {name!r}")


def add_mcp_server(j, name, args):
    """A new MCP server added in Customize > MCP Servers from its sheet, and listed."""
    open_section(j, "Customize")
    open_section(j, "MCP Servers")
    j.click_on("push button", "Add Server")
    fill(j, j.wait_node("text", "Name", within=j.window), name)
    fill(j, j.wait_node("text", "Args", within=j.window), args)
    j.click_on("push button", "Save & Connect")
    # Its switch is named after it.
    j.wait(lambda: j.nodes("check box", name, within=j.window, showing=False),
           "the server listed")


@journey("kept_after_quit")
def kept_after_quit(j):
    """What a person makes is there as it was after Ctrl+Q and a new start: a conversation
    renamed, pinned and moved into a project made for it, a schedule (an unreadable cron
    refused first, in words), an MCP server and an official skill switched off."""
    j.start()
    new_task(j)
    j.send("Plan the garden")
    j.wait(lambda: "Hello, world" in j.transcript_text(), "the reply")
    wait_turn_done(j)

    open_section(j, "Projects")
    j.click_on("push button", "New Project")
    fill(j, j.wait_node("text", "Name", within=j.window), "Allotment")
    j.click_on("push button", "Save")
    j.wait_node("list item", "Allotment", within=j.window)

    row_menu(j, "Plan the garden")
    j.click_on("menu item", "Rename")
    j.wait_node("text", "Rename", within=j.window)
    j.key("ctrl+a")
    j.type("Garden plan")
    j.key("Return")
    j.wait_node("list item", "Garden plan", within=j.window)
    row_menu(j, "Garden plan")
    j.click_on("menu item", "Pin")
    j.wait_node("push button", "Pinned (1)", within=j.window)
    row_menu(j, "Garden plan")
    j.click_on("menu item", "Move to Project…")
    j.wait_node("list item", "No project")
    j.click_node(last_node(j, "list item", "Allotment"))
    j.wait(lambda: j.node("list item", "No project") is None, "the move sheet closed")

    open_section(j, "Schedules")
    j.click_on("push button", "Create manually")
    fill(j, j.wait_node("text", "Schedule (cron)"), "every day at 9")
    fill(j, j.wait_node("text", "Prompt", within=j.window), "Water the plants")
    j.click_on("push button", "Create")
    refusal = j.wait_node("alert", re.compile(r"^Invalid cron expression"))
    j.shot("cron-refused")
    if "five fields" not in refusal.name:
        raise JourneyFailed(f"the refusal does not say what is wrong: {refusal.name!r}")
    fill(j, j.wait_node("text", "Schedule (cron)"), "0 9 * * 1")
    j.click_on("push button", "Create")
    j.wait(lambda: names_show(j, "Water the plants"), "the schedule listed")

    add_mcp_server(j, "garden-files", "-y garden-files-mcp")

    # An official skill installed and kept from the General Agent.
    install_official(j, "pdf")
    switch = "pdf — Use with the General Agent"
    j.click_on("page tab", "Installed", within=j.window)
    # Looked up until its place reads: the list draws its rows afresh as the skill comes in.
    j.click_on("check box", switch, within=j.window)
    j.wait(lambda: not j.state(j.node("check box", switch, within=j.window), "checked"),
           "the skill switched off")
    j.shot("made")

    j.restart(keys="ctrl+q")
    j.wait_node("push button", "Pinned (1)", within=j.window)
    j.wait_node("list item", "Garden plan", within=j.window)
    open_section(j, "Projects")
    j.click_on("list item", "Allotment", within=j.window)
    sidebar_end = sum(j.box(j.wait_node("list item", "Home", within=j.window))[::2])
    # The project's own list of chats, beside the sidebar.
    j.wait(lambda: [n for n in j.nodes("list item", "Garden plan", within=j.window)
                    if j.box(n)[0] > sidebar_end], "the conversation in its project")
    open_section(j, "Schedules")
    j.wait(lambda: names_show(j, "Water the plants"),
           "the schedule after the restart")
    open_section(j, "Customize")
    open_section(j, "MCP Servers")
    j.wait(lambda: j.nodes("check box", "garden-files", within=j.window, showing=False),
           "the server after the restart")
    open_section(j, "Skills")
    try:
        j.wait(lambda: not j.state(j.node("check box", switch, within=j.window), "checked"),
               "the installed skill, still off, after the restart")
    finally:
        j.shot("kept")
    j.stop()


def flip(j, role, name):
    """Clicks the switch or choice and waits until it shows the other state: the model's answer,
    as the controls show what is stored, not the click."""
    was = j.state(j.wait_node(role, name, within=j.window), "checked")
    j.click_on(role, name, within=j.window)
    j.wait(lambda: j.state(j.node(role, name, within=j.window), "checked") != was,
           f"the {role} {name!r} changed")
    return not was


@journey("settings_kept")
def settings_kept(j):
    """Settings of General, Intelligence and Voice are as the person left them after Ctrl+Q and
    a new start, and so is the window's size."""
    j.start()
    j.key("ctrl+comma")
    j.wait_node("list item", "General", within=j.window)
    wanted = {("check box", "Island sounds"): None, ("check box", "Next-Prompt Suggestion"): None}
    for key in wanted:
        wanted[key] = flip(j, *key)
    j.click_on("list item", "Voice", within=j.window)
    voice = ("check box", "Fast responses on calls")
    wanted[voice] = flip(j, *voice)
    size = (1240, 780)
    j.xdo("getactivewindow", "windowsize", str(size[0]), str(size[1]))
    j.wait(lambda: j.box(j.window)[2:] == size, f"the window made {size}")
    j.shot("changed")

    j.restart(keys="ctrl+q")
    j.wait(lambda: j.box(j.window)[2:] == size, f"the window back at {size}", 10)
    j.key("ctrl+comma")
    j.wait_node("list item", "General", within=j.window)

    def as_left(keys):
        return all(j.state(j.node(*key, within=j.window), "checked") == wanted[key]
                   for key in keys)
    try:
        j.wait(lambda: as_left([k for k in wanted if k != voice]),
               f"General and Intelligence as they were left: {wanted}")
        j.click_on("list item", "Voice", within=j.window)
        j.wait(lambda: as_left([voice]), "Voice as it was left")
    finally:
        j.shot("kept")
    j.stop()


def choose_skills_tab(j, name):
    """Clicks the Skills page's tab until it is chosen: a click while the page still slides in
    is not taken."""
    for _ in range(10):
        j.click_on("page tab", name, within=j.window)
        try:
            j.wait(lambda: j.state(j.node("page tab", name, within=j.window), "selected"),
                   f"the {name} tab chosen", 2)
            return
        except JourneyFailed:
            continue
    raise JourneyFailed(f"the {name} tab is not chosen by a click")


def install_official(j, name):
    open_section(j, "Skills")
    choose_skills_tab(j, "Official")
    j.click_on("list item", name, within=j.window)
    j.click_on("push button", "Install", within=j.window)
    j.wait(lambda: j.node("push button", "Install", within=j.window) is None,
           f"the skill {name} installed")


def agent_skill_switch(j, skill):
    """The switch of the skill in the agent editor's skill picker, the picker opened."""
    # The editor's skills section is below its fields: the wheel over them brings it up.
    save_x, save_y = j.center(j.wait_node("push button", "Save", within=j.window))
    j.hover(save_x - 150, save_y + 350)
    _, top, _, height = j.box(j.window)

    def button():
        node = j.node("push button", "Select Skills…", within=j.window)
        # Whole in the window, not under the edge its pane is cut at.
        if node is not None and sum(j.box(node)[1::2]) < top + height - 40:
            return node
        j.xdo("click", "5")
        return None
    j.click_node(j.wait(button, "the agent editor's Select Skills…"))
    return j.wait_node("check box", skill)


@journey("agent_skill_kept")
def agent_skill_kept(j):
    """An agent made with an installed skill still holds it after Ctrl+Q and a new start."""
    j.start()
    open_section(j, "Customize")
    install_official(j, "csv")
    open_section(j, "Agents")
    j.click_on("push button", "Create agent", within=j.window)
    j.click_on("menu item", "Create manually")
    j.click_on("push button", "Start from scratch")
    fill(j, j.wait_node("text", "Agent name"), "Gardener")
    j.click_on("push button", "Create")
    j.click_node(agent_skill_switch(j, "csv"))
    j.wait(lambda: j.state(j.node("check box", "csv"), "checked"), "the skill chosen")
    j.click_on("push button", "Done")
    j.click_on("push button", "Save", within=j.window)
    j.wait(lambda: j.node("push button", "Save", within=j.window) is None, "the agent saved")
    j.shot("made")

    j.restart(keys="ctrl+q")
    open_section(j, "Customize")
    j.click_on("list item", "Gardener", within=j.window)
    j.click_on("push button", "Edit", within=j.window)
    agent_skill_switch(j, "csv")
    try:
        j.wait(lambda: j.state(j.node("check box", "csv"), "checked"),
               "the agent's skill after the restart")
    finally:
        j.shot("kept")
    j.stop()


@journey("quit_mid_turn")
def quit_mid_turn(j):
    """A conversation whose turn is still running when the person quits is there after a new
    start, with what they wrote."""
    j.start()
    new_task(j)
    j.send("Take your time [long]")
    j.wait_node("push button", re.compile(r"^Stop"), timeout=20)
    j.restart(keys="ctrl+q")
    j.click_on("list item", re.compile(r"^Take your time"), within=j.window)
    try:
        j.wait(lambda: "Take your time [long]" in j.transcript_text(),
               "the conversation's first message after the restart")
    finally:
        j.shot("reopened")
    j.stop()


@journey("attach_picture")
def attach_picture(j):
    """A picture sent with a message shows in the sent message, before and after a restart."""
    picture = os.path.join(j.work, "sunset.png")
    subprocess.run(["convert", "-size", "64x48", "gradient:orange-purple", picture], check=True)
    portal = FilePortal(j.work, picture)
    try:
        j.start()
        new_task(j)
        attach = j.wait_node("push button", re.compile(r"^Attach"), within=j.window)
        field = j.box(j.composer())
        card = (field[0] - 20, field[1] - 80, field[2] + 40, field[3] + 80)
        before = j.shot("before-attach")
        j.click_node(attach)
        # The chip: the composer's card changes on the screen.
        j.wait(lambda: image_region_differs(before, j.shot("attached"), card),
               "the picture's chip in the composer")
        j.send("Look at this")
        j.wait(lambda: "Hello, world" in j.transcript_text(), "the reply")
        wait_turn_done(j)
        shown = lambda: j.node("image", re.compile(r"sunset"), within=j.transcript())
        try:
            j.wait(shown, "the picture in the sent message", 20)
            j.restart(keys="ctrl+q")
            j.click_on("list item", re.compile(r"Look at this"))
            j.wait(lambda: "Look at this" in j.transcript_text(), "the reopened conversation")
            j.wait(shown, "the picture after the restart", 10)
        finally:
            j.shot("picture")
        j.stop()
    finally:
        portal.close()


class FilePortal:
    """The desktop's file chooser as a portal on the session bus, answering every request with
    one file: what a person picks in the chooser."""

    SCRIPT = r"""
import sys, dbus, dbus.service, dbus.mainloop.glib
from gi.repository import GLib
dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
uri = "file://" + sys.argv[1]
class Request(dbus.service.Object):
    pass
class Portal(dbus.service.Object):
    count = 0
    @dbus.service.method("org.freedesktop.portal.FileChooser", in_signature="ssa{sv}",
                         out_signature="o", sender_keyword="sender")
    def OpenFile(self, parent, title, options, sender=None):
        Portal.count += 1
        token = str(options.get("handle_token", "t%d" % Portal.count))
        who = sender[1:].replace(".", "_")
        path = "/org/freedesktop/portal/desktop/request/%s/%s" % (who, token)
        request = Request(bus, path)
        def answer():
            bus.get_connection().send_message(self.response(path))
            return False
        GLib.timeout_add(200, answer)
        return dbus.ObjectPath(path)
    def response(self, path):
        message = dbus.lowlevel.SignalMessage(path, "org.freedesktop.portal.Request", "Response")
        message.append(dbus.UInt32(0), dbus.Dictionary({"uris": dbus.Array([uri], signature="s")},
                                                       signature="sv"), signature="ua{sv}")
        return message
    @dbus.service.method("org.freedesktop.DBus.Properties", in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return dbus.UInt32(3)
name = dbus.service.BusName("org.freedesktop.portal.Desktop", bus)
Portal(bus, "/org/freedesktop/portal/desktop")
print("ready", flush=True)
GLib.MainLoop().run()
"""

    def __init__(self, work, picture):
        script = os.path.join(work, "portal.py")
        with open(script, "w") as f:
            f.write(self.SCRIPT)
        self.proc = subprocess.Popen(["/usr/bin/python3", script, picture],
                                     stdout=subprocess.PIPE, text=True)
        if self.proc.stdout.readline().strip() != "ready":
            raise JourneyFailed("the file chooser portal did not start")

    def close(self):
        self.proc.terminate()
        self.proc.wait()


# ---- keyboard and assistive technology -----------------------------------------------------------

# The roles of what a person operates; a text is one only when it can be edited.
OPERABLE_ROLES = {"push button", "push button menu", "toggle button", "check box", "radio button",
                  "menu item", "check menu item", "radio menu item", "list item", "page tab",
                  "link", "combo box", "slider", "spin button", "password text", "entry",
                  "tree item", "text"}


def operable(j, within):
    """The operable nodes showing below `within`, each as (node, role, name)."""
    found = []
    for node in j.nodes(within=within):
        try:
            role = node.getRoleName()
            if role not in OPERABLE_ROLES:
                continue
            if role == "text" and not j.state(node, "editable"):
                continue
            found.append((node, role, (node.name or "").strip()))
        except Exception:
            continue
    return found


def settled_operable(j, screen, within=None, wanted=()):
    """The operable nodes of the window (or below `within`), read until two readings in a row
    agree, as the page may be drawing itself meanwhile, and hold every one of `wanted` ((role,
    name or pattern)): a page whose data is still loading is steady too, without them. Should
    some never come, the last reading, for the caller to name what is missing. One of
    `wanted` scrolled out of its view (in the tree, not showing) is there too."""
    last = []

    def has(names, role, name):
        return (any(r == role and (n == name if isinstance(name, str) else name.search(n))
                    for r, n in names)
                or bool(j.nodes(role, name, within=within or j.window, showing=False)))

    def settled():
        got = operable(j, within or j.window)
        names = sorted((role, name) for _, role, name in got)
        if (last and last[0][0] == names
                and all(has(names, role, name) for role, name in wanted)):
            return got
        last[:] = [(names, got)]
        return None
    try:
        return j.wait(settled, f"a settled accessibility tree on {screen}", 30)
    except JourneyFailed:
        if not wanted or not last:
            raise
        return last[0][1]


def place(j, node):
    try:
        return j.box(node)
    except Exception:
        return "(gone)"


def unnamed_operable(j, screen):
    """The operable nodes of the window without a name, as (role, place)."""
    got = settled_operable(j, screen)
    unnamed = [(role, place(j, node)) for node, role, name in got if not name]
    print(f"{screen}: {len(got)} operable, {len(unnamed)} unnamed", flush=True)
    return unnamed


class ScreenReader:
    """What a screen reader does on the bus: it listens for the focus, windows activated, the
    active descendant, focused, checked and selected states, names changed and announcements,
    and asks each event's source at once for its role, name, states and place; now and then it
    walks the whole tree. What it heard is kept (the last 4000 events) as (type, role, name); a
    notice or alert named anew is kept as ("notice", role, name)."""

    # Not "showing": asked about every item that shows, the first question fixes what the
    # client takes an item to offer before the item has its size (an item of no size offers no
    # place), and a screen reader asks only of what it reads. Notices are heard by their names.
    EVENTS = ["focus:", "window:activate", "object:active-descendant-changed",
              "object:state-changed:focused", "object:state-changed:checked",
              "object:state-changed:selected", "object:property-change:accessible-name",
              "object:announcement"]

    def __init__(self, j):
        import collections
        import pyatspi
        self.j = j
        self.heard = collections.deque(maxlen=4000)
        self.walked = time.monotonic()
        self.registered = []
        for kind in self.EVENTS:
            try:
                pyatspi.Registry.registerEventListener(self.hear, kind)
                self.registered.append(kind)
            except Exception:
                pass

    def hear(self, event):
        import pyatspi
        source = event.source
        role = name = ""
        try:
            role = source.getRoleName()
            name = source.name or ""
            source.getState()
            if not event.type.startswith("object:property-change"):
                source.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        except Exception:
            pass
        kind = event.type
        if kind.startswith("object:state-changed"):
            kind = f"{kind}:{event.detail1}"
        text = name
        if kind.startswith("object:announcement"):
            text = str(event.any_data or "")
        # A notice (or an alert) named anew is what the application says.
        if role in ("notification", "alert") and kind.startswith("object:property-change"):
            kind = "notice"
        self.heard.append((kind, role, text))

    def pump(self):
        from gi.repository import GLib
        context = GLib.MainContext.default()
        for _ in range(500):
            if not context.iteration(False):
                break
        # A walk of the whole tree now and then, as a screen reader's review does.
        if time.monotonic() - self.walked > 10 and self.j.app is not None:
            self.walked = time.monotonic()
            try:
                for node in self.j.nodes(within=self.j.window):
                    node.getState()
            except Exception:
                pass


class FocusWatch:
    """The nodes that gain the keyboard focus, in order, from the accessibility bus's focus
    events (not by reading the whole tree after every key)."""

    def __init__(self, j):
        import pyatspi
        self.j = j
        self.seen = []
        # Each focus event as a screen reader hears it, read as it comes (a row deleted is
        # gone, or at 0,0, by the time anyone asks again): see landing().
        self.landings = []
        self.listener = self.hear
        pyatspi.Registry.registerEventListener(self.listener, "object:state-changed:focused")

    def hear(self, event):
        if not event.detail1:
            return
        self.seen.append(event.source)
        self.landings.append(self.landing(event.source))
        del self.landings[:-400]

    @staticmethod
    def landing(node):
        """What a focus event names, as it comes: (role, name, place, whether it shows), the
        place None when it cannot be read (the node defunct)."""
        import pyatspi
        try:
            role, name = node.getRoleName(), (node.name or "").strip()
            states = node.getState()
            got = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            showing = (states.contains(pyatspi.STATE_SHOWING)
                       and not states.contains(pyatspi.STATE_DEFUNCT))
            return role, name, (got.x, got.y, got.width, got.height), showing
        except Exception:
            return "(gone)", "", None, False

    def pump(self):
        from gi.repository import GLib
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass

    def next_focus(self, keys, timeout=10):
        """Presses the keys and returns the node that gained the focus then."""
        got = self.next_focuses(keys, timeout)
        return got[-1] if got else None

    def next_focuses(self, keys, timeout=10):
        """Presses the keys and returns the nodes that gained the focus then, in order: a web
        view reports the control inside it that takes the keyboard and then the page itself."""
        from gi.repository import GLib
        self.pump()
        self.seen.clear()
        self.j.key(*keys)
        end = time.monotonic() + timeout

        def page_only():
            # The page takes the keyboard on its way to one of its controls, whose event comes
            # from the web engine's own process, often after the page's.
            try:
                return self.seen[-1].getRoleName() == "document web"
            except Exception:
                return False
        while not self.seen or page_only():
            self.j.check_alive()
            if time.monotonic() > end:
                break
            GLib.MainContext.default().iteration(False) or time.sleep(0.02)
        # What else gained the focus on the same key press: the last one holds it.
        self.pump()
        return list(self.seen)

    def walk(self, keys, limit):
        """Presses the keys up to `limit` times: the (role, name) of each node reached, until
        the focus comes back to the first one (the same node: two controls may share a name)."""
        return [entry for entry, _, _ in self.walk_places(keys, limit)]

    def walk_places(self, keys, limit, look=False):
        """The same walk: each node reached as ((role, name), its place, the node). With
        `look`, each control the keyboard lands on is to look otherwise than before it had it
        (its focus ring drawn): those that do not are in self.unshown afterwards."""
        reached, first = [], None
        self.unshown = []
        before = self.picture() if look else None
        for _ in range(limit):
            nodes = self.next_focuses(keys)
            if not nodes:
                break
            got = []
            for node in nodes:
                try:
                    got.append(((node.getRoleName(), (node.name or "").strip()),
                                self.j.box(node), node))
                except Exception:
                    continue
            if not got:
                continue
            # The one that holds the focus closes the round.
            if first is None:
                first = got[-1][:2]
            elif got[-1][:2] == first:
                break
            reached += [each for each in got
                        if not reached or each[:2] != reached[-1][:2]]
            (role, _), box, _ = got[-1]
            if look and role != "document web" and within_box(box, self.j.box(self.j.window)):
                shown, before = self.shown_focus(box, before)
                if not shown:
                    self.unshown.append(got[-1][:2])
        return reached

    def picture(self, keep=None):
        """A picture of the screen, in one of two files: not the one `keep` names."""
        path = os.path.join(self.j.work, "focus-a.png")
        if path == keep:
            path = os.path.join(self.j.work, "focus-b.png")
        subprocess.run(["import", "-window", "root", path], env=self.j.desktop.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return path

    def shown_focus(self, box, before, timeout=3):
        """Whether the control at `box` comes to look otherwise than in the picture `before`,
        in the band round it where the ring goes, and the last picture taken."""
        x, y, w, h = box
        band = (max(0, x - 5), max(0, y - 5), w + 10, h + 10)
        end = time.monotonic() + timeout
        while True:
            # Taken again until the window has drawn the focus there.
            now = self.picture(keep=before)
            if image_region_differs(before, now, band):
                return True, now
            if time.monotonic() > end:
                return False, now

    def close(self):
        import pyatspi
        pyatspi.Registry.deregisterEventListener(self.listener, "object:state-changed:focused")


def open_section(j, name):
    j.click_node(j.wait_node("list item", name, within=j.window))


def takes_keyboard(j, node):
    """Whether Tab is to reach the node: it can be pressed now and takes the focus. The menu
    bar's titles are reached with F10 instead (menu_bar_keys)."""
    try:
        return (j.state(node, "enabled") and j.state(node, "focusable")
                and node.parent.getRoleName() != "menu bar")
    except Exception:
        return False


def within_box(inner, outer):
    x, y, w, h = inner
    ox, oy, ow, oh = outer
    return w > 0 and h > 0 and x >= ox and y >= oy and x + w <= ox + ow and y + h <= oy + oh


def check_screen(j, watch, screen, wanted, titled=True, within=None):
    """The accessibility tree and the Tab order of one screen. Fails on an operable object (or
    the window) without a name, on one of `wanted` ((role, name or pattern): what the screen
    shows a person) missing from the tree, on the focus landing on something the tree offers
    as no control, out of sight or not drawn as focused, and on a control that Tab passes by.
    Prints the counts. A screen not `titled` leaves the window without a title of its own
    (its title bar shows the application's name). A sheet over the window is `within`: the
    keyboard stays inside it, so only its controls count."""
    got = settled_operable(j, screen, within, wanted)
    unnamed = [f"a {role} at {place(j, node)} has no name" for node, role, name in got
               if not name]
    if titled and not (j.window.name or "").strip():
        unnamed.append("the window has no name")
    def matches(role, name, r, n):
        return r == role and (n == name if isinstance(name, str) else bool(name.search(n)))
    unshowing = [(role, name) for role, name in wanted
                 if not any(matches(role, name, r, n) for _, r, n in got)]
    # From the first control Tab reaches round to it again, both ways.
    window = j.box(j.window)
    reached = watch.walk_places(["Tab"], 160, look=True)
    # One of `wanted` scrolled out of its view reads as not showing: it is in the tree all
    # the same, and Tab reaches it, scrolling it into view.
    missing = []
    for role, name in unshowing:
        label = name if isinstance(name, str) else name.pattern
        if not j.nodes(role, name, within=within or j.window, showing=False):
            missing.append(f"the {role} {label!r} is not in the tree")
        elif not any(matches(role, name, r, n) for (r, n), _, _ in reached):
            missing.append(f"the {role} {label!r} is out of view, and Tab does not reach it")
    unshown = [f"Tab gives the {role} {name!r} at {box} the keyboard without showing it"
               for (role, name), box in watch.unshown]
    j.shot(f"{screen}-tab")
    backwards = watch.walk_places(["shift+Tab"], 160)
    strays, unseen = [], []
    for (role, name), box, _ in reached + backwards:
        if role == "document web" and name:
            continue  # the page itself takes the keyboard on its way to its own controls
        if role not in OPERABLE_ROLES or not name:
            strays.append(f"Tab lands on a {role} {name!r} at {box}, which is no named control")
        elif not within_box(box, window):
            unseen.append(f"Tab leaves the {role} {name!r} out of sight at {box}")
    skipped = []
    for way, walked in (("Tab", reached), ("Shift+Tab", backwards)):
        left = [entry for entry, _, _ in walked]
        for node, role, name in got:
            if not takes_keyboard(j, node):
                continue
            if (role, name) in left:
                left.remove((role, name))
            else:
                skipped.append(f"{way} passes the {role} {name!r} at {place(j, node)}")
    print(f"{screen}: {len(got)} interactive, {len(unnamed)} unnamed, {len(missing)} missing, "
          f"{len(reached)} reached by Tab ({len(backwards)} by Shift+Tab), "
          f"{len(skipped)} passed by, {len(unshown)} focused unseen", flush=True)
    if os.environ.get("JOURNEY_DUMP"):
        for node, role, name in got:
            print(f"   {role:16} {name!r:40} {place(j, node)}"
                  f"{'' if takes_keyboard(j, node) else '  (no keyboard)'}", flush=True)
        for way, walked in (("Tab", reached), ("Shift+Tab", backwards)):
            print(f"   {way}: " + ", ".join(f"{r} {n!r}" for (r, n), _, _ in walked), flush=True)
    return [f"{screen}: {problem}"
            for problem in unnamed + missing + strays + unseen + unshown + skipped]


SIDEBAR = [("push button", "New Task"), ("list item", "Home"), ("list item", "Meetings"),
           ("list item", "Projects"), ("list item", "Schedules"), ("list item", "Customize"),
           ("push button", "More"), ("text", "Search tasks"),
           ("combo box", "Filter by agent"), ("push button", "Organize and filter"),
           ("push button", "Account")]
CUSTOMIZE = [("push button", "Back"), ("list item", "Agents"), ("list item", "Skills"),
             ("list item", "Connectors"), ("list item", "Browser"), ("list item", "MCP Servers")]


@journey("names_everywhere")
def names_everywhere(j):
    """The main screens in the accessibility tree: every control a person sees is there, with a
    name, and Tab and Shift+Tab reach each one, in sight."""
    j.start()
    watch = FocusWatch(j)
    problems = []
    try:
        problems += check_screen(j, watch, "Home", SIDEBAR + [
            ("push button", "Talk to Default Agent"), ("push button", re.compile(r"^Microphone")),
            ("push button", "Agents"), ("push button", "Awaiting"),
            ("push button", "Schedules"), ("push button", "Don't show this again"),
            ("push button", "Settings")])
        # Controls of one name side by side are told apart by their descriptions.
        problems += alike_told_apart(j, "push button", "Don't show this again")
        # What Home says, as a sighted person reads it.
        if not any("Welcome to Vantor" in text for text in texts_read(j)):
            problems.append(f"Home: the welcome is not in the tree, which reads {texts_read(j)}")
        # A disclosure says whether it is open.
        more = j.wait_node("push button", "More", within=j.window)
        if not (j.state(more, "expandable")
                and (j.state(more, "expanded") or j.state(more, "collapsed"))):
            problems.append("More reads neither expanded nor collapsed")
        new_task(j)
        j.send("Hello there")
        j.wait(lambda: "Hello, world" in j.transcript_text(), "the reply")
        wait_turn_done(j)
        # Something typed, so that Send is offered.
        j.click_node(j.composer())
        j.type("Next question")
        problems += check_screen(j, watch, "the chat screen", SIDEBAR + [
            ("list item", "Hello there"), ("push button", "Share"),
            ("push button", "Task Inspector"), ("push button", "Copy"),
            ("push button", "Retry"), ("push button", "Edit"), ("text", "Message"),
            ("push button", "Attach file"), ("combo box", "Agent"),
            ("push button", "Send")])
        # The date group's header folds its rows: it says whether it is open.
        today = j.wait_node("push button", "Today", within=j.window)
        if not (j.state(today, "expandable") and j.state(today, "expanded")):
            problems.append("the header Today reads neither expandable nor expanded")
        open_section(j, "Schedules")
        problems += check_screen(j, watch, "Schedules", SIDEBAR + [
            ("push button", "Create schedule"), ("text", "Search schedules"),
            ("push button", "Create in chat"), ("push button", "Create manually")])
        open_section(j, "Customize")
        problems += check_screen(j, watch, "Agents", CUSTOMIZE + [
            ("push button", "Create agent"), ("text", "Search agents"), ("radio button", "All"),
            ("radio button", "Official"), ("list item", "Default"), ("push button", "Chat"),
            ("push button", "Examples"), ("push button", "Configuration")])
        # The filters say which one is chosen.
        chips = {name: j.state(j.wait_node("radio button", name, within=j.window), "checked")
                 for name in ("All", "Official")}
        if chips != {"All": True, "Official": False}:
            problems.append(f"the agents' filters read checked {chips}, not All alone")
        open_section(j, "Skills")
        problems += check_screen(j, watch, "Skills", CUSTOMIZE + [
            ("push button", "Create skill"), ("text", "Search skills")])
        open_section(j, "Connectors")
        problems += check_screen(j, watch, "Connectors", CUSTOMIZE + [
            ("list item", "Slack"), ("list item", "LINE"), ("push button", "Refresh"),
            ("push button", "Connect Workspace")])
        j.key("ctrl+comma")
        j.wait_node("list item", "General", within=j.window)
        problems += check_screen(j, watch, "Settings", [
            ("push button", "Back"), ("list item", "General"), ("list item", "Voice"),
            ("list item", "Permissions"), ("radio button", "Light"), ("radio button", "Dark"),
            ("check box", "Show Island")])
    finally:
        watch.close()
    if problems:
        raise JourneyFailed("the keyboard and the accessibility tree:\n  "
                            + "\n  ".join(problems))
    j.stop()


def open_sheet(j, watch, role, name):
    """Tab to the control that opens a sheet, Return on it; the sheet (a dialog node) once it
    shows, with the opener."""
    opener = tab_to(watch, role, name)
    j.key("Return")
    sheet = j.wait(lambda: j.node("dialog", within=j.window), f"the sheet {name!r} opens")
    # A sheet is read by its title, as a dialog of the desktop is.
    if not (sheet.name or "").strip():
        raise JourneyFailed(f"the sheet {name!r} opened has no name")
    print(f"the sheet {sheet.name!r} opened", flush=True)
    return sheet, opener


def close_sheet(j, watch, sheet, opener, what):
    """Escape closes the sheet and gives the keyboard back to what opened it."""
    back = watch.next_focus(["Escape"])
    j.wait(lambda: j.node("dialog", within=j.window) is None, f"Escape closing {what}", 10)
    if back is None or focus_entry(back) != focus_entry(opener):
        raise JourneyFailed(f"Escape on {what} left the keyboard on "
                            f"{back and focus_entry(back)}, not on {focus_entry(opener)}")


@journey("names_in_sheets")
def names_in_sheets(j):
    """More pages and their sheets in the accessibility tree, as names_everywhere checks the
    main screens: the new schedule's sheet, Projects and its New Project sheet, the Skills page
    without skills, its new skill's sheet and its marketplace, a new agent's editor, the
    agents' global defaults and the MCP server editor with a variable. Each sheet takes the keyboard from the control that
    opened it, keeps it inside, and Escape closes it and gives the keyboard back."""
    j.start()
    watch = FocusWatch(j)
    problems = []
    try:
        open_section(j, "Schedules")
        j.wait_node("push button", "Create manually", within=j.window)
        sheet, opener = open_sheet(j, watch, "push button", "Create manually")
        problems += check_screen(j, watch, "the new schedule's sheet", [
            ("push button", "Morning News"), ("push button", "Weekly Report"),
            ("combo box", "Agent"), ("text", "Schedule (cron)"), ("text", "Prompt"),
            ("check box", "Continue context across runs"), ("push button", "Cancel"),
            ("push button", "Create")], within=sheet)
        close_sheet(j, watch, sheet, opener, "the new schedule's sheet")

        open_section(j, "Projects")
        problems += check_screen(j, watch, "Projects", SIDEBAR + [
            ("push button", "New Project"), ("text", "Search projects")])
        sheet, opener = open_sheet(j, watch, "push button", "New Project")
        problems += check_screen(j, watch, "the New Project sheet", [
            ("push button", "Close"), ("text", "Name"), ("text", "Description"),
            ("radio button", "Blue"),
            ("push button", "Custom color"), ("radio button", "Folder"),
            ("radio button", "Rocket"), ("push button", "Cancel"), ("push button", "Save")],
            within=sheet)
        close_sheet(j, watch, sheet, opener, "the New Project sheet")

        open_section(j, "Customize")
        open_section(j, "Skills")
        problems += check_screen(j, watch, "Skills without skills", CUSTOMIZE + [
            ("push button", "Create skill"), ("page tab", "Installed"),
            ("page tab", "Public store"), ("link", "Browse the marketplace"),
            ("push button", "Create in chat"), ("push button", "Create manually")])
        sheet, opener = open_sheet(j, watch, "push button", "Create manually")
        problems += check_screen(j, watch, "the new skill's sheet", [
            ("push button", "Start from scratch"),
            ("push button", "Drag & drop a ZIP file, or click to browse"),
            ("push button", "Cancel")], within=sheet)
        close_sheet(j, watch, sheet, opener, "the new skill's sheet")
        # The link opens the marketplace: Return on it, and the keyboard goes on to the
        # marketplace's tab.
        tab_to(watch, "link", "Browse the marketplace")
        landed = watch.next_focus(["Return"])
        j.wait(lambda: j.state(j.node("page tab", "Public store", within=j.window), "selected"),
               "the marketplace's tab chosen by the link", 10)
        if landed is None or focus_entry(landed) != ("page tab", "Public store"):
            raise JourneyFailed(f"the marketplace link left the keyboard on "
                                f"{landed and focus_entry(landed)}")
        j.wait_node("push button", "Install", within=j.window)
        problems += check_screen(j, watch, "the marketplace", CUSTOMIZE + [
            ("page tab", "Public store"), ("text", "Search skills"),
            ("list item", "pdf-tools"), ("push button", "Install")])

        # A new agent's editor.
        open_section(j, "Agents")
        j.click_on("push button", "Create agent", within=j.window)
        j.click_on("menu item", "Create manually")
        j.click_on("push button", "Start from scratch")
        fill(j, j.wait_node("text", "Agent name"), "Gardener")
        j.click_on("push button", "Create")
        j.wait_node("push button", "Choose Avatar", within=j.window)
        problems += check_screen(j, watch, "a new agent's editor", CUSTOMIZE + [
            ("push button", "Save"), ("push button", "Choose Avatar"),
            ("text", "Agent name"), ("text", "System Prompt"), ("text", "Memory")])
        j.click_on("push button", "Save", within=j.window)
        j.wait(lambda: j.node("push button", "Save", within=j.window) is None, "the agent saved")
        # The toast is read out as it comes, as a screen reader reads a notice.
        j.wait(lambda: j.heard("notice", "Agent saved"),
               "the toast \"Agent saved\" announced", 10)
        # And its words are there to read while it shows.
        j.wait(lambda: "Agent saved" in texts_read(j), "the toast's words in the tree", 10)

        j.click_on("push button", "Global Defaults", within=j.window)
        j.wait_node("push button", "Save & Apply", within=j.window)
        problems += check_screen(j, watch, "the agents' global defaults", CUSTOMIZE + [
            ("push button", "Save & Apply"), ("text", "Global Instructions"),
            ("check box", "Auto-approve tool calls"), ("push button", "Advanced Settings")])

        # The MCP server editor: Add Variable from the keys puts the keyboard in the new
        # variable's key field, and its masked value field is named too.
        open_section(j, "MCP Servers")
        j.wait_node("push button", "Add Server", within=j.window)
        sheet, opener = open_sheet(j, watch, "push button", "Add Server")
        tab_to(watch, "push button", "Add Variable", 12)
        landed = watch.next_focus(["space"])
        if landed is None or focus_entry(landed) != ("text", "KEY"):
            raise JourneyFailed(f"Add Variable left the keyboard on "
                                f"{landed and focus_entry(landed)}")
        problems += check_screen(j, watch, "the MCP server editor", [
            ("text", "Name"), ("radio button", "stdio (subprocess)"), ("text", "Command"),
            ("text", "Args"), ("text", "KEY"), ("password text", "value"),
            ("push button", "Remove"), ("push button", "Add Variable"),
            ("text", "Context (optional)"), ("push button", "Cancel")], within=sheet)
        close_sheet(j, watch, sheet, opener, "the MCP server editor")
    finally:
        watch.close()
    if problems:
        raise JourneyFailed("the keyboard and the accessibility tree:\n  "
                            + "\n  ".join(problems))
    j.stop()


@journey("tab_reaches")
def tab_reaches(j):
    """Tab walks Home and the chat screen: New Task, the sidebar's rows, the composer and Send."""
    j.start()
    watch = FocusWatch(j)
    try:
        # Home: from the window's first control round to it again.
        home = watch.walk(["Tab"], 80)
        j.shot("home-focus")
        print(f"Home: Tab reaches {len(home)}", flush=True)
        # The sidebar's rows are a list: Tab enters it, the arrow keys walk it.
        arrows = []
        for _ in range(len(home) + 1):
            node = watch.next_focus(["Tab"])
            if node is not None and node.getRoleName() == "list item" and node.name == "Home":
                arrows = [watch.next_focus([key]) for key in ("Down", "Down", "Up")]
                break
        walked = [n.name if n is not None else None for n in arrows]
        if (len(walked) != 3 or walked[0] != "Meetings" or walked[2] != "Meetings"
                or walked[1] in (None, "Home", "Meetings")):
            raise JourneyFailed(f"the arrow keys from Home walked {walked}")
        new_task(j)
        j.send("Hello there")
        j.wait(lambda: "Hello, world" in j.transcript_text(), "the reply")
        wait_turn_done(j)
        # Something typed, so that Send is offered: Tab leaves the composer for it.
        j.click_node(j.composer())
        j.type("Next question")
        chat = watch.walk(["Tab"], 80)
        j.shot("chat-focus")
        print(f"the chat screen: Tab reaches {len(chat)}", flush=True)
        if os.environ.get("JOURNEY_DUMP"):
            print(f"  Home: {home}\n  chat: {chat}", flush=True)
        backwards = watch.walk(["shift+Tab"], 80)
    finally:
        watch.close()
    rows = [("list item", r) for r in ("Home", "Schedules", "Customize")]
    rows.append(("push button", "More"))
    chat_wanted = [("push button", "New Task"), ("push button", "Send"), ("text", "Message"),
                   ("list item", "Hello there")] + rows
    missing = [f"{screen}: the {role} {name!r}"
               for screen, walked, wanted in (
                   ("Home", home, [("push button", "New Task")] + rows),
                   ("the chat screen", chat, chat_wanted),
                   ("the chat screen with Shift+Tab", backwards, chat_wanted))
               for role, name in wanted if (role, name) not in walked]
    if missing:
        raise JourneyFailed("the keyboard's focus never reaches:\n  " + "\n  ".join(missing))
    # The text typed stays as it was: Tab typed nothing into the composer.
    typed = j.text_of(j.composer())
    if "\t" in typed or "Next question" not in typed:
        raise JourneyFailed(f"Tab changed the composer's text: {typed!r}")
    j.stop()



def focus_entry(node):
    """A focused node as (role, name), or None once it is gone."""
    try:
        return node.getRoleName(), (node.name or "").strip()
    except Exception:
        return None


def tab_to(watch, role, name, limit=60):
    """Presses Tab until the node of that role and name (or a name the pattern finds) has the
    keyboard, and returns it."""
    for _ in range(limit):
        node = watch.next_focus(["Tab"])
        entry = node is not None and focus_entry(node)
        if entry and entry[0] == role and (entry[1] == name if isinstance(name, str)
                                           else name.search(entry[1])):
            return node
    raise JourneyFailed(f"Tab never reaches the {role} {name!r}")


@journey("keys_press_and_return")
def keys_press_and_return(j):
    """Return presses what has the keyboard: a sidebar row, the account button, a check box,
    a task's row once the task has its reply.
    The account menu and the command palette, opened from the keyboard, are walked with the
    arrow keys, their rows named; Escape closes them and gives the keyboard back to what had
    it."""
    j.start()
    watch = FocusWatch(j)
    entry = focus_entry
    try:
        # A row of the sidebar's list, walked to with the arrow keys, opens with Return.
        tab_to(watch, "list item", "Home")
        walked = [entry(watch.next_focus(["Down"])) for _ in range(3)]
        if walked[-1] != ("list item", "Schedules"):
            raise JourneyFailed(f"the arrow keys from Home walked {walked}")
        j.key("Return")
        j.wait_node("push button", "Create schedule", within=j.window)

        # The account menu: Return opens it on a named row, the arrow keys walk its rows and
        # Escape gives the keyboard back to the button.
        tab_to(watch, "push button", "Account")
        row = watch.next_focus(["Return"])
        if row is None or entry(row)[0] != "menu item" or not entry(row)[1]:
            raise JourneyFailed(f"Return on Account gave the keyboard to {row and entry(row)}")
        rows = [entry(n) for n in j.nodes("menu item", within=j.window)]
        unnamed = [r for r in rows if r is None or not r[1]]
        if len(rows) < 2 or unnamed:
            raise JourneyFailed(f"the account menu's rows read {rows}")
        following = watch.next_focus(["Down"])
        if (following is None or entry(following) == entry(row)
                or entry(following)[0] != "menu item"):
            raise JourneyFailed(f"the down arrow went from {entry(row)} to "
                                f"{following and entry(following)}")
        back = watch.next_focus(["Escape"])
        if back is None or entry(back) != ("push button", "Account"):
            raise JourneyFailed(f"Escape left the keyboard on {back and entry(back)}, not on "
                                f"Account")

        # The command palette: its field takes the keyboard, every row is named, the arrow
        # keys move the chosen row, and Escape gives the keyboard back. The pointer rests
        # where the palette's third row comes: a pointer that did not move chooses nothing.
        wx, wy, ww, _ = j.box(j.window)
        j.hover(wx + ww / 2, wy + 80 + 150)
        field = watch.next_focus(["ctrl+k"])
        if field is None or entry(field)[0] != "text":
            raise JourneyFailed(f"Ctrl+K gave the keyboard to {field and entry(field)}")
        # The palette's rows: the list items in the field's column, below it.
        fx, fy, fw, _ = j.box(field)

        def palette_rows():
            rows = []
            for node in j.nodes("list item", within=j.window):
                try:
                    x, y, w, _ = j.box(node)
                    if y > fy and x >= fx - 80 and x + w <= fx + fw + 80:
                        rows.append(node)
                except Exception:
                    continue
            return rows

        def chosen():
            for node in palette_rows():
                try:
                    if j.state(node, "selected"):
                        return entry(node)
                except Exception:
                    continue
            return None
        rows = [entry(n) for n in j.wait(palette_rows, "the command palette's rows", 10)]
        if len(rows) < 2 or any(r is None or not r[1] for r in rows):
            raise JourneyFailed(f"the command palette's rows read {rows}")
        first = j.wait(chosen, "a chosen row of the command palette", 10)
        if first != rows[0]:
            raise JourneyFailed(f"the palette opened with {first} chosen, not its first row "
                                f"{rows[0]}: the resting pointer took the choice")
        j.key("Down")
        j.wait(lambda: chosen() not in (None, first), "the down arrow choosing the next row", 10)
        # The chosen row is read out while the keyboard stays in the field.
        j.wait(lambda: j.heard("notice", chosen()[1]),
               "the chosen row announced", 10)
        # Tab keeps the keyboard in the palette, not on the dimmed page behind it.
        for keys in (["Tab"], ["shift+Tab"]):
            moved = watch.next_focus(keys, timeout=2)
            if moved is not None and entry(moved) != entry(field):
                raise JourneyFailed(f"{keys[0]} in the palette gave the keyboard to "
                                    f"{entry(moved)}")
        back = watch.next_focus(["Escape"])
        if back is None or entry(back) != ("push button", "Account"):
            raise JourneyFailed(f"Escape on the palette left the keyboard on "
                                f"{back and entry(back)}, not on Account")

        # A check box of Settings flips with Return and back with Space.
        j.key("ctrl+comma")
        j.wait_node("list item", "General", within=j.window)
        box = tab_to(watch, "check box", "Island sounds")
        was = j.state(box, "checked")
        for key in ("Return", "space"):
            j.key(key)
            j.wait(lambda: j.state(box, "checked") != was, f"{key} flipping the check box", 10)
            was = not was

        # A task's row in the sidebar, once the task has its reply, opens it with Return.
        j.click_on("push button", "Back")
        new_task(j)
        j.send("Hello there")
        j.wait(lambda: "Hello, world" in j.transcript_text(), "the reply")
        wait_turn_done(j)
        open_section(j, "Schedules")
        j.wait_node("push button", "Create schedule", within=j.window)
        tab_to(watch, "list item", "Hello there")
        j.key("Return")
        j.wait(lambda: j.node("push button", "Create schedule", within=j.window) is None
               and "Hello, world" in j.transcript_text(), "the task opened by Return on its row")
    finally:
        watch.close()
    j.stop()


def menu_rows(j):
    """The rows of the menus open now: menu items that are not the menu bar's titles."""
    rows = []
    for node in j.nodes("menu item"):
        try:
            if node.parent.getRoleName() != "menu bar":
                rows.append(node)
        except Exception:
            continue  # redrawn meanwhile
    return rows


@journey("menu_bar_keys")
def menu_bar_keys(j):
    """F10 and Alt with a title's letter open the menu bar's menus, a dropdown opens with Space;
    the arrow keys walk them, and Escape gives the keyboard back to what had it. A dimmed
    control (the empty composer's Send, "Check for Updates…") reads as not enabled."""
    j.start()
    new_task(j)
    menu_items = lambda: {n.name for n in menu_rows(j)}

    def lit(node):
        """Whether a screen reader hears the node as one that can be used: enabled and
        sensitive (both, or neither, for a sound tree). A change tells of each of the two
        in an event of its own, so they may differ for a moment as it is told; they are to
        agree once it has been."""
        def agreed():
            enabled, sensitive = j.state(node, "enabled"), j.state(node, "sensitive")
            return (enabled,) if enabled == sensitive else None
        return j.wait(agreed, f"the {node.getRoleName()} {node.name!r} read as enabled and "
                              "sensitive alike", 10)[0]
    # The empty composer's Send is dimmed, and read so; something typed lights it.
    send = j.wait_node("push button", "Send", within=j.window)
    if lit(send):
        raise JourneyFailed("the dimmed Send of an empty composer reads as enabled")
    j.type("lit")
    j.wait(lambda: lit(send), "Send read as enabled once something is typed", 10)
    j.key("ctrl+a", "BackSpace")
    j.wait(lambda: not lit(send), "Send read as dimmed again once the text is gone", 10)

    def row_with_keyboard():
        # The menu shows before its first row takes the keyboard, which a person sees
        # highlighted: the keys go on from there.
        for node in menu_rows(j):
            try:
                if j.state(node, "focused"):
                    return True
            except Exception:
                continue  # redrawn meanwhile
        return False
    j.key("F10")
    j.wait(lambda: "Quit Vantor Dadeziz" in menu_items(), "the File menu after F10", 10)
    j.wait(row_with_keyboard, "a row of the File menu with the keyboard", 10)
    # Without an update source the File menu's "Check for Updates…" is dimmed, and read so.
    updates = j.wait_node("menu item", "Check for Updates…")
    if lit(updates):
        raise JourneyFailed("the dimmed \"Check for Updates…\" reads as enabled")
    j.key("Right")
    j.wait(lambda: "Tasks" in menu_items() and "Quit Vantor Dadeziz" not in menu_items(),
           "the Window menu after the right arrow", 10)
    j.key("Escape")
    j.wait(lambda: not menu_items(), "the menus closed by Escape", 10)
    j.type("typed after the menu")
    j.wait(lambda: "typed after the menu" in j.text_of(j.composer()),
           "what is typed next in the composer", 10)
    j.key("alt+w")
    j.wait(lambda: "Tasks" in menu_items(), "the Window menu after Alt+W", 10)
    j.key("Escape")
    j.wait(lambda: not menu_items(), "the menus closed by Escape", 10)
    # A dropdown of the composer: Tab reaches it, Space opens it, the arrow keys walk its rows
    # and Escape gives the keyboard back to it.
    watch = FocusWatch(j)
    try:
        picker = None
        for _ in range(8):
            node = watch.next_focus(["Tab"])
            # The picker is named by what it picks and reads the task's agent, the default
            # one here, as its value.
            if node is not None and node.name == "Agent" and node.description == "Default":
                picker = (node.getRoleName(), node.name)
                break
        if picker is None:
            raise JourneyFailed("Tab from the composer never reaches its agent picker")
        chosen = watch.next_focus(["space"])
        if chosen is None or chosen.name != "Default":
            raise JourneyFailed("Space on the agent picker does not give its chosen row the "
                                "keyboard")
        row = watch.next_focus(["Down"])
        if row is None or row.name == "Default":
            raise JourneyFailed("the arrow keys do not walk the agent picker's rows")
        back = watch.next_focus(["Escape"])
        if back is None or (back.getRoleName(), back.name) != picker:
            raise JourneyFailed(f"Escape left the keyboard on {back and back.name!r}, "
                                f"not on the picker {picker[1]!r}")
    finally:
        watch.close()
    j.stop()



@journey("agent_and_skill")
def agent_and_skill(j):
    """A new agent made from scratch is selected with its editor open; a skill installed from
    the official list shows among the installed ones, used with the General Agent, with its
    menu; the sheet's cards, the skill page's tabs and its rows are named and work from the
    keyboard."""
    j.start()
    open_section(j, "Customize")
    open_section(j, "Agents")
    j.click_on("push button", "Create agent")
    j.click_on("menu item", "Create manually")
    j.wait_node("push button", "Start from scratch")
    j.wait_node("push button", "Copy Writer")
    j.shot("new-agent-sheet")
    watch = FocusWatch(j)
    try:
        # Tab reaches the sheet's cards, the arrows "Start from scratch"; Space on it goes on
        # to the name.
        arrows_to_start_from_scratch(watch)
        field = watch.next_focus(["space"])
        if field is None or field.getRoleName() != "text":
            raise JourneyFailed("Space on Start from scratch does not give the name field the "
                                "keyboard")
    finally:
        watch.close()
    j.type("Research Buddy")
    j.key("Return")
    # The next screen the sheet promises: the new agent's editor, the agent chosen in the list.
    j.wait_node("push button", "Save", within=j.window)
    j.wait(lambda: j.state(j.node("list item", "Research Buddy", within=j.window), "selected"),
           "the new agent chosen in the list")
    j.shot("new-agent-editor")
    # The editor's Back, right of the sidebar's.
    j.click(*j.wait(lambda: max((j.center(n) for n in j.nodes("push button", "Back",
                                                                within=j.window)),
                                default=None), "the editor's Back"))
    j.wait(lambda: j.node("push button", "Save", within=j.window) is None, "the editor closed")

    open_section(j, "Skills")
    choose_skills_tab(j, "Official")
    # The official list from the keyboard: a row chosen with Space keeps the keyboard as the
    # list is drawn afresh, so the arrow keys go on from it.
    watch = FocusWatch(j)
    try:
        tab_to(watch, "list item", "Docx", 20)
        node = watch.next_focus(["Down"])
        if node is None or node.name != "csv":
            raise JourneyFailed(f"Down from Docx reached {node and node.name!r}, not csv")
        watch.next_focus(["space"], timeout=3)
        j.wait(lambda: j.state(j.node("list item", "csv", within=j.window), "selected"),
               "csv chosen by Space")
        node = watch.next_focus(["Up"])
        if node is None or node.name != "Docx":
            raise JourneyFailed(f"Up after choosing csv reached {node and node.name!r}, not "
                                "Docx: the chosen row lost the keyboard")
        watch.next_focus(["space"], timeout=3)
        j.wait(lambda: j.state(j.node("list item", "Docx", within=j.window), "selected"),
               "Docx chosen by Space")
    finally:
        watch.close()
    j.click_on("push button", "Install", within=j.window)
    j.wait(lambda: j.node("push button", "Install", within=j.window) is None,
           "the Install button gone once the skill is in", 30)
    # The installed list, from the keyboard: the tab, the row, its switch and its menu.
    tab = j.wait_node("page tab", "Installed", within=j.window)
    watch = FocusWatch(j)
    try:
        tab_to(watch, "page tab", "Installed", 20)
        watch.next_focus(["space"], timeout=2)
        j.wait(lambda: j.state(tab, "selected"), "the Installed tab chosen by Space")
        row = None
        for _ in range(8):
            node = watch.next_focus(["Tab"])
            if node is not None and (node.getRoleName(), node.name) == ("list item", "Docx"):
                row = node
                break
        if row is None:
            raise JourneyFailed("Tab never reaches the installed Docx row")
        switch = j.wait_node(None, "Docx \u2014 Use with the General Agent", within=j.window)
        if not j.state(switch, "checked"):
            raise JourneyFailed("the installed skill is not used with the General Agent")
        j.key("Menu")
        j.wait_node("menu item", "Uninstall", timeout=10)
        j.shot("installed-menu")
        j.key("Escape")
        j.wait(lambda: not j.nodes("menu item", "Uninstall"), "the row's menu closed")
    finally:
        watch.close()
    j.stop()



@journey("native_transcript_reads")
def native_transcript_reads(j):
    """The native transcript is read by a screen reader: the author, the time and the reply's
    text are in the accessibility tree."""
    j.start("--native-transcript")
    new_task(j)
    j.send("Hello there")

    def readable():
        texts = []
        for node in j.nodes(within=j.window):
            try:
                if node.getRoleName() in ("label", "static"):
                    texts.append(node.name or "")
            except Exception:
                continue
        return texts if any("Hello, world" in t for t in texts) else None
    try:
        texts = j.wait(readable, "the reply's text in the accessibility tree", 30)
    finally:
        j.shot("native")
    if not any("Hello there" in t for t in texts):
        raise JourneyFailed(f"the sent message is not in the accessibility tree: {texts}")
    if not any(re.search(r"\d:\d\d", t) for t in texts):
        raise JourneyFailed(f"no message time in the accessibility tree: {texts}")
    # Each message's Copy says whose message it copies.
    wait_turn_done(j)
    problems = alike_told_apart(j, "push button", "Copy message")
    if problems:
        raise JourneyFailed("; ".join(problems))
    j.stop()


def read_message(j, text):
    """What a screen reader reads of the message that holds the text: the lines of the
    smallest part of the page around the text that also says when it was written."""
    page = j.transcript()
    found = j.nodes("label", text, within=page, showing=False) if page is not None else []
    if not found:
        return None
    node = found[0]
    for _ in range(6):
        node = node.parent
        if node is None or node.getRoleName() == "document web":
            return None
        # All of it, drawn or not: a screen reader reads what is there only for it too.
        lines = [(n.name or "").strip() for n in j.nodes("label", within=node, showing=False)]
        lines = [line for line in lines if line]
        if any(re.search(r"\d:\d\d", line) for line in lines):
            return lines
    return None


def page_focus_faults(j, page):
    """The nodes of the page that say they have the keyboard's focus, its document aside: the
    web engine calls a page's document focused whenever nothing in the page is, wherever the
    keyboard is."""
    faults = []
    for node in j.nodes(within=page, showing=False):
        try:
            if node.getRoleName() != "document web" and j.state(node, "focused"):
                faults.append(f"{node.getRoleName()} {node.name!r}")
        except Exception:
            continue
    return faults


def keyboard_leaves_page(j):
    """The keyboard goes into the page with Shift+Tab from the composer and out of it again by
    a click on another control of the window: from then on that control alone says it is
    focused (a screen reader finds one focused thing, not two), and Shift+Tab from the composer
    still enters the page."""
    page = j.transcript()
    cases = [("a click on the composer", j.composer),
             ("a click on the sidebar's search", lambda: j.node("text", "Search tasks",
                                                                 within=j.window))]
    problems = []
    for what, control in cases:
        j.click_node(j.wait(j.composer, "the composer"))
        j.wait(lambda: j.state(j.composer(), "focused"), "the keyboard in the composer", 10)
        j.key("shift+Tab")
        try:
            j.wait(lambda: page_focus_faults(j, page), "Shift+Tab from the composer to a control "
                   "of the page", 10)
        except JourneyFailed as failed:
            problems.append(str(failed))
            continue
        j.click_node(j.wait(control, f"the control for {what}"))
        j.wait(lambda: j.state(control(), "focused"), f"the keyboard moved by {what}", 10)
        try:
            j.wait(lambda: not page_focus_faults(j, page), f"the page's focus gone after {what}",
                   10)
        except JourneyFailed:
            problems.append(f"after {what}, the page's {', '.join(page_focus_faults(j, page))} "
                            f"still says it is focused")
    if problems:
        raise JourneyFailed("the keyboard's focus with the page:\n  " + "\n  ".join(problems))


@journey("web_transcript_reads")
def web_transcript_reads(j):
    """The web transcript reads to a screen reader: each message with its author, its time and
    its words, and a card as one named group whose buttons assistive technology can press; the
    page lets the keyboard's focus go when the keyboard goes elsewhere (keyboard_leaves_page)."""
    j.start()
    new_task(j)
    j.send("Hello there")
    j.wait(lambda: "Hello, world" in j.transcript_text(), "the reply")
    wait_turn_done(j)
    keyboard_leaves_page(j)
    j.send("Run it [approval]")
    page = j.transcript()
    j.wait_node("push button", "Allow Once", within=page, timeout=30)
    j.shot("approval")
    problems = []
    # A message of one's own and a reply that goes on from the one before it: neither draws
    # its author, both read it.
    for text, author in (("Hello there", "You"), ("Hello, world", "Vantor")):
        lines = j.wait(lambda: read_message(j, text), f"the message {text!r} read whole", 10)
        times = [i for i, line in enumerate(lines) if re.search(r"\d:\d\d", line)]
        if author not in lines or lines.index(author) > times[0] or text not in lines:
            problems.append(f"the message {text!r} reads {lines}, not its author {author!r}, "
                            f"its time and its words")
    # The card as the page has it now: the page may draw it anew after it first showed (a busy
    # machine reads that first drawing), so its nodes are looked up again until they read whole.
    seen = [("nothing", "", [])]

    def card_reads():
        card = j.node("push button", "Allow Once", within=page).parent
        buttons = {n.name for n in j.nodes("push button", within=card)}
        seen[0] = (card.getRoleName(), card.name, sorted(buttons))
        return card.name and {"Deny", "Allow Once", "Always Allow"} <= buttons
    try:
        j.wait(card_reads, "the approval card read as one named group with its buttons", 10)
    except JourneyFailed:
        problems.append("the approval card reads as {} {!r} with the buttons {}".format(*seen[0]))
    if problems:
        raise JourneyFailed("the transcript to a screen reader:\n  " + "\n  ".join(problems))
    # Pressed as a screen reader presses it: the keyboard's focus moved onto the button, then
    # Return. The card is answered and the turn goes on.

    def focus_by_action():
        action = j.node("push button", "Allow Once", within=page).queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if "SetFocus" not in names:
            raise JourneyFailed(f"the card's button offers the actions {names}, not SetFocus")
        return action.doAction(names.index("SetFocus")) or True
    j.wait(focus_by_action, "the card's button's SetFocus action", 10)
    j.wait(lambda: j.state(j.node("push button", "Allow Once", within=page), "focused"),
           "the focus on the card's button", 10)
    j.key("Return")
    j.wait(lambda: j.node("push button", "Allow Once", within=page) is None,
           "the approval card answered through its button's action")
    # The keyboard went back to the composer with the buttons.
    j.type("noted")
    j.wait(lambda: "noted" in j.text_of(j.composer()), "the words typed after the answer in the "
           "composer", 10)
    wait_turn_done(j)


def island_titles():
    """The island window's title in each language the application speaks."""
    if not ISLAND_TITLES:
        ISLAND_TITLES.update(translated(lang, "Island.WindowTitle") for lang in LANGUAGE_FILES)
    return ISLAND_TITLES


ISLAND_TITLES = set()


def island(j):
    """The island's window, while it shows, by its title in the language the application
    speaks."""
    titles = island_titles()
    return next((f for f in j.nodes("frame") if f.name in titles), None)


def island_words(j):
    """Every word the island shows or tells a screen reader, whichever of its forms is open."""
    shown = island(j)
    if shown is None:
        return ""
    nodes = j.nodes(within=shown)
    return "\n".join([j.text_of(shown)] + [n.name or "" for n in nodes]
                     + [n.description or "" for n in nodes])


@journey("meeting_notes_arrive")
def meeting_notes_arrive(j):
    """A recorded meeting's notes arrive as a task in the sidebar while the application runs, and
    the island's row of the meeting opens that task."""
    record_a_meeting(j)
    # Named after what was said, as the engine names a conversation.
    notes = re.compile(r"^Meeting notes")
    try:
        j.wait(lambda: j.node("list item", notes, within=j.window),
               "the notes' task in the sidebar", 60)
    finally:
        j.shot("notes-listed")

    # The island's row of the meeting: between its call button and its new-task button.
    j.click(*j.center(j.wait(lambda: island(j), "the island")))
    start_call = j.wait(lambda: j.node("push button", re.compile(r"^Talk to"), within=island(j)),
                        "the island's list")
    new_task_button = j.wait_node("push button", "Start a new task", within=island(j))
    x, y, width, height = j.box(start_call)
    below = j.box(new_task_button)[1]
    j.click(x + width / 2, (y + height + below) / 2)
    try:
        j.wait(lambda: j.node("heading", notes, within=j.window)
               or ("The meeting notes are saved." in j.transcript_text()),
               "the notes' task on screen", 30)
    finally:
        j.shot("notes-open")
    j.stop()


@journey("voice_call_starts")
def voice_call_starts(j):
    """On a fresh home the first call asks for the microphone; Allow (Return) is kept, and the
    call connects, then and after a restart, without the question again."""
    j.start_sound_server()
    j.ask_microphone()
    j.start()
    question = "Use the microphone for voice calls?"

    def call():
        # The call button is dimmed until the voice engine is ready: pressed then, it does
        # nothing, as it should.
        talk = re.compile(r"^Talk to")
        j.wait(lambda: j.state(j.node(None, talk, within=j.window), "enabled"),
               "the call button to be offered", 30)
        j.click_on(None, talk, within=j.window)

    def connected(what):
        try:
            j.wait(lambda: j.node(None, re.compile(r"^On call"), within=j.window), what)
            # Nothing was said yet: the call listens, it does not think.
            j.wait(lambda: j.node(None, "On call · Listening", within=j.window),
                   what + " to listen before anything was said")
        finally:
            j.shot(what.replace(" ", "-"))

    call()
    j.wait(lambda: j.node(None, question), "the microphone question")
    j.key("Return")
    connected("the call after Allow")
    if j.microphone_answer() != "granted":
        raise JourneyFailed(f"the answer is not kept: {j.microphone_answer()!r}")
    j.click_on("push button", "End call", within=j.window)
    j.wait(lambda: j.node(None, re.compile(r"^Talk to"), within=j.window), "the call's end")

    j.restart()
    call()
    connected("the call after a restart")
    if j.node(None, question):
        raise JourneyFailed("the microphone question came back after a restart")

@journey("risk_window_denied")
def risk_window_denied(j):
    """The confirmation of a consequential computer-use action never holds the person: Deny is
    reached from the keyboard and refuses the action; a confirmation whose details cannot be
    verified cannot be confirmed, and Escape refuses it."""
    import datetime
    j.use_stub_control()
    j.start()
    revisions = iter(range(100, 200))

    def utc(seconds):
        return (datetime.datetime.now(datetime.timezone.utc)
                + datetime.timedelta(seconds=seconds)).strftime("%Y-%m-%dT%H:%M:%SZ")

    def ask(intent, expires):
        """The agent pauses before sending in Mail until the person decides."""
        return risk_marker(j, intent, expires, next(revisions))

    def gone(what, timeout=20):
        j.wait(lambda: not any(f.name == "Confirm consequential action"
                               for f in j.nodes("frame")), what, timeout)

    # Details that can be verified: the send to Ann, denied from the keyboard.
    intent, expires = "cri_DDDDDDDDDDDDDDDDDDDDDA", utc(120)
    send_intent(j, intent, expires)
    window = ask(intent, expires)
    send = j.wait_node("push button", "Send", within=window)
    j.wait(lambda: j.state(send, "enabled"), "the details to be verified")
    j.shot("ready")
    deny = j.wait_node("push button", "Deny", within=window)
    j.click_node(window)
    for _ in range(8):
        if j.state(deny, "focused"):
            break
        j.key("Tab")
        time.sleep(0.2)
    j.wait(lambda: j.state(deny, "focused"), "Deny to take the keyboard")
    j.key("space")
    gone("the window to go after Deny")
    bodies = [r["body"] for r in j.stub_control(
        "GET", f"/control/requests?path=/local/computer-use/risk-intents/{intent}/decision")]
    if not bodies or '"deny"' not in bodies[-1]:
        raise JourneyFailed(f"no deny reached the engine: {bodies}")

    # Details that cannot be had: never confirmed, but Escape refuses the action.
    intent = "cri_EEEEEEEEEEEEEEEEEEEEEA"
    j.stub_control("POST", "/control/computer-use/reply", {
        "method": "GET", "path": "/local/computer-use/risk-intents/" + intent, "status": 500,
        "body": '{"error":"down"}'})
    window = ask(intent, utc(120))
    j.wait(lambda: "Exact action details could not be verified. Confirmation is disabled."
           in j.text_of(window), "the details to fail")
    j.shot("unverified")
    if j.state(j.wait_node("push button", "Confirm", within=window), "enabled"):
        raise JourneyFailed("unverified details can be confirmed")
    j.click_node(window)
    j.key("Escape")
    gone("the window to go after Escape")
    bodies = [r["body"] for r in j.stub_control(
        "GET", f"/control/requests?path=/local/computer-use/risk-intents/{intent}/decision")]
    if not bodies or '"deny"' not in bodies[-1]:
        raise JourneyFailed(f"Escape sent no deny: {bodies}")
    j.stop()


# ---- issue 174: a risk window that can always be refused; consent before a first recording ----

def risk_marker(j, intent, expires, revision):
    """The agent, about to send in Mail, waits for the person's decision on `intent`; the
    confirmation's window."""
    j.stub_control("POST", "/control/computer-use/coordinator", {
        "revision": revision,
        "activity": {
            "lease_id": "lease-1", "session_id": "session-1", "lease_state": "active",
            "action_phase": "acting", "action_kind": "click", "execution_lane": "foreground",
            "source_kind": "slack", "target_bundle_id": "com.example.mail",
            "target_app_name": "Mail", "ts": risk_utc(0),
            "consequential_risk": {"schema_version": 1, "required": True, "kind": "send",
                                   "intent_id": intent, "expires_at": expires}}})
    return j.wait(lambda: next((f for f in j.nodes("frame")
                                if f.name == "Confirm consequential action"), None),
                  "the confirmation's window")


def send_intent(j, intent, expires, recipient="Ann"):
    """The exact details of a send to `recipient` in Mail that the engine vouches for, kept by
    the stand-in under `intent` (so a confirmation of it offers Deny and Send)."""
    j.stub_control("POST", "/control/computer-use/risk-intent", {"intent": {
        "schema_version": 1, "intent_id": intent, "request_id": "req-" + intent[-4:],
        "kind": "send", "expires_at": expires,
        "target": {
            "app_name": "Mail", "bundle_id": "com.example.mail", "pid": 1,
            "window_id": 4294967295, "state_id": "s_0123456789abcdef", "action_kind": "click",
            "execution_path": "synthetic_coordinate", "element_ref": "e0", "role": "AXButton",
            "fingerprint": "axf_" + "0123456789abcdef" * 4,
            "coordinate_authority": {
                "element_path": "window[0]/AXGroup[1]/AXButton[3]", "frame_id": "frame-abc.1",
                "frame_expires_at": risk_utc(720), "final_image_sha256": "fedcba9876543210" * 4,
                "topology_ref": {"topology_id": "topo-1", "generation": 7},
                "helper_boot_id": "boot:7", "display_id": 69733382,
                "source_pixel": {"x": 0, "y": 2147483647},
                "quartz_point": {"x": 100.0, "y": 1.5e-7}}},
        "send": {"destination_kind": "recipient", "destination_label": recipient,
                 "payload_kind": "current_composer"},
        "delete": None, "purchase": None}})


def risk_utc(seconds):
    import datetime
    return (datetime.datetime.now(datetime.timezone.utc)
            + datetime.timedelta(seconds=seconds)).strftime("%Y-%m-%dT%H:%M:%SZ")


def click_close_box(j, title):
    """A click on the close box of the title bar the window manager draws around `title`, once
    the window manager has placed and framed the window where it stays: a window just shown may
    still be moved or decorated, slowly on a busy machine."""
    last = [None]

    def placed():
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^" + title],
                               env=j.desktop.env, capture_output=True, text=True).stdout.split()
        if not found:
            return None
        extents = subprocess.run(["xprop", "-id", found[-1], "_NET_FRAME_EXTENTS"],
                                 env=j.desktop.env, capture_output=True, text=True).stdout
        numbers = [int(n) for n in re.findall(r"\d+", extents.split("=", 1)[-1])]
        if len(numbers) != 4:
            return None
        frame = next(f for f in j.nodes("frame") if f.name == title)
        got = (tuple(numbers), j.box(frame))
        steady = got == last[0]
        last[0] = got
        return got if steady else None
    (left, right, top, bottom), (x, y, width, height) = j.wait(
        placed, f"the window {title!r} framed in its place")
    # The close box is the last of the title bar's buttons, square in its height.
    at = (x + width + right - top / 2 - 1, y - top / 2)
    if at[1] < 0 or at[0] < 0:
        raise JourneyFailed(f"the title bar of {title!r} is off the screen: the window at "
                            f"{(x, y, width, height)}, its frame's edges {(left, right, top, bottom)}")
    j.click(*at)


def risk_decisions(j, intent):
    return [r["body"] for r in j.stub_control(
        "GET", f"/control/requests?path=/local/computer-use/risk-intents/{intent}/decision")]


@journey("risk_window_close_box")
def risk_window_close_box(j):
    """The title bar's close box refuses an action whose details cannot be verified; a
    confirmation left unanswered says at its expiry that the action was not performed, and the
    close box then only closes its window."""
    j.use_stub_control()
    j.start()
    title = "Confirm consequential action"
    intent = "cri_FFFFFFFFFFFFFFFFFFFFFA"
    j.stub_control("POST", "/control/computer-use/reply", {
        "method": "GET", "path": "/local/computer-use/risk-intents/" + intent, "status": 500,
        "body": '{"error":"down"}'})
    window = risk_marker(j, intent, risk_utc(120), 100)
    j.wait(lambda: "Exact action details could not be verified. Confirmation is disabled."
           in j.text_of(window), "the details to fail")
    j.wait(lambda: j.state(j.node("push button", "Deny", within=window), "enabled"),
           "Deny to be offered")
    click_close_box(j, title)
    j.wait(lambda: not any(f.name == title for f in j.nodes("frame")),
           "the window to go after its close box")
    if '"deny"' not in "".join(risk_decisions(j, intent)):
        raise JourneyFailed(f"the close box sent no deny: {risk_decisions(j, intent)}")

    # Unanswered: the expiry is told, and nothing is sent.
    intent = "cri_GGGGGGGGGGGGGGGGGGGGGA"
    j.stub_control("POST", "/control/computer-use/reply", {
        "method": "GET", "path": "/local/computer-use/risk-intents/" + intent, "status": 500,
        "body": '{"error":"down"}'})
    window = risk_marker(j, intent, risk_utc(6), 101)
    told = "This confirmation expired. Vantor will not perform the action."
    try:
        j.wait(lambda: told in j.text_of(window), "the expiry to be told", 20)
    finally:
        j.shot("expired")
    click_close_box(j, title)
    j.wait(lambda: not any(f.name == title for f in j.nodes("frame")),
           "the expired window to close")
    if risk_decisions(j, intent):
        raise JourneyFailed(f"a decision was sent after the expiry: {risk_decisions(j, intent)}")
    j.stop()


@journey("meeting_recording_asks")
def meeting_recording_asks(j):
    """The first recording says what it captures (the microphone and this computer's sound) in
    the window's own question; Allow (Return) is kept, for meetings and for the microphone, and
    the next recording starts without the question."""
    j.start_sound_server()
    j.ask_microphone()
    j.start()
    question = "Record meetings?"
    j.click_on("push button", "Record Meeting", within=j.window)
    try:
        j.wait(lambda: j.node(None, question), "the recording's question")
    finally:
        j.shot("question")
    body = next((n for n in j.nodes() if "the sound this computer plays" in (n.name or "")
                 or "the sound this computer plays" in (n.description or "")), None)
    if body is None:
        raise JourneyFailed("the question does not say that this computer's sound is recorded")
    j.key("Return")
    j.wait_node("push button", "Stop Recording")
    # The Meetings page says that it records, and for how long.
    j.click_on(None, "Meetings", within=j.window)
    try:
        j.wait(lambda: j.node(None, re.compile(r"^\d\d:\d\d$"), within=j.window),
               "the recording's running time")
    finally:
        j.shot("recording")
    if j.node(None, "Saving recording…", within=j.window):
        raise JourneyFailed("the recording under way reads as being saved")
    path = os.path.join(j.env["XDG_CONFIG_HOME"], "run.morvane.quillmar", "defaults.ini")
    with open(path) as f:
        kept = f.read()
    if "meetingRecordingConsent=granted" not in kept or "microphoneConsent=granted" not in kept:
        raise JourneyFailed(f"the answer is not kept: {kept!r}")
    j.click_on("push button", "Stop Recording", within=j.window)
    j.wait_node("push button", "Record Meeting")
    j.click_on("push button", "Record Meeting", within=j.window)
    j.wait_node("push button", "Stop Recording")
    if j.node(None, question):
        raise JourneyFailed("the question came back for the second recording")
    j.stop()


def record_a_meeting(j):
    """A start with recording allowed, and a few seconds of a meeting recorded by hand."""
    j.start_sound_server()
    j.start_cloud()
    j.allow_microphone(meetings=True)
    j.start()
    j.click_on("push button", "Record Meeting", within=j.window)
    j.wait_node("push button", "Stop Recording")
    j.play_into_microphone(3)
    j.click_on("push button", "Stop Recording", within=j.window)


@journey("meeting_notes_found")
def meeting_notes_found(j):
    """A recording's notes task is named after what was said; the notes file is the turn's
    deliverable: it shows in the task and in its inspector, and opens from the task."""
    record_a_meeting(j)
    named = re.compile(r"^Meeting notes: \S")
    try:
        task = j.wait(lambda: j.node("list item", named, within=j.window),
                      "the notes' task, named, in the sidebar", 60)
    finally:
        j.shot("notes-named")
    if "meeting transcript" in (task.name or ""):
        raise JourneyFailed(f"the task is named after the prompt: {task.name!r}")
    j.click_node(task)
    j.wait(lambda: "The meeting notes are saved." in j.transcript_text(),
           "the notes' task on screen")
    j.click_on("push button", "Task Inspector", within=j.window)
    j.click_on(None, "Artifacts", within=j.window)
    try:
        j.wait(lambda: "No artifacts yet" not in j.text_of(j.window)
               and len(j.nodes(None, re.compile(r"^Meeting notes\b(?!:)"), within=j.window)) >= 2,
               "the notes among the inspector's artifacts")
    finally:
        j.shot("inspector")
    # The notes open from the task: what the file says is shown.
    j.click_on("push button", re.compile(r"^Meeting notes Document"), within=j.window)
    try:
        j.wait(lambda: "Welcome, everyone." in j.text_of(j.window)
               and "Notes of meeting" in j.text_of(j.window), "the notes opened")
    finally:
        j.shot("notes-opened")
    j.stop()


@journey("preview_first_activity")
def preview_first_activity(j):
    """The first activity of an agent working in the background, under a coordinator the
    application has not seen, shows its preview at once, without waiting for a second event."""
    import base64
    j.use_stub_control()
    j.start()
    png = base64.b64encode(subprocess.run(
        ["convert", "-size", "64x40", "xc:#3080c0", "png:-"], capture_output=True).stdout).decode()
    j.stub_control("POST", "/control/computer-use/frame", {
        "lease_id": "lease-9", "frame_id": "0123456789abcdef0123456789abcdef", "revision": 1,
        "png_base64": png, "width": 64, "height": 40})
    j.stub_control("POST", "/control/computer-use/coordinator", {
        "coordinator_instance_id": "coord-new", "revision": 1,
        "activity": {
            "lease_id": "lease-9", "session_id": "session-9", "lease_state": "active",
            "action_phase": "acting", "action_kind": "click",
            "execution_lane": "background_semantic", "source_kind": "slack",
            "target_bundle_id": "com.example.files", "target_app_name": "Files",
            "ts": risk_utc(0)}})
    try:
        j.wait(lambda: next((f for f in j.nodes("frame") if f.name == "Computer Use preview"),
                            None), "the preview of the first activity", 20)
    finally:
        j.shot("first-preview")

    # The Window menu's Computer Use opens its panel in the middle of the screen, clear of the
    # sidebar, not under the pointer at the menu.
    j.click_on(None, "Window", within=j.window)
    j.click_on("menu item", "Computer Use…")
    try:
        open_task = j.wait_node("push button", "Open Task")
        sidebar = j.box(j.wait_node(None, "Meetings", within=j.window))

        # A window just shown may be told at the screen's corner for a moment while the window
        # manager frames it: the panel is to come to stand clear of the sidebar.
        def clear():
            box = j.box(open_task)
            return box if box[0] >= sidebar[0] + sidebar[2] else None
        try:
            j.wait(clear, "the panel clear of the sidebar", 60)
        except JourneyFailed:
            raise JourneyFailed(f"the panel covers the sidebar: {j.box(open_task)}")
    finally:
        j.shot("panel")
    j.stop()

# ---- the driver ----------------------------------------------------------------------------------

def run_one(name, build, keep, dark):
    work = tempfile.mkdtemp(prefix=f"journey-{name}-")
    # What the journey starts, and what that starts, carries its mark from here on.
    mark = os.path.basename(work)
    os.environ[RUN_MARK] = mark
    desktop = None
    j = None
    began = time.monotonic()
    passed = False
    left = []
    try:
        desktop = Desktop(work)
        j = Journey(name, build, desktop, work, dark)
        JOURNEYS[name](j)
        # A journey that leaves the application running: it quits now, as asked, and what it
        # writes then counts too (leaks are reported only at exit).
        if j.app is not None:
            j.stop()
        passed = True
    except Exception as error:
        if j is not None:
            j.shot("failed")
            # Ended before its output is read: the sanitizers' reports at exit are in it then.
            if j.app is not None:
                try:
                    j.stop()
                except Exception:
                    pass
        print(f"journey {name}: FAILED after {time.monotonic() - began:.1f} s: "
              f"{error if isinstance(error, JourneyFailed) else traceback.format_exc()}",
              flush=True)
        log = os.path.join(work, "application.log")
        if os.path.exists(log):
            with open(log, errors="replace") as f:
                tail = f.readlines()[-40:]
            print("the application's last output:\n" + "".join(tail), flush=True)
            # Whole, however long: the work folder goes unless kept.
            for number, report in enumerate(sanitizer_reports(log), 1):
                print(f"sanitizer report {number}:\n" + "\n".join(report), flush=True)
    finally:
        if j is not None and j.app is not None:
            try:
                j.stop()
            except Exception:
                pass
        if j is not None:
            j.close_helpers()
        if desktop is not None:
            desktop.close()
        # Nothing the journey started outlives it: what does was not ended by what started it
        # nor by the driver, and is ended now.
        left = outlived(mark)
        if left:
            print(f"journey {name}: left running after it, ended now:\n  " + "\n  ".join(left),
                  flush=True)
        if keep:
            target = os.path.join(keep, name)
            shutil.rmtree(target, ignore_errors=True)
            shutil.copytree(work, target, ignore=shutil.ignore_patterns("home", "runtime"))
        shutil.rmtree(work, ignore_errors=True)
    if passed and left:
        print(f"journey {name}: FAILED after {time.monotonic() - began:.1f} s: "
              f"{len(left)} process(es) it started outlived it", flush=True)
        return False
    if passed:
        print(f"journey {name}: passed in {time.monotonic() - began:.1f} s", flush=True)
    return passed


def quick_bar(j):
    """The quick bar's window, while it shows: the window holding its field."""
    return next((f for f in j.nodes("frame")
                 if j.nodes("text", "Ask anything\u2026", within=f)), None)


def shown_windows_of(j):
    """The application's windows the X server shows, with their places (x, y, width, height)."""
    # Every criterion at once: with the empty name alone xdotool takes any window whose name
    # matches, the screen's root (as large as the overlay) among them, whatever its process.
    found = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                            str(j.app.pid), "--name", ""],
                           env=j.desktop.env, capture_output=True, text=True).stdout.split()
    places = []
    for window in found:
        got = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                             env=j.desktop.env, capture_output=True, text=True).stdout
        values = dict(line.split("=", 1) for line in got.split() if "=" in line)
        try:
            places.append((int(values["X"]), int(values["Y"]), int(values["WIDTH"]),
                           int(values["HEIGHT"])))
        except (KeyError, ValueError):
            continue
    return places


@journey("quick_bar_region_shot")
def quick_bar_region_shot(j):
    """The quick bar, opened with its shortcut, keeps the keyboard through a region shot: it
    slides under the region dragged on the overlay, what is typed goes into its field, and its
    send arrow sends the text with the picture into a new conversation."""
    j.start()
    j.key("ctrl+alt+super+k")
    bar = j.wait(lambda: quick_bar(j), "the quick bar", 20)
    field = j.wait_node("text", "Ask anything\u2026", within=bar)
    j.wait(lambda: j.state(field, "focused"), "the quick bar's field with the keyboard", 10)
    j.shot("bar")
    j.click_on("push button", "Drag to take a screenshot", within=bar)
    width, height = (int(n) for n in SCREEN.split("x"))
    # The overlay covers the screen once the X server shows it; the drag goes to it then.
    j.wait(lambda: (0, 0, width, height) in shown_windows_of(j), "the screenshot overlay", 20)
    j.shot("overlay")
    left, top, right, bottom = 300, 200, 540, 360
    j.xdo("mousemove", str(left), str(top), "mousedown", "1",
          "mousemove", str((left + right) // 2), str((top + bottom) // 2),
          "mousemove", str(right), str(bottom), "mouseup", "1")
    j.wait(lambda: (0, 0, width, height) not in shown_windows_of(j), "the overlay's end", 20)

    # Centred under the region, 16 below it, once its slide has run; and the keyboard is its.
    def under_the_region():
        try:
            x, y, w, h = j.box(quick_bar(j))
        except Exception:
            return False
        return abs(x + w / 2 - (left + right) / 2) <= 2 and abs(y - (bottom + 16)) <= 2
    try:
        j.wait(under_the_region, "the quick bar under the region", 20)
        j.wait(lambda: j.state(j.node("text", "Ask anything\u2026", within=quick_bar(j)),
                               "focused"), "the quick bar's field with the keyboard again", 10)
    finally:
        j.shot("after-shot")
    j.type("What is this")

    def field_text():
        text = j.node("text", "Ask anything\u2026", within=quick_bar(j)).queryText()
        return text.getText(0, text.characterCount)
    j.wait(lambda: field_text() == "What is this", "the typed text in the quick bar's field", 20)
    j.shot("typed")
    j.click_on("push button", "Send", within=quick_bar(j))
    j.wait(lambda: quick_bar(j) is None, "the quick bar gone after sending", 20)

    # The picture is in the sent message: as sent, and as the engine keeps it, once.
    def picture_once():
        return (len(j.nodes("image", within=j.transcript())) == 1
                and "\u00b7 PNG" not in j.transcript_text())
    try:
        j.wait(lambda: "What is this" in j.transcript_text(), "the sent message in a conversation")
        j.wait(lambda: j.node("image", within=j.transcript()), "the region's picture in it", 20)
        j.wait(lambda: "Hello, world" in j.transcript_text(), "the reply")
        wait_turn_done(j)
    finally:
        j.shot("sent")
    j.restart(keys="ctrl+q")
    j.click_on("list item", re.compile(r"What is this"))
    j.wait(lambda: "What is this" in j.transcript_text(), "the conversation after a restart")
    try:
        j.wait(picture_once, "the region's picture shown once after a restart", 20)
    except JourneyFailed:
        names = [n.name for n in j.nodes("image", within=j.transcript())]
        raise JourneyFailed(f"the picture does not show once after a restart: images {names}, "
                            f"page text {j.transcript_text()!r}")
    finally:
        j.shot("reopened")
    j.stop()

# ---- the conversation across restarts, engine crashes and damaged files ------------------------

def engine_pids(j):
    """The stand-in engines the application started."""
    found = []
    for pid in descendants(j.app.pid):
        try:
            with open(f"/proc/{pid}/comm") as f:
                if f.read().strip() == "orlo-stub":
                    found.append(pid)
        except OSError:
            pass
    return found


ALLOW_ONCE = re.compile(r"^Allow [Oo]nce")


def wait_transcript(j, check, what, timeout=15):
    """Waits for the check; a failure says what the transcript read."""
    try:
        j.wait(check, what, timeout)
    except JourneyFailed:
        raise JourneyFailed(f"{what}: the transcript reads {j.transcript_text()!r}")


def allow_on_card(j, what):
    """Allow Once on the card that asks, once it offers it; the card then reads answered."""
    before = j.transcript_text().count("Allowed once")
    j.click_node(j.wait_node("push button", ALLOW_ONCE, within=j.transcript(), timeout=30))
    j.wait(lambda: j.transcript_text().count("Allowed once") > before, f"{what} answered")


@journey("approval_after_restart_waits")
def approval_after_restart_waits(j):
    """An approval answered before a restart leaves a new request after it undecided: in the
    conversation reopened with the answered card, the new card offers its buttons, the turn
    waits for them, and the answer given there ends the turn."""
    j.start()
    new_task(j)
    j.send("List the folder [approval]")
    allow_on_card(j, "the first approval")
    wait_turn_done(j)
    j.restart(keys="ctrl+q")
    j.click_on("list item", re.compile(r"^List the folder"), within=j.window)
    j.wait(lambda: "Allowed once" in j.transcript_text(), "the answered card after the restart")
    j.send("Once more [approval] x")
    try:
        j.wait_node("push button", ALLOW_ONCE, within=j.transcript(), timeout=30)
    finally:
        j.shot("new-request")
    if j.transcript_text().count("Allowed once") != 1:
        raise JourneyFailed("the new request reads as decided before it was answered")
    if j.node("push button", re.compile(r"^Stop")) is None:
        raise JourneyFailed("the turn did not wait for the new request's answer")
    allow_on_card(j, "the new approval")
    wait_turn_done(j)
    j.shot("answered")
    # The page draws the turn's end anew: its tree may be read in between.
    j.wait(lambda: j.transcript_text().count("Allowed once") == 2,
           "the two answered cards both reading answered")
    j.stop()


@journey("crash_stays_interrupted")
def crash_stays_interrupted(j):
    """A turn the engine breaks off by going away reads "Interrupted", after the next message
    and after a restart, never "Stopped"."""
    j.start()
    new_task(j)
    j.send("Take your time [long]")
    j.wait_node("push button", re.compile(r"^Stop"), timeout=20)
    pids = j.wait(lambda: engine_pids(j), "the engine's process")
    for pid in pids:
        os.kill(pid, signal.SIGTERM)
    j.wait(lambda: "Interrupted" in j.transcript_text(), "the interrupted turn's marker", 30)
    j.shot("interrupted")
    # The application starts the engine again; the next message goes to it.
    def engine_answers():
        import urllib.error
        import urllib.request
        if not engine_pids(j) or set(engine_pids(j)) & set(pids):
            return False
        try:
            port = j.env["VANTOR_ENGINE_PORT"]
            with urllib.request.urlopen(f"http://127.0.0.1:{port}/status", timeout=2):
                return True
        except urllib.error.HTTPError:
            return True
        except OSError:
            return False
    j.wait(engine_answers, "the engine started again", 30)
    j.send("And now")
    j.wait(lambda: "Hello, world" in j.transcript_text(), "the next reply", 30)
    wait_turn_done(j)

    def marked_interrupted(what):
        wait_transcript(j, lambda: "Interrupted" in j.transcript_text()
                        and "Stopped" not in j.transcript_text(), what)
    marked_interrupted("the marker after the next message")
    j.shot("after-next")
    j.restart(keys="ctrl+q")
    j.click_on("list item", re.compile(r"^Take your time"), within=j.window)
    j.wait(lambda: "And now" in j.transcript_text(), "the reopened conversation")
    try:
        marked_interrupted("the marker after the restart")
    finally:
        j.shot("reopened")
    # The cut turn can be tried again.
    j.hover(*j.wait(place_on_page(j, "label", "Take your time [long]"), "the cut turn's message"))
    j.wait(place_on_page(j, "push button", "Retry"), "Retry on the cut turn's message", 10)
    j.stop()


@journey("damaged_conversation")
def damaged_conversation(j):
    """With one conversation's file damaged, the others open; the damaged one says so in the
    person's words in its pane and its sidebar row, takes no message, keeps what was typed, and
    its file stays as it was; once the file is mended, the row's mark goes at the next refresh of
    the list, without the row being opened."""
    j.start()
    new_task(j)
    j.send("Keep this one")
    j.wait(lambda: "Hello, world" in j.transcript_text(), "the first reply")
    wait_turn_done(j)
    new_task(j)
    j.send("Damage this one")
    j.wait(lambda: "Hello, world" in j.transcript_text(), "the second reply")
    wait_turn_done(j)
    # A draft left in it, which the damaged conversation keeps.
    j.type("Half a thought")
    j.wait(lambda: "Half a thought" in j.text_of(j.composer()), "the draft in the composer", 10)
    j.stop(keys="ctrl+q")
    home = os.path.join(j.work, "home", ".morvane", "sessions")
    damaged = None
    for name in os.listdir(home):
        with open(os.path.join(home, name), errors="replace") as f:
            if "Damage this one" in f.read():
                damaged = os.path.join(home, name)
    if damaged is None:
        raise JourneyFailed(f"no session file holds the second conversation in {home}")
    with open(damaged, "rb") as f:
        whole = f.read()
    with open(damaged, "r+b") as f:
        f.truncate(os.path.getsize(damaged) // 2)
    with open(damaged, "rb") as f:
        cut = f.read()
    j.start()
    j.click_on("list item", re.compile(r"^Keep this one"), within=j.window)
    j.wait(lambda: "Hello, world" in j.transcript_text(), "the sound conversation")
    j.click_on("list item", re.compile(r"^Damage this one"), within=j.window)
    j.wait(lambda: "Could not load session history." in j.transcript_text(), "the notice")
    reason = re.compile(r"file can't be read, so it is left as it is")
    try:
        j.wait(lambda: any(reason.search(j.text_of(n) or "") or reason.search(n.name or "")
                           for n in j.nodes(within=j.window)), "why, where one writes", 15)
        def row_says_so():
            row = j.node("list item", re.compile(r"^Damage this one"), within=j.window)
            return row is not None and "Can't be read" in (row.description or "")
        j.wait(row_says_so, "the row saying it can't be read", 15)
    finally:
        j.shot("damaged")
    j.wait(lambda: "Half a thought" in j.text_of(j.composer()), "the draft kept", 10)
    j.type("Lost words?")
    j.wait(lambda: "Lost words?" in j.text_of(j.composer()), "the words in the composer", 10)
    send = j.wait_node("push button", "Send", within=j.window)
    if j.state(send, "enabled"):
        raise JourneyFailed("the damaged conversation offers Send")
    j.key("Return")
    if "Lost words?" in j.transcript_text():
        raise JourneyFailed("the damaged conversation took a message it cannot keep")
    if "Lost words?" not in j.text_of(j.composer()):
        raise JourneyFailed("what was typed into the damaged conversation's composer went")
    with open(damaged, "rb") as f:
        if f.read() != cut:
            raise JourneyFailed("the damaged file was changed")
    if any("JSON" in (j.text_of(n) or "") + (n.name or "") for n in j.nodes(within=j.window)):
        raise JourneyFailed("the reader's own words show")

    # Mended by hand; a message in the other conversation refreshes the list.
    with open(damaged + ".new", "wb") as f:
        f.write(whole)
    os.replace(damaged + ".new", damaged)
    j.click_on("list item", re.compile(r"^Keep this one"), within=j.window)
    j.wait(lambda: "Hello, world" in j.transcript_text(), "the sound conversation again")
    j.send("And once more")
    wait_turn_done(j)
    def mark_gone():
        row = j.node("list item", re.compile(r"^Damage this one"), within=j.window)
        return row is not None and "Can't be read" not in (row.description or "")
    try:
        j.wait(mark_gone, "the mark gone from the mended conversation's row", 15)
    finally:
        j.shot("mended")
    j.stop()


@journey("edit_retry_live_with_approval")
def edit_retry_live_with_approval(j):
    """In a live conversation that had an approval or a question, the person's messages offer
    Edit and Retry, as they do once it is reopened."""
    j.start()
    new_task(j)
    j.send("List the folder [approval]")
    allow_on_card(j, "the approval")
    wait_turn_done(j)
    j.send("Thanks, once more")
    j.wait(lambda: j.transcript_text().count("Hello, world") >= 2, "the second reply")
    wait_turn_done(j)
    for text in ("Thanks, once more", "List the folder [approval]"):
        def shown():
            place = place_on_page(j, "label", text)()
            if place is None:
                # Further up: the wheel over the transcript brings it into view.
                j.hover(*j.center(j.transcript()))
                j.xdo("click", "4")
            return place
        j.hover(*j.wait(shown, f"the message {text!r}"))
        try:
            j.wait(place_on_page(j, "push button", "Retry"), f"Retry on {text!r}", 10)
        finally:
            j.shot("hover")
        offers_edit(j, text, "in the live conversation")
    # The same after a question answered.
    new_task(j)
    j.send("Ask me [question]")
    page = j.transcript()
    confirm = j.wait_node("push button", "Confirm choice", within=page, timeout=30)
    confirm_x, confirm_y, _, _ = j.box(confirm)
    # The choices read as radio buttons or check boxes.
    j.click_node(next(n for n in j.nodes(within=page)
                      if n.getRoleName() in ("radio button", "check box") and n.name
                      and abs(j.box(n)[0] - confirm_x) <= 2 and j.box(n)[1] < confirm_y))
    j.wait(lambda: (j.node("push button", "Confirm choice", within=page) is not None
                    and j.state(j.node("push button", "Confirm choice", within=page),
                                "enabled")), "Confirm choice after a choice")
    j.click_on("push button", "Confirm choice", within=page)
    wait_turn_done(j)
    j.hover(*j.wait(place_on_page(j, "label", "Ask me [question]"), "the question's message"))
    try:
        j.wait(place_on_page(j, "push button", "Retry"), "Retry after a question", 10)
    finally:
        j.shot("hover-question")
    offers_edit(j, "Ask me [question]", "after a question")
    j.stop()


@journey("history_order_after_restart")
def history_order_after_restart(j):
    """A conversation with an answered approval reads in the order it happened after a
    restart: the calls before the card, the card, then the call it allowed, as live."""
    j.start()
    new_task(j)
    j.send("List the folder [approval]")
    allow_on_card(j, "the approval")
    wait_turn_done(j)

    def order(what):
        def settled():
            text = j.transcript_text()
            card = text.find("wants to run")
            steps = [m.start() for m in re.finditer(r"\b\d+ steps?\b", text)]
            if card < 0 or len(steps) != 2:
                return None
            return steps[0] < card < steps[1] and "2 steps" not in text
        wait_transcript(j, settled, what)
    order("the live order")
    j.shot("live")
    j.restart(keys="ctrl+q")
    j.click_on("list item", re.compile(r"^List the folder"), within=j.window)
    try:
        order("the order after the restart")
    finally:
        j.shot("reopened")
    j.stop()


# ---- a screen reader listening while controls come and go ---------------------------------------
# With a listener on the bus (every journey has one), each control Qt Quick deletes tells that it
# hides on its way out; these walk the ways that once took the window down then.


def arrow_to(watch, role, name, limit):
    """Presses Down until the node of that role and name has the keyboard."""
    for _ in range(limit):
        node = watch.next_focus(["Down"], timeout=3)
        if node is not None and focus_entry(node) == (role, name):
            return node
    raise JourneyFailed(f"the arrow keys never reach the {role} {name!r}")


def arrows_to_start_from_scratch(watch):
    """The New Agent sheet's starting points are one Tab stop, a grid of two columns: Tab until
    its first card has the keyboard, then Down through the first column, and Right at its foot
    when the last cell, Start from scratch, stands in the second."""
    tab_to(watch, "push button", "Copy Writer", 12)
    for _ in range(10):
        node = watch.next_focus(["Down"], timeout=3)
        if node is None:
            node = watch.next_focus(["Right"], timeout=3)
            if node is not None and focus_entry(node) == ("push button", "Start from scratch"):
                return node
            break
        if focus_entry(node) == ("push button", "Start from scratch"):
            return node
    raise JourneyFailed("the arrow keys never reach the sheet's Start from scratch")


@journey("reader_new_agent")
def reader_new_agent(j):
    """A new agent made from the keyboard while a screen reader listens: the agents' "+", its
    menu walked with the arrow keys, Space on Start from scratch, the name and Return, and the
    editor takes the screen."""
    j.start()
    open_section(j, "Customize")
    open_section(j, "Agents")
    j.wait_node("push button", "Create agent", within=j.window)
    watch = FocusWatch(j)
    try:
        tab_to(watch, "push button", "Create agent")
        watch.next_focus(["Return"])
        arrow_to(watch, "menu item", "Create manually", 4)
        arrow_to(watch, "menu item", "Create manually", 4)
        j.key("Return")
        j.wait_node("push button", "Start from scratch")
        sheet = j.wait_node("dialog", within=j.window)
        if sheet.name != "New Agent":
            raise JourneyFailed(f"the new agent's sheet reads {sheet.name!r}")
        arrows_to_start_from_scratch(watch)
        field = watch.next_focus(["space"])
        if field is None or field.getRoleName() != "text":
            raise JourneyFailed("Space on Start from scratch does not give the name field the "
                                "keyboard")
        j.type("Night Owl")
        j.key("Return")
        j.wait_node("push button", "Choose Avatar", within=j.window)
        j.wait(lambda: j.node("dialog", within=j.window) is None, "the sheet gone")
    finally:
        watch.close()
    j.wait(lambda: j.heard("object:state-changed:focused"), "the listener hearing the focus")
    j.stop()


@journey("agent_row_chat_header")
def agent_row_chat_header(j):
    """An agent's row Chat opens a new chat headed by the agent's whole name, its avatar alone
    at the leading edge and its gear after the name."""
    j.start()
    open_section(j, "Customize")
    open_section(j, "Agents")
    j.click_on("push button", "Create agent", within=j.window)
    j.click_on("menu item", "Create manually")
    j.click_on("push button", "Copy Writer")
    j.wait_node("push button", "Create")
    j.key("Return")
    j.wait_node("push button", "Save", within=j.window)
    j.click(*j.wait(lambda: max((j.center(n) for n in j.nodes("push button", "Back",
                                                                within=j.window)),
                                default=None), "the editor's Back"))
    j.wait(lambda: j.node("push button", "Save", within=j.window) is None, "the editor closed")
    row = j.wait_node("list item", "Copy Writer", within=j.window)
    rx, ry, rw, rh = j.box(row)
    j.hover(rx + rw / 3, ry + rh / 2)

    def row_chat():
        for node in j.nodes("push button", "Chat with Copy Writer", within=j.window):
            x, y, w, h = j.box(node)
            if w > 0 and ry <= y + h / 2 <= ry + rh:
                return node
        return None
    j.click_node(j.wait(row_chat, "the row's Chat button"))
    gear = j.wait_node("push button", "Configure this agent", within=j.window)
    gy = j.center(gear)[1]
    title = j.wait(lambda: next((n for n in j.nodes("label", "Copy Writer", within=j.window)
                                 if abs(j.center(n)[1] - gy) < 12), None), "the header's title")

    def laid_out():
        tx, _, tw, _ = j.box(title)
        gx = j.box(gear)[0]
        # Whole, the 17-point title takes more than 7 pixels a letter.
        return tw >= 7 * len("Copy Writer") and gx >= tx + tw
    try:
        j.wait(laid_out, "the header laid out", timeout=5)
    except JourneyFailed:
        raise JourneyFailed(f"the header's title {j.box(title)} is cut or overlapped by the gear "
                            f"{j.box(gear)}") from None
    j.shot("agent-chat-header")
    j.stop()


@journey("reader_browser_page")
def reader_browser_page(j):
    """Return on Customize and then on its Browser row while a screen reader listens: the page
    Customize showed goes, the browser's page comes."""
    j.start()
    watch = FocusWatch(j)
    try:
        tab_to(watch, "list item", "Home")
        arrow_to(watch, "list item", "Customize", 8)
        j.key("Return")
        j.wait_node("list item", "Browser", within=j.window)
        tab_to(watch, "list item", "Browser", 40)
        j.key("Return")
        j.wait_node("push button", "Enable Browser Automation", within=j.window)
        # Back and forth once more: the browser's page goes in its turn.
        tab_to(watch, "list item", "Agents", 40)
        j.key("Return")
        j.wait_node("push button", "Create agent", within=j.window)
    finally:
        watch.close()
    j.stop()


@journey("reader_approval_card")
def reader_approval_card(j):
    """An approval asked while a screen reader listens: the card comes with the send, Shift+Tab
    walks into it, and Space answers it."""
    j.start()
    new_task(j)
    j.send("List the folder [approval]")
    allow_name = re.compile(r"^Allow [Oo]nce")
    j.wait_node("push button", allow_name, within=j.transcript(), timeout=30)
    j.click_node(j.composer())
    watch = FocusWatch(j)
    try:
        for _ in range(10):
            node = watch.next_focus(["shift+Tab"], timeout=3)
            entry = node is not None and focus_entry(node)
            if entry and entry[0] == "push button" and allow_name.search(entry[1]):
                break
        else:
            raise JourneyFailed("Shift+Tab never reaches Allow Once")
        j.key("space")
        j.wait(lambda: "Allowed once" in j.transcript_text(), "the answered approval card")
    finally:
        watch.close()
    wait_turn_done(j)
    # The reply's end is read out.
    j.wait(lambda: j.heard("notice", "Completed"),
           "the reply's end announced", 10)
    j.stop()



@journey("project_task_field_tab")
def project_task_field_tab(j):
    """On a project's page, Tab leaves the named task field for the next control, and Shift+Tab
    for the previous one; no tab character is typed into it."""
    j.start()
    open_section(j, "Projects")
    j.click_on("push button", "New Project", within=j.window)
    sheet = j.wait_node("dialog", within=j.window)
    fill(j, j.wait_node("text", "Name", within=sheet), "Garden")
    j.click_on("push button", "Save", within=sheet)
    j.wait(lambda: j.node("dialog", within=j.window) is None, "the New Project sheet closed")
    field = j.wait_node("text", "Start a new task in this project\u2026", within=j.window)
    j.click_node(field)
    j.type("Plan")
    watch = FocusWatch(j)
    try:
        for keys in (["Tab"], ["shift+Tab", "shift+Tab"]):
            node = watch.next_focus(keys)
            if node is None or focus_entry(node) == focus_entry(field):
                raise JourneyFailed(f"{'+'.join(keys)} in the project's task field kept the "
                                    f"keyboard there")
            j.click_node(field)
    finally:
        watch.close()
    typed = j.text_of(field)
    if "\t" in typed or "Plan" not in typed:
        raise JourneyFailed(f"Tab changed the project's task field: {typed!r}")
    j.stop()


def lands_showing(j, node, what):
    """The node the keyboard went to after `what`: there is one, a named control, in sight."""
    entry = node is not None and focus_entry(node)
    if not entry or entry[0] not in OPERABLE_ROLES or not entry[1]:
        raise JourneyFailed(f"{what} left the keyboard on {entry or 'nothing'}")
    if not within_box(j.box(node), j.box(j.window)):
        raise JourneyFailed(f"{what} left the keyboard on the {entry} out of sight")
    return entry


@journey("focus_after_actions")
def focus_after_actions(j):
    """After an action that takes away or replaces what had the keyboard (Customize and
    Settings opened, Stop pressed), the keyboard is on a control in sight, not on the window
    itself, where the next Tab would start over at New Task; after Stop it is on the composer,
    with the ring round it."""
    j.start()
    watch = FocusWatch(j)
    try:
        tab_to(watch, "list item", "Home")
        arrow_to(watch, "list item", "Customize", 8)
        lands_showing(j, watch.next_focus(["Return"]), "Return on Customize")
        j.wait_node("list item", "Browser", within=j.window)
        lands_showing(j, watch.next_focus(["ctrl+comma"]), "opening Settings")
        j.wait_node("list item", "General", within=j.window)
        tab_to(watch, "push button", "Back")
        lands_showing(j, watch.next_focus(["Return"]), "Back from Settings")
        new_task(j)
        j.send("Tell me slowly [slow-stream]")
        j.wait_node("push button", re.compile(r"^Stop"), timeout=20)
        # The reply begun is read out.
        j.wait(lambda: j.heard("notice", "Thinking"),
               "the reply's start announced", 10)
        stop = None
        for _ in range(12):
            node = watch.next_focus(["Tab"], timeout=3)
            entry = node is not None and focus_entry(node)
            if entry and entry[0] == "push button" and entry[1].startswith("Stop"):
                stop = node
                break
        if stop is None:
            raise JourneyFailed("Tab never reaches Stop")
        # The composer, where the person goes on.
        composer = watch.next_focus(["space"])
        landed = lands_showing(j, composer, "Stop")
        if landed[0] != "text":
            raise JourneyFailed(f"Stop left the keyboard on {landed}, not on the composer")
        j.wait(lambda: j.node("push button", re.compile(r"^Stop")) is None, "the turn stopped")
        j.wait(lambda: j.heard("notice", "Stopped"),
               "\"Stopped\" announced", 10)
        # The ring round the composer shows where the keys left the keyboard.
        lands_ringed(j, watch, composer, "Stop", frame=24)
        following = watch.next_focus(["Tab"])
        if following is None or focus_entry(following) == ("push button", "New Task"):
            raise JourneyFailed(f"Tab after Stop (the keyboard on {landed}) went to "
                                f"{following and focus_entry(following)}")
    finally:
        watch.close()
    j.stop()


@journey("native_approval_announced")
def native_approval_announced(j):
    """In the native transcript, an approval card that asks is read out as it comes, with what
    it asks to run, and a question card with what it asks; the keyboard stays in the
    composer."""
    j.start("--native-transcript")
    new_task(j)
    j.send("List the folder [approval]")
    j.wait(lambda: j.heard("notice", re.compile(r"bash")),
           "the approval card announced with its tool", 30)
    j.composer_keeps_keyboard("the card")
    # A question card too, with what it asks.
    j.click_on("push button", ALLOW_ONCE, within=j.window)
    wait_turn_done(j)
    j.send("Ask me [question]")
    j.wait(lambda: j.heard("notice", re.compile(r"Which colour should the chart use\?")),
           "the question card announced with its question", 30)
    j.composer_keeps_keyboard("the question card")
    j.stop()



@journey("island_closed_over_its_card")
def island_closed_over_its_card(j):
    """An approval whose card the main window shows does not open the island over the chat; once
    the window shows another task the island opens with the request, and answers it there."""
    j.start()
    new_task(j)
    j.send("List the folder [approval]")
    j.wait_node("push button", ALLOW_ONCE, within=j.transcript(), timeout=30)
    # The island's pill is there, collapsed: no taller than its pill row (the request may reach
    # the island a moment before the window has the new task's id; it closes then).
    def collapsed():
        pill = island(j)
        return pill is not None and j.box(pill)[3] <= 100
    try:
        j.wait(collapsed, "the island closed while the window shows the card", 10)
    finally:
        j.shot("card-in-window")
    # Another task in the window, from the keyboard (a click beside the island would dismiss the
    # request there): the request is no longer in front of the person.
    j.key("ctrl+n")
    j.wait(j.composer, "the New Task composer")
    button = j.wait(lambda: j.node("push button", ALLOW_ONCE, within=island(j)),
                    "the island's approval", 20)
    j.shot("island-open")
    j.click_node(button)
    j.wait(lambda: j.node("push button", ALLOW_ONCE, within=island(j)) is None,
           "the island's approval answered", 20)
    j.stop()

def texts_read(j, within=None):
    """The texts a screen reader reads below `within` (the window): the names of the static
    texts, labels and pictures that show."""
    found = []
    for node in j.nodes(within=within or j.window):
        try:
            if node.getRoleName() in ("static", "label", "image"):
                found.append((node.name or "").strip())
        except Exception:
            continue
    return [text for text in found if text]


@journey("page_texts_read")
def page_texts_read(j):
    """What a person reads is in the accessibility tree, each text named by its words, where it
    shows and not where it does not: Home's welcome, the palette's "No results", the empty
    Projects page, the new schedule's cron line, an agent's profile, the new agent's editor
    and its "Agent saved" toast, a marketplace skill's version, licence and security lines,
    an installed skill's mark, a granted permission's mark and the plans' prices."""
    j.start_cloud()
    j.allow_microphone()
    j.start()
    problems = []

    def expect(where, wanted, within=None, timeout=10):
        """Waits for every one of `wanted` (a text or a pattern) among the texts read."""
        got = []

        def present():
            got[:] = texts_read(j, within)
            return all(any(t == w if isinstance(w, str) else w.search(t) for t in got)
                       for w in wanted)
        try:
            j.wait(present, f"the texts of {where}", timeout)
        except JourneyFailed:
            missing = [w if isinstance(w, str) else w.pattern for w in wanted
                       if not any(t == w if isinstance(w, str) else w.search(t) for t in got)]
            problems.append(f"{where}: {missing} not in the tree, which reads {got}")
            print(problems[-1], flush=True)
            if os.environ.get("JOURNEY_DUMP"):
                for node in j.nodes(within=within or j.window, showing=False):
                    try:
                        print("   ", node.getRoleName(), repr(node.name),
                              j.state(node, "showing"), flush=True)
                    except Exception:
                        pass
        return got

    home = expect("Home", [re.compile(r"Welcome to Vantor"), "Workspace"])
    # What does not show is not read: the engine's start-up screens are gone.
    for gone in ("Connecting to server\u2026", "Cannot connect to server"):
        if gone in home:
            problems.append(f"Home: the hidden {gone!r} is read")

    # The palette with nothing found: a task search with no match.
    j.key("ctrl+k")
    j.type("zzqx")
    j.wait_node(None, re.compile(r"^Search tasks for .zzqx.$"), timeout=20)
    j.key("Return")
    expect("the palette with nothing found", ["No results"])
    j.key("Escape")
    j.wait(lambda: "No results" not in texts_read(j), "the palette closed", 10)

    open_section(j, "Projects")
    expect("the empty Projects page", ["No projects yet",
                                       "Group related chats with shared instructions and memory."])

    open_section(j, "Schedules")
    j.click_on("push button", "Create manually", within=j.window)
    sheet = j.wait(lambda: j.node("dialog", within=j.window), "the new schedule's sheet")
    fill(j, j.wait_node("text", "Schedule (cron)", within=sheet), "0 8 * * 1")
    expect("the new schedule's sheet", ["Every Monday at 08:00"], within=sheet)
    j.shot("cron-line")
    j.key("Escape")
    j.wait(lambda: j.node("dialog", within=j.window) is None, "the new schedule's sheet closed")

    open_section(j, "Customize")
    open_section(j, "Agents")
    expect("the Default agent's profile", ["Profile", re.compile(r"^Your everyday assistant")])
    j.click_on("push button", "Create agent", within=j.window)
    j.click_on("menu item", "Create manually")
    j.click_on("push button", "Start from scratch")
    fill(j, j.wait_node("text", "Agent name"), "Gardener")
    j.click_on("push button", "Create")
    j.wait_node("push button", "Choose Avatar", within=j.window)
    expect("a new agent's editor", ["Name", "New tasks start in this folder unless an agent "
                                     "sets its own."])
    j.click_on("push button", "Save", within=j.window)
    # The toast's words, as it shows them, not only its notice.
    expect("the toast", ["Agent saved"])

    open_section(j, "Skills")
    choose_skills_tab(j, "Public store")
    j.click_on("list item", "pdf-tools", within=j.window)
    expect("a marketplace skill's details", [
        "Merge, split and fill PDF forms", "2.3.1", "MIT", re.compile(r"clean", re.I)])
    choose_skills_tab(j, "Official")
    j.click_on("list item", "Docx", within=j.window)
    j.click_on("push button", "Install", within=j.window)
    j.wait(lambda: j.node("push button", "Install", within=j.window) is None,
           "the Install button gone once the skill is in", 30)
    # Beside the row, its mark, read by what it means.
    try:
        j.wait_node("image", "Installed", within=j.window, timeout=10)
    except JourneyFailed:
        problems.append("the official skills: Docx's installed mark has no name")
    j.shot("installed-mark")

    j.key("ctrl+comma")
    open_section(j, "Permissions")
    expect("Permissions with the microphone allowed", ["Granted"])
    j.shot("granted-mark")
    open_section(j, "Plans & Billing")
    expect("Plans & Billing", ["$20/mo", "$100/mo"], timeout=20)
    if problems:
        raise JourneyFailed("the page's text in the accessibility tree:\n  "
                            + "\n  ".join(problems))
    j.stop()

@journey("web_cards_announced")
def web_cards_announced(j):
    """In the web transcript, a card that asks is read out as it comes: an approval with what
    it asks to run, a question with what it asks; each once, and the keyboard stays in the
    composer."""
    j.start()
    new_task(j)
    cases = [("List the folder [approval]", re.compile(r"\bbash\b.*\bls\b"),
              ("push button", ALLOW_ONCE)),
             ("Ask me [question]", re.compile(r"Which colour should the chart use\?"),
              ("push button", "Confirm choice"))]
    for text, words, control in cases:
        j.send(text)
        j.wait_node(*control, within=j.transcript(), timeout=30)
        j.wait(lambda: j.heard("notice", words), f"the card of {text!r} announced", 10)
        j.composer_keeps_keyboard(f"the card of {text!r}")
        if len(j.heard("notice", words)) != 1:
            raise JourneyFailed(f"the card of {text!r} was announced "
                                f"{len(j.heard('notice', words))} times")
        if control[1] == ALLOW_ONCE:
            j.click_node(j.wait_node(*control, within=j.transcript()))
            wait_turn_done(j)
    j.stop()


@journey("killed_engine_keeps_message")
def killed_engine_keeps_message(j):
    """A message the engine took before it was killed mid-reply is there after a restart, and
    its cut turn reads "Interrupted", not "Stopped"."""
    j.start()
    new_task(j)
    text = "Keep these words [long]"
    j.send(text)
    j.wait_node("push button", re.compile(r"^Stop"), timeout=20)
    # The turn is under way: its first step is on the page.
    wait_transcript(j, lambda: re.search(r"\b1 step\b", j.transcript_text()),
                    "the turn's first step")
    pids = j.wait(lambda: engine_pids(j), "the engine's process")
    for pid in pids:
        os.kill(pid, signal.SIGKILL)
    j.wait(lambda: "Interrupted" in j.transcript_text(), "the cut turn's marker", 30)
    j.shot("killed")
    j.restart(keys="ctrl+q")
    j.click_on("list item", re.compile("^" + re.escape(text)), within=j.window)
    try:
        wait_transcript(j, lambda: text in j.transcript_text(), "the message after the restart")
        wait_transcript(j, lambda: "Interrupted" in j.transcript_text()
                        and "Stopped" not in j.transcript_text(),
                        "the cut turn's marker after the restart")
    finally:
        j.shot("reopened")
    # The kept message can be tried again.
    j.hover(*j.wait(place_on_page(j, "label", text), "the kept message"))
    j.wait(place_on_page(j, "push button", "Retry"), "Retry on the kept message", 10)
    j.stop()


def overlaps(a, b):
    """Whether two boxes (x, y, width, height) share any pixel."""
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


@journey("actions_and_notices_clear")
def actions_and_notices_clear(j):
    """A message's actions lie in their own room, over no step block and no words of the reply
    (a reply that goes on after a step among them), and a notice never covers the chat's
    title."""
    import json
    # A kept conversation whose reply says something, runs a step, says more, runs another.
    sessions = os.path.join(j.work, "home", ".morvane", "sessions")
    os.makedirs(sessions, exist_ok=True)
    at = "2027-01-01T10:00:00.000Z"
    def call(use, path):
        return [{"role": "assistant", "content": [{"type": "tool_use", "id": use,
                                                   "name": "file_read", "input": {"path": path}}]},
                {"role": "user", "content": [{"type": "tool_result", "tool_use_id": use,
                                              "content": "# " + path}]}]
    said = lambda text: {"role": "assistant", "content": [{"type": "text", "text": text}]}
    messages = ([{"role": "user", "content": "Read both files"}, said("Let me check that.")]
                + call("tu-1", "a.md")
                + [said("Now I will read the second file, which holds the rest of the notes "
                        "that you asked me to look at today.")]
                + call("tu-2", "b.md") + [said("Both read.")])
    session = {"id": "stub-session-7", "title": "Read both files", "messages": messages,
               "message_meta": [{"timestamp": at}] * len(messages), "created_at": at,
               "updated_at": at}
    with open(os.path.join(sessions, "stub-session-7.json"), "w") as f:
        json.dump(session, f)
    # The stand-in lists what its index names.
    with open(os.path.join(j.work, "home", ".morvane", ".stub-session-index.json"), "w") as f:
        json.dump({"": {"stub-session-7": {"id": "stub-session-7", "title": "Read both files",
                                           "created_at": at, "updated_at": at,
                                           "msg_count": len(messages)}}}, f)
    j.start()
    j.click_on("list item", re.compile(r"^Read both files"), within=j.window)
    wait_transcript(j, lambda: "Both read." in j.transcript_text(), "the kept conversation")
    page = j.transcript()
    words = "Now I will read the second file"

    def clear():
        actions = [n for n in j.nodes("push button", within=page)
                   if n.name in ("Copy", "Edit", "Retry")]
        blocks = [n for n in j.nodes("push button", within=page)
                  if re.match(r"^\d+ steps?\b", n.name or "")]
        texts = [n for n in j.nodes("label", within=page) if n.name]
        if len(blocks) < 2 or len(actions) < 3:
            return None
        boxes = {id(n): j.box(n) for n in actions + blocks + texts}
        for action in actions:
            box = boxes[id(action)]
            for other in blocks + texts:
                inside = (boxes[id(other)][0] >= box[0] and boxes[id(other)][1] >= box[1]
                          and boxes[id(other)][0] + boxes[id(other)][2] <= box[0] + box[2]
                          and boxes[id(other)][1] + boxes[id(other)][3] <= box[1] + box[3])
                if not inside and overlaps(box, boxes[id(other)]):
                    return f"{action.name} at {box} over {other.name!r} at {boxes[id(other)]}"
        return "clear"
    j.hover(*j.wait(place_on_page(j, "label", re.compile("^" + words)), "the reply going on"))
    try:
        found = j.wait(clear, "the page's actions and step blocks", 15)
    finally:
        j.shot("actions")
    if found != "clear":
        raise JourneyFailed(f"an action lies over the page: {found}")
    # A notice comes under the chat's title, not over it: while it shows, the band the title
    # and the toolbar take reads as it did before.
    x, y, width, _ = j.box(page)
    band = (x, y - 52, width, 52)
    under = (x, y, width, 80)
    sidebar = j.box(j.wait_node("list item", re.compile(r"^Read both files"), within=j.window))
    j.hover(sidebar[0] + sidebar[2] / 2, sidebar[1] + 200)
    before = j.shot("before-notice")
    row_menu(j, "Read both files")
    j.click_on("menu item", "Pin")
    now = os.path.join(j.work, "notice-now.png")

    def notice_under_title():
        subprocess.run(["import", "-window", "root", now], env=j.desktop.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return (image_region_differs(before, now, under)
                and not image_region_differs(before, now, band))
    try:
        j.wait(notice_under_title, "the notice shown under the chat's title", 10)
    finally:
        j.shot("notice")
def menu_walk_from_keys(j, watch, opener, keys, what):
    """Opens the menu of the focused `opener` with `keys` and walks it as a person does from the
    keyboard. The menu stands beside the opener (not at the resting mouse pointer), its first row
    holds the keyboard at once (a focus event names it), the menu is read by the opener's name, Up from there goes round to its last
    row and Down back to the first, and Escape gives the keyboard back to the opener. Returns the
    problems found."""
    landed = watch.next_focuses(keys)
    entries = [focus_entry(node) for node in landed]
    first = landed[-1] if landed else None
    if first is None or focus_entry(first) is None or focus_entry(first)[0] != "menu item" \
            or not focus_entry(first)[1]:
        return [f"{what}: {'+'.join(keys)} gave the keyboard to {entries or 'nothing'}, not to "
                f"a named row of a menu"]
    problems = []
    j.shot(re.sub(r"\W+", "-", what).strip("-"))
    # Named by the row it acts on: the opener's name.
    named = focus_entry(opener)[1]
    if j.node("popup menu", named) is None:
        problems.append(f"{what}: no menu named {named!r} is read out, only "
                        f"{[n.name for n in j.nodes('popup menu')]}")
    x, y, w, h = j.box(first)
    ox, oy, ow, oh = j.box(opener)
    # Beside the opener: its top within a row's height of the opener's bottom, overlapping it
    # across.
    if not (oy - 10 <= y <= oy + min(oh, 48) + 40 and x < ox + ow and x + w > ox):
        problems.append(f"{what}: the menu's first row stands at {(x, y, w, h)}, away from "
                        f"the opener at {(ox, oy, ow, oh)}")
    rows = [n for n in menu_rows(j) if j.state(n, "enabled")]
    if rows and focus_entry(rows[0]) != focus_entry(first):
        problems.append(f"{what}: the keyboard is on {focus_entry(first)}, not the first row "
                        f"{focus_entry(rows[0])}")
    if len(rows) > 1:
        last = watch.next_focus(["Up"])
        if last is None or focus_entry(last) != focus_entry(rows[-1]):
            problems.append(f"{what}: Up on the first row went to "
                            f"{last and focus_entry(last)}, not round to the last "
                            f"{focus_entry(rows[-1])}")
        back = watch.next_focus(["Down"])
        if back is None or focus_entry(back) != focus_entry(first):
            problems.append(f"{what}: Down on the last row went to "
                            f"{back and focus_entry(back)}, not round to the first")
    returned = watch.next_focus(["Escape"])
    j.wait(lambda: not menu_rows(j), f"{what}: the menu closed by Escape", 10)
    if returned is None or focus_entry(returned) != focus_entry(opener):
        problems.append(f"{what}: Escape left the keyboard on "
                        f"{returned and focus_entry(returned)}, not on {focus_entry(opener)}")
    return problems


@journey("menus_from_keys")
def menus_from_keys(j):
    """Menus from the keyboard while a screen reader listens: the menu key and Shift+F10 open a
    task row's menu at the row, with the mouse pointer resting elsewhere, its first row focused
    and announced; the arrow keys go round it and Escape gives the keyboard back to the row. In
    the menu bar the left and right arrows go between File and Window, round the ends, each
    opening on its first row, the keyboard never reaching what lies behind."""
    j.start()
    j.listen()
    new_task(j)
    j.send("Hello there")
    j.wait(lambda: "Hello, world" in j.transcript_text(), "the reply")
    wait_turn_done(j)
    # The pointer rests far from the sidebar: a menu opened there would stand there.
    wx, wy, ww, wh = j.box(j.window)
    j.hover(wx + ww - 60, wy + wh - 60)
    watch = FocusWatch(j)
    problems = []
    try:
        row = tab_to(watch, "list item", "Hello there")
        for keys in (["Menu"], ["shift+F10"]):
            problems += menu_walk_from_keys(j, watch, row, keys, f"the task row's {keys[0]}")
        j.shot("row-menu-closed")
        # The screen reader heard a row of the menu take the keyboard.
        if not [each for each in j.heard("object:state-changed:focused:1")
                if each[1] == "menu item" and each[2]]:
            problems.append("no focus event named a row of the task row's menu")

        # The menu bar: F10, then Right and Left along it.
        def focused_row():
            for node in menu_rows(j):
                try:
                    if j.state(node, "focused"):
                        return focus_entry(node)
                except Exception:
                    continue
            return None
        file_first = focus_entry(watch.next_focus(["F10"]))
        j.wait(lambda: j.node("menu item", "Quit Vantor Dadeziz"), "the File menu after F10", 10)
        for key, menu, wanted in (("Right", "Window", "Tasks"), ("Right", "File", None),
                                  ("Left", "Window", "Tasks"), ("Left", "File", None)):
            landed = watch.next_focus([key])
            entry = focus_entry(landed) if landed is not None else None
            wanted_entry = ("menu item", wanted) if wanted else file_first
            if entry != wanted_entry or focused_row() != wanted_entry:
                problems.append(f"{key} to the {menu} menu gave the keyboard to {entry}, not "
                                f"to its first row {wanted_entry}")
                break
        j.key("Escape")
        j.wait(lambda: not menu_rows(j), "the menu bar's menus closed by Escape", 10)

        # Other controls with a menu of their own open it the same way.
        open_section(j, "Customize")
        open_section(j, "Agents")
        for role, name, keys in (("list item", "Default", ["Menu"]),
                                 ("list item", "Default", ["shift+F10"])):
            opener = tab_to(watch, role, name)
            problems += menu_walk_from_keys(j, watch, opener, keys,
                                            f"the {role} {name!r}'s {keys[0]}")
    finally:
        watch.close()
    if problems:
        raise JourneyFailed("menus from the keyboard:\n  " + "\n  ".join(problems))
    j.stop()


def alike_told_apart(j, role, name):
    """The problems with the controls of that role and name on screen: each is to have a
    description of its own, so that a screen reader tells them apart."""
    told = [(n.description or "").strip() for n in j.nodes(role, name, within=j.window)]
    if len(told) > 1 and (not all(told) or len(set(told)) != len(told)):
        return [f"the {len(told)} {role}s {name!r} are told apart by nothing: {told}"]
    return []


@journey("roles_and_states")
def roles_and_states(j):
    """Controls read as what they are: the Pinned header as open, a schedule's switch named and
    on, the greyed microphone as dimmed, the menu bar's titles as its items, the account menu as
    a menu named by its button, the organize menu's check marks as checked rows, the Settings
    drop-downs as combo boxes named by their labels with the value chosen, the Grant buttons told
    apart, the agents' filters in the group Filter with the chosen one checked, the new agent's
    cards taking Return, and signed out, the sign-in screen's password field named."""
    j.start()
    problems = []
    # A pinned task: the Pinned header folds its rows, and says whether it is open.
    new_task(j)
    j.send("Hello there")
    j.wait(lambda: "Hello, world" in j.transcript_text(), "the reply")
    wait_turn_done(j)
    row_menu(j, "Hello there")
    j.click_on("menu item", "Pin")
    # A disclosure, as a date group's header is.
    pinned = j.wait_node("push button", "Pinned (1)", within=j.window)
    if not (j.state(pinned, "expandable") and j.state(pinned, "expanded")):
        problems.append("the header Pinned reads neither expandable nor expanded")
    # A schedule: its switch is named, and says whether it is on.
    open_section(j, "Schedules")
    j.click_on("push button", "Create manually")
    fill(j, j.wait_node("text", "Schedule (cron)"), "0 9 * * 1")
    fill(j, j.wait_node("text", "Prompt", within=j.window), "Water the plants")
    j.click_on("push button", "Create")
    j.wait(lambda: names_show(j, "Water the plants"), "the schedule listed")
    switch = j.wait_node("check box", "Active", within=j.window)
    if not j.state(switch, "checked"):
        problems.append("the new schedule's switch Active reads off")
    # The greyed meeting microphone (no capture here) reads as dimmed.
    microphone = j.wait_node("push button", "Meeting Recording Unavailable", within=j.window)
    if j.state(microphone, "enabled") or j.state(microphone, "sensitive"):
        problems.append("the greyed microphone reads as enabled")
    bar = j.wait_node("menu bar", within=j.window)
    titles = [focus_entry(n) for n in j.children(bar)]
    if titles != [("menu item", "File"), ("menu item", "Window")]:
        problems.append(f"the menu bar's titles read {titles}")

    # The account menu: a menu, named as its button is.
    j.click_on("push button", "Account", within=j.window)
    j.wait_node("menu item", "Log out")
    # Read until it holds the account menu: a node of the menu drawn anew meanwhile is gone.
    menus = []

    def account_menu():
        menus[:] = [e for e in map(focus_entry, j.nodes(within=j.window))
                    if e and e[0] in ("dialog", "popup menu", "menu")]
        return ("popup menu", "Account") in menus
    try:
        j.wait(account_menu, "the account menu read as a menu", 60)
    except JourneyFailed:
        problems.append(f"the account menu reads as {menus}")
    j.key("Escape")
    j.wait(lambda: j.node("menu item", "Log out") is None, "the account menu closed", 10)

    # The organize menu: the chosen organization and sort read checked, the others not.
    j.click_on("push button", "Organize and filter", within=j.window)
    j.wait_node("menu item", "Single list")
    checked = {n.name: j.state(n, "checked") for n in j.nodes("menu item")
               if n.name in ("By project", "By folder", "By date", "Single list", "Recent")}
    if checked.get("Recent") is not True or list(checked.values()).count(True) != 2:
        problems.append(f"the organize menu's check marks read {checked}")
    j.key("Escape")
    j.wait(lambda: j.node("menu item", "Single list") is None, "the organize menu closed", 30)

    # Settings: the drop-downs are named by their labels, the value chosen their description.
    j.key("ctrl+comma")
    j.wait_node("list item", "General", within=j.window)
    for section, pickers in (("General", ("Color Style", "Language")),
                             ("Voice", ("Voice", "Language"))):
        open_section(j, section)
        for label in pickers:
            picker = j.wait_node("combo box", label, within=j.window)
            if not (picker.description or "").strip():
                problems.append(f"the {section} drop-down {label!r} does not say its value")
    open_section(j, "Permissions")
    j.wait_node("push button", "Grant", within=j.window)
    problems += alike_told_apart(j, "push button", "Grant")
    j.click_on("push button", "Back", within=j.window)

    # The agents' filters, and the new agent's cards from the keyboard.
    open_section(j, "Customize")
    open_section(j, "Agents")
    chips = {name: j.state(j.wait_node("radio button", name, within=j.window), "checked")
             for name in ("All", "Official")}
    if chips != {"All": True, "Official": False}:
        problems.append(f"the agents' filters read checked {chips}")
    # Inside one group named for what they choose, so a screen reader says what they filter.
    group = j.wait_node("radio button", "All", within=j.window).parent
    if group is None or group.name != "Filter":
        problems.append("the agents' filters read inside "
                        f"{group and group.getRoleName()} {group and group.name!r}, "
                        "not the group \"Filter\"")
    j.click_on("push button", "Create agent", within=j.window)
    j.click_on("menu item", "Create manually")
    j.wait_node("push button", "Start from scratch")
    watch = FocusWatch(j)
    try:
        arrows_to_start_from_scratch(watch)
        field = watch.next_focus(["Return"])
        if field is None or field.getRoleName() != "text":
            problems.append(f"Return on Start from scratch gave the keyboard to "
                            f"{field and focus_entry(field)}, not to the name field")
    finally:
        watch.close()

    # Signed out, the sign-in screen's masked password field is named by its label.
    j.key("Escape")
    j.wait(lambda: j.node("push button", "Start from scratch") is None, "the new agent sheet closed",
           10)
    j.click_on("push button", "Back", within=j.window)
    j.click_on("push button", "Account", within=j.window)
    j.click_on("menu item", "Log out")
    j.click_on("push button", "Sign in with email", within=j.window)
    j.wait_node("text", "Email", within=j.window)
    if j.node("password text", "Password", within=j.window) is None:
        problems.append("the sign-in screen's password field reads as "
                        f"{[n.name for n in j.nodes('password text', within=j.window)]}")
    # A new task, the palette and Settings open in the navigation shell, which sign-in does not
    # show: their commands are off, not ones that do nothing.
    j.click_on("menu item", "File", within=j.window)
    for command in ("New Task", "Command Palette", "Settings…"):
        if j.state(j.wait_node("menu item", command), "enabled"):
            problems.append(f"File > {command} is offered on the sign-in screen, where it opens "
                            "nothing")
    j.key("Escape")
    if problems:
        raise JourneyFailed("roles and states:\n  " + "\n  ".join(problems))
    j.stop()


def looks_ringed(j, watch, node, ringed, what, timeout=3):
    """Fails unless the control `node` comes to look, in the band round it where the focus
    ring goes, as in the picture `ringed`, taken while Tab had given it the keyboard."""
    x, y, w, h = j.box(node)
    band = (max(0, x - 5), max(0, y - 5), w + 10, h + 10)
    end = time.monotonic() + timeout
    while True:
        now = watch.picture(keep=ringed)
        if not image_region_differs(ringed, now, band):
            return
        if time.monotonic() > end:
            raise JourneyFailed(f"{what} left the keyboard on {focus_entry(node)} without its "
                                f"ring")


def lands_in_sheet(j, watch, keys, what):
    """The keys open a sheet; the keyboard is then on a named control inside it, not on the
    sheet itself. The sheet, and the control."""
    watch.next_focuses(keys)
    sheet = j.wait(lambda: j.node("dialog", within=j.window), f"{what} open")

    def on_control():
        watch.pump()
        entry = watch.seen and focus_entry(watch.seen[-1])
        return bool(entry) and entry[0] in OPERABLE_ROLES and bool(entry[1])
    try:
        j.wait(on_control, f"the keyboard on a control of {what}", 3)
    except JourneyFailed:
        pass
    last = watch.seen[-1] if watch.seen else None
    landed = lands_showing(j, last, f"opening {what}")
    if not within_box(j.box(last), j.box(sheet)):
        raise JourneyFailed(f"opening {what} left the keyboard on {landed}, outside it")
    return sheet, last


def tab_round_showing(j, watch, what):
    """Tab once round the window: every control it reaches is named, in sight and reached
    once (a row deleted, a header twice or a hidden button would be reached with nothing of
    its own on screen)."""
    window = j.box(j.window)
    seen, problems = {}, []
    for (role, name), box, _ in watch.walk_places(["Tab"], 120):
        if role == "document web":
            continue
        # A group's header is reached to fold it (what it is read as is another matter).
        if (role not in OPERABLE_ROLES and role != "heading") or not name:
            problems.append(f"a {role} {name!r} at {box}, which is no named control")
        elif not within_box(box, window):
            problems.append(f"the {role} {name!r} out of sight at {box}")
        # Rows and headers are each once in the list; buttons may repeat (each message's
        # Copy).
        elif role in ("list item", "heading") and (role, name) in seen:
            problems.append(f"the {role} {name!r} twice, at {seen[(role, name)]} and {box}")
        seen.setdefault((role, name), box)
    if problems:
        raise JourneyFailed(f"after {what} Tab reaches " + "; ".join(problems))


@journey("focus_lands_on_next")
def focus_lands_on_next(j):
    """Where the keyboard goes after a menu, a sheet or the palette: the Account button gets it
    back from its menu with its ring, and the menu's first row has its ring too; the Delete
    Task, New Agent and New Schedule sheets give it to their first control, not to the sheet
    itself; and Return chooses in the palette opened over Customize as keypad Enter does."""
    j.start()
    watch = FocusWatch(j)
    try:
        # The account menu, from the keys.
        account = tab_to(watch, "push button", "Account")
        ringed = j.shot("account-ringed")
        first = watch.next_focus(["Return"])
        if first is None or focus_entry(first) != ("menu item", "Settings"):
            raise JourneyFailed(f"the account menu opened on {first and focus_entry(first)}")
        unringed = j.shot("menu-opened")
        # Down and Up again: the first row has the keyboard from the arrows.
        watch.next_focus(["Down"])
        again = watch.next_focus(["Up"])
        if again is None or focus_entry(again) != ("menu item", "Settings"):
            raise JourneyFailed(f"Up in the account menu went to {again and focus_entry(again)}")
        arrowed = watch.picture(keep=unringed)
        x, y, w, h = j.box(first)
        if image_region_differs(unringed, arrowed, (max(0, x - 5), max(0, y - 5), w + 10, h + 10)):
            raise JourneyFailed("the account menu's first row has the keyboard without its ring")
        back = watch.next_focus(["Escape"])
        if back is None or focus_entry(back) != ("push button", "Account"):
            raise JourneyFailed(f"Escape from the account menu went to {back and focus_entry(back)}")
        looks_ringed(j, watch, account, ringed, "Escape from the account menu")

        # The palette over Customize: Return chooses.
        for key in ("Return", "KP_Enter"):
            open_section(j, "Customize")
            open_section(j, "Browser")
            j.key("ctrl+k")
            j.wait_node("text", "Search tasks, agents, and actions\u2026")
            j.type("Settings")
            # The search of the tasks for the words comes first; the command after it.
            j.wait_node("list item", "Settings", within=j.window)
            j.key("Down")
            j.key(key)
            j.wait(lambda: j.node("text", "Search tasks, agents, and actions\u2026") is None,
                   f"{key} choosing Settings in the palette over Customize", 10)
            j.wait_node("list item", "General", within=j.window)
            j.click_on("push button", "Back", within=j.window)
        open_section(j, "Customize")

        # The New Agent sheet.
        open_section(j, "Agents")
        tab_to(watch, "push button", "Create agent")
        watch.next_focus(["Return"])
        arrow_to(watch, "menu item", "Create manually", 4)
        sheet, _ = lands_in_sheet(j, watch, ["Return"], "the New Agent sheet")
        j.key("Escape")
        j.wait(lambda: j.node("dialog", within=j.window) is None, "the New Agent sheet closed")

        # The New Schedule sheet.
        j.click_on("push button", "Back", within=j.window)
        open_section(j, "Schedules")
        tab_to(watch, "push button", "Create manually")
        lands_in_sheet(j, watch, ["Return"], "the New Schedule sheet")
        j.key("Escape")
        j.wait(lambda: j.node("dialog", within=j.window) is None, "the New Schedule sheet closed")

        # A task row's Pin and Rename, from the keys: the keyboard stays on the row.
        new_task(j)
        j.send("Hello there")
        wait_turn_done(j)
        wx, wy, ww, wh = j.box(j.window)
        j.hover(wx + ww - 60, wy + wh - 60)
        for action, title in (("Pin", "Hello there"), ("Rename", "Garden plans")):
            tab_to(watch, "list item", re.compile(r"^(Hello there|Garden plans)"))
            watch.next_focus(["Menu"])
            arrow_to(watch, "menu item", action, 8)
            landed = watch.next_focus(["Return"])
            if action == "Rename":
                j.key("ctrl+a")
                j.type(title)
                landed = watch.next_focus(["Return"])
            j.wait_node("list item", title, within=j.window)

            def on_row():
                watch.pump()
                return bool(watch.seen) and focus_entry(watch.seen[-1]) == ("list item", title)
            try:
                # The row may be made anew in its group, and take the keyboard then.
                j.wait(on_row, f"the keyboard on the row after {action}", 3)
            except JourneyFailed:
                pass
            landed = watch.seen[-1] if watch.seen else landed
            entry = focus_entry(landed) if landed is not None else None
            # The Pinned group's header is a control whatever it is read as.
            if not (entry and entry[0] == "heading" and within_box(j.box(landed),
                                                                   j.box(j.window))):
                entry = lands_showing(j, landed, action)
            # A pinned row is made anew in the Pinned group: the keyboard is on a control
            # that shows there (the row itself is still to come).
            if action != "Pin" and entry != ("list item", title):
                raise JourneyFailed(f"{action} left the keyboard on {entry}, not on its row")
            tab_round_showing(j, watch, action)

        # The Delete Task question: the keyboard on Cancel, never on Delete.
        j.key("ctrl+n")
        row_menu(j, "Garden plans")
        j.click_on("menu item", "Delete")
        sheet = j.wait(lambda: j.node("dialog", within=j.window), "the Delete Task question")
        j.wait(lambda: any(j.state(n, "focused") and n.getRoleName() in OPERABLE_ROLES
                           for n in j.nodes(within=sheet)),
               "the keyboard on a control of the Delete Task question", 5)
        focused = [focus_entry(n) for n in j.nodes(within=sheet)
                   if j.state(n, "focused") and n.getRoleName() in OPERABLE_ROLES]
        if focused != [("push button", "Cancel")]:
            raise JourneyFailed(f"the Delete Task question opened with the keyboard on {focused}")
        j.shot("delete-question")
        j.key("Tab")
        landed = watch.next_focus(["Return"])
        j.wait(lambda: j.node("list item", "Garden plans", within=j.window) is None,
               "the task deleted")
        lands_showing(j, landed, "Delete")
        tab_round_showing(j, watch, "Delete")
    finally:
        watch.close()
    j.stop()

def settled_picture(watch):
    """A picture of the screen once three in a row are alike: what the last key did is drawn,
    and a fade it started is over (two alike can both fall in one frame of a fade that a busy
    machine draws slowly)."""
    last = watch.picture()
    alike = 0
    for _ in range(12):
        now = watch.picture(keep=last)
        differ = subprocess.run(["compare", "-metric", "AE", last, now, "null:"],
                                capture_output=True, text=True).stderr.split()
        alike = alike + 1 if differ and differ[0] == "0" else 0
        if alike == 2:
            return now
        last = now
    return last


def lands_ringed(j, watch, node, what, frame=0, whole=False):
    """The control the keyboard landed on after `what` draws its ring, as Tab would draw it:
    the band round it looks as it does once Tab leaves and Shift+Tab comes back, and otherwise
    than when the keyboard is on the next control. With `frame`, the band is the strip that
    wide above and on either side of the control, outside it (a text field's caret blinks
    inside it; the ring is round what holds it). With `whole`, the ring is drawn on each side
    of the control, left and right too (not cut by the edges of a list that clips it)."""
    x, y, w, h = j.box(node)
    # The strips along the control's edges, 6 px either side, where a ring is drawn: not what
    # lies inside (a row's "4 seconds ago" moves on between the pictures).
    bands = [(max(0, x - 6), max(0, y - 6), w + 12, 12), (max(0, x - 6), y + h - 6, w + 12, 12),
             (max(0, x - 6), max(0, y - 6), 12, h + 12), (x + w - 6, max(0, y - 6), 12, h + 12)]
    if frame:
        bands = [(max(0, x - frame), max(0, y - frame), w + 2 * frame, frame),
                 (max(0, x - frame), y, frame, h), (x + w, y, frame, h)]

    def differs(first, second):
        return any(image_region_differs(first, second, band) for band in bands)
    landed = settled_picture(watch)
    # Kept among the journey's pictures, to look at.
    j.shots += 1
    keep = os.path.join(j.work, f"{j.shots:02d}-{re.sub(r'[^a-z]+', '-', what.lower())}.png")
    shutil.copyfile(landed, keep)
    away = watch.next_focus(["Tab"])
    unringed = settled_picture(watch)
    unringed_keep = os.path.join(j.work, "unringed.png")
    shutil.copyfile(unringed, unringed_keep)
    back = watch.next_focus(["shift+Tab"])
    if back is None or focus_entry(back) != focus_entry(node):
        raise JourneyFailed(f"Shift+Tab after {what} went to {back and focus_entry(back)}, not "
                            f"back to {focus_entry(node)} (Tab went to "
                            f"{away and focus_entry(away)})")
    ringed = settled_picture(watch)
    if differs(keep, ringed) or not differs(keep, unringed_keep):
        j.shot(f"{what}-unringed".replace(" ", "-"))
        raise JourneyFailed(f"{what} left the keyboard on {focus_entry(node)} without its ring")
    sides = {"left": (max(0, x - 5), y, 5, h), "right": (x + w, y, 5, h)} if whole else {}
    for side, strip in sides.items():
        if not image_region_differs(keep, unringed_keep, strip):
            raise JourneyFailed(f"{what}: the ring round {focus_entry(node)} is cut at its "
                                f"{side}")


# The toasts a save or a delete shows over the page's rows, by their words.
SCHEDULE_TOASTS = ("Schedule created", "Schedule updated", "Schedule deleted")
SKILL_TOASTS = (re.compile(r"^Saved skill"),)
PROJECT_TOASTS = ("Project deleted",)


def toasts_gone(j, words, timeout=60):
    """Waits until none of the toasts with these words (or patterns) shows: their words leave
    the tree. A toast lies over the rows below it, and one fading while a ring is looked at
    reads as a ring that comes and goes."""
    def showing(text):
        return any(w.search(text) if hasattr(w, "search") else w == text for w in words)
    j.wait(lambda: not any(showing(text) for text in texts_read(j)),
           f"the toasts {words} gone", timeout)


def landed_after(j, watch, keys, what, wanted=None, timeout=60):
    """Presses the keys; the node that has the keyboard once it has settled on a named control
    in sight (the one `wanted` names, (role, name or pattern), when given)."""
    def matches(entry):
        if wanted is None:
            return entry[0] in OPERABLE_ROLES and bool(entry[1])
        role, name = wanted
        return entry[0] == role and (entry[1] == name if isinstance(name, str)
                                     else bool(name.search(entry[1])))

    def settled():
        watch.pump()
        entry = watch.seen and focus_entry(watch.seen[-1])
        return bool(entry) and matches(entry)
    watch.next_focuses(keys)
    try:
        j.wait(settled, f"the keyboard on {wanted or 'a control'} after {what}", timeout)
    except JourneyFailed:
        pass
    node = watch.seen[-1] if watch.seen else None
    entry = lands_showing(j, node, what)
    if not matches(entry):
        raise JourneyFailed(f"{what} left the keyboard on {entry}, not on {wanted}")
    return node


def return_lands_ringed(j, watch, what, wanted, toasts, gone=None, whole=False):
    """Return on a save or delete: the keyboard lands on `wanted` (as in `landed_after`), the
    row named `gone` (a name or pattern) leaves the list, the toasts with these words go, as
    one shows over the rows below it, and the control landed on draws its ring."""
    node = landed_after(j, watch, ["Return"], what, wanted)
    if gone is not None:
        j.wait(lambda: j.node("list item", gone, within=j.window) is None, f"{gone!r} gone")
    toasts_gone(j, toasts)
    lands_ringed(j, watch, node, what, whole=whole)


def to_list_top(j, watch):
    """The keyboard on Organize and filter, the sidebar's list below it scrolled to its top
    with the mouse wheel (the pointer then put aside)."""
    organize = tab_to(watch, "push button", "Organize and filter")
    ox, oy, ow, oh = j.box(organize)
    j.hover(ox + ow / 2, oy + oh + 120)
    for _ in range(40):
        j.xdo("click", "4")
    wx, wy, ww, wh = j.box(j.window)
    j.hover(wx + ww - 60, wy + wh - 60)


def tab_through_list(j, watch, what, limit=80):
    """Tab from the control before the sidebar's list (Organize and filter), its list scrolled
    to the top first, down through the list to the Account button below it: the (role, name) of
    each control reached on the way, in order, failing on one that is not a named control in
    sight, and on a row or a group's header reached twice."""
    to_list_top(j, watch)
    window = j.box(j.window)
    reached, problems = [], []
    for _ in range(limit):
        node = watch.next_focus(["Tab"])
        entry = node is not None and focus_entry(node)
        if not entry:
            continue
        if entry == ("push button", "Account"):
            break
        role, name = entry
        box = j.box(node)
        if (role not in OPERABLE_ROLES and role != "heading") or not name:
            problems.append(f"a {role} {name!r} at {box}, which is no named control")
        elif not within_box(box, window):
            problems.append(f"the {role} {name!r} out of sight at {box}")
        elif entry in reached:
            problems.append(f"the {role} {name!r} twice")
        reached.append(entry)
    else:
        problems.append(f"not Account in {limit} presses: {reached}")
    if problems:
        raise JourneyFailed(f"after {what} Tab through the list reaches " + "; ".join(problems))
    return reached


def todays_clock(minutes):
    """A time in UTC from which the `minutes` minutes back all lie within today, as the
    application reads the day (the local one): now, or, early in the day, that many minutes
    past midnight, a little ahead of the clock. Tasks seeded in the minutes before midnight
    would fall in Yesterday's group, which the list by date shows folded, its rows and "Load
    earlier tasks" with it."""
    import datetime
    now = datetime.datetime.now().astimezone()
    midnight = now.replace(hour=0, minute=0, second=0, microsecond=0)
    return max(now, midnight + datetime.timedelta(minutes=minutes + 1)).astimezone(
        datetime.timezone.utc)


@journey("focus_follows_rows")
def focus_follows_rows(j):
    """The sidebar's list from the keys, grouped by date: Pin from a row's menu gives the
    keyboard to the row in the Pinned group, with its ring; the rows of the Pinned group
    folded away take no Tab; "Load earlier tasks" takes Tab while it shows and none once the
    earlier tasks are in; Tab goes through the rows in the order they show, the "Today"
    header once; and with the list scrolled down, Tab into it lands on its first entry, and
    Shift+Tab and Up go up through every entry, those scrolled out of sight too, each in sight
    and ringed as it has the keyboard; grouped by folder, Tab goes from a folder's header
    through its own buttons, in the order they show, to its rows, and Shift+Tab back."""
    import datetime
    j.use_stub_control()
    j.start()
    # More tasks than one page of the list holds, all of today.
    now = todays_clock(24)
    for n in range(1, 25):
        when = (now - datetime.timedelta(minutes=n)).strftime("%Y-%m-%dT%H:%M:%SZ")
        j.stub_control("POST", "/control/sessions", {
            "id": f"seed-{n:02d}", "title": f"Chore {n:02d}", "msg_count": 2,
            "turns": [{"user": f"Chore {n:02d}", "reply": "On it."}], "created_at": when})
    j.restart()
    j.click_on("push button", "Organize and filter", within=j.window)
    j.click_on("menu item", "By date")
    j.wait(lambda: j.node("menu item", "Single list") is None, "the organize menu closed", 30)
    j.wait_node("list item", "Chore 01", within=j.window)
    wx, wy, ww, wh = j.box(j.window)
    j.hover(wx + ww - 60, wy + wh - 60)
    watch = FocusWatch(j)
    try:
        # Pin from the row's menu: the keyboard goes with the row to the Pinned group.
        tab_to(watch, "list item", "Chore 03")
        watch.next_focus(["Menu"])
        arrow_to(watch, "menu item", "Pin", 8)
        row = landed_after(j, watch, ["Return"], "Pin", ("list item", "Chore 03"))
        header = j.wait_node("push button", "Pinned (1)", within=j.window)
        if j.box(row)[1] < j.box(header)[1]:
            raise JourneyFailed("the keyboard is on a row of Chore 03 above the Pinned header")
        lands_ringed(j, watch, row, "Pin")
        walked = tab_through_list(j, watch, "Pin")
        if walked[:2] != [("push button", "Pinned (1)"), ("list item", "Chore 03")]:
            raise JourneyFailed(f"Tab through the list after Pin begins {walked[:2]}")

        # The Pinned group folded: its row takes no Tab.
        to_list_top(j, watch)
        tab_to(watch, "push button", "Pinned (1)", 2)
        j.key("Return")
        j.wait(lambda: not j.nodes("list item", "Chore 03", within=j.window),
               "the Pinned group folded")
        if ("list item", "Chore 03") in tab_through_list(j, watch, "folding the Pinned group"):
            raise JourneyFailed("Tab reaches the row of the folded Pinned group")

        # "Load earlier tasks" takes Tab while it shows; once the earlier tasks are in, it is
        # gone and Tab passes no place of it.
        tab_to(watch, "push button", "Load earlier tasks", 80)
        j.key("Return")
        j.wait(lambda: j.nodes("list item", "Chore 24", within=j.window, showing=False),
               "the earlier tasks listed")
        j.wait(lambda: not j.nodes("push button", "Load earlier tasks", within=j.window),
               "\"Load earlier tasks\" gone")
        reached = tab_through_list(j, watch, "loading the earlier tasks")
        if ("push button", "Load earlier tasks") in reached:
            raise JourneyFailed("Tab reaches \"Load earlier tasks\" once the earlier tasks "
                                "are in")
        # Every row, in the order the list shows them: the rows made as the list scrolls come
        # where they show, not last.
        rows = [name for role, name in reached if role == "list item" and name.startswith("Chore")]
        if rows != [f"Chore {n:02d}" for n in range(1, 25) if n != 3]:
            raise JourneyFailed(f"Tab through the list reaches the rows {rows}")
        todays = [entry for entry in reached if entry[1] == "Today"]
        if len(todays) != 1:
            raise JourneyFailed(f"Tab reaches the Today header {len(todays)} times: {todays}")

        # The list scrolled down, its first entries are out of sight and not made: Tab into it
        # from above lands on its first entry all the same, scrolled into view, with its ring.
        to_list_bottom(j, watch)
        first = watch.next_focus(["Tab"])
        if first is None or focus_entry(first) != ("push button", "Pinned (1)"):
            raise JourneyFailed(f"Tab into the list scrolled down went to "
                                f"{first and focus_entry(first)}, not its first entry")
        if not within_box(j.box(first), j.box(j.window)):
            raise JourneyFailed("Tab into the list scrolled down left its first entry out of "
                                "sight")
        lands_ringed(j, watch, first, "Tab into the list scrolled down")
        # Shift+Tab from below lands on its last entry, and goes up through every entry, the
        # ones scrolled out of sight above too, each in sight as it has the keyboard, and then
        # out of the list to Organize and filter.
        to_list_bottom(j, watch)
        tab_to(watch, "push button", "Account")
        upwards = walk_list_keys(j, watch, ["shift+Tab"], "Shift+Tab up the list",
                                 ("push button", "Organize and filter"))
        if upwards != list(reversed(reached)):
            raise JourneyFailed(f"Shift+Tab up the list reaches {upwards}, not {reached} "
                                f"backwards")
        # Up from the last row goes through the rows to the first, the list scrolling along.
        to_list_bottom(j, watch)
        tab_to(watch, "push button", "Account")
        last = landed_after(j, watch, ["shift+Tab"], "Shift+Tab into the list from below",
                            ("list item", "Chore 24"))
        wanted = [("list item", name) for name in reversed(rows)]
        arrowed = walk_list_keys(j, watch, ["Up"], "Up through the list", wanted[-1],
                                 limit=len(wanted) - 2)
        if [("list item", "Chore 24")] + arrowed + [wanted[-1]] != wanted:
            raise JourneyFailed(f"Up through the list reaches {arrowed}")
        lands_ringed(j, watch, watch.seen[-1] if watch.seen else last,
                     "Up to the first row of the list")
    finally:
        watch.close()

    # Grouped by folder, with no pointer over it: a folder's header shows its own buttons
    # while the keyboard is on it, and Tab goes from the header through them, in the order
    # they show, on to its first row; Shift+Tab comes back the same way.
    for n in (1, 2):
        when = (now + datetime.timedelta(minutes=n)).strftime("%Y-%m-%dT%H:%M:%SZ")
        j.stub_control("POST", "/control/sessions", {
            "id": f"garden-{n}", "title": f"Garden {n}", "msg_count": 2, "cwd": "/tmp/garden",
            "turns": [{"user": f"Garden {n}", "reply": "On it."}], "created_at": when})
    j.restart()
    j.click_on("push button", "Organize and filter", within=j.window)
    j.click_on("menu item", "By folder")
    j.wait(lambda: j.node("menu item", "By date") is None, "the organize menu closed", 30)
    j.wait_node("list item", re.compile(r"^Garden \d"), within=j.window)
    j.hover(wx + ww - 60, wy + wh - 60)
    watch = FocusWatch(j)
    try:
        tab_to(watch, "push button", "garden", 40)
        header_order = [("push button", "Pin Folder"), ("push button", "New Session Here")]
        forward = walk_list_keys(j, watch, ["Tab"], "Tab from the folder's header",
                                 ("list item", re.compile(r"^Garden \d")), limit=2)
        if forward != header_order:
            raise JourneyFailed(f"Tab from the folder's header goes to {forward}")
        pin = watch.next_focus(["shift+Tab", "shift+Tab"])
        if pin is None or focus_entry(pin) != header_order[0]:
            raise JourneyFailed(f"Shift+Tab back from the folder's first row went to "
                                f"{pin and focus_entry(pin)}")
        lands_ringed(j, watch, pin, "Shift+Tab to the folder's Pin button")
        back = walk_list_keys(j, watch, ["shift+Tab"], "Shift+Tab from the folder's buttons",
                              ("push button", "garden"), limit=2)
        if back:
            raise JourneyFailed(f"Shift+Tab from the folder's Pin button goes to {back}")
    finally:
        watch.close()
    j.stop()


def to_list_bottom(j, watch):
    """The sidebar's list scrolled to its end with the mouse wheel (the pointer then put
    aside), the keyboard on Organize and filter above it."""
    organize = tab_to(watch, "push button", "Organize and filter")
    ox, oy, ow, oh = j.box(organize)
    j.hover(ox + ow / 2, oy + oh + 120)
    for _ in range(40):
        j.xdo("click", "5")
    wx, wy, ww, wh = j.box(j.window)
    j.hover(wx + ww - 60, wy + wh - 60)


def walk_list_keys(j, watch, keys, what, until, limit=80):
    """Presses the keys until the keyboard is on `until` (role, name or pattern), at most
    `limit` times: the (role, name) of each control reached before it, each, and `until` too,
    to be a named control in sight."""
    window = j.box(j.window)
    role, name = until
    reached = []
    for _ in range(limit + 1):
        node = watch.next_focus(keys)
        entry = node is not None and focus_entry(node)
        if not entry:
            raise JourneyFailed(f"{what}: the keyboard went to nothing after {reached}")
        if not within_box(j.box(node), window):
            raise JourneyFailed(f"{what}: the {entry} has the keyboard out of sight")
        if entry[0] == role and (entry[1] == name if isinstance(name, str)
                                 else bool(name.search(entry[1]))):
            return reached
        reached.append(entry)
    raise JourneyFailed(f"{what}: not {until} in {limit} presses: {reached}")


@journey("focus_after_saving")
def focus_after_saving(j):
    """Where the keyboard goes after a page opens or something is saved, from the keys, each
    time on a control in sight that draws its ring: Customize and Settings opened (their first
    control, the next Tab inside them) and left (the Customize row again), the agent editor opened (its first control) and saved
    (the agent's row), a skill installed from the marketplace (its row), created and edited in
    the skill editor (its row) and uninstalled (the next row; with none left the button that
    makes one), a schedule created
    (its row), edited in its card and saved (its row) and deleted (the next row; with none left
    the button that makes one), a project saved (the "+" that opened its sheet), edited in its
    card and saved (its row) and deleted (the next row; with none left the "+"), and the "No web browser could
    be opened" dialog closed (the Account button whose menu opened it)."""
    j.start()
    watch = FocusWatch(j)
    try:
        # Customize and Settings open on their first control.
        tab_to(watch, "list item", "Home")
        arrow_to(watch, "list item", "Customize", 8)
        node = landed_after(j, watch, ["Return"], "opening Customize", ("push button", "Back"))
        j.wait_node("list item", "Browser", within=j.window)
        lands_ringed(j, watch, node, "opening Customize")
        node = landed_after(j, watch, ["ctrl+comma"], "opening Settings", ("push button", "Back"))
        j.wait_node("list item", "General", within=j.window)
        lands_ringed(j, watch, node, "opening Settings")
        following = watch.next_focus(["Tab"])
        if following is None or focus_entry(following) == ("push button", "New Task"):
            raise JourneyFailed(f"Tab after opening Settings went to "
                                f"{following and focus_entry(following)}")
        # Back, the keyboard is where it was before: on the Customize row.
        tab_to(watch, "push button", "Back")
        node = landed_after(j, watch, ["Return"], "Back from Settings",
                            ("list item", "Customize"))
        j.wait_node("push button", "New Task", within=j.window)
        lands_ringed(j, watch, node, "Back from Settings")

        # The agent editor: opened on its first control, saved onto the agent's row.
        open_section(j, "Customize")
        open_section(j, "Agents")
        tab_to(watch, "push button", "Create agent")
        watch.next_focus(["Return"])
        arrow_to(watch, "menu item", "Create manually", 4)
        watch.next_focus(["Return"])
        arrows_to_start_from_scratch(watch)
        watch.next_focus(["space"])
        j.type("Night Owl")
        node = landed_after(j, watch, ["Return"], "opening the agent editor",
                            ("push button", "Back"))
        j.wait_node("push button", "Choose Avatar", within=j.window)
        lands_ringed(j, watch, node, "opening the agent editor")
        tab_to(watch, "push button", "Save")
        node = landed_after(j, watch, ["Return"], "Save in the agent editor",
                            ("list item", "Night Owl"))
        lands_ringed(j, watch, node, "Save in the agent editor")

        # A skill installed from the marketplace: its row.
        open_section(j, "Skills")
        tab_to(watch, "page tab", "Public store")
        watch.next_focus(["Return"])
        j.wait_node("push button", "Install", within=j.window)
        tab_to(watch, "push button", "Install")
        node = landed_after(j, watch, ["Return"], "Install", ("list item", "pdf-tools"))
        j.wait_node("push button", "Uninstall", within=j.window)
        lands_ringed(j, watch, node, "Install")

        # A skill created, then edited: its row, not the sidebar's Back or another skill's
        # switch.
        tab_to(watch, "page tab", "Installed")
        watch.next_focus(["Return"])
        j.wait_node("list item", "pdf-tools", within=j.window)
        tab_to(watch, "push button", "Create skill")
        watch.next_focus(["Return"])
        arrow_to(watch, "menu item", "Create manually", 4)
        watch.next_focus(["Return"])
        tab_to(watch, "push button", "Start from scratch", 12)
        watch.next_focus(["space"])
        j.type("night-notes")
        tab_to(watch, "text", "Prompt")
        j.type("Keep the notes of the night")
        tab_to(watch, "push button", "Create")
        return_lands_ringed(j, watch, "Create in the skill editor", ("list item", "night-notes"),
                            SKILL_TOASTS)
        watch.next_focus(["Menu"])
        arrow_to(watch, "menu item", "Edit", 4)
        watch.next_focus(["Return"])
        tab_to(watch, "text", "Description")
        j.type("Notes kept overnight")
        tab_to(watch, "push button", "Save")
        return_lands_ringed(j, watch, "Save in the skill editor", ("list item", "night-notes"),
                            SKILL_TOASTS)

        # Skills uninstalled from their row's menu: the keyboard on the row after the one
        # uninstalled, then, with none left, on the button that makes one.
        for gone, after in (("night-notes", ("list item", "pdf-tools")),
                            ("pdf-tools", ("push button", "Create skill"))):
            tab_to(watch, "list item", gone)
            # A skill from the marketplace has no Edit: Uninstall is the menu's first row.
            opened = watch.next_focus(["Menu"])
            if opened is None or focus_entry(opened) != ("menu item", "Uninstall"):
                arrow_to(watch, "menu item", "Uninstall", 6)
            watch.next_focus(["Return"])
            tab_to(watch, "push button", re.compile("^Remove"), 6)
            return_lands_ringed(j, watch, f"uninstalling {gone!r}", after, SKILL_TOASTS, gone)

        # A schedule created: its row.
        j.click_on("push button", "Back", within=j.window)
        open_section(j, "Schedules")
        tab_to(watch, "push button", "Create manually")
        watch.next_focus(["Return"])
        tab_to(watch, "text", "Schedule (cron)")
        j.type("0 9 * * 1")
        tab_to(watch, "text", "Prompt")
        j.type("Water the plants")
        tab_to(watch, "push button", "Create")
        return_lands_ringed(j, watch, "Create in the new schedule's sheet",
                            ("list item", re.compile(r"^Water the plants")), SCHEDULE_TOASTS,
                            whole=True)

        # A schedule edited in its card and saved: its row, not the sidebar.
        tab_to(watch, "push button", "Edit")
        watch.next_focus(["Return"])
        tab_to(watch, "text", "Prompt")
        j.key("ctrl+End")
        j.type(" twice")
        tab_to(watch, "push button", "Save")
        return_lands_ringed(j, watch, "Save in the schedule's card",
                            ("list item", re.compile(r"^Water the plants twice")), SCHEDULE_TOASTS,
                            whole=True)

        # Schedules deleted from their row's menu: the keyboard on the row after the one
        # deleted, then, with none left, on the button that makes one.
        tab_to(watch, "push button", "Create schedule")
        watch.next_focus(["Return"])
        arrow_to(watch, "menu item", "Create manually", 4)
        watch.next_focus(["Return"])
        tab_to(watch, "text", "Schedule (cron)")
        j.type("0 8 * * *")
        tab_to(watch, "text", "Prompt")
        j.type("Feed the cat")
        tab_to(watch, "push button", "Create")
        landed_after(j, watch, ["Return"], "Create of a second schedule",
                     ("list item", re.compile(r"^Feed the cat")))
        for gone, after in (("Water the plants twice", ("list item", re.compile(r"^Feed the cat"))),
                            ("Feed the cat", ("push button", "Create schedule"))):
            tab_to(watch, "list item", re.compile("^" + re.escape(gone)))
            watch.next_focus(["Menu"])
            arrow_to(watch, "menu item", "Delete", 4)
            watch.next_focus(["Return"])
            j.wait(lambda: j.node("dialog", "Delete Schedule?", within=j.window),
                   "the Delete Schedule question")
            tab_to(watch, "push button", "Delete", 4)
            return_lands_ringed(j, watch, f"deleting {gone!r}", after, SCHEDULE_TOASTS,
                                re.compile("^" + re.escape(gone)), whole=after[0] == "list item")

        # A project saved: the "+" that opened its sheet.
        open_section(j, "Projects")
        tab_to(watch, "push button", "New Project")
        watch.next_focus(["Return"])
        j.type("Garden")
        tab_to(watch, "push button", "Save")
        node = landed_after(j, watch, ["Return"], "Save in the New Project sheet",
                            ("push button", "New Project"))
        j.wait_node("list item", "Garden", within=j.window)
        lands_ringed(j, watch, node, "Save in the New Project sheet")

        # A project edited in its card and saved: its row, not nothing.
        tab_to(watch, "list item", "Garden")
        watch.next_focus(["Menu"])
        arrow_to(watch, "menu item", "Edit", 4)
        watch.next_focus(["Return"])
        j.wait_node("push button", "Save", within=j.window)
        tab_to(watch, "text", re.compile(""), 8)
        j.key("End")
        j.type(" beds")
        tab_to(watch, "push button", "Save")
        node = landed_after(j, watch, ["Return"], "Save in the project's card",
                            ("list item", "Garden beds"))
        lands_ringed(j, watch, node, "Save in the project's card")

        # Projects deleted from their row's menu: the keyboard on the row after the one
        # deleted, then, with none left, on the "+".
        tab_to(watch, "push button", "New Project")
        watch.next_focus(["Return"])
        j.type("Orchard")
        tab_to(watch, "push button", "Save")
        landed_after(j, watch, ["Return"], "Save of a second project",
                     ("push button", "New Project"))
        j.wait_node("list item", "Orchard", within=j.window)
        listed = sorted((n for n in j.nodes("list item", within=j.window)
                         if n.name in ("Garden beds", "Orchard")), key=lambda n: j.box(n)[1])
        first, second = (n.name for n in listed)
        for gone, after in ((first, ("list item", second)),
                            (second, ("push button", "New Project"))):
            tab_to(watch, "list item", gone)
            watch.next_focus(["Menu"])
            arrow_to(watch, "menu item", "Delete", 4)
            watch.next_focus(["Return"])
            j.wait(lambda: j.node("dialog", "Delete Project?", within=j.window),
                   "the Delete Project question")
            tab_to(watch, "push button", "Delete", 4)
            return_lands_ringed(j, watch, f"deleting {gone!r}", after, PROJECT_TOASTS, gone)

        # The "No web browser could be opened" dialog, opened from the account menu: closed,
        # the keyboard is back on Account.
        account = tab_to(watch, "push button", "Account")
        ringed = j.shot("account-ringed")
        watch.next_focus(["Return"])
        arrow_to(watch, "menu item", "Get Help", 4)
        landed_after(j, watch, ["Return"], "Get Help", ("push button", "Copy Address"))
        j.wait_node("text", "Address", within=j.window)
        landed_after(j, watch, ["Escape"], "closing the dialog", ("push button", "Account"))
        looks_ringed(j, watch, account, ringed, "closing the \"No web browser\" dialog")
    finally:
        watch.close()
    j.stop()




def states_of(j, node):
    import pyatspi
    try:
        states = node.getState()
        return {pyatspi.stateToString(s) for s in states.getStates()}
    except Exception:
        return set()


def role_state_faults(j, nodes):
    """What the tree says wrongly of the nodes ((node, role, name)): a toggle read as a pressed
    button rather than a checked one, options of which none reads chosen, a disclosure that
    says neither expanded nor collapsed, and a combo box that says no value."""
    faults = []
    options = {}
    for node, role, name in nodes:
        states = states_of(j, node)
        if role == "push button" and "pressed" in states:
            faults.append(f"the push button {name!r} reads pressed: a toggle is to read checked")
        if role == "radio button":
            try:
                options.setdefault(node.parent, []).append((name, "checked" in states))
            except Exception:
                pass
        if "expandable" in states and not ({"expanded", "collapsed"} & states):
            faults.append(f"the {role} {name!r} says neither expanded nor collapsed")
        if role == "combo box":
            try:
                value = (node.description or "").strip()
            except Exception:
                value = ""
            if not value:
                faults.append(f"the combo box {name!r} says no value")
    # One of a set of options is always chosen: a set of which none reads checked cannot say
    # which (the options of a question before it is answered are check boxes or unchosen).
    for group in options.values():
        if len(group) > 1 and not any(checked for _, checked in group):
            faults.append(f"the options {[n for n, _ in group]} read none of them checked")
    return faults


def actions_of(node):
    try:
        action = node.queryAction()
        return action, [action.getName(i) for i in range(action.nActions)]
    except Exception:
        return None, []


def opener_faults(j, nodes):
    """Each control of `nodes` that says it opens something (a combo box, or a button that
    offers to show its menu) is opened as a screen reader opens it, and what opens is read: a
    list of values, one of them chosen, is to be opened by a combo box, which says the value
    chosen; a menu of commands by a menu button. A combo box or a menu button that offers no
    way to open it, or opens nothing, is wrong too. Escape closes what opened."""
    faults = []
    for node, role, name in nodes:
        action, names = actions_of(node)
        if role != "combo box" and "ShowMenu" not in names:
            continue
        if "ShowMenu" not in names:
            faults.append(f"the {role} {name!r} offers no action to open it ({names})")
            continue
        before = len(j.nodes("popup menu", within=j.window))
        action.doAction(names.index("ShowMenu"))

        def rows():
            menus = j.nodes("popup menu", within=j.window)
            if len(menus) <= before:
                return None
            got = [(r, states_of(j, r)) for r in j.nodes(within=menus[-1])
                   if r.getRoleName() in ("menu item", "check menu item", "radio menu item",
                                          "list item", "radio button", "check box")]
            return got or None
        try:
            got = j.wait(rows, f"the {role} {name!r} opening its rows", 60)
        except JourneyFailed:
            faults.append(f"the {role} {name!r} opens no menu of rows (the window reads "
                          f"{[focus_entry(m) for m in j.nodes(within=j.window) if m.getRoleName() in ('popup menu', 'dialog', 'menu', 'list', 'window')]})")
            continue
        chosen = [r for r, states in got if "checked" in states or "selected" in states]
        if role != "combo box" and len(chosen) == 1 and len(got) > 1:
            faults.append(f"the {role} {name!r} opens a list of {len(got)} values, one "
                          f"chosen: it is to read as a combo box")
        j.key("Escape")
        j.wait(lambda: len(j.nodes("popup menu", within=j.window)) <= before,
               f"the menu of {name!r} closed", 10)
    return faults


def tab_stops(j, watch, screen, within=None, limit=160):
    """Tab from the control that has the keyboard round to it again: the distinct controls
    reached, and the problems of the stops. Each stop is to come to show, in sight (a form
    scrolls to it), named and a control: one that does not within a few seconds is a stop on
    something not showing."""
    area = within if within is not None else j.window
    reached, problems, first = [], [], None
    # Where the walk starts: a control Tab never moves from is its one stop.
    holder = [n for n in j.nodes(within=area) if "focused" in states_of(j, n)]
    for _ in range(limit):
        nodes = watch.next_focuses(["Tab"])
        if not nodes:
            break
        node = nodes[-1]
        entry = focus_entry(node)
        if entry is None:
            continue
        key = (entry, getattr(node, "path", None))
        if key == first:
            break
        first = first or key
        role, name = entry
        if role == "document web":
            continue  # the page on its way to its own controls
        if key not in reached:
            reached.append(key)

        def in_sight():
            return ("showing" in states_of(j, node)
                    and within_box(j.box(node), j.box(area)))
        try:
            j.wait(in_sight, f"the {role} {name!r} Tab reached in sight", 30)
        except JourneyFailed:
            if states_of(j, node):  # not a row made anew since
                problems.append(f"Tab stops on the {role} {name!r} at {place(j, node)}, "
                                f"which is not showing")
            continue
        if (role not in OPERABLE_ROLES and role != "heading") or not name:
            problems.append(f"Tab stops on a {role} {name!r} at {place(j, node)}, "
                            f"no named control")
    if not reached and holder and focus_entry(holder[-1]):
        reached = [(focus_entry(holder[-1]), None)]
    return [entry for entry, _ in reached], problems


def page_controls(j, within):
    """The operable nodes below `within` that are on the page, shown or scrolled out of
    sight (visible, not necessarily showing), as (node, role, name)."""
    found, todo = [], [within]
    while todo:
        node = todo.pop(0)
        states = states_of(j, node)
        # What is hidden is hidden with all below it.
        if node is not within and "visible" not in states:
            continue
        try:
            role = node.getRoleName()
            if node is not within and role in OPERABLE_ROLES and (
                    role != "text" or "editable" in states):
                found.append((node, role, (node.name or "").strip()))
        except Exception:
            continue
        todo[0:0] = j.children(node)
    return found


def settled_page(j, screen, within, wanted=()):
    """The page's controls (page_controls), read until two readings in a row agree and hold
    every one of `wanted` ((role, name))."""
    last = []

    def settled():
        got = page_controls(j, within)
        names = sorted((role, name) for _, role, name in got)
        if last and last[0] == names and not missing(names):
            return got
        last[:] = [names, got]
        return None

    def missing(names):
        return [(role, name) for role, name in wanted
                if not any(r == role and (n == name if isinstance(name, str)
                                          else name.search(n)) for r, n in names)]
    try:
        return j.wait(settled, f"a settled accessibility tree on {screen}", 30), []
    except JourneyFailed:
        if not last:
            raise
        return last[1], [f"the {role} {name!r} is not in the tree" for role, name in
                         missing(last[0])]


def content_point(j, across=0.98):
    """A point in the page's own content, right of the sections' list (`across` the window's
    width): where the wheel scrolls the page."""
    x, y, w, h = j.box(j.window)
    return x + w * across, y + h * 0.6


def press(node):
    """Presses the control as a screen reader does, through its action."""
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index(next(n for n in names if n.lower() in ("press", "click"))))


def table_row(j, watch, table, screen, within=None, wanted=(), scroll_at=None, passes_by=False):
    """One screen's row of the table: its controls seen, reached by Tab, unnamed, and read with
    a wrong role or state; the problems found are kept with it. A screen taller than the
    window is read a part at a time, scrolled on with the wheel at the point `scroll_at` until
    a turn of the wheel brings no control not seen before. With `passes_by`, a control that
    takes the keyboard and that Tab never reaches is a problem too."""
    area = within if within is not None else j.window
    seen, wrong, turned = {}, [], False
    for _ in range(30):
        got, _ = settled_page(j, screen, area)
        new = [(n, r, m) for n, r, m in got if (r, m, getattr(n, "path", None)) not in seen]
        for node, role, name in new:
            seen[(role, name, getattr(node, "path", None))] = (node, role, name)
        wrong += role_state_faults(j, new) + opener_faults(j, new)
        if scroll_at is None or (turned and not new):
            break
        turned = True
        j.hover(*scroll_at)
        j.xdo("click", "--repeat", "5", "5")
    got = list(seen.values())
    names = [(role, name) for _, role, name in got]
    absent = [f"the {role} {name!r} is not in the tree" for role, name in wanted
              if not any(r == role and (n == name if isinstance(name, str) else name.search(n))
                         for r, n in names)]
    unnamed = [f"a {role} at {place(j, node)} has no name" for node, role, name in got
               if not name] + absent
    distinct, stops = tab_stops(j, watch, screen, within)
    wrong += stops
    if passes_by:
        wrong += [f"Tab passes the {role} {name!r} at {place(j, node)}" for node, role, name in got
                  if takes_keyboard(j, node) and (role, name) not in distinct]
    if os.environ.get("JOURNEY_DUMP"):
        print(f" {screen}:", flush=True)
        for node, role, name in got:
            print(f"   {role:16} {name!r:40} "
                  f"{sorted(states_of(j, node) - {'visible', 'showing', 'enabled', 'sensitive'})} "
                  f"{(node.description or '')!r} {actions_of(node)[1]}", flush=True)
        print("   Tab: " + ", ".join(f"{r} {n!r}" for r, n in distinct), flush=True)
    table.append((screen, len(got), len(distinct), len(unnamed), len(wrong),
                  [f"{screen}: {p}" for p in unnamed + wrong]))
    j.shot(re.sub(r"\W+", "-", screen))


def print_table(table):
    width = max(len(row[0]) for row in table)
    lines = [f"{'screen':{width}}  seen  Tab  unnamed  wrong"]
    for screen, seen, tab, unnamed, wrong, _ in table:
        lines.append(f"{screen:{width}}  {seen:4}  {tab:3}  {unnamed:7}  {wrong:5}")
    print("\n".join(lines), flush=True)


@journey("screen_table")
def screen_table(j):
    """Every screen and sheet, read from the accessibility tree and walked with Tab: the table
    of its controls seen, reached by Tab, unnamed and read with a wrong role or state. Fails
    on any unnamed control, a toggle that cannot say it is checked, a disclosure without its
    open state, a list of values opened by anything but a combo box, a menu opened by a button
    that does not say so, and a Tab stop on something not showing."""
    j.start()
    watch = FocusWatch(j)
    table = []
    try:
        table_row(j, watch, table, "Home", wanted=SIDEBAR)
        new_task(j)
        j.send("Hello there")
        j.wait(lambda: "Hello, world" in j.transcript_text(), "the reply")
        wait_turn_done(j)
        j.click_node(j.composer())
        table_row(j, watch, table, "a task with a reply", wanted=[("push button", "Copy")])
        open_section(j, "Projects")
        table_row(j, watch, table, "Projects", wanted=[("push button", "New Project")])
        sheet, _ = open_sheet(j, watch, "push button", "New Project")
        table_row(j, watch, table, "New Project", within=sheet)
        j.key("Escape")
        j.wait(lambda: j.node("dialog", within=j.window) is None, "the New Project sheet closed")
        open_section(j, "Schedules")
        table_row(j, watch, table, "Schedules", wanted=[("push button", "Create manually")])
        sheet, _ = open_sheet(j, watch, "push button", "Create manually")
        table_row(j, watch, table, "New Schedule", within=sheet)
        j.key("Escape")
        j.wait(lambda: j.node("dialog", within=j.window) is None, "the New Schedule sheet closed")
        open_section(j, "Customize")
        table_row(j, watch, table, "Customize", wanted=CUSTOMIZE)
        open_section(j, "Agents")
        table_row(j, watch, table, "Agents", wanted=[("push button", "Create agent")])
        j.click_on("push button", "Create agent", within=j.window)
        j.click_on("menu item", "Create manually")
        sheet = j.wait(lambda: j.node("dialog", within=j.window), "the New Agent sheet")
        table_row(j, watch, table, "New Agent", within=sheet,
                  wanted=[("push button", "Start from scratch")])
        j.click_on("push button", "Start from scratch")
        fill(j, j.wait_node("text", "Agent name"), "Gardener")
        j.click_on("push button", "Create")
        j.wait_node("push button", "Choose Avatar", within=j.window)
        # The editor with its advanced settings open: its pickers are there.
        advanced = j.wait(lambda: j.nodes("push button", "Advanced Settings", within=j.window,
                                          showing=False)[0], "the editor's Advanced Settings")
        press(advanced)
        j.wait(lambda: j.state(advanced, "expanded"), "the advanced settings open", 60)
        # The wheel in the form's margin, under its Save, where no field takes it.
        x, y, w, h = j.box(j.wait_node("push button", "Save", within=j.window))
        wx, wy, ww, wh = j.box(j.window)
        table_row(j, watch, table, "the agent editor", scroll_at=(x + w + 6, wy + wh / 2),
                  wanted=[("push button", "Save"), ("combo box", "Effort"),
                          ("combo box", "Response detail"), ("combo box", "Reply language")])
        for section in ("Skills", "Connectors", "Browser", "MCP Servers"):
            open_section(j, section)
            table_row(j, watch, table, section, scroll_at=content_point(j))
            if section != "Connectors":
                continue
            # The connectors' sheets, with their agent pickers.
            for channel in ("LINE", "WeChat", "WeCom"):
                j.click_on("list item", channel, within=j.window)
                connect = j.wait(lambda: [n for n in j.nodes("push button", within=j.window)
                                          if re.match(r"^(Connect|Add|Link|Set up)", n.name or "")
                                          and "Workspace" not in n.name],
                                 f"the {channel} pane's button that opens its sheet")[0]
                press(connect)
                sheet = j.wait(lambda: j.node("dialog", within=j.window), f"the {channel} sheet")
                table_row(j, watch, table, f"the {channel} sheet", within=sheet)
                j.key("Escape")
                j.wait(lambda: j.node("dialog", within=j.window) is None,
                       f"the {channel} sheet closed")
        j.key("ctrl+comma")
        j.wait_node("list item", "General", within=j.window)
        pages = [n.name for n in j.nodes("list item", within=j.window)]
        for page in pages:
            open_section(j, page)
            table_row(j, watch, table, f"Settings: {page}", scroll_at=content_point(j, 0.6))
        j.click_on("push button", "Back", within=j.window)
        j.key("ctrl+k")
        field = j.wait_node("text", "Search tasks, agents, and actions\u2026")
        palette, chain = field, []
        while palette is not None and palette.getRoleName() not in ("dialog", "frame"):
            chain.append(focus_entry(palette))
            palette = palette.parent
        table_row(j, watch, table, "the command palette", within=palette)
    finally:
        watch.close()
    print_table(table)
    problems = [p for row in table for p in row[5]]
    if problems:
        raise JourneyFailed("the screens' controls:\n  " + "\n  ".join(problems))
    j.stop()


def overlaps_rows(box, top, bottom):
    """Whether a row's box (x, y, width, height) reaches into the band from top to bottom."""
    return box[3] > 0 and box[1] < bottom and box[1] + box[3] > top


def rows_showing_as_they_show(j, what):
    """The rows of the seeded tasks in the sidebar's list (or its search results), between its header bar and the
    Account button below it, read once the tree is steady: a row made but out of the list's
    view must not read as showing, and one in view must. Fails on either; returns how many rows
    made out of view were read."""
    top = sum(j.box(j.node("push button", "Organize and filter", within=j.window))[1::2])
    bottom = j.box(j.node("push button", "Account", within=j.window))[1]
    seen = {}

    def steady():
        rows = []
        for node in j.nodes("list item", re.compile(r"^Chore \d\d$"), within=j.window,
                            showing=False):
            try:
                box = j.box(node)
                rows.append(((node.name or "").strip(), box, j.state(node, "showing")))
            except Exception:
                continue
        got = sorted(rows)
        if seen.get("last") == got:
            return got
        seen["last"] = got
        return None
    rows = j.wait(steady, f"a steady tree of the list {what}", 30)
    problems, away = [], 0
    for name, box, showing in rows:
        inside = overlaps_rows(box, top, bottom)
        if not inside:
            away += 1
        if showing and not inside and (box[1] + box[3] <= top - 4 or box[1] >= bottom + 4):
            problems.append(f"{name!r} at {box} reads as showing, out of the list's view")
        elif not showing and box[1] >= top + 4 and box[1] + box[3] <= bottom - 4:
            problems.append(f"{name!r} at {box} reads as not showing, in the list's view")
    if problems:
        raise JourneyFailed(f"{what}: " + "; ".join(problems))
    return away


@journey("search_results_keys")
def search_results_keys(j):
    """The sidebar's search results from the keys, with more hits than the list shows at once:
    Tab from the search field goes on through the header's controls to the first hit, then
    through every hit in the order they show, those scrolled out of sight too, each in sight,
    below the one before and showing as it has the keyboard, with its ring; Shift+Tab goes
    back up through them all to the search field; Down and Up go from hit to hit the same way;
    Return opens the hit that has the keyboard. With the results, and then the task list,
    scrolled so that their first rows are out of view, no row out of view reads as showing."""
    import datetime
    j.use_stub_control()
    j.start()
    now = datetime.datetime.now(datetime.timezone.utc)
    count = 24
    for n in range(1, count + 1):
        when = (now - datetime.timedelta(minutes=n)).strftime("%Y-%m-%dT%H:%M:%SZ")
        j.stub_control("POST", "/control/sessions", {
            "id": f"seed-{n:02d}", "title": f"Chore {n:02d}", "msg_count": 2,
            "turns": [{"user": f"Chore {n:02d} to do", "reply": f"On it, number {n}."}],
            "created_at": when})
    # Among them, tasks that the first letters of the search find, and the whole word does
    # not: once none of them shows, the hits are those of the whole word.
    for n in range(0, count, 3):
        when = (now - datetime.timedelta(minutes=n, seconds=30)).strftime("%Y-%m-%dT%H:%M:%SZ")
        j.stub_control("POST", "/control/sessions", {
            "id": f"anchor-{n:02d}", "title": f"Anchor {n:02d}", "msg_count": 2,
            "turns": [{"user": f"Anchor {n:02d}", "reply": "Dropped."}], "created_at": when})
    j.restart()
    j.wait_node("list item", "Chore 01", within=j.window)
    wx, wy, ww, wh = j.box(j.window)
    j.hover(wx + ww - 60, wy + wh - 60)
    watch = FocusWatch(j)
    window = j.box(j.window)
    try:
        field = tab_to(watch, "text", "Search tasks")
        j.type("chore")

        def whole_word_hits():
            text = field.queryText()
            listed = [n.name for n in j.nodes("list item", re.compile(r"^(Chore|Anchor) \d\d$"),
                                              within=j.window)]
            return (text.getText(0, text.characterCount) == "chore" and len(listed) >= 4
                    and not any(name.startswith("Anchor") for name in listed))
        j.wait(whole_word_hits, "the hits of the whole word listed")
        in_sight = {n.name for n in j.nodes("list item", re.compile(r"^Chore \d\d$"),
                                            within=j.window)}
        if len(in_sight) >= count:
            raise JourneyFailed(f"all {count} hits show at once: the list does not scroll")

        # Tab from the field: the header's own controls, then the first hit, the top one.
        passed = []
        first = None
        for _ in range(6):
            node = watch.next_focus(["Tab"])
            entry = node is not None and focus_entry(node)
            if entry and entry[0] == "list item":
                first = node
                break
            passed.append(entry)
        if first is None:
            raise JourneyFailed(f"Tab from the search field never reaches a hit: {passed}")
        tops = sorted((j.box(n)[1], n.name) for n in j.nodes(
            "list item", re.compile(r"^Chore \d\d$"), within=j.window))
        if not tops or focus_entry(first)[1] != tops[0][1]:
            raise JourneyFailed(f"Tab from the search field lands on {focus_entry(first)}, not "
                                f"on the top hit {tops[:1]}")
        print(f"Tab from the search field passes {passed} to {focus_entry(first)}", flush=True)

        # On through every hit in the order they show, down to the Account button.
        forward, previous, problems = [focus_entry(first)[1]], first, []
        for _ in range(count + 4):
            node = watch.next_focus(["Tab"])
            entry = node is not None and focus_entry(node)
            if not entry:
                problems.append(f"the keyboard on nothing after {forward[-1]}")
                break
            if entry == ("push button", "Account"):
                break
            box = j.box(node)
            if entry[0] != "list item":
                problems.append(f"the {entry} among the hits")
            elif not within_box(box, window) or not j.state(node, "showing"):
                problems.append(f"{entry[1]!r} has the keyboard out of sight at {box}")
            elif j.box(previous)[1] >= box[1]:
                problems.append(f"{entry[1]!r} at {box} not below {forward[-1]!r} "
                                f"at {j.box(previous)}")
            forward.append(entry[1])
            previous = node
        if problems:
            raise JourneyFailed("Tab through the hits: " + "; ".join(problems))
        if sorted(forward) != [f"Chore {n:02d}" for n in range(1, count + 1)]:
            raise JourneyFailed(f"Tab through the hits reaches {forward}")
        if not set(forward) - in_sight:
            raise JourneyFailed("Tab through the hits reaches none out of sight")
        last = watch.next_focus(["shift+Tab"])
        if focus_entry(last) != ("list item", forward[-1]):
            raise JourneyFailed(f"Shift+Tab from Account goes to {focus_entry(last)}, not the "
                                f"last hit {forward[-1]!r}")
        lands_ringed(j, watch, last, "Shift+Tab to the last hit")
        # Shift+Tab back up through every hit and the header's controls to the field.
        upwards = walk_list_keys(j, watch, ["shift+Tab"], "Shift+Tab up the hits",
                                 ("text", "Search tasks"))
        hits = [name for role, name in upwards if role == "list item"]
        if [forward[-1]] + hits != list(reversed(forward)):
            raise JourneyFailed(f"Shift+Tab up the hits reaches {hits}, not {forward} "
                                f"backwards")
        if [entry for entry in upwards if entry[0] != "list item"] != list(reversed(passed)):
            raise JourneyFailed(f"Shift+Tab from the first hit to the field passes {upwards}")

        # Down from the first hit to the last, Up back, the list scrolling along.
        for _ in passed:
            watch.next_focus(["Tab"])
        node = watch.next_focus(["Tab"])
        if focus_entry(node) != ("list item", forward[0]):
            raise JourneyFailed(f"Tab from the field again goes to {focus_entry(node)}")
        down = walk_list_keys(j, watch, ["Down"], "Down through the hits",
                              ("list item", forward[-1]), limit=count)
        if [name for _, name in down] != forward[1:-1]:
            raise JourneyFailed(f"Down through the hits reaches {down}")
        up = walk_list_keys(j, watch, ["Up"], "Up through the hits",
                            ("list item", forward[0]), limit=count)
        if [name for _, name in up] != list(reversed(forward[1:-1])):
            raise JourneyFailed(f"Up through the hits reaches {up}")

        # Scrolled down by the keys, the first hits are out of view and read so.
        for _ in range(count - 1):
            watch.next_focus(["Down"])
        j.shot("search-hits-last-ringed")
        if not rows_showing_as_they_show(j, "of hits scrolled down"):
            print("no hit made out of view", flush=True)

        # Return opens the hit with the keyboard: a task of the middle.
        middle = forward[len(forward) // 2]
        for _ in range(count - 1 - forward.index(middle)):
            watch.next_focus(["Up"])
        if focus_entry(watch.seen[-1] if watch.seen else None) != ("list item", middle):
            raise JourneyFailed(f"Up did not come to {middle!r}")
        j.key("Return")
        number = int(middle.split()[1])
        j.wait(lambda: f"number {number}." in j.transcript_text(), f"{middle} opened")
    finally:
        watch.close()

    # The task list, its search cleared, scrolled to its end: its first rows are out of view.
    j.click_on("text", "Search tasks", within=j.window)
    j.key("ctrl+a", "BackSpace")
    j.wait_node("list item", "Chore 01", within=j.window)
    watch = FocusWatch(j)
    try:
        to_list_bottom(j, watch)
        top = sum(j.box(j.node("push button", "Organize and filter", within=j.window))[1::2])
        bottom = j.box(j.node("push button", "Account", within=j.window))[1]

        def scrolled():
            shown = [n.name for n in j.nodes("list item", re.compile(r"^Chore \d\d$"),
                                             within=j.window)
                     if overlaps_rows(j.box(n), top, bottom)]
            return shown and "Chore 01" not in shown
        j.wait(scrolled, "the task list scrolled off its first row")
        away = rows_showing_as_they_show(j, "of tasks scrolled to its end")
        print(f"{away} task rows made out of view", flush=True)
    finally:
        watch.close()
    j.stop()

# ---- Typing and toggles a screen reader hears, names that tell controls apart, contrast

class ChangeWatch:
    """What a screen reader hears of edits and of states as they change: each text-changed
    event as (source, "insert"/"delete", offset, text), each state change as (source, state,
    on), read from the bus as they come (not by reading the tree after each key)."""

    def __init__(self, j):
        import pyatspi
        self.j = j
        self.edits, self.states = [], []
        self.registered = [(self.hear_edit, "object:text-changed"),
                           (self.hear_state, "object:state-changed")]
        for listener, kind in self.registered:
            pyatspi.Registry.registerEventListener(listener, kind)

    def hear_edit(self, event):
        kind = event.type.split(":")[-1]
        self.edits.append((event.source, kind, event.detail1, str(event.any_data or "")))

    def hear_state(self, event):
        state = event.type.split(":")[-1]
        if state in ("expanded", "collapsed", "checked"):
            self.states.append((event.source, state, bool(event.detail1)))

    def pump(self):
        from gi.repository import GLib
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass

    def clear(self):
        self.pump()
        self.edits.clear()
        self.states.clear()

    def close(self):
        import pyatspi
        for listener, kind in self.registered:
            pyatspi.Registry.deregisterEventListener(listener, kind)


def same_node(j, a, b):
    """Whether two nodes are the one object (the bus's events and the tree's walk give each
    its own proxy)."""
    try:
        return a.path == b.path and a.get_process_id() == b.get_process_id()
    except Exception:
        try:
            return (a.getRoleName(), a.name, j.box(a)) == (b.getRoleName(), b.name, j.box(b))
        except Exception:
            return False


def typing_faults(j, watch, field, what):
    """Types two letters into the field that has the keyboard and deletes the last: each is to
    be told as it happens, by a text-changed event of that field (an insertion of each letter
    where it went, a deletion of the last), and the field's text interface is to read the
    words and the caret after them. The problems found."""
    text = field.queryText()
    before = text.getText(0, text.characterCount)
    at = text.caretOffset
    watch.clear()
    j.type("qz")
    j.key("BackSpace")
    wanted = [("insert", at, "q"), ("insert", at + 1, "z"), ("delete", at + 1, "z")]

    def told():
        watch.pump()
        got = [(kind, offset, words) for source, kind, offset, words in watch.edits
               if same_node(j, source, field)]
        return got if got[:3] == wanted else None
    problems = []
    try:
        j.wait(told, f"the edits of {what} told", 10)
    except JourneyFailed:
        heard = [(focus_entry(source), kind, offset, words)
                 for source, kind, offset, words in watch.edits]
        problems.append(f"{what}: typing and Backspace are told as {heard}, not as {wanted}")
    text = field.queryText()
    now = text.getText(0, text.characterCount)
    if now != before[:at] + "q" + before[at:]:
        problems.append(f"{what}: its text reads {now!r} after typing, not {before!r} with q")
    if text.caretOffset != at + 1:
        problems.append(f"{what}: its caret reads {text.caretOffset}, not {at + 1}")
    # What was typed goes again, the field as it was.
    j.key("BackSpace")
    j.wait(lambda: field.queryText().getText(0, -1) == before, f"{what} as it was", 10)
    return problems


def toggle_faults(j, watch, node, what, press=None):
    """Presses the disclosure (a click, or `press`) twice: each press is to be told by a
    state change of the disclosure, expanded then collapsed (or the other way round), as the
    tree then reads it. The problems found."""
    problems = []
    for _ in range(2):
        was = j.state(node, "expanded")
        watch.clear()
        (press or (lambda: j.click_node(node)))()

        def told():
            watch.pump()
            return any(same_node(j, source, node) and state == "expanded" and on == (not was)
                       for source, state, on in watch.states)
        try:
            j.wait(told, f"{what} told {'collapsed' if was else 'expanded'}", 10)
        except JourneyFailed:
            heard = [(focus_entry(s), state, on) for s, state, on in watch.states]
            problems.append(f"{what}: pressed while {'expanded' if was else 'collapsed'}, it "
                            f"sends no state event of its opening or closing (heard {heard})")
            continue
        if j.state(node, "expanded") == was:
            problems.append(f"{what} tells it {'closed' if was else 'opened'}, and reads "
                            f"{'expanded' if was else 'collapsed'} still")
    return problems


def field_with_keyboard(j, role, name, within=None):
    return j.wait(lambda: next((n for n in j.nodes(role, name, within=within or j.window)
                                if j.state(n, "focused")), None),
                  f"the {role} {name!r} with the keyboard", 10)


@journey("typing_echoed")
def typing_echoed(j):
    """What is typed into each editable text and deleted from it is told as it happens, as a
    screen reader echoes it, and the field's text and caret read right afterwards: Search
    tasks, the composer, a task's inline Rename, the new schedule's cron field and a new
    agent's name."""
    j.start()
    watch = ChangeWatch(j)
    problems = []
    try:
        search = j.wait_node("text", "Search tasks", within=j.window)
        j.click_node(search)
        problems += typing_faults(j, watch, field_with_keyboard(j, "text", "Search tasks"),
                                  "Search tasks")
        j.key("Escape")
        new_task(j)
        j.send("Hello there")
        j.wait(lambda: "Hello, world" in j.transcript_text(), "the reply")
        j.click_node(j.composer())
        problems += typing_faults(j, watch, field_with_keyboard(j, "text", "Message"),
                                  "the composer")
        row_menu(j, "Hello there")
        j.click_on("menu item", "Rename")
        rename = field_with_keyboard(j, "text", "Rename")
        j.key("End")
        problems += typing_faults(j, watch, rename, "Rename")
        j.key("Escape")
        open_section(j, "Schedules")
        j.click_on("push button", "Create manually", within=j.window)
        cron = j.wait_node("text", "Schedule (cron)")
        j.click_node(cron)
        problems += typing_faults(j, watch, field_with_keyboard(j, "text", "Schedule (cron)",
                                                                 within=j.root()),
                                  "the cron field")
        j.key("Escape")
        j.wait(lambda: j.node("dialog", within=j.window) is None, "the new schedule's sheet "
               "closed", 10)
        open_section(j, "Customize")
        open_section(j, "Agents")
        j.click_on("push button", "Create agent", within=j.window)
        j.click_on("menu item", "Create manually")
        j.click_on("push button", "Start from scratch")
        name = j.wait_node("text", "Agent name")
        j.click_node(name)
        problems += typing_faults(j, watch, field_with_keyboard(j, "text", "Agent name",
                                                                 within=j.root()),
                                  "the agent's name")
    finally:
        watch.close()
    if problems:
        raise JourneyFailed("typing a screen reader cannot echo:\n  " + "\n  ".join(problems))
    j.stop()


@journey("toggles_told")
def toggles_told(j):
    """Each disclosure tells a screen reader as it opens and closes, by a state change of its
    own: More, a date group's header (Today) and the Pinned header, which read as the one kind
    of control, an approval's View command in the transcript and the agent editor's Advanced
    Settings; the composer's Agent and Project pickers say which row is the one chosen."""
    j.start()
    watch = ChangeWatch(j)
    problems = []
    try:
        more = j.wait_node("push button", "More", within=j.window)
        problems += toggle_faults(j, watch, more, "More")
        new_task(j)
        # The pickers' rows: the one chosen reads checked, the others not.
        for picker, chosen in (("Agent", "Default"), ("Project", None)):
            opener = j.wait_node("combo box", picker, within=j.window)
            action, names = actions_of(opener)
            action.doAction(names.index("ShowMenu"))
            menu = j.wait(lambda: j.node("popup menu", picker, within=j.window),
                          f"the {picker} picker open")
            rows = j.wait(lambda: j.nodes("menu item", within=menu), f"the {picker} rows")
            checked = [r.name for r in rows if j.state(r, "checked")]
            if len(checked) != 1 or (chosen and checked != [chosen]):
                problems.append(f"the {picker} picker's rows {[r.name for r in rows]} read "
                                f"checked {checked}")
            j.key("Escape")
            j.wait(lambda: j.node("popup menu", picker, within=j.window) is None,
                   f"the {picker} picker closed", 10)
        j.send("List the folder [approval]")
        view = j.wait_node("push button", "View command", within=j.transcript(), timeout=30)
        problems += toggle_faults(j, watch, view, "View command")
        j.click_on("push button", re.compile(r"^Allow [Oo]nce"), within=j.transcript())
        wait_turn_done(j)
        today = j.wait_node("push button", "Today", within=j.window)
        problems += toggle_faults(j, watch, today, "Today")
        row_menu(j, "List the folder")
        j.click_on("menu item", "Pin")
        pinned = j.wait(lambda: j.node(None, re.compile(r"^Pinned"), within=j.window),
                        "the Pinned header")
        if pinned.getRoleName() != today.getRoleName():
            problems.append(f"the Pinned header reads as a {pinned.getRoleName()}, Today as a "
                            f"{today.getRoleName()}")
        problems += toggle_faults(j, watch, pinned, "Pinned")
        open_section(j, "Customize")
        open_section(j, "Agents")
        j.click_on("push button", "Global Defaults", within=j.window)
        advanced = j.wait(lambda: j.nodes("push button", "Advanced Settings", within=j.window,
                                          showing=False)[0], "Advanced Settings")
        problems += toggle_faults(j, watch, advanced, "Advanced Settings",
                                  press=lambda: press(advanced))
    finally:
        watch.close()
    if problems:
        raise JourneyFailed("toggles a screen reader does not hear:\n  "
                            + "\n  ".join(problems))
    j.stop()

@journey("names_tell_apart")
def names_tell_apart(j):
    """Controls of one name say what they act on: each message's Copy and Retry in the
    transcript (whose message, when), the agent editor's folder Choose… and Settings' Import…
    (their row's label); the built-in folder chooser, where the desktop offers none, is a
    dialog with a name, its arrow up named too, Tab reaching each of its controls."""
    j.start()
    new_task(j)
    j.send("Hello there")
    j.wait(lambda: "Hello, world" in j.transcript_text(), "the reply")
    wait_turn_done(j)
    j.send("And again")
    j.wait(lambda: j.transcript_text().count("Hello, world") >= 2, "the second reply")
    wait_turn_done(j)
    problems = []
    # The stand-in engine answers each message alike: the replies' buttons say the same,
    # those of the messages sent each say which. Each message of the two turns has them,
    # once the last reply's are drawn.
    j.wait(lambda: len(j.nodes("push button", "Retry", within=j.transcript())) >= 6,
           "each message's Retry", 20)
    for name in ("Copy", "Retry"):
        buttons = j.nodes("push button", name, within=j.transcript())
        told = [(b.description or "") for b in buttons]
        if len(buttons) < 4 or not all(re.match(r"^(You|Vantor), .*\d.*: \S", d)
                                       for d in told):
            problems.append(f"the transcript's {name} say {told}, not whose message and when")
        for sent in ("Hello there", "And again"):
            if len([d for d in told if d.startswith("You") and d.endswith(sent)]) != 1:
                problems.append(f"no one {name} says it acts on {sent!r}: {told}")
    open_section(j, "Customize")
    open_section(j, "Agents")
    j.click_on("push button", "Create agent", within=j.window)
    j.click_on("menu item", "Create manually")
    j.click_on("push button", "Start from scratch")
    fill(j, j.wait_node("text", "Agent name"), "Gardener")
    j.click_on("push button", "Create")
    choose = j.wait(lambda: j.nodes("push button", "Choose\u2026", within=j.window,
                                    showing=False)[0], "the folder's Choose…")
    if choose.description != "Default working folder":
        problems.append(f"the folder's Choose… says {choose.description!r}, not its row's label")
    watch = FocusWatch(j)
    try:
        press(choose)
        dialog = j.wait(lambda: j.node("dialog", within=j.window), "the folder chooser")
        if not (dialog.name or "").strip():
            problems.append("the folder chooser is a dialog without a name")
        up = j.wait(lambda: next(iter(j.nodes("push button", within=dialog)), None),
                    "the chooser's buttons")
        unnamed = [place(j, n) for n in j.nodes("push button", within=dialog)
                   if not (n.name or "").strip()]
        if unnamed:
            problems.append(f"the folder chooser has buttons without a name at {unnamed}")
        if not j.node("push button", "Enclosing Folder", within=dialog):
            problems.append(f"the folder chooser's arrow up is not named (buttons "
                            f"{[n.name for n in j.nodes('push button', within=dialog)]})")
        del up
        # Tab goes round the dialog's controls, each named.
        reached = [entry for entry, _, _ in watch.walk_places(["Tab"], 30)]
        strays = [entry for entry in reached if not entry[1]]
        if strays or ("push button", "Cancel") not in reached:
            problems.append(f"Tab in the folder chooser reaches {reached}")
        j.key("Escape")
        j.wait(lambda: j.node("dialog", within=j.window) is None, "the folder chooser closed",
               10)
    finally:
        watch.close()
    j.key("ctrl+comma")
    j.wait_node("list item", "General", within=j.window)
    imports = j.wait(lambda: j.nodes("push button", "Import\u2026", within=j.window,
                                     showing=False)[0], "Import…")
    if not (imports.description or "").startswith("Import from"):
        problems.append(f"Import… says {imports.description!r}, not its row's label")
    if problems:
        raise JourneyFailed("controls told apart by nothing:\n  " + "\n  ".join(problems))
    j.stop()

@journey("rest_of_pages")
def rest_of_pages(j):
    """The pages no other journey reads: Meetings and the Memory Atlas (the Artifacts page in
    artifacts_read, the Connectors' sheets in connector_sheets), each read from the
    accessibility tree and walked with Tab (the table of screen_table): fails on an unnamed
    control, a wrong role or state, a Tab stop on something not showing and a control that Tab
    passes by."""
    j.start()
    watch = FocusWatch(j)
    table = []
    try:
        open_section(j, "Meetings")
        table_row(j, watch, table, "Meetings", scroll_at=content_point(j, 0.6), passes_by=True)
        j.click_on("push button", "More", within=j.window)
        open_section(j, "Memory Atlas")
        table_row(j, watch, table, "Memory Atlas", passes_by=True)
    finally:
        watch.close()
    print_table(table)
    problems = [p for row in table for p in row[5]]
    if problems:
        raise JourneyFailed("the pages' controls:\n  " + "\n  ".join(problems))
    j.stop()


@journey("artifacts_read")
def artifacts_read(j):
    """The Artifacts page with two published files and a file's detail beside them, read and
    walked with Tab as rest_of_pages reads its pages."""
    j.use_stub_control()
    j.start()
    j.stub_control("POST", "/control/sessions", {
        "id": "s-files", "title": "Launch plan", "msg_count": 2,
        "turns": [{"user": "Plan it", "reply": "Planned"}]})
    j.stub_control("POST", "/control/uploads", [
        {"id": f"u{n}", "url": f"/files/u{n}/notes-{n}.html", "filename": f"notes-{n}.html",
         "content_type": "text/html", "size": 2000 + n, "created_at": "2026-01-02T03:04:05Z",
         "metadata": {"session_id": "s-files", "agent": "default"}} for n in range(2)])
    watch = FocusWatch(j)
    table = []
    try:
        j.click_on("push button", "More", within=j.window)
        open_section(j, "Artifacts")
        # The list beside a file's detail: the page's controls, and the detail's.
        j.wait_node("list item", re.compile(r"^notes-0\.html"), within=j.window)
        j.click_on("list item", re.compile(r"^notes-0\.html"), within=j.window)
        table_row(j, watch, table, "an artifact's detail", passes_by=True)
    finally:
        watch.close()
    print_table(table)
    problems = [p for row in table for p in row[5]]
    if problems:
        raise JourneyFailed("the pages' controls:\n  " + "\n  ".join(problems))
    j.stop()


def read_connector_sheets(j, first):
    """Connectors' channels, from the first half of the list or the second, and the sheet each
    one's button opens, read from the accessibility tree and walked with Tab as rest_of_pages
    reads its pages."""
    j.start()
    watch = FocusWatch(j)
    table = []
    try:
        open_section(j, "Customize")
        open_section(j, "Connectors")
        channels = [n.name for n in j.nodes("list item", within=j.window)
                    if n.name not in ("Agents", "Skills", "Connectors", "Browser",
                                      "MCP Servers")]
        print(f"the channels: {channels}", flush=True)
        half = (len(channels) + 1) // 2
        for channel in channels[:half] if first else channels[half:]:
            j.click_on("list item", channel, within=j.window)
            table_row(j, watch, table, f"Connectors: {channel}", passes_by=True)
            openers = [n for n in j.nodes("push button", within=j.window)
                       if re.match(r"^(Connect|Add|Link|Set up|Register)", n.name or "")
                       and j.state(n, "enabled")]
            for opener in openers:
                name = opener.name
                press(opener)
                try:
                    sheet = j.wait(lambda: j.node("dialog", within=j.window),
                                   f"the {channel} sheet of {name!r}", 10)
                except JourneyFailed:
                    print(f"{channel}: {name!r} opens no sheet", flush=True)
                    continue
                table_row(j, watch, table, f"the {channel} sheet ({name})", within=sheet,
                          passes_by=True)
                j.key("Escape")
                j.wait(lambda: j.node("dialog", within=j.window) is None,
                       f"the {channel} sheet closed")
    finally:
        watch.close()
    print_table(table)
    problems = [p for row in table for p in row[5]]
    if problems:
        raise JourneyFailed("the pages' controls:\n  " + "\n  ".join(problems))
    j.stop()


@journey("connector_sheets")
def connector_sheets(j):
    """The first half of Connectors' channels and their sheets (read_connector_sheets)."""
    read_connector_sheets(j, True)


@journey("connector_sheets_more")
def connector_sheets_more(j):
    """The second half of Connectors' channels and their sheets (read_connector_sheets)."""
    read_connector_sheets(j, False)



# ---- Cancelled requests: a late answer to what a person called off changes nothing.

def engine_get(j, path):
    """The stand-in engine's answer (JSON) to a GET of `path` on its own port."""
    import json
    import urllib.request
    with urllib.request.urlopen(f"http://127.0.0.1:{j.env['VANTOR_ENGINE_PORT']}{path}",
                                timeout=10) as answer:
        return json.load(answer)


def stub_requests(j, method, path):
    """The requests of `method` to `path` the stand-in engine has had (held ones included)."""
    return [r for r in j.stub_control("GET", f"/control/requests?path={path}")
            if r["method"] == method]


def conversation_to_share(j):
    """A conversation held to its reply, and "keep me" on the clipboard as the person copied it
    before sharing: the session's id and its share route at the engine."""
    new_task(j)
    j.send("Notes to share")
    j.wait(lambda: "Hello, world" in j.transcript_text(), "the reply")
    wait_turn_done(j)
    sessions = engine_get(j, "/sessions")["sessions"]
    if len(sessions) != 1:
        raise JourneyFailed(f"the engine lists {len(sessions)} sessions, not the one sent to")
    session = sessions[0]["id"]
    j.click_node(j.composer())
    j.type("keep me")
    j.key("ctrl+a", "ctrl+c", "BackSpace")
    j.wait(lambda: j.text_of(j.composer()) == "", "the composer emptied")
    return session, f"/sessions/{session}/share"


def session_published(j, session):
    """The session's shares and published pages at the engine."""
    uploads = engine_get(j, "/uploads?limit=100&offset=0&kind=session_share")["uploads"]
    return (engine_get(j, f"/sessions/{session}/shares")["shares"],
            [u["id"] for u in uploads if (u.get("metadata") or {}).get("session_id") == session])


@journey("share_cancel_held")
def share_cancel_held(j):
    """Share, then Cancel while the engine has not answered the share, then the engine's
    answer: the sheet is gone and stays gone, no link shows, no notice tells of one, the
    clipboard keeps what the person copied, and the engine lists nothing published: the link
    it made all the same is taken back. Twice; then a share let run shows its link."""
    j.use_stub_control()
    j.listen()
    j.start()
    session, share_path = conversation_to_share(j)

    def published():
        return session_published(j, session)

    for turn in (1, 2):
        j.stub_control("POST", "/control/hold",
                       {"name": f"share-{turn}", "method": "POST", "path": share_path})
        j.click_on("push button", "Share", within=j.window)
        sheet = j.wait_node("dialog", "Sharing this conversation…")
        j.wait(lambda: len(stub_requests(j, "POST", share_path)) == turn,
               "the share request at the engine")
        j.shot(f"sharing-{turn}")
        j.click_on("push button", "Cancel", within=sheet)
        j.wait(lambda: j.node("dialog", re.compile(r"^Shar")) is None, "the sheet closed")
        before = len(j.heard("notice"))
        j.stub_control("POST", "/control/release", {"name": f"share-{turn}"})
        # The engine shares all the same; the application takes the link back.
        j.wait(lambda: len(stub_requests(j, "DELETE", share_path)) == turn,
               "the cancelled share's link taken back")
        j.wait(lambda: published() == ([], []), "nothing published")
        j.shot(f"cancelled-{turn}")
        if j.node("dialog", re.compile(r"^Shar")) is not None:
            raise JourneyFailed("the share sheet came back after the late answer")
        late = [each for each in j.heard("notice")[before:] if "link" in each[2].lower()]
        shown = [text for text in texts_read(j) if "share link" in text.lower()]
        if late or shown:
            raise JourneyFailed(f"the cancelled share told of its link: {late or shown}")
    j.click_node(j.composer())
    j.key("ctrl+v")
    # The composer's text shows in its node and the node below it.
    j.wait(lambda: set(j.text_of(j.composer()).split("\n")) == {"keep me"},
           "what the person copied pasted back")

    # Let run, the share shows its link.
    j.click_on("push button", "Share", within=j.window)
    sheet = j.wait_node("dialog", "Your link is ready", timeout=20)
    j.wait_node("push button", "Copy Link", within=sheet)
    j.shot("shared")
    if [len(each) for each in published()] != [1, 1]:
        raise JourneyFailed(f"the share let run published {published()}")
    j.click_on("push button", "Close", within=sheet)
    j.stop()


@journey("install_cancel_held")
def install_cancel_held(j):
    """A marketplace skill's Install, then Cancel while the engine has not answered, then the
    engine's answer: the skill it installed all the same is uninstalled again, the listing
    offers Install, the Installed tab lists nothing, and no notice tells of it."""
    j.use_stub_control()
    j.listen()
    j.start()
    open_section(j, "Customize")
    open_section(j, "Skills")
    choose_skills_tab(j, "Public store")
    j.click_on("list item", re.compile("^pdf-tools"), within=j.window)
    install_path = "/skills/marketplace/install/pdf-tools"
    j.stub_control("POST", "/control/hold",
                   {"name": "install", "method": "POST", "path": install_path})
    j.click_on("push button", "Install", within=j.window)
    j.wait(lambda: len(stub_requests(j, "POST", install_path)) == 1,
           "the install request at the engine")
    j.shot("installing")
    j.click_on("push button", "Cancel", within=j.window)
    j.wait_node("push button", "Install", within=j.window)
    before = len(j.heard("notice"))
    j.stub_control("POST", "/control/release", {"name": "install"})
    # The engine installs it all the same; the application takes it back.
    j.wait(lambda: len(stub_requests(j, "DELETE", "/skills/pdf-tools")) == 1,
           "the cancelled install taken back")
    j.wait(lambda: engine_get(j, "/skills")["skills"] == [], "no skill installed")
    j.wait_node("push button", "Install", within=j.window)
    j.shot("cancelled")
    # What the late answer made known, if anything.
    said = [each for each in j.heard("notice")[before:] if "install" in each[2].lower()]
    if said:
        raise JourneyFailed(f"the cancelled install's late answer was told: {said}")
    choose_skills_tab(j, "Installed")
    j.wait(lambda: any((n.name or "") == "No skills installed yet"
                       for n in j.nodes(within=j.window)), "the Installed tab's empty state")
# ---- one bad record hides nothing; a schedule the engine cannot keep -----------------------------

def write_session_index(j, entries):
    """The stand-in's index of kept sessions, which its list reads: entries by id, each with a
    file of its own (a question and its answer) written the first time."""
    import json
    folder = os.path.join(j.work, "home", ".morvane")
    os.makedirs(os.path.join(folder, "sessions"), exist_ok=True)
    at = "2027-01-01T10:00:00.000Z"
    for id_, entry in entries.items():
        file = os.path.join(folder, "sessions", id_ + ".json")
        if os.path.exists(file):
            continue
        messages = [{"role": "user", "content": entry["title"]},
                    {"role": "assistant", "content": [{"type": "text", "text": "Done."}]}]
        with open(file, "w") as f:
            json.dump({"id": id_, "title": entry["title"], "messages": messages,
                       "message_meta": [{"timestamp": at}] * 2, "created_at": at,
                       "updated_at": at}, f)
    path = os.path.join(folder, ".stub-session-index.json")
    with open(path + ".new", "w") as f:
        json.dump({"": entries}, f)
    os.replace(path + ".new", path)


def read_session_index(j):
    import json
    with open(os.path.join(j.work, "home", ".morvane", ".stub-session-index.json")) as f:
        return json.load(f)[""]


@journey("session_index_bad_date")
def session_index_bad_date(j):
    """One session whose creation date reads "yesterday" in the engine's index (and so does its
    folder's last change) hides only itself: the other tasks list after a start, with no Load
    earlier tasks under them; once the date is mended, the next refresh of the list (a task
    sent) lists it too, without a restart."""
    import datetime
    def entry(n, title, created):
        return {"id": f"idx-{n}", "title": title, "created_at": created, "msg_count": 2}
    # Seconds ago, so that every row is in the day's group, the one open.
    def seconds_ago(seconds):
        at = datetime.datetime.now(datetime.timezone.utc) - datetime.timedelta(seconds=seconds)
        return at.strftime("%Y-%m-%dT%H:%M:%S.000Z")
    write_session_index(j, {
        "idx-1": entry(1, "Chore A", seconds_ago(30)),
        "idx-2": entry(2, "Chore B", seconds_ago(20)),
        "idx-3": entry(3, "Chore C", seconds_ago(10)),
        "idx-9": entry(9, "Notes of yesterday", "yesterday"),
    })
    j.start()
    for title in ("Chore A", "Chore B", "Chore C"):
        j.wait_node("list item", re.compile("^" + title), within=j.window, timeout=20)
    j.shot("listed")
    if j.node("list item", re.compile(r"^Notes of yesterday"), within=j.window):
        raise JourneyFailed("the session whose date cannot be read is listed")
    if j.node("push button", "Load earlier tasks", within=j.window):
        raise JourneyFailed("Load earlier tasks under a list with nothing earlier")

    # Mended while the application runs; a task sent refreshes the head of the list.
    index = read_session_index(j)
    index["idx-9"]["created_at"] = seconds_ago(0)
    write_session_index(j, index)
    new_task(j)
    j.send("Anything new?")
    j.wait(lambda: "Hello, world" in j.transcript_text(), "the reply")
    wait_turn_done(j)
    try:
        j.wait_node("list item", re.compile(r"^Notes of yesterday"), within=j.window, timeout=15)
    finally:
        j.shot("mended")
    for title in ("Chore A", "Chore B", "Chore C"):
        j.wait_node("list item", re.compile("^" + title), within=j.window)
    if j.node("push button", "Load earlier tasks", within=j.window):
        raise JourneyFailed("Load earlier tasks under the whole list after a refresh")
    j.stop()


@journey("session_list_fails_then_recovers")
def session_list_fails_then_recovers(j):
    """A list of tasks the engine cannot give at all (every answer 500) says so in the sidebar,
    beside the agents, with Try Again; Try Again brings the list once the engine answers."""
    import json
    j.use_stub_control()
    j.start()
    j.wait_node("push button", "New Task", within=j.window, timeout=20)
    j.stub_control("POST", "/control/fail", {"method": "GET", "path": "/sessions", "status": 500,
                                             "body": json.dumps({"error": "disk on fire"}),
                                             "count": 1000})
    # The list asked for again: one agent's tasks.
    j.click_on("combo box", "Filter by agent", within=j.window)
    j.click_on("menu item", "Main")
    try:
        j.wait(lambda: names_show(j, "Could not load sessions")
               and j.node("push button", "Try Again", within=j.window), "the list's failure", 20)
    finally:
        j.shot("failed")
    j.stub_control("DELETE", "/control/fail")
    j.click_on("push button", "Try Again", within=j.window)
    j.wait(lambda: j.node("push button", "Try Again", within=j.window) is None,
           "the list back", 15)
    j.shot("recovered")
    j.stop()


@journey("schedule_refused_unwritable")
def schedule_refused_unwritable(j):
    """With the engine unable to keep schedules (its schedules folder replaced by a file), Create
    leaves the sheet up with what was typed and the engine's reason in it; once the engine can
    keep it, Create makes it and the detail shows the schedule just made, not the one selected
    before."""
    data = os.path.join(j.work, "home", ".local", "share", "orlo-stub")
    kept = os.path.join(data, "schedules")
    aside = os.path.join(data, "schedules.aside")
    j.start()
    open_section(j, "Schedules")

    def create(cron, prompt):
        j.click_on("push button", "Create schedule", within=j.window)
        j.click_on("menu item", "Create manually")
        fill(j, j.wait_node("text", "Schedule (cron)"), cron)
        fill(j, j.wait_node("text", "Prompt", within=j.window), prompt)
        j.click_on("push button", "Create")

    create("0 9 * * 1", "Water the plants")
    j.wait(lambda: j.node("dialog", within=j.window) is None, "the first sheet closed")
    j.wait(lambda: names_show(j, "Water the plants"), "the first schedule listed")

    # The engine can no longer keep a schedule.
    os.rename(kept, aside)
    with open(kept, "w") as f:
        f.write("not a folder\n")
    create("30 7 * * *", "Feed the cat")
    try:
        refusal = j.wait_node("alert", re.compile(r"^Couldn't create the schedule"), timeout=15)
    finally:
        j.shot("refused")
    if "cannot store the schedule" not in refusal.name:
        raise JourneyFailed(f"the refusal does not give the engine's reason: {refusal.name!r}")
    sheet = j.node("dialog", within=j.window)
    if sheet is None:
        raise JourneyFailed("the sheet closed on a refused create")
    # A field reads its text once for itself and once for the editor inside it.
    prompt = j.text_of(j.wait_node("text", "Prompt", within=sheet))
    if set(prompt.split("\n")) != {"Feed the cat"}:
        raise JourneyFailed(f"the typed prompt went: it reads {prompt!r}")
    cron = j.text_of(j.wait_node("text", "Schedule (cron)", within=sheet))
    if set(cron.split("\n")) != {"30 7 * * *"}:
        raise JourneyFailed(f"the typed schedule went: it reads {cron!r}")

    # Kept again: the same sheet's Create makes it, and the detail shows it.
    os.remove(kept)
    os.rename(aside, kept)
    j.click_on("push button", "Create", within=sheet)
    j.wait(lambda: j.node("dialog", within=j.window) is None, "the sheet closed")
    j.wait(lambda: names_show(j, "Feed the cat"), "the second schedule listed")
    try:
        j.wait(lambda: j.node("list item", re.compile(r"Feed the cat"), within=j.window)
               and j.state(j.node("list item", re.compile(r"Feed the cat"), within=j.window),
                           "selected"), "the schedule made selected", 10)
    finally:
        j.shot("made")

    # Paused while the engine cannot keep it: the notice says what failed and why.
    os.rename(kept, aside)
    with open(kept, "w") as f:
        f.write("not a folder\n")
    j.click_node(j.wait_node("check box", "Active", within=j.window))
    try:
        j.wait(lambda: names_show(j, "Couldn't pause the schedule: cannot store the schedule"),
               "the pause's refusal, with the engine's reason", 10)
    finally:
        j.shot("pause-refused")
# ---- After the person has left, after a session expired, after a stopped send ------------------

def composer_text(j):
    """The composer's own text, whole (not the lines of the nodes below it, which repeat it)."""
    field = j.composer()
    if field is None:
        return ""
    text = field.queryText()
    return text.getText(0, text.characterCount)


def wait_composer_reads(j, kept, what):
    """Waits until the composer reads `kept` (its line breaks as line feeds) after a start, and
    keeps a picture of it; a failure says what it read."""
    def composer_lines():
        # The text field tells its line breaks as paragraph separators.
        return composer_text(j).replace("\u2029", "\n")
    try:
        j.wait(lambda: composer_lines() == kept, f"{what} in the composer after the start", 20)
    except JourneyFailed:
        raise JourneyFailed(f"the composer reads {composer_lines()!r} after the start, not "
                            f"{kept!r}")
    finally:
        j.shot("kept")


@journey("queued_after_stopped_send")
def queued_after_stopped_send(j):
    """A message queued while the first one's request is still held, then Stop: once the
    request is let go and the stopped turn has settled, the queued message is sent (it does not
    wait for a turn that will never come) and answered."""
    j.use_stub_control()
    j.start()
    new_task(j)
    j.send("Opening message")
    wait_turn_done(j)
    j.stub_control("POST", "/control/hold", {"name": "send", "method": "POST", "path": "/message",
                                              "timeout_ms": 60000})
    j.send("First message")
    j.wait(lambda: j.stub_control("GET", "/control/requests?path=/message"),
           "the first message's request held")
    stop = j.wait_node("push button", re.compile(r"^Stop"), timeout=20)
    j.send("Second message")
    j.wait_node(None, re.compile(r"Queued"), within=j.window)
    j.shot("queued")
    j.click_node(stop)
    j.stub_control("POST", "/control/release", {"name": "send"})

    def sent_second():
        return any("Second message" in (r.get("body") or "") and "inject_only" not in r["body"]
                   for r in j.stub_control("GET", "/control/requests?path=/message"))
    try:
        j.wait(sent_second, "the queued message sent once the stopped turn settled", 15)
        j.wait(lambda: j.node(None, re.compile(r"^Queued"), within=j.window) is None,
               "the queue notice gone", 10)
        wait_turn_done(j)

        def answered():
            text = j.transcript_text()
            return "Hello, world" in text.partition("Second message")[2] and text
        text = j.wait(answered, "the queued message answered")
    finally:
        j.shot("settled")
    # Sent once: neither repeated after the stopped turn nor left in the composer.
    said = text.count("Second message")
    if said != 1:
        raise JourneyFailed(f"the queued message shows {said} times in the transcript:\n{text}")
    if composer_text(j).strip():
        raise JourneyFailed("the queued message was left in the composer as well")
    j.stop()


def scroll_to(j, role, name, over):
    """Turns the wheel over the node `over` until a node of the role and name shows."""
    x, y = j.center(over)

    def shows():
        if j.node(role, name, within=j.window):
            return True
        j.xdo("mousemove", str(int(x)), str(int(y + 200)), "click", "5")
        return False
    j.wait(shows, f"the {role} {name!r} scrolled into view", 10)


@journey("upgrade_answered_after_back")
def upgrade_answered_after_back(j):
    """Upgrade pressed while the cloud is slow, then Back and typing in a conversation: the
    checkout page that comes afterwards opens nothing, takes neither the keyboard (every key
    typed lands in the composer) nor the clipboard, and is said to be ready, quietly."""
    j.start_cloud()
    j.start()
    new_task(j)
    # The person's own words on the clipboard.
    j.click_node(j.wait(j.composer, "the composer"))
    j.type("my own words")
    j.key("ctrl+a", "ctrl+c", "BackSpace")
    j.key("ctrl+comma")
    open_section(j, "Plans & Billing")
    checkout = "/api/v1/billing/checkout"
    j.cloud_control("POST", "/control/hold", {"name": "checkout", "method": "POST",
                                               "path": checkout, "timeout_ms": 60000})
    scroll_to(j, "push button", "Upgrade", j.wait_node(None, "Plans & Billing", within=j.window))
    j.click_on("push button", "Upgrade", within=j.window)
    j.wait(lambda: j.cloud_control("GET", "/control/requests?path=" + checkout),
           "the checkout asked for")
    j.shot("upgrade-pressed")
    j.click_on("push button", "Back", within=j.window)
    new_task(j)
    field = j.composer()
    j.click_node(field)
    j.type("Typed before ")
    j.cloud_control("POST", "/control/release", {"name": "checkout"})
    try:
        j.wait_node(None, re.compile(r"checkout page is ready", re.I), within=j.window)
    finally:
        j.shot("answered")
    j.type("and after")
    j.wait(lambda: composer_text(j) == "Typed before and after",
           "every key typed in the composer", 10)
    j.composer_keeps_keyboard("the checkout's answer")
    if j.node("dialog", within=j.window) or j.heard(name="No web browser could be opened"):
        raise JourneyFailed("the checkout's answer opened a dialog after the person had left")
    # The clipboard still holds the person's words.
    j.key("ctrl+a", "BackSpace", "ctrl+v")
    j.wait(lambda: composer_text(j) == "my own words", "the clipboard as it was", 10)

    # Back on Plans & Billing the page waits, and opens when asked (here, with no browser, as
    # the address to copy).
    j.key("ctrl+comma")
    open_section(j, "Plans & Billing")
    j.wait_node(None, "Your checkout page is ready.", within=j.window)
    j.shot("waiting-page")
    j.click_on("push button", "Open", within=j.window)
    j.wait_node("dialog", "No web browser could be opened")
    j.key("Escape")
    j.wait(lambda: j.node("dialog", "No web browser could be opened") is None, "the dialog closed")

    # The cloud gone: Upgrade says that the service cannot be reached.
    cloud = j.helpers[-1]
    cloud.terminate()
    cloud.wait(10)
    scroll_to(j, "push button", "Upgrade", j.wait_node(None, "Plans & Billing", within=j.window))
    j.click_on("push button", "Upgrade", within=j.window)
    try:
        j.wait_node(None, "Couldn't connect to server", within=j.window)
    finally:
        j.shot("unreachable")
    j.stop()


EXPIRED = "Your session has expired \u2014 please sign in again"


def expired_session_shown(j, page):
    """The sign-in screen in front, saying that the session expired, with its Sign in, and no
    status code anywhere: the session's end after a refusal on `page`."""
    try:
        j.wait_node(None, EXPIRED, within=j.window, timeout=20)
        # The welcome screen's e-mail sign-in, or the sign-in form itself when the person had
        # gone that far before.
        j.wait(lambda: j.node("push button", "Sign in with email", within=j.window)
               or j.node("push button", "Sign in", within=j.window), "a way to sign in")
    finally:
        j.shot(f"expired-{page}")
    shown = [n.name or "" for n in j.nodes(within=j.window)]
    raw = [name for name in shown if re.search(r"\b401\b|HTTP \d", name)]
    if raw:
        raise JourneyFailed(f"after a refusal on {page}, a status shows: {raw}")


def sign_outs(j):
    return len(j.stub_control("GET", "/control/requests?path=/local/auth/sign-out-full"))


# The lists the Connectors page asks the cloud for as it loads.
CHANNEL_LISTS = ["/api/v1/channels/slack/installs", "/api/v1/channels/feishu/installs",
                 "/api/v1/channels/feishu/app-installs", "/api/v1/channels/wecom/installs",
                 "/api/v1/channels/wechat/installs", "/api/v1/channels/line/link",
                 "/api/v1/channels/teams/installs"]


def refuse(j, paths):
    """The cloud answers every GET of the paths 401 "Session expired" from now on."""
    for path in paths:
        j.cloud_control("POST", "/control/fail", {
            "method": "GET", "path": path, "status": 401,
            "body": {"error": "unauthorized", "message": "Session expired"}})


@journey("session_expired_notice")
def session_expired_notice(j):
    """A session the cloud no longer accepts ends the same way from Plans & Billing and from
    Connectors: one sign-out, the sign-in screen saying that the session expired (never a bare
    status, never in silence), and once signed in again the person is back where they were."""
    j.use_stub_control()
    j.start_cloud()
    j.start()
    j.key("ctrl+comma")
    open_section(j, "Plans & Billing")
    j.wait_node(None, "Your plan", within=j.window)
    refuse(j, ["/api/v1/auth/me"])
    # Shown again, the pane reads the account anew: refused.
    open_section(j, "General")
    open_section(j, "Plans & Billing")
    expired_session_shown(j, "billing")
    j.wait(lambda: sign_outs(j) == 1, "the engine asked to sign out")

    # Signed in again: back on Plans & Billing.
    sign_in_again(j)
    j.wait_node(None, "Your plan", within=j.window, timeout=30)

    # On Connectors, whose lists are all refused at once when it refreshes: one sign-out
    # again. (The lists the shell itself reads after a sign-in may meet the refusal first:
    # the person is on Connectors either way.)
    j.click_on("push button", "Back", within=j.window)
    open_section(j, "Customize")
    open_section(j, "Connectors")
    refresh = j.wait_node("push button", "Refresh", within=j.window)
    refuse(j, CHANNEL_LISTS)
    if j.node(None, EXPIRED, within=j.window) is None:
        j.click_node(refresh)
    expired_session_shown(j, "connectors")
    j.wait(lambda: sign_outs(j) == 2, "the engine asked to sign out once more")
    # Back on Connectors once signed in: by then every refused list has long answered, and
    # none of them asked for another sign-out.
    sign_in_again(j)
    j.wait_node("push button", "Connect Workspace", within=j.window, timeout=30)
    if sign_outs(j) != 2:
        raise JourneyFailed(f"{sign_outs(j)} sign-outs asked of the engine for two expiries")
    j.stop()


def sign_in_again(j):
    """The cloud takes the credential again; the person signs in with e-mail, and the notice
    goes."""
    j.cloud_control("DELETE", "/control/fail")
    if j.node("push button", "Sign in with email", within=j.window):
        j.click_on("push button", "Sign in with email", within=j.window)
    fill(j, j.wait_node("text", "Email", within=j.window), "demo@example.com")
    fill(j, j.wait_node("password text", "Password", within=j.window), "password")
    j.key("Return")
    j.wait(lambda: j.node(None, EXPIRED, within=j.window) is None, "the notice gone once signed in",
           30)


RECONNECTING = "Engine reconnecting, trying again..."


@journey("silent_engine_mid_turn")
def silent_engine_mid_turn(j):
    """The engine stopped in the middle of a turn (SIGSTOP): within seconds the window's health
    banner says that the engine is not answering, and the turn stays as it was; once the
    engine answers again the banner goes and the turn ends with its reply."""
    j.use_stub_control()
    j.start()
    new_task(j)
    j.send("Wait for me [held]")
    j.wait_node("push button", re.compile(r"^Stop"), timeout=20)
    wait_transcript(j, lambda: "Let me check that." in j.transcript_text(), "the turn under way")
    pids = j.wait(lambda: engine_pids(j), "the engine's process")
    for pid in pids:
        os.kill(pid, signal.SIGSTOP)
    try:
        j.wait_node(None, RECONNECTING, within=j.window, timeout=25)
        j.shot("silent")
        if j.node("push button", re.compile(r"^Stop")) is None:
            raise JourneyFailed("the turn ended while the engine was silent")
    finally:
        for pid in pids:
            os.kill(pid, signal.SIGCONT)
    j.wait(lambda: j.node(None, RECONNECTING, within=j.window) is None,
           "the banner gone once the engine answers", 20)
    j.stub_control("POST", "/control/turns/release", {"name": "held"})
    wait_transcript(j, lambda: "Hello, world" in j.transcript_text(), "the turn's reply")
    j.shot("answered")
# ---- keyboard and screen reader: focus heard where it is, true notices, fewer keys ----------------

def landing_faults(j, landings, what):
    """The focus events among `landings` (FocusWatch.landings) that name something a person
    cannot be on: unnamed, no control (a panel, a page), not showing, gone, or out of the
    window. The page's own document is a control of the web view only as its last word on a
    key: the web engine names it on the way to a control inside it, never after."""
    window = j.box(j.window)
    faults = []
    for n, (role, name, box, showing) in enumerate(landings):
        last = n == len(landings) - 1
        if box is None or not showing:
            faults.append(f"{what}: a focus event on a {role} {name!r} that does not show ({box})")
        elif not name:
            faults.append(f"{what}: a focus event on a {role} without a name at {box}")
        elif role == "document web":
            if last and landings[:-1] and landings[-2][0] != "document web":
                faults.append(f"{what}: the last focus event names the page {name!r}, after "
                              f"{landings[-2][:2]}")
        elif role not in OPERABLE_ROLES and role != "heading":
            faults.append(f"{what}: a focus event on a {role} {name!r}, which is no control")
        elif not within_box(box, window) and box[:2] != (0, 0):
            faults.append(f"{what}: a focus event on the {role} {name!r} out of the window "
                          f"at {box}")
    return faults


def keys_land(j, watch, keys, what, wanted=None, timeout=20):
    """Presses the keys and waits for the keyboard to come to a named control (`wanted`, (role,
    name or pattern), when given): the focus events heard on the way, each of which must name
    a control that shows; and the node reached."""
    def matches(entry):
        if not entry or entry[0] not in OPERABLE_ROLES or not entry[1]:
            return False
        if wanted is None:
            return True
        role, name = wanted
        return entry[0] == role and (entry[1] == name if isinstance(name, str)
                                     else bool(name.search(entry[1])))
    watch.pump()
    watch.landings.clear()
    watch.seen.clear()
    j.key(*keys)
    try:
        j.wait(lambda: (watch.pump() or True) and bool(watch.landings)
               and matches(watch.landings[-1][:2]), f"the keyboard on {wanted or 'a control'} "
               f"after {what}", timeout)
    except JourneyFailed:
        raise JourneyFailed(f"{what} left the keyboard on "
                            f"{watch.landings[-1][:2] if watch.landings else 'nothing'} (heard: "
                            f"{[l[:2] for l in watch.landings]})")
    faults = landing_faults(j, list(watch.landings), what)
    if faults:
        raise JourneyFailed("\n  ".join(faults))
    return watch.seen[-1]


@journey("focus_heard_on_pages")
def focus_heard_on_pages(j):
    """Every move of the keyboard between the window's pages goes straight to a named control
    that shows, as a screen reader hears it: Back from Settings (opened with Ctrl+,) and from
    Customize to Schedules, with a schedule listed, each twice, gives the keyboard back to what
    had it, and the next Tab goes on from there; Return on the sidebar's Schedules and Projects
    rows from a new task keeps it on the row."""
    j.use_stub_control()
    j.start()
    j.stub_control("POST", "/control/schedules", {"schedules": [
        {"id": "s1", "agent": "default", "cron": "30 7 * * *", "prompt": "Water the plants",
         "enabled": True, "sync_status": "synced", "created_at": "2026-01-01T00:00:01Z"}]})
    watch = FocusWatch(j)
    try:
        open_section(j, "Schedules")
        j.wait_node("list item", re.compile(r"Water the plants"), within=j.window)
        for n in (1, 2):
            tab_to(watch, "list item", "Customize")
            keys_land(j, watch, ["Return"], f"Return on Customize ({n})")
            tab_to(watch, "push button", "Back")
            keys_land(j, watch, ["Return"], f"Back from Customize to Schedules ({n})",
                             ("list item", "Customize"))
            j.wait_node("list item", re.compile(r"Water the plants"), within=j.window)
            keys_land(j, watch, ["Tab"], f"Tab after Back from Customize ({n})",
                      ("push button", "More"))
            keys_land(j, watch, ["ctrl+comma"], f"Ctrl+, ({n})", ("push button", "Back"))
            keys_land(j, watch, ["Return"], f"Back from Settings ({n})", ("push button", "More"))
        for name in ("Schedules", "Projects", "Schedules"):
            new_task(j)
            j.click_node(j.wait(j.composer, "the composer"))
            tab_to(watch, "list item", name, 40)
            watch.pump()
            watch.landings.clear()
            j.key("Return")
            page = {"Schedules": ("push button", "Create schedule"),
                    "Projects": ("push button", "New Project")}[name]
            j.wait_node(*page, within=j.window)
            # What the page does as it opens is heard too.
            j.wait(lambda: j.nodes(*page, within=j.window), f"the {name} page")
            watch.pump()
            faults = landing_faults(j, list(watch.landings), f"Return on {name}")
            if faults:
                raise JourneyFailed("\n  ".join(faults))
            keys_land(j, watch, ["Tab"], f"Tab after Return on {name}",
                      ("list item", "Customize") if name == "Schedules"
                      else ("list item", "Schedules"))
    finally:
        watch.close()
    j.stop()


@journey("focus_heard_after_actions")
def focus_heard_after_actions(j):
    """After an action that takes away what had the keyboard, the keyboard goes straight to the
    control where the person goes on, each focus event on the way naming a control that shows:
    Stop (the composer), Delete in a task's question (the row beside it, not the row deleted,
    and not the composer of the new task that takes the place of the task shown; New Task once
    no row is left), "Start from scratch" and Create, also while another new agent's editor is
    open (straight to the new editor's first control, Back), and Save in the agent editor (the
    agent's row)."""
    j.start()
    watch = FocusWatch(j)
    try:
        new_task(j)
        j.send("First errand")
        wait_turn_done(j)
        new_task(j)
        j.send("Tell me slowly [slow-stream]")
        j.wait_node("push button", re.compile(r"^Stop"), timeout=20)
        for _ in range(12):
            node = watch.next_focus(["Tab"], timeout=3)
            entry = node is not None and focus_entry(node)
            if entry and entry[0] == "push button" and entry[1].startswith("Stop"):
                break
        else:
            raise JourneyFailed("Tab never reaches Stop")
        keys_land(j, watch, ["space"], "Stop", ("text", "Message"))
        wait_turn_done(j)

        # Delete from the row's menu: the keyboard goes to the row beside the one deleted.
        wx, wy, ww, wh = j.box(j.window)
        j.hover(wx + ww - 60, wy + wh - 60)
        tab_to(watch, "list item", re.compile(r"^Tell me slowly"))
        watch.next_focus(["Menu"])
        arrow_to(watch, "menu item", "Delete", 8)
        keys_land(j, watch, ["Return"], "Delete in the row's menu", ("push button", "Cancel"))
        keys_land(j, watch, ["Tab"], "Tab in the Delete Task question", ("push button", "Delete"))
        # The task deleted is the one shown: the new task in its place leaves the keyboard there.
        lands_straight(j, watch, ["Return"], "Delete", ("list item", re.compile(r"^First errand")),
                       lambda: not j.nodes("list item", re.compile(r"^Tell me slowly"),
                                           within=j.window) and j.composer() is not None)
        # The last row: on to New Task above the list.
        watch.next_focus(["Menu"])
        arrow_to(watch, "menu item", "Delete", 8)
        keys_land(j, watch, ["Return"], "Delete in the last row's menu", ("push button", "Cancel"))
        keys_land(j, watch, ["Tab"], "Tab in its question", ("push button", "Delete"))
        lands_straight(j, watch, ["Return"], "Delete of the last row", ("push button", "New Task"),
                       lambda: not j.nodes("list item", re.compile(r"^First errand"),
                                           within=j.window))

        # Two new agents, the second made while the first one's editor is open, then saved.
        open_section(j, "Customize")
        open_section(j, "Agents")
        for name in ("Night Owl", "Day Lark"):
            tab_to(watch, "push button", "Create agent")
            watch.next_focus(["Return"])
            arrow_to(watch, "menu item", "Create manually", 4)
            watch.next_focus(["Return"])
            arrows_to_start_from_scratch(watch)
            keys_land(j, watch, ["space"], "Start from scratch", ("text", "Agent name"))
            j.type(name)
            lands_straight(j, watch, ["Return"], f"Create {name}", ("push button", "Back"),
                           lambda: j.node("dialog", within=j.window) is None
                           and j.node("text", "Agent name", within=j.window) is not None)
        tab_to(watch, "push button", "Save")
        keys_land(j, watch, ["Return"], "Save in the agent editor", ("list item", "Day Lark"))
        j.wait(lambda: j.node("push button", "Save", within=j.window) is None, "the agent saved")
    finally:
        watch.close()
    j.stop()


def stops_of(walked, role, names):
    """How many of the Tab stops walked ((role, name) each) are of the role and one of the
    names."""
    return sum(1 for r, n in walked if r == role and n in names)


PROJECT_COLOURS = ("Red", "Orange", "Yellow", "Green", "Blue", "Purple", "Gray", "Custom color")
PROJECT_ICONS = ("Folder", "Briefcase", "House", "Heart", "Star", "Book", "Graduation Cap",
                 "Code", "Palette", "Camera", "Music", "Plane", "Coffee", "Utensils", "Dumbbell",
                 "Leaf", "Wallet", "Gift", "Light Bulb", "Rocket", "Game Controller", "Globe",
                 "Chart", "People", "Flask", "Pen", "Shopping Cart", "Trees", "Notebook", "Target")


@journey("fewer_keys")
def fewer_keys(j):
    """Fewer keys to get anywhere: in the New Project sheet the colours are one Tab stop and the
    icons another, Tab landing on the chosen one, the arrow keys moving among them as they lie
    and choosing as they move, as in any group of choices; F6 and
    Shift+F6 go round the chat screen's regions (the sidebar, the page, the transcript, the
    composer), and Escape in the transcript goes back to the composer; inline Rename's confirm
    and cancel buttons take the keyboard from its field without committing, and press."""
    j.start()
    watch = FocusWatch(j)
    try:
        open_section(j, "Projects")
        j.click_on("push button", "New Project", within=j.window)
        sheet = j.wait_node("dialog", within=j.window)
        j.wait(lambda: any(focus_entry(n) == ("text", "Name")
                           for n in j.nodes("text", within=sheet) if j.state(n, "focused")),
               "the keyboard in the project's name")
        # From the name round to it again (the sheet's fields scroll as Tab goes).
        walked = []
        for _ in range(60):
            node = watch.next_focus(["Tab"])
            entry = node is not None and focus_entry(node)
            if entry == ("text", "Name"):
                break
            walked.append(entry)
        else:
            raise JourneyFailed(f"Tab never comes back to the project's name: {walked}")
        colours = stops_of(walked, "radio button", PROJECT_COLOURS) + stops_of(
            walked, "push button", PROJECT_COLOURS)
        icons = stops_of(walked, "radio button", PROJECT_ICONS)
        print(f"the New Project sheet: {len(walked)} Tab stops: {walked}", flush=True)
        if colours != 1 or icons != 1:
            raise JourneyFailed(f"Tab stops {colours} times among the colours and {icons} times "
                                f"among the icons, not once each: {walked}")
        # Into the colours at the chosen one, Right to the next, Space chooses it.
        first = tab_to(watch, "radio button", re.compile("^(" + "|".join(PROJECT_COLOURS) + ")$"))
        chosen = focus_entry(first)[1]
        if not j.state(first, "checked"):
            raise JourneyFailed(f"Tab into the colours lands on {chosen}, not the chosen one")
        at = PROJECT_COLOURS.index(chosen)
        step = "Left" if at == len(PROJECT_COLOURS) - 2 else "Right"
        nxt = keys_land(j, watch, [step], f"{step} in the colours")
        wanted = PROJECT_COLOURS[at + (1 if step == "Right" else -1)]
        if focus_entry(nxt)[1] != wanted:
            raise JourneyFailed(f"{step} from {chosen} went to {focus_entry(nxt)}, not {wanted}")
        j.wait(lambda: j.state(j.node("radio button", wanted, within=sheet), "checked"),
               f"{step} choosing {wanted}")
        # The icons: Down goes to the tile below, Right to the next one.
        folder = keys_land(j, watch, ["Tab"], "Tab from the colours", ("radio button", "Folder"))
        below = keys_land(j, watch, ["Down"], "Down in the icons")
        fx, fy, _, fh = j.box(folder)
        bx, by, _, _ = j.box(below)
        if not (by >= fy + fh and abs(bx - fx) < 20):
            raise JourneyFailed(f"Down from Folder at {(fx, fy)} went to {focus_entry(below)} at "
                                f"{(bx, by)}, not the tile below")
        j.wait(lambda: j.state(below, "checked"), "Down choosing the tile below")
        right = keys_land(j, watch, ["Right"], "Right in the icons")
        j.wait(lambda: j.state(right, "checked") and not j.state(below, "checked"),
               "Right choosing the next tile")
        # Out of the icons and back: the keyboard comes back to the chosen one.
        keys_land(j, watch, ["Tab"], "Tab from the icons", ("text", "Instructions"))
        back = keys_land(j, watch, ["shift+Tab"], "Shift+Tab into the icons")
        if focus_entry(back) != focus_entry(right):
            raise JourneyFailed(f"Shift+Tab into the icons lands on {focus_entry(back)}, not "
                                f"the chosen {focus_entry(right)}")
        j.shot("icons-arrowed")
        names = PROJECT_ICONS
        if names.index(focus_entry(right)[1]) != names.index(focus_entry(below)[1]) + 1:
            raise JourneyFailed(f"Right from {focus_entry(below)} went to {focus_entry(right)}")
        keys_land(j, watch, ["Tab"], "Tab from the icons", ("text", "Instructions"))
        j.key("Escape")
        j.wait(lambda: j.node("dialog", within=j.window) is None, "the New Project sheet closed")

        # F6 round the chat screen's regions, and back with Shift+F6.
        new_task(j)
        j.send("Hello there")
        j.wait(lambda: "Hello, world" in j.transcript_text(), "the reply")
        wait_turn_done(j)
        j.click_node(j.composer())
        sidebar = j.box(j.wait_node("push button", "New Task", within=j.window))
        page = j.transcript()
        px, py, pw, ph = j.box(page)

        def region(node):
            entry = focus_entry(node)
            if entry == ("text", "Message"):
                return "composer"
            if entry and entry[0] == "document web":
                return "transcript"
            x, y, w, h = j.box(node)
            if within_box((x, y, w, h), (px, py, pw, ph)):
                return "transcript"
            if x + w <= sidebar[0] + 320:
                return "sidebar"
            return "page" if y < py else "elsewhere"
        order = ["sidebar", "page", "transcript", "composer"]
        for keys, way in ((["F6"], order), (["shift+F6"], list(reversed(order)))):
            reached = []
            for n in range(4):
                reached.append(region(keys_land(j, watch, keys, "+".join(keys))))
                j.shot(f"{'-'.join(keys)}-{n}-{reached[-1]}")
            start = reached.index("composer") if "composer" in reached else 0
            if reached[start:] + reached[:start] != way[way.index("composer"):] + way[:way.index("composer")]:
                raise JourneyFailed(f"{'+'.join(keys)} from the composer goes to {reached}, "
                                    f"not round {way}")
        # Escape in the transcript: back to the composer.
        for _ in range(4):
            if region(keys_land(j, watch, ["F6"], "F6 to the transcript")) == "transcript":
                break
        keys_land(j, watch, ["Escape"], "Escape in the transcript", ("text", "Message"))

        # Rename's buttons from the keys.
        wx, wy, ww, wh = j.box(j.window)
        j.hover(wx + ww - 60, wy + wh - 60)
        tab_to(watch, "list item", re.compile(r"^Hello there"))
        watch.next_focus(["Menu"])
        arrow_to(watch, "menu item", "Rename", 8)
        watch.next_focuses(["Return"])
        j.wait(lambda: j.node("push button", "Save", within=j.window), "the rename's buttons")
        j.key("ctrl+a")
        j.type("Garden plans")
        keys_land(j, watch, ["Tab"], "Tab from the title field", ("push button", "Save"))
        keys_land(j, watch, ["Tab"], "Tab from Save", ("push button", "Cancel"))
        keys_land(j, watch, ["shift+Tab"], "Shift+Tab from Cancel", ("push button", "Save"))
        if j.node("list item", "Garden plans", within=j.window) is not None:
            raise JourneyFailed("moving between the rename's field and its buttons committed it")
        keys_land(j, watch, ["space"], "Space on the rename's Save",
                  ("list item", re.compile(r"^Garden plans")))
        j.wait_node("list item", re.compile(r"^Garden plans"), within=j.window)
        watch.next_focus(["Menu"])
        arrow_to(watch, "menu item", "Rename", 8)
        watch.next_focuses(["Return"])
        j.wait(lambda: j.node("push button", "Cancel", within=j.window), "the rename's buttons")
        j.type("Never kept")
        tab_to(watch, "push button", "Cancel", 3)
        keys_land(j, watch, ["Return"], "Return on the rename's Cancel",
                  ("list item", re.compile(r"^Garden plans")))
        if j.node("list item", re.compile(r"^Never kept"), within=j.window) is not None:
            raise JourneyFailed("the rename's Cancel kept the title typed")
    finally:
        watch.close()
    j.stop()


@journey("sign_in_keys")
def sign_in_keys(j):
    """Sign-in from the keyboard: Tab goes from the e-mail to the password, on to Sign in and
    only then to the links, "Forgot password?" first, and Shift+Tab back the same way; the link
    keeps its place on screen, above the password field."""
    j.start()
    j.click_on("push button", "Account", within=j.window)
    j.click_on("menu item", "Log out")
    j.click_on("push button", "Sign in with email", within=j.window)
    email = j.wait_node("text", "Email", within=j.window)
    watch = FocusWatch(j)
    try:
        j.click_node(email)
        j.wait(lambda: j.state(j.node("text", "Email", within=j.window), "focused"),
               "the keyboard in the e-mail field")
        j.key("ctrl+a")
        j.type("demo@example.com")
        password = keys_land(j, watch, ["Tab"], "Tab from the e-mail",
                             ("password text", "Password"))
        j.type("hunter2")
        forward = [("push button", "Sign in"), ("link", "Forgot password?"),
                   ("link", re.compile(r"account"))]
        for wanted in forward:
            keys_land(j, watch, ["Tab"], f"Tab to {wanted[1]}", wanted)
            j.shot(f"sign-in-{forward.index(wanted)}")
        for wanted in reversed([("password text", "Password")] + forward[:-1]):
            keys_land(j, watch, ["shift+Tab"], f"Shift+Tab to {wanted[1]}", wanted)
        link = j.wait_node("link", "Forgot password?", within=j.window)
        if not j.box(link)[1] + j.box(link)[3] <= j.box(password)[1]:
            raise JourneyFailed(f"the link at {j.box(link)} is not above the password field at "
                                f"{j.box(password)}")
        typed = j.text_of(j.node("text", "Email", within=j.window))
        if "demo@example.com" not in typed:
            raise JourneyFailed(f"the e-mail field holds {typed!r}")
    finally:
        watch.close()
    j.stop()


def notices_since(j, mark):
    """The notices heard since `mark` (a length of the listener's record)."""
    j.reader.pump()
    return [text for kind, _, text in list(j.reader.heard)[mark:] if kind == "notice"]


def heard_mark(j):
    j.reader.pump()
    return len(j.reader.heard)


@journey("notices_true")
def notices_true(j):
    """Notices for what happened, one each, and none with nothing behind it: a new task opened
    from Schedules while another task's reply runs tells no end of a reply; Ctrl+N after an
    answered approval tells the approval no more, and no notice shows again with the chat (the
    answered card's task shown again from another page, Ctrl+N from another page); a task
    deleted, a task renamed, a project created and a skill installed from the marketplace and
    from the official list are each told once, and the installed skills' rows say they are
    installed."""
    j.start()
    shown = NoticeWatch(j)
    new_task(j)
    j.send("Tell me slowly [slow-stream]")
    j.wait_node("push button", re.compile(r"^Stop"), timeout=20)
    mark = heard_mark(j)
    open_section(j, "Schedules")
    j.click_on("push button", "Create in chat", within=j.window)
    j.wait(j.composer, "the new task's composer")
    # The new task's screen has settled once its composer has the keyboard.
    j.wait(lambda: j.state(j.composer(), "focused"), "the keyboard in the new task", 10)
    told = [t for t in notices_since(j, mark) if t in ("Completed", "Stopped")]
    if told:
        raise JourneyFailed(f"opening a new task from Schedules told {told} with nothing ended")
    new_task(j)
    j.send("Run it [approval]")
    page = j.transcript()
    j.wait_node("push button", "Allow Once", within=page, timeout=30)
    j.wait(lambda: [t for t in notices_since(j, 0) if "wants to run" in t], "the card told")
    j.click_on("push button", "Allow Once", within=page)
    wait_turn_done(j)
    mark = heard_mark(j)
    for _ in range(2):
        j.key("ctrl+n")
        j.wait(lambda: j.state(j.composer(), "focused"), "the keyboard in the new task", 10)
    again = [t for t in notices_since(j, mark) if "wants to run" in t]
    if again:
        raise JourneyFailed(f"Ctrl+N after the answered approval told it again: {again}")
    # Nor does a notice of the chat show again with the chat: back to the answered card's task
    # from another page, and Ctrl+N from another page.
    seen = shown.mark()
    j.click_on("list item", re.compile(r"^Run it"), within=j.window)
    j.wait(lambda: "Allowed once" in j.transcript_text(), "the answered card shown again")
    open_section(j, "Schedules")
    j.wait_node("push button", "Create in chat", within=j.window)
    j.click_on("list item", re.compile(r"^Run it"), within=j.window)
    j.wait(lambda: "Allowed once" in j.transcript_text(), "the answered card, back from Schedules")
    open_section(j, "Projects")
    j.wait_node("push button", "New Project", within=j.window)
    j.key("ctrl+n")
    j.wait(lambda: j.state(j.composer(), "focused"), "the keyboard in the new task", 10)
    if shown.since(seen):
        raise JourneyFailed(f"notices showed again with the chat, nothing told: {shown.since(seen)}")

    # A task renamed and one deleted, from the row's menu.
    wx, wy, ww, wh = j.box(j.window)
    j.hover(wx + ww - 60, wy + wh - 60)
    mark = heard_mark(j)
    row_menu(j, "Run it [approval]")
    j.click_on("menu item", "Rename")
    j.wait(lambda: j.node("push button", "Save", within=j.window), "the rename's field")
    j.key("ctrl+a")
    j.type("Garden plans")
    j.key("Return")
    j.wait(lambda: notices_since(j, mark), "a word of the rename")
    row_menu(j, "Garden plans")
    j.click_on("menu item", "Delete")
    j.click_on("push button", "Delete", within=j.wait_node("dialog", within=j.window))
    j.wait(lambda: j.node("list item", re.compile(r"^Garden plans"), within=j.window) is None,
           "the task deleted")
    j.wait(lambda: len(notices_since(j, mark)) >= 2, "a word of the deletion")

    # A project created.
    open_section(j, "Projects")
    j.click_on("push button", "New Project", within=j.window)
    sheet = j.wait_node("dialog", within=j.window)
    fill(j, j.wait_node("text", "Name", within=sheet), "Orchard")
    j.click_on("push button", "Save", within=sheet)
    j.wait(lambda: j.node("dialog", within=j.window) is None, "the New Project sheet closed")
    j.wait(lambda: len(notices_since(j, mark)) >= 3, "a word of the project")

    # A skill installed from the marketplace.
    open_section(j, "Customize")
    open_section(j, "Skills")
    j.click_on("page tab", "Public store", within=j.window)
    j.click_on("push button", "Install", within=j.window)
    j.wait(lambda: len(notices_since(j, mark)) >= 4, "a word of the install", 30)
    j.wait(lambda: any("Installed" in (n.description or "")
                       for n in j.nodes("list item", "pdf-tools", within=j.window)),
           "the installed skill's row saying it is installed")
    # And one from the official list, its row then saying so too.
    choose_skills_tab(j, "Official")
    j.click_on("list item", "csv", within=j.window)
    j.click_on("push button", "Install", within=j.window)
    j.wait(lambda: len(notices_since(j, mark)) >= 5, "a word of the official install", 30)
    j.wait(lambda: any("Installed" in (n.description or "")
                       for n in j.nodes("list item", "csv", within=j.window)),
           "the official skill's row saying it is installed")
    wanted = ["Renamed to \u201cGarden plans\u201d", "Deleted \u201cGarden plans\u201d",
              "Created \u201cOrchard\u201d", re.compile(r"^Installed \u201c.+\u201d$"),
              "Installed \u201ccsv\u201d"]
    heard = [t for t in notices_since(j, mark) if t]
    matches = lambda want, text: (want.search(text) if hasattr(want, "search") else want == text)
    if len(heard) != len(wanted) or not all(matches(w, t) for w, t in zip(wanted, heard)):
        raise JourneyFailed(f"the notices told {heard}, not one each of {wanted}")
    shown.close()
    j.stop()


@journey("transcript_focus_heard")
def transcript_focus_heard(j):
    """The web transcript's focus as a screen reader hears it: Shift+Tab from the composer into
    the page, three times, ends on the approval card's button, never on the page's document
    after it."""
    j.start()
    watch = FocusWatch(j)
    try:
        new_task(j)
        j.send("Run it [approval]")
        page = j.transcript()
        j.wait_node("push button", "Allow Once", within=page, timeout=30)
        for n in (1, 2, 3):
            j.click_node(j.composer())
            j.wait(lambda: j.state(j.composer(), "focused"), "the keyboard in the composer", 10)
            keys_land(j, watch, ["shift+Tab"], f"Shift+Tab into the transcript ({n})",
                      ("push button", "Always Allow"))
        # The composer's focus event, from the same process, comes after whatever the web
        # engine said last of the card's button: the page's document never right after it.
        j.click_node(j.composer())
        j.wait(lambda: j.state(j.composer(), "focused"), "the keyboard in the composer", 10)
        focused = [(role, name) for kind, role, name in j.heard("object:state-changed:focused:1")]
        after = [focused[i + 1] for i in range(len(focused) - 1)
                 if focused[i] == ("push button", "Always Allow")]
        if any(role == "document web" for role, _ in after):
            raise JourneyFailed(f"the page's document was named focused after the card's button: "
                                f"{focused[-12:]}")
    finally:
        watch.close()
    j.stop()


# ---- A turn's steps kept by the engine as they come, and the actions on them ---------------------

QUESTION_ASKED = "Which colour should the chart use?"


def answer_question_card(j):
    """Picks the first choice of the question card that asks and confirms it."""
    page = j.transcript()
    confirm = j.wait_node("push button", "Confirm choice", within=page, timeout=30)
    confirm_x, confirm_y, _, _ = j.box(confirm)
    j.click_node(j.wait(lambda: next((n for n in j.nodes(within=page)
                                      if n.getRoleName() in ("radio button", "check box")
                                      and n.name and abs(j.box(n)[0] - confirm_x) <= 2
                                      and j.box(n)[1] < confirm_y), None),
                        "the question's choices", 10))

    def confirm_enabled():
        node = j.node("push button", "Confirm choice", within=page)
        return node is not None and j.state(node, "enabled")
    j.wait(confirm_enabled, "Confirm choice after a choice")
    j.click_on("push button", "Confirm choice", within=page)
    j.wait(lambda: j.node("push button", "Confirm choice", within=page) is None,
           "the answered card")


def hover_message(j, text):
    """The pointer over the person's message with the text, brought into view first (from the
    composer: the page shows a message's actions as the pointer comes onto it)."""
    def shown():
        place = place_on_page(j, "label", text)()
        if place is None:
            j.hover(*j.center(j.transcript()))
            j.xdo("click", "4")
        return place
    place = j.wait(shown, f"the message {text!r}")
    j.hover(*j.center(j.composer()))
    j.hover(*place)


def action_of_message(j, text, action):
    """Where the action of the person's message with the text is: the button of that name
    nearest below the message (a reply's own actions stand under the reply); None while the
    message shows none."""
    def found():
        try:
            page = j.transcript()
            labels = j.nodes("label", text, within=page)
            if not labels:
                return None
            _, top, _, height = j.box(labels[-1])
            below = [j.box(n) for n in j.nodes("push button", action, within=page)
                     if j.box(n)[1] >= top + height - 2]
            if not below:
                return None
            x, y, width, tall = min(below, key=lambda b: b[1])
            # The message's own row of actions lies right under it.
            if y - (top + height) > 60:
                return None
            return x + width / 2, y + tall / 2
        except Exception:
            return None
    return found


def edit_message(j, text, new_text):
    """Edit on the person's message with the text: the editor's text replaced and sent with the
    editor's own Send."""
    hover_message(j, text)
    j.click(*j.wait(action_of_message(j, text, "Edit"), f"Edit on {text!r}", 10))
    editor = j.wait(lambda: editor_holding(j, text), f"an editor holding {text!r}", 10)
    j.click(*j.wait(lambda: place_of_editor(j, text), "the editor's place", 10))
    j.key("ctrl+a")
    j.type(new_text)

    def nearest_send():
        try:
            _, top, _, height = j.box(editor_holding(j, new_text) or editor)
            places = [j.box(n) for n in j.nodes("push button", "Send", within=j.window)]
        except Exception:
            return None
        if not places:
            return None
        x, y, width, tall = min(places, key=lambda b: abs(b[1] - (top + height)))
        return x + width / 2, y + tall / 2
    j.click(*j.wait(nearest_send, "the editor's Send", 10))


@journey("edit_question_after_approval")
def edit_question_after_approval(j):
    """After an allowed approval and an answered question, Edit on the question's message asks
    again on one card, under no header of its own, and the message sent after it offers Retry
    and Edit live."""
    j.start()
    new_task(j)
    j.send("List the folder [approval]")
    allow_on_card(j, "the approval")
    wait_turn_done(j)
    j.send("Ask me [question]")
    answer_question_card(j)
    wait_turn_done(j)

    def asked_once(what):
        def once():
            shown = j.transcript_text()
            return shown.count(QUESTION_ASKED) == 1 and "\nAgent\n" not in "\n" + shown
        try:
            wait_transcript(j, once, what)
        finally:
            j.shot("asked")
    edit_message(j, "Ask me [question]", "Ask me once more [question]")
    j.wait_node("push button", "Confirm choice", within=j.transcript(), timeout=30)
    asked_once("one card for the edited question")
    answer_question_card(j)
    wait_turn_done(j)
    asked_once("one card once it is answered")
    j.send("And after that")
    j.wait(lambda: j.transcript_text().count("Hello, world") >= 3, "the next reply")
    wait_turn_done(j)
    hover_message(j, "And after that")
    try:
        j.wait(action_of_message(j, "And after that", "Retry"), "Retry on the next message", 10)
        j.wait(action_of_message(j, "And after that", "Edit"), "Edit on the next message", 10)
    finally:
        j.shot("next-hover")
    asked_once("one card after the next message")
    # Read back as the engine kept the edited turn, the card says what was chosen.
    wait_transcript(j, lambda: "Red" in j.transcript_text().split(QUESTION_ASKED, 1)[-1]
                    .split("And after that", 1)[0], "the answer kept with the edited question")
    j.stop()

def engine_back(j, gone):
    """Waits until the application has started its engine again (not one of the pids `gone`)
    and it answers."""
    def answers():
        import urllib.error
        import urllib.request
        pids = engine_pids(j)
        if not pids or set(pids) & set(gone):
            return False
        try:
            port = j.env["VANTOR_ENGINE_PORT"]
            with urllib.request.urlopen(f"http://127.0.0.1:{port}/status", timeout=2):
                return True
        except urllib.error.HTTPError:
            return True
        except OSError:
            return False
    j.wait(answers, "the engine started again", 30)


@journey("killed_reply_keeps_steps")
def killed_reply_keeps_steps(j):
    """A reply cut by a killed engine keeps what the person saw of it (its text and its step)
    with "Interrupted": live, with Retry and Edit on its message once the engine is back; in the
    conversation reopened; after a restart. Retry then runs the turn again, and the cut goes."""
    j.use_stub_control()
    j.start()
    new_task(j)
    text = "Keep what you showed [held]"
    j.send(text)

    def steps_shown():
        shown = j.transcript_text()
        return "Let me check that." in shown and re.search(r"\b1 step\b", shown)
    wait_transcript(j, steps_shown, "the reply's text and its step")
    pids = j.wait(lambda: engine_pids(j), "the engine's process")
    for pid in pids:
        os.kill(pid, signal.SIGKILL)

    def kept(what):
        def whole():
            shown = j.transcript_text()
            return (text in shown and "Let me check that." in shown
                    and re.search(r"\b1 step\b", shown) and "Interrupted" in shown
                    and "Stopped" not in shown)
        wait_transcript(j, whole, what)
    kept("the cut reply with its marker")
    engine_back(j, pids)
    hover_message(j, text)
    try:
        j.wait(action_of_message(j, text, "Retry"), "Retry on the cut message, live", 15)
        hover_message(j, text)
    finally:
        j.shot("cut-live")
    offers_edit(j, text, "on the cut message, live")
    kept("the cut reply after the edit was let be")
    # Opened again from the list, and after a restart.
    new_task(j)
    j.click_on("list item", re.compile("^" + re.escape(text)), within=j.window)
    kept("the cut reply in the conversation opened again")
    j.restart(keys="ctrl+q")
    j.click_on("list item", re.compile("^" + re.escape(text)), within=j.window)
    try:
        kept("the cut reply after a restart")
    finally:
        j.shot("reopened")
    hover_message(j, text)
    j.click(*j.wait(action_of_message(j, text, "Retry"), "Retry after the restart", 15))
    j.stub_control("POST", "/control/turns/release", {"name": "held"})
    wait_transcript(j, lambda: "Hello, world" in j.transcript_text(), "the turn run again")
    wait_turn_done(j)
    try:
        wait_transcript(j, lambda: "Interrupted" not in j.transcript_text()
                        and j.transcript_text().count(text) == 1, "the cut gone with its turn")
    finally:
        j.shot("retried")
    j.stop()


def lock_folder(path, lock):
    """Makes a folder unwritable (or writable again): as root, whom permissions do not stop,
    with the immutable attribute; else by its permissions."""
    if os.geteuid() == 0:
        done = subprocess.run(["chattr", "+i" if lock else "-i", path], capture_output=True,
                              text=True)
        if done.returncode != 0:
            raise JourneyFailed(f"chattr could not change {path}: {done.stderr.strip()}")
    else:
        os.chmod(path, 0o555 if lock else 0o755)
    if lock:
        probe = os.path.join(path, ".probe")
        try:
            open(probe, "w").close()
        except OSError:
            return
        os.remove(probe)
        lock_folder(path, False)
        raise JourneyFailed(f"{path} can still be written")


@journey("unkept_turn_refused")
def unkept_turn_refused(j):
    """With the engine's sessions folder unwritable, a message is refused: the engine's reason
    shows, the words go back to the composer and nothing reads as kept; once the folder can be
    written again the same words are sent and kept, and read back after a restart."""
    j.start()
    new_task(j)
    j.send("Kept before")
    j.wait(lambda: "Hello, world" in j.transcript_text(), "the first reply")
    wait_turn_done(j)
    sessions = os.path.join(j.work, "home", ".morvane", "sessions")
    files = {}
    for name in os.listdir(sessions):
        with open(os.path.join(sessions, name), "rb") as f:
            files[name] = f.read()
    lock_folder(sessions, True)
    try:
        j.send("Not kept here")

        def refused():
            return any("cannot store the session" in (j.text_of(n) or n.name or "")
                       for n in j.nodes(within=j.window))
        try:
            j.wait(refused, "the engine's reason", 20)
            j.wait(lambda: "Not kept here" in j.text_of(j.composer()),
                   "the words back in the composer", 10)
        finally:
            j.shot("refused")
        shown = j.transcript_text()
        if "Not kept here" in shown or "Interrupted" in shown:
            raise JourneyFailed(f"the refused message reads as part of the conversation: {shown!r}")
        if j.node("push button", re.compile(r"^Stop")) is not None:
            raise JourneyFailed("the refused turn still runs")
    finally:
        lock_folder(sessions, False)
    for name, before in files.items():
        with open(os.path.join(sessions, name), "rb") as f:
            if f.read() != before:
                raise JourneyFailed(f"{name} changed while the folder could not be written")
    # The words wait in the composer: sent now, they are kept.
    j.click_node(j.composer())
    j.key("Return")
    j.wait(lambda: j.transcript_text().count("Hello, world") >= 2, "the reply to the words")
    wait_turn_done(j)
    j.restart(keys="ctrl+q")
    j.click_on("list item", re.compile(r"^Kept before"), within=j.window)
    try:
        wait_transcript(j, lambda: "Not kept here" in j.transcript_text()
                        and j.transcript_text().count("Hello, world") == 2,
                        "both messages after a restart")
    finally:
        j.shot("kept")
    j.stop()


# ---- Keyboard and screen reader: every move of the focus straight to one control, notices only
# as they are told -----------------------------------------------------------------------------

def lands_straight(j, watch, keys, what, wanted, settled=None):
    """Presses the keys: the keyboard goes straight to `wanted` ((role, name or pattern)), one
    focus event on a control that shows (as keys_land), and stays there once what the keys do
    has come about (`settled` true, then the screen drawn steady): nothing takes it on a moment
    later (a composer made meanwhile, a dialog's opener as the dialog closes)."""
    node = keys_land(j, watch, keys, what, wanted)
    if settled is not None:
        j.wait(settled, f"what {what} does")
    settled_picture(watch)
    watch.pump()
    heard = [landing[:2] for landing in watch.landings]
    if len(heard) != 1:
        raise JourneyFailed(f"{what} moved the keyboard {len(heard)} times, not straight to "
                            f"{focus_entry(node)}: {heard}")
    return node


class NoticeWatch:
    """The notices (and alerts) that show, as a screen reader reads them: each time one comes
    into sight, by the words it says then, whether it was just told or shows again with what
    holds it."""

    def __init__(self, j):
        import pyatspi
        self.j = j
        self.shown = []
        self.listener = self.hear
        pyatspi.Registry.registerEventListener(self.listener, "object:state-changed:showing")

    def hear(self, event):
        if not event.detail1:
            return
        try:
            if event.source.getRoleName() in ("notification", "alert"):
                self.shown.append(event.source.name or "")
        except Exception:
            pass

    def mark(self):
        self.j.reader.pump()
        return len(self.shown)

    def since(self, mark):
        self.j.reader.pump()
        return self.shown[mark:]

    def close(self):
        import pyatspi
        pyatspi.Registry.deregisterEventListener(self.listener, "object:state-changed:showing")


@journey("sheet_and_menu_focus_heard")
def sheet_and_menu_focus_heard(j):
    """Sheets and menus from the keys, as a screen reader hears the focus: started, the window
    has the keyboard on New Task, and the palette takes it straight and gives it back; the
    task's Share sheet
    gives the keyboard to its state's button (never to the sheet itself, which says nothing), on
    to Copy Link once the link is ready; Revoke's question, answered Revoke from the keys, moves
    it once, straight to Close; Return there closes the sheet back to Share. The schedules' create
    menu, opened from the keys, names its first row once, as the agents' does."""
    j.start()
    watch = FocusWatch(j)
    try:
        # Started, the window has the keyboard on its first control, not on nothing; the
        # palette takes it straight from there, and gives it back.
        j.wait(lambda: any(j.state(n, "focused")
                           for n in j.nodes("push button", "New Task", within=j.window)),
               "the keyboard on New Task as the window starts")
        lands_straight(j, watch, ["ctrl+k"], "Ctrl+K",
                       ("text", "Search tasks, agents, and actions\u2026"))
        lands_straight(j, watch, ["Escape"], "Escape in the palette", ("push button", "New Task"),
                       lambda: j.node("text", "Search tasks, agents, and actions\u2026") is None)
        new_task(j)
        j.send("Hello there")
        j.wait(lambda: "Hello, world" in j.transcript_text(), "the reply")
        wait_turn_done(j)
        tab_to(watch, "push button", "Share", 40)
        keys_land(j, watch, ["Return"], "Return on Share", ("push button", "Copy Link"))
        j.wait(lambda: (j.node("dialog", within=j.window).name or "") == "Your link is ready",
               "the link ready")
        tab_to(watch, "push button", "Revoke", 6)
        keys_land(j, watch, ["Return"], "Revoke", ("push button", "Cancel"))
        keys_land(j, watch, ["Tab"], "Tab in Revoke's question", ("push button", "Revoke"))
        lands_straight(j, watch, ["Return"], "Revoke in the question", ("push button", "Close"),
                       lambda: "revoked" in (j.node("dialog", within=j.window).name or "").lower())
        lands_straight(j, watch, ["Return"], "Return on the revoked link's Close",
                       ("push button", "Share"),
                       lambda: j.node("dialog", within=j.window) is None)

        for page, opener in (("Schedules", "Create schedule"), ("Agents", "Create agent")):
            if page == "Agents":
                open_section(j, "Customize")
            open_section(j, page)
            j.wait_node("push button", opener, within=j.window)
            tab_to(watch, "push button", opener, 40)
            lands_straight(j, watch, ["Return"], f"Return on {opener}",
                           ("menu item", "Create in chat"),
                           lambda: j.node("menu item", "Create manually", within=j.window))
            menu = j.node("popup menu", within=j.window)
            if menu is None or not (menu.name or "").strip():
                raise JourneyFailed(f"the menu of {opener} has no name")
            keys_land(j, watch, ["Escape"], f"Escape in the menu of {opener}",
                      ("push button", opener))
    finally:
        watch.close()
    j.stop()



@journey("permissions_and_projects_heard")
def permissions_and_projects_heard(j):
    """A recording refused for the microphone opens the Permissions pane with the keyboard on a
    named control of it, never on nothing: from the sidebar's Record Meeting and from the
    Meetings page's, pressed from the keys. A row of the Projects page reads its whole line,
    as it shows: the name, then the line under it (the chat count and when it changed)."""
    j.start_sound_server()
    j.start()
    watch = FocusWatch(j)
    try:
        def on_permissions(what):
            node = keys_land(j, watch, ["Return"], what)
            j.wait_node(None, "Screen Recording", within=j.window)
            if not within_box(j.box(node), j.box(j.window)) or not j.state(node, "focused"):
                raise JourneyFailed(f"{what} left the keyboard on {focus_entry(node)} "
                                    f"at {j.box(node)}, not on the Permissions pane")
            j.shot("permissions-" + what.split()[-1])
            return node
        tab_to(watch, "push button", "Record Meeting", 40)
        on_permissions("Record Meeting in the sidebar")
        j.click_on("push button", "Back", within=j.window)
        open_section(j, "Meetings")
        j.wait(lambda: len(j.nodes("push button", "Record Meeting", within=j.window)) == 2,
               "the Meetings page's Record Meeting")
        page_button = max((j.box(n) for n in j.nodes("push button", "Record Meeting",
                                                      within=j.window)), key=lambda b: b[0])
        for _ in range(60):
            node = watch.next_focus(["Tab"])
            if (node is not None and focus_entry(node) == ("push button", "Record Meeting")
                    and j.box(node) == page_button):
                break
        else:
            raise JourneyFailed("Tab never reaches the Meetings page's Record Meeting")
        on_permissions("Record Meeting on the Meetings page")
        j.click_on("push button", "Back", within=j.window)
    finally:
        watch.close()

    open_section(j, "Projects")
    j.click_on("push button", "New Project", within=j.window)
    sheet = j.wait_node("dialog", within=j.window)
    fill(j, j.wait_node("text", "Name", within=sheet), "Orchard")
    j.click_on("push button", "Save", within=sheet)
    j.wait(lambda: j.node("dialog", within=j.window) is None, "the New Project sheet closed")
    row = j.wait_node("list item", "Orchard", within=j.window)
    j.shot("projects")
    # A new project without a description shows "0 chats  ·  now" under its name.
    if not re.fullmatch(r"0 chats\s+\u00b7\s+\S.*", row.description or ""):
        raise JourneyFailed(f"the project's row reads {row.name!r}, {row.description!r}, not "
                            "its line under the name (the chat count and when it changed)")
    j.stop()

# ---- a confirmation that cannot be lost, the island during computer use, permission
# rows, the periphery in the dark -----------------------------------------------------------------

LANGUAGE_FILES = {"en": "vantor_en.ts", "ja": "vantor_ja.ts", "zh_CN": "vantor_zh_CN.ts"}


def translated(lang, message_id):
    """The text of `message_id` in `lang`'s translation file."""
    import html
    with open(os.path.join(ROOT, "i18n", LANGUAGE_FILES[lang]), encoding="utf-8") as f:
        found = re.search(r'<message id="' + re.escape(message_id)
                          + r'">\s*<source>.*?</source>\s*<translation[^>]*>(.*?)</translation>',
                          f.read(), re.S)
    if not found:
        raise JourneyFailed(f"no {message_id!r} in {LANGUAGE_FILES[lang]}")
    return html.unescape(found.group(1))


def use_language(j, lang):
    """The application in `lang` from its next start, as the language setting keeps it."""
    path = os.path.join(j.env["XDG_CONFIG_HOME"], "run.morvane.quillmar", "defaults.ini")
    with open(path) as f:
        kept = [line for line in f if not line.startswith("appLanguage=")]
    with open(path, "w") as f:
        # The setting's values: "ja", "zh-Hans" (the translation files' names differ).
        setting = {"ja": "ja", "zh_CN": "zh-Hans"}.get(lang)
        f.writelines(kept + ([f"appLanguage={setting}\n"] if setting else []))
    j.new_task_name = translated(lang, "New Task")


def computer_use_activity(j, revision, **changes):
    """The agent working in Mail for a Slack request, in the background: one activity of lease-7,
    which runs inside a turn of session-7 (the stand-in opens it with the lease's first activity
    and closes it with its end)."""
    activity = {
        "lease_id": "lease-7", "session_id": "session-7", "lease_state": "active",
        "action_phase": "acting", "action_kind": "type_text",
        "execution_lane": "background_semantic", "source_kind": "slack",
        "target_bundle_id": "com.example.mail", "target_app_name": "Mail", "ts": risk_utc(0)}
    activity.update(changes)
    j.stub_control("POST", "/control/computer-use/coordinator",
                   {"coordinator_instance_id": "coord-7", "revision": revision,
                    "activity": activity})


def preview_frame(j, lease="lease-7"):
    import base64
    png = base64.b64encode(subprocess.run(
        ["convert", "-size", "320x200", "xc:#3080c0", "png:-"], capture_output=True).stdout).decode()
    j.stub_control("POST", "/control/computer-use/frame", {
        "lease_id": lease, "frame_id": "0123456789abcdef0123456789abcdef", "revision": 1,
        "png_base64": png, "width": 320, "height": 200, "cursor_x": 0.5, "cursor_y": 0.5})


def frame_named(j, title):
    return next((f for f in j.nodes("frame") if f.name == title), None)


def window_properties(j, title):
    """xprop's lines of the X window named `title` (its title as the window manager shows it)."""
    found = subprocess.run(["xdotool", "search", "--name", "^" + re.escape(title)],
                           env=j.desktop.env, capture_output=True, text=True).stdout.split()
    if not found:
        return ""
    return subprocess.run(["xprop", "-id", found[-1]], env=j.desktop.env, capture_output=True,
                          text=True).stdout


def open_computer_use_panel(j):
    j.click_on(None, "Window", within=j.window)
    j.click_on("menu item", "Computer Use…")
    return j.wait_node("push button", "Open Task")


@journey("risk_window_minimised")
def risk_window_minimised(j):
    """The risk window asks the window manager for a fixed dialog above the others on every
    desktop that cannot be minimised; asked to minimise all the same (openbox offers it), it stays,
    or the island, the preview and the Computer Use panel say that a decision waits, and the
    island's card brings it back. An expired confirmation says the action was not performed, not
    that the agent waits."""
    j.use_stub_control()
    j.start()
    title = "Confirm consequential action"
    intent = "cri_MMMMMMMMMMMMMMMMMMMMMA"
    j.stub_control("POST", "/control/computer-use/reply", {
        "method": "GET", "path": "/local/computer-use/risk-intents/" + intent, "status": 500,
        "body": '{"error":"down"}', "count": 5})
    preview_frame(j)
    computer_use_activity(j, 1, action_kind="click", consequential_risk={
        "schema_version": 1, "required": True, "kind": "send", "intent_id": intent,
        "expires_at": risk_utc(120)})
    j.wait(lambda: frame_named(j, title), "the confirmation's window")
    j.wait(lambda: "Exact action details could not be verified"
           in j.text_of(frame_named(j, title)), "the confirmation's details to be tried")

    # What the window asks of the window manager: a dialog, kept above, on every desktop, whose
    # functions leave out minimising, maximising and resizing (Motif's 0x8, 0x10 and 0x2).
    props = j.wait(lambda: (lambda p: p if "_NET_WM_DESKTOP" in p else None)(
        window_properties(j, title)), "the window's properties")
    motif = re.search(r"_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = (0x[0-9a-f]+), (0x[0-9a-f]+)", props)
    if (not motif or not int(motif.group(1), 16) & 1 or int(motif.group(2), 16) & 0x1a
            or "_NET_WM_WINDOW_TYPE_DIALOG" not in props
            or "_NET_WM_STATE_ABOVE" not in props or "4294967295" not in props):
        raise JourneyFailed(f"the window asks for other than a fixed dialog above the others on "
                            f"every desktop:\n{props}")

    # Asked to minimise, as the title bar's button (or a taskbar) asks.
    subprocess.run(["xdotool", "search", "--name", "^" + title, "windowminimize"],
                   env=j.desktop.env)

    def lost_or_kept():
        shown = frame_named(j, title)
        if shown is not None and "window state: Normal" in window_properties(j, title):
            return "kept"
        return "lost" if j.node("push button", "Show Confirmation", within=island(j)) else None
    try:
        outcome = j.wait(lost_or_kept, "the window to stay, or the island to say a decision waits")
    finally:
        j.shot("minimised")
    if outcome == "lost":
        waits = "A decision waits for you."
        j.wait(lambda: j.node(None, waits, within=frame_named(j, "Computer Use preview")),
               "the preview to say that a decision waits")
        open_computer_use_panel(j)
        j.wait_node("push button", "Show Confirmation", within=j.node("frame", ""))
        j.shot("panel-says")
        j.key("Escape")
        # The island collapsed meanwhile says so in its pill; opened, its card brings the window.
        j.wait(lambda: "Needs your approval" in j.text_of(island(j)), "the island's pill to say so")
        if not j.node("push button", "Show Confirmation", within=island(j)):
            j.click(*j.center(island(j)))
        j.click_on("push button", "Show Confirmation", within=island(j))
        j.wait(lambda: frame_named(j, title)
               and "window state: Normal" in window_properties(j, title),
               "the island's card to bring the window back")
        j.wait(lambda: not j.node("push button", "Show Confirmation", within=island(j)),
               "the island to let the decision go once its window is back")
        j.shot("brought-back")
    j.key("Escape")
    j.wait(lambda: not frame_named(j, title), "Escape to refuse the action")

    # Unanswered until it runs out: the window tells that the action was not performed, and no
    # longer that the agent waits.
    intent = "cri_NNNNNNNNNNNNNNNNNNNNNA"
    j.stub_control("POST", "/control/computer-use/reply", {
        "method": "GET", "path": "/local/computer-use/risk-intents/" + intent, "status": 500,
        "body": '{"error":"down"}', "count": 5})
    computer_use_activity(j, 2, action_kind="click", consequential_risk={
        "schema_version": 1, "required": True, "kind": "send", "intent_id": intent,
        "expires_at": risk_utc(5)})
    told = "This confirmation expired. Vantor will not perform the action."
    try:
        j.wait(lambda: told in j.text_of(frame_named(j, title)), "the expiry to be told", 20)
    finally:
        j.shot("expired")
    if "until you decide" in j.text_of(frame_named(j, title)):
        raise JourneyFailed("an expired confirmation still says that the agent waits")
    j.stop()


@journey("island_during_computer_use")
def island_during_computer_use(j):
    """While the agent works in Mail for a Slack request, the island shows its task running, by the
    name the task list gives it, never finished, also while a confirmation waits; the preview and
    the Computer Use panel name the action and the request's source in words; once the lease ends
    the task reads as finished."""
    j.use_stub_control()
    j.start()
    preview_frame(j)
    computer_use_activity(j, 1)
    j.wait(lambda: frame_named(j, "Computer Use preview"), "the preview of the work")
    j.wait(lambda: j.node(None, "Type text", within=frame_named(j, "Computer Use preview")),
           "the preview's words for the action")

    # The preview, dragged by its header out of the way, stays where it was put.
    def preview_place():
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                "^Computer Use preview$"], env=j.desktop.env,
                               capture_output=True, text=True).stdout.split()
        if not found:
            return None
        got = subprocess.run(["xdotool", "getwindowgeometry", "--shell", found[-1]],
                             env=j.desktop.env, capture_output=True, text=True).stdout
        values = dict(line.split("=", 1) for line in got.split() if "=" in line)
        return int(values["X"]), int(values["Y"])
    px, py = j.wait(preview_place, "the preview's place")
    j.xdo("mousemove", str(px + 160), str(py + 14), "mousedown", "1")
    for step in range(1, 6):
        j.xdo("mousemove", str(px + 160 - 60 * step), str(py + 14 - 50 * step))
        time.sleep(0.05)
    j.xdo("mouseup", "1")
    moved = j.wait(lambda: (lambda p: p if p and abs(p[0] - px) > 100 else None)(
        preview_place()), "the preview to follow its header")
    computer_use_activity(j, 2, action_kind="scroll")
    j.wait(lambda: j.node(None, "Scroll", within=frame_named(j, "Computer Use preview")),
           "the preview's next action")
    if abs(preview_place()[0] - moved[0]) > 4:
        raise JourneyFailed(f"the moved preview went back to its corner: {preview_place()}")
    j.shot("preview-moved")

    def island_text():
        shown = island(j)
        return j.text_of(shown) if shown else ""

    def working(what):
        def check():
            text = island_text()
            if "Finished" in text or "No tasks running" in text:
                raise JourneyFailed(f"the island says {text!r} {what}")
            return "Work in Mail" in text or "1 running" in text or "Working" in text
        return check
    try:
        j.wait(working("while the agent works"), "the island to show the task at work")
    finally:
        j.shot("island-collapsed")
    j.click(*j.center(j.wait(lambda: island(j), "the island")))
    try:
        j.wait(lambda: working("expanded, while the agent works")()
               and j.node(None, "Work in Mail", within=island(j)),
               "the expanded island's row of the task, named as the task list names it")
    finally:
        j.shot("island-expanded")
    j.click_node(j.window)

    # The Computer Use panel: who asked, in which app, how, in words.
    open_computer_use_panel(j)
    panel = j.wait(lambda: next((f for f in j.nodes("frame")
                                 if j.nodes("push button", "Open Task", within=f)), None),
                   "the Computer Use panel")
    j.wait(lambda: "Slack · Mail · Background" in j.text_of(panel)
           and "Scroll" in j.text_of(panel), "the panel's words for the source and the action")
    j.shot("panel")
    j.key("Escape")

    # A confirmation that waits: the task is still at work (or waiting for the person).
    intent = "cri_IIIIIIIIIIIIIIIIIIIIIA"
    j.stub_control("POST", "/control/computer-use/reply", {
        "method": "GET", "path": "/local/computer-use/risk-intents/" + intent, "status": 500,
        "body": '{"error":"down"}', "count": 5})
    computer_use_activity(j, 3, action_kind="click", consequential_risk={
        "schema_version": 1, "required": True, "kind": "send", "intent_id": intent,
        "expires_at": risk_utc(120)})
    j.wait(lambda: frame_named(j, "Confirm consequential action"), "the confirmation's window")
    j.wait(working("while a confirmation waits"), "the island to show the task at work")
    j.shot("confirmation-waits")
    j.key("Escape")
    j.wait(lambda: not frame_named(j, "Confirm consequential action"), "the refusal")

    # The lease ends, and with it the turn.
    computer_use_activity(j, 4, lease_state="terminal")
    try:
        j.wait(lambda: "Finished" in island_text() or "Done in Mail" in island_text(),
               "the island to tell that the task finished")
    finally:
        j.shot("finished")
    j.stop()


def permission_rows_in_place(j, lang):
    """Fails unless every Grant button and check mark of the Permissions pane stands in its own
    row (between its title and the next row's) and over no text."""
    titles = [translated(lang, key) for key in (
        "Calendar", "Microphone", "Permissions.SystemAudio.Title", "Screen Recording",
        "Accessibility", "Always Allow Computer Use", "Computer Control")]
    j.wait_node(None, translated(lang, "Screen Recording"), within=j.window)
    j.wait(lambda: len(j.nodes(None, translated(lang, "Granted"), within=j.window)) >= 2,
           "the engine's permissions read")
    labels = [n for n in j.nodes("label", within=j.window)]
    boxes = {n.name: j.box(n) for n in labels if n.name in titles}
    problems = []
    controls = (j.nodes("push button", translated(lang, "Grant"), within=j.window)
                + j.nodes(None, translated(lang, "Granted"), within=j.window))
    # Calendar's and the microphone's Grant, the engine's two check marks.
    if len(controls) < 4:
        problems.append(f"only {len(controls)} statuses shown: "
                        f"{[(c.name, c.description) for c in controls]}")
    for control in controls:
        owner = control.description
        x, y, w, h = j.box(control)
        if owner not in boxes:
            problems.append(f"{control.name!r} of {owner!r}: its row's title is not shown")
            continue
        top = boxes[owner][1]
        below = [b[1] for b in boxes.values() if b[1] > top]
        bottom = min(below) if below else top + 200
        centre = y + h / 2
        if not top <= centre < bottom:
            problems.append(f"{control.name!r} of {owner!r} at y {centre:.0f}, outside its row "
                            f"({top}..{bottom})")
        for label in labels:
            lx, ly, lw, lh = j.box(label)
            if lw and lh and x < lx + lw and lx < x + w and y < ly + lh and ly < y + h:
                problems.append(f"{control.name!r} of {owner!r} over the text {label.name!r}")
    return problems


@journey("permissions_rows_in_place")
def permissions_rows_in_place(j):
    """With the microphone off, each status of the Permissions pane (Grant, the check marks) sits
    in its own row and over no text, at the window's first size and at its smallest, in English,
    Japanese and Simplified Chinese."""
    problems = []
    for lang in ("en", "ja", "zh_CN"):
        # Set while it does not run: the application keeps its settings as it quits.
        j.stop()
        use_language(j, lang)
        j.start()
        j.key("ctrl+comma")
        j.click_on("list item", translated(lang, "Permissions"), within=j.window)
        j.wait_node("push button", translated(lang, "Grant"), within=j.window)
        window = subprocess.run(["xdotool", "getactivewindow"], env=j.desktop.env,
                                capture_output=True, text=True).stdout.strip()
        for size in ((1100, 700), (900, 500)):
            subprocess.run(["xdotool", "windowsize", "--sync", window, str(size[0]),
                            str(size[1])], env=j.desktop.env)
            j.wait(lambda: abs(j.box(j.window)[2] - size[0]) < 4, f"the window at {size}")
            # Laid out for the new width: the pane's texts keep one place between two readings.
            last = [None]

            def steady():
                now = [j.box(n) for n in j.nodes("label", within=j.window)]
                same = now == last[0]
                last[0] = now
                return same
            j.wait(steady, "the pane laid out")
            j.shot(f"permissions-{lang}-{size[0]}")
            problems += [f"{lang}, {size[0]}x{size[1]}: {p}"
                         for p in permission_rows_in_place(j, lang)]
    if problems:
        raise JourneyFailed("the Permissions pane's statuses:\n  " + "\n  ".join(problems))
    j.stop()


def average_colour(path, box):
    """The mean colour (r, g, b, 0..255) of `box` (x, y, width, height) in a picture."""
    x, y, w, h = box
    got = subprocess.run(["convert", path, "-crop", f"{w}x{h}+{x}+{y}", "-resize", "1x1!",
                          "-format", "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]",
                          "info:"], capture_output=True, text=True).stdout
    return tuple(int(v) for v in got.split(","))


def lightness(colour):
    r, g, b = colour
    return (max(r, g, b) + min(r, g, b)) / 2


@journey("menu_bar_dark")
def menu_bar_dark(j):
    """In the dark appearance the File/Window menu bar and its menus are dark, whether the
    application starts dark or the person switches to Dark in Settings."""
    j.start()

    def bar_and_menu(what):
        bar = j.wait_node("menu bar", None, within=j.window)
        shot = j.shot(what + "-bar")
        x, y, w, h = j.box(bar)
        # Past the titles, where only the bar's own colour shows.
        colour = average_colour(shot, (x + w // 2, y + 2, w // 3, max(1, h - 4)))
        if lightness(colour) > 90:
            raise JourneyFailed(f"the menu bar is light ({colour}) {what}")
        j.click_on("menu item", "File", within=bar)
        item = j.wait_node("menu item", "Settings…")
        shot = j.shot(what + "-menu")
        ix, iy, iw, ih = j.box(item)
        colour = average_colour(shot, (ix + iw - 40, iy + 2, 30, max(1, ih - 4)))
        j.key("Escape")
        if lightness(colour) > 90:
            raise JourneyFailed(f"the File menu is light ({colour}) {what}")

    j.key("ctrl+comma")
    j.click_on("radio button", "Dark", within=j.window)
    bar_and_menu("after choosing Dark")
    # Kept: the next start is dark from its first frame.
    j.restart()
    bar_and_menu("after a restart")
    j.stop()


def boxes_meet(a, b):
    """Whether two boxes overlap by more than the pixel that rounding their places can make."""
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return aw > 0 and ah > 0 and bw > 0 and bh > 0 and ax + 1 < bx + bw and bx + 1 < ax + aw \
        and ay + 1 < by + bh and by + 1 < ay + ah


@journey("meeting_notes_in_their_places")
def meeting_notes_in_their_places(j):
    """A meeting's notes task goes by the task list's name on the island too; beside the task
    inspector its message's actions stand clear of the notes card; the notes' path is cut in its
    middle, with "…"."""
    record_a_meeting(j)
    named = re.compile(r"^Meeting notes: \S")
    task = j.wait(lambda: j.node("list item", named, within=j.window),
                  "the notes' task, named, in the sidebar", 60)
    name = task.name

    j.click(*j.center(j.wait(lambda: island(j), "the island")))
    try:
        j.wait(lambda: j.node(None, name, within=island(j)),
               f"the island's row named {name!r}, as the task list names the task")
    finally:
        j.shot("island-names-the-task")
    if j.node(None, "Meeting", within=island(j)):
        raise JourneyFailed("the island still names the notes task \"Meeting\"")
    j.click_node(task)
    j.wait(lambda: "The meeting notes are saved." in j.transcript_text(), "the notes' task")

    # Beside the inspector the column is narrow: the notes' message's actions wrap below it.
    j.click_on("push button", "Task Inspector", within=j.window)
    j.click_on(None, "Artifacts", within=j.window)
    card_name = re.compile(r"^Meeting notes\b(?!:)")
    page = j.wait(j.transcript, "the conversation")
    card = j.wait(lambda: next((n for n in j.nodes("push button", card_name, within=page)), None),
                  "the notes' card in the conversation")
    j.hover(*j.center(card))
    j.wait(lambda: j.node("push button", "Copy", within=page), "the message's actions")
    try:
        j.wait(lambda: not any(boxes_meet(j.box(n), j.box(card)) for n in j.nodes(
            "push button", re.compile(r"^(Copy|Retry|Continue)"), within=page)),
               "the message's actions clear of the notes card")
    finally:
        # The pointer over the card, as a person's, so that the picture shows the bar.
        cx, cy = j.center(card)
        j.hover(cx + 3, cy + 1)
        j.shot("actions-clear-of-the-card")

    # The notes opened beside it: the path, cut in its middle.
    j.click_on("push button", re.compile(r"^Meeting notes Document"), within=j.window)
    j.wait(lambda: "Notes of meeting" in j.text_of(j.window), "the notes opened")

    def shown_path():
        for node in j.nodes("text", within=j.window):
            try:
                text = node.queryText().getText(0, -1)
            except Exception:
                continue
            if text.endswith(".md") and "Meeting Notes" in (node.name or ""):
                return text
        return None
    try:
        path = j.wait(shown_path, "the notes' path")
    finally:
        j.shot("path")
    if "…" not in path or not path.endswith(".md"):
        raise JourneyFailed(f"the notes' path is not cut in its middle: {path!r}")

    j.stop()


# ---- Edits told whole: what a screen reader is told of line breaks, pastes, typing over a
# selection and undo, and that a masked field never tells its text

def edits_of(j, watch, field):
    """The text-changed events of `field` heard since the watch was last cleared, as (kind,
    offset, words)."""
    watch.pump()
    return [(kind, offset, words) for source, kind, offset, words in watch.edits
            if same_node(j, source, field)]


def set_clipboard(j, text):
    """The clipboard holds `text`, as a copy in another application leaves it (xclip)."""
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=text.encode(),
                   env=j.desktop.env, check=True, timeout=10)


def edit_told(j, watch, field, what, keys, wanted, reads):
    """Presses `keys` (each a key, or ("type", text)) in the field that has the keyboard: the
    field is to tell `wanted` (its text-changed events, in order) and then read `reads`. The
    problems found."""
    watch.clear()
    for key in keys:
        if isinstance(key, tuple):
            j.type(key[1])
        else:
            j.key(key)

    def told():
        got = edits_of(j, watch, field)
        return got if got[-len(wanted):] == wanted else None
    problems = []
    try:
        j.wait(told, f"{what} told", 10)
    except JourneyFailed:
        problems.append(f"{what}: told as {edits_of(j, watch, field)}, not {wanted}")
    text = field.queryText()
    now = text.getText(0, text.characterCount)
    if now != reads:
        problems.append(f"{what}: reads {now!r}, not {reads!r}")
    return problems


@journey("edits_told_whole")
def edits_told_whole(j):
    """The composer tells a line break typed with Shift+Return, and one pasted, as the line
    feed it is (not the document's separators a screen reader says as characters), and reads
    it so, a line at a time too; a paste, a selection typed over and an undo are told whole;
    the MCP server sheet's masked value field tells and reads only its mask, never what was
    typed or pasted."""
    if shutil.which("xclip") is None:
        raise JourneyFailed("xclip is missing (scripts/setup installs it)")
    j.start()
    watch = ChangeWatch(j)
    problems = []
    try:
        new_task(j)
        j.click_node(j.composer())
        field = field_with_keyboard(j, "text", "Message")
        problems += edit_told(j, watch, field, "Shift+Return", [("type", "ab"), "shift+Return",
                                                                ("type", "c")],
                              [("insert", 0, "a"), ("insert", 1, "b"), ("insert", 2, "\n"),
                               ("insert", 3, "c")], "ab\nc")
        set_clipboard(j, "one\ntwo")
        problems += edit_told(j, watch, field, "a pasted line break", ["ctrl+v"],
                              [("insert", 4, "one\ntwo")], "ab\ncone\ntwo")
        text = field.queryText()
        line = text.getTextAtOffset(text.characterCount - 1, 4)  # the line at the end
        if line[0].strip() != "two":
            problems.append(f"the composer's last line reads {line!r}, not 'two'")
        problems += edit_told(j, watch, field, "a selection typed over", ["ctrl+a", ("type", "z")],
                              [("delete", 0, "ab\ncone\ntwo"), ("insert", 0, "z")], "z")
        problems += edit_told(j, watch, field, "an undo", ["ctrl+z"],
                              [("delete", 0, "z"), ("insert", 0, "ab\ncone\ntwo")],
                              "ab\ncone\ntwo")
        j.key("ctrl+a", "BackSpace")

        open_section(j, "Customize")
        open_section(j, "MCP Servers")
        j.click_on("push button", "Add Server", within=j.window)
        sheet = j.wait(lambda: j.node("dialog", within=j.window), "the MCP server sheet")
        j.click_on("push button", "Add Variable", within=sheet)
        value = j.wait_node("password text", "value", within=sheet)
        j.click_node(value)
        j.wait(lambda: j.state(value, "focused"), "the keyboard in the value field", 10)
        watch.clear()
        j.type("hunter2")
        set_clipboard(j, "s3cret")
        j.key("ctrl+v")
        j.wait(lambda: value.queryText().characterCount == 13, "the value typed and pasted", 10)
        told = edits_of(j, watch, value)
        reads = value.queryText().getText(0, -1)
        leaked = [edit for edit in told if any(c in edit[2] for c in "hunter2s3cret")]
        if leaked or len(told) < 8 or any(c in reads for c in "hunter2s3cret"):
            problems.append(f"the value field tells {told} and reads {reads!r}")
        j.key("Escape")
    finally:
        watch.close()
    if problems:
        raise JourneyFailed("edits a screen reader is told otherwise:\n  " + "\n  ".join(problems))
    j.stop()


# ---- A bad day, tried again: queues behind failed turns, expiry on the questionnaire -----------

def script_held_turn(j, session, name, end):
    """The next turn of `session` says it is working, waits for the release of `name`, then ends
    with `end` (a step: an error, or a done)."""
    j.stub_control("POST", "/control/turns/script", {"steps": [
        {"event": "session_started", "data": {"session_id": session}},
        {"event": "assistant_text", "data": {"text": "Working on it."}},
        {"await_release": name, "timeout_ms": 60000}, end]})


def queued_notice(j):
    return j.node(None, "Queued (waiting for current task to settle)", within=j.window)


@journey("queue_after_failed_turns")
def queue_after_failed_turns(j):
    """A message queued behind a turn the engine ends with an error is sent once the turn has
    settled, and answered; one queued behind a turn whose queue the engine then refuses comes
    back into the composer, with the engine's reason, and reads nowhere as sent."""
    import json
    j.use_stub_control()
    j.start()
    new_task(j)
    j.send("Opening message")
    j.wait(lambda: "Hello, world" in j.transcript_text(), "the first reply")
    wait_turn_done(j)
    session = engine_get(j, "/sessions")["sessions"][0]["id"]

    # Ended by the engine with an error: the queue goes.
    script_held_turn(j, session, "overloaded",
                     {"event": "error", "data": {"error": "model overloaded"}})
    j.send("Turn that fails")
    wait_transcript(j, lambda: "Working on it." in j.transcript_text(), "the turn under way")
    j.send("Behind the failure")
    j.wait(lambda: queued_notice(j), "the message queued")
    j.stub_control("POST", "/control/turns/release", {"name": "overloaded"})
    try:
        j.wait(lambda: queued_notice(j) is None, "the queue gone once the turn failed", 15)
        wait_transcript(j, lambda: "Hello, world" in j.transcript_text().partition(
            "Behind the failure")[2], "the queued message answered")
    finally:
        j.shot("failed-then-sent")
    wait_turn_done(j)

    # A queue the engine refuses when it goes: its words come back.
    script_held_turn(j, session, "refusing", {"event": "done", "data": {
        "reply": "Scripted reply", "session_id": session, "agent": "main"}})
    j.send("Turn before a refusal")
    wait_transcript(j, lambda: j.transcript_text().count("Working on it.") == 2,
                    "the second turn under way")
    j.send("Refused from the queue")
    j.wait(lambda: queued_notice(j), "the second message queued")
    j.stub_control("POST", "/control/fail", {
        "method": "POST", "path": "/message", "status": 500, "count": 1,
        "body": json.dumps({"error": "cannot store the session: disk full"})})
    j.stub_control("POST", "/control/turns/release", {"name": "refusing"})
    try:
        j.wait(lambda: composer_text(j) == "Refused from the queue",
               "the refused words back in the composer", 15)
        j.wait(lambda: names_show(j, "The engine couldn't take this message: cannot store the "
                                     "session: disk full"), "the engine's reason", 10)
    finally:
        j.shot("refused-kept")
    if queued_notice(j) is not None:
        raise JourneyFailed("the refused message is still queued as well")
    if "Refused from the queue" in j.transcript_text():
        raise JourneyFailed("the refused message reads as sent")
    j.stop()


def questionnaire_answered(j):
    """A first start on the stand-in cloud whose account has not finished the questionnaire: its
    answers given (Engineering, Docs / PPT, "weekly reports"), up to its Done."""
    j.use_stub_control()
    j.start_cloud(profile={"onboarding_completed": False})
    j.start(until=("push button", "Next"))
    j.click_on("radio button", "Engineering / Technical", within=j.window)
    j.click_on("push button", "Next", within=j.window)
    j.click_on("check box", "Docs / PPT", within=j.window)
    j.click_on("text", "Anything else to add?", within=j.window)
    j.type("weekly reports")


@journey("questionnaire_session_expired")
def questionnaire_session_expired(j):
    """A session the cloud no longer takes, met on the first start's questionnaire: Done leads
    to the sign-in screen saying that the session expired (heard as a notice), never a status;
    signed in again, the questionnaire is back with the answers given, and Done goes on."""
    questionnaire_answered(j)
    j.cloud_control("POST", "/control/fail", {
        "method": "PATCH", "path": "/api/v1/auth/me", "status": 401,
        "body": {"error": "unauthorized", "message": "Session expired"}})
    j.click_on("push button", "Done", within=j.window)
    expired_session_shown(j, "questionnaire")
    j.wait(lambda: j.heard("notice", EXPIRED), "the expiry told to a screen reader", 10)
    j.wait(lambda: sign_outs(j) == 1, "the engine asked to sign out")
    sign_in_again(j)
    j.wait_node(None, "Step 2 / 2", within=j.window, timeout=30)
    try:
        j.wait(lambda: "weekly reports" in j.text_of(
            j.node("text", "Anything else to add?", within=j.window)), "the answers kept", 10)
        if not j.state(j.node("check box", "Docs / PPT", within=j.window), "checked"):
            raise JourneyFailed("the use case chosen was lost")
    finally:
        j.shot("answers-kept")
    j.click_on("push button", "Done", within=j.window)
    j.wait_node("push button", "New Task", timeout=30)
    sent = [r for r in j.cloud_control("GET", "/control/requests?path=/api/v1/auth/me")
            if r["method"] == "PATCH"]
    if not sent or "weekly reports" not in sent[-1]["body"]:
        raise JourneyFailed(f"the answers sent after signing in again: {sent[-1:]}")
    j.stop()


# ---- refused saves from the keys, lists that fail and recover ---------------------------------

def keyboard_node(j):
    """The node that has the keyboard in the window, or None."""
    found = [n for n in j.nodes(within=j.window) if j.state(n, "focused")]
    return found[-1] if found else None


def inside(j, node):
    """Whether the node lies whole inside the window as the screen shows it."""
    x, y, w, h = j.box(node)
    wx, wy, ww, wh = j.box(j.window)
    return x >= wx - 1 and y >= wy - 1 and x + w <= wx + ww + 1 and y + h <= wy + wh + 1


@journey("schedule_refused_keeps_keyboard")
def schedule_refused_keeps_keyboard(j):
    """In the window at its smallest, with an engine that cannot keep schedules: Create pressed
    from the keys leaves the keyboard on Create, and Create and the engine's reason show inside
    the window (the sheet does not outgrow it); Save of a schedule edited in the detail pane,
    pressed from the keys, leaves the keyboard on Save, not in the sidebar."""
    data = os.path.join(j.work, "home", ".local", "share", "orlo-stub")
    kept = os.path.join(data, "schedules")
    j.start()
    # The window manager keeps it at the least the window allows.
    j.xdo("getactivewindow", "windowsize", "1", "1")
    j.wait(lambda: j.box(j.window)[3] < 600, "the window at its smallest")
    open_section(j, "Schedules")
    watch = FocusWatch(j)
    try:
        # The sheet is higher than the window: its Create is reached by the keys.
        j.click_on("push button", "Create schedule", within=j.window)
        j.click_on("menu item", "Create manually")
        fill(j, j.wait_node("text", "Schedule (cron)"), "0 9 * * 1")
        fill(j, j.wait_node("text", "Prompt", within=j.window), "Water the plants")
        tab_to(watch, "push button", "Create")
        watch.next_focuses(["space"])
        j.wait(lambda: j.node("dialog", within=j.window) is None, "the first sheet closed")
        j.wait(lambda: names_show(j, "Water the plants"), "the schedule listed")

        os.rename(kept, kept + ".aside")
        with open(kept, "w") as f:
            f.write("not a folder\n")
        j.click_on("push button", "Create schedule", within=j.window)
        j.click_on("menu item", "Create manually")
        fill(j, j.wait_node("text", "Schedule (cron)"), "30 7 * * *")
        fill(j, j.wait_node("text", "Prompt", within=j.window), "Feed the cat")
        tab_to(watch, "push button", "Create")
        watch.next_focuses(["space"])
        refusal = j.wait_node("alert", re.compile(r"^Couldn't create the schedule"), timeout=15)
        try:
            j.wait(lambda: inside(j, refusal), "the refusal's reason inside the window", 10)
            create = j.wait(lambda: (lambda n: n if n is not None and n.name == "Create"
                                     and inside(j, n) else None)(keyboard_node(j)),
                            "the keyboard on Create, inside the window", 10)
        finally:
            j.shot("create-refused")
        j.click_on("push button", "Cancel", within=j.node("dialog", within=j.window))
        j.wait(lambda: j.node("dialog", within=j.window) is None, "the sheet closed")

        # Edited in the detail pane, refused the same way.
        row = j.wait_node("list item", re.compile(r"Water the plants"), within=j.window)
        j.xdo("mousemove", *[str(int(v)) for v in j.center(row)], "click", "3")
        j.click_on("menu item", "Edit")
        prompt = j.wait_node("text", "Prompt", within=j.window)
        j.click_node(prompt)
        j.key("ctrl+End")
        j.type(" twice")
        tab_to(watch, "push button", "Save")
        watch.next_focuses(["space"])
        j.wait(lambda: names_show(j, "Couldn't save the schedule: cannot store the schedule"),
               "the edit's refusal", 15)
        try:
            j.wait(lambda: (lambda n: n is not None and n.name == "Save"
                            and inside(j, n))(keyboard_node(j)), "the keyboard back on Save", 10)
        finally:
            j.shot("edit-refused")
        text = j.text_of(j.wait_node("text", "Prompt", within=j.window))
        if set(text.split("\n")) != {"Water the plants twice"}:
            raise JourneyFailed(f"the edit typed went: the prompt reads {text!r}")
    finally:
        watch.close()
    j.stop()


@journey("lists_fail_then_recover")
def lists_fail_then_recover(j):
    """Schedules and installed skills the engine cannot give at all (every answer 500) say so in
    their lists, in the engine's words, with a way to try again, instead of offering to make a
    first; trying again once the engine answers lists them."""
    import json
    j.use_stub_control()
    j.start()
    j.wait_node("push button", "New Task", within=j.window, timeout=20)
    for path in ("/schedules", "/skills"):
        j.stub_control("POST", "/control/fail", {"method": "GET", "path": path, "status": 500,
                                                 "body": json.dumps({"error": "disk on fire"}),
                                                 "count": 1000})
    open_section(j, "Schedules")
    try:
        j.wait(lambda: names_show(j, "Failed to load schedules: disk on fire")
               and j.node("push button", "Try Again", within=j.window), "the schedules' failure")
        if j.node("push button", "Create manually", within=j.window):
            raise JourneyFailed("a list that cannot be read offers to make a first schedule")
    finally:
        j.shot("schedules-failed")
    open_section(j, "Customize")
    open_section(j, "Skills")
    try:
        j.wait(lambda: names_show(j, "Failed to load skills: disk on fire")
               and j.node("push button", "Retry", within=j.window), "the skills' failure")
        if names_show(j, "No skills installed yet"):
            raise JourneyFailed("installed skills that cannot be read read as none installed")
    finally:
        j.shot("skills-failed")

    j.stub_control("DELETE", "/control/fail")
    j.click_on("push button", "Retry", within=j.window)
    j.wait(lambda: j.node("push button", "Retry", within=j.window) is None
           and names_show(j, "No skills installed yet"), "the installed skills back", 15)
    j.click_on("push button", "Back", within=j.window)
    open_section(j, "Schedules")
    j.wait(lambda: j.node("push button", "Create manually", within=j.window)
           and not names_show(j, "Failed to load schedules: disk on fire"),
           "the schedules back on a new visit", 15)
    j.shot("recovered")
    j.stop()


# ---- Sheets that wait for their request, Ctrl+Q from a sheet, lists that cannot be read, true
# errors (f1).

def refusal_held(j, method, path, status, body, name, cloud=False):
    """The next answer to `method path` of the stand-in engine (or `cloud`) is a refusal
    (`status`, `body`) that waits until the call returned lets it go: what the journey does
    before it comes before it, however slow the machine."""
    control = j.cloud_control if cloud else j.stub_control
    control("POST", "/control/hold", {"name": name, "method": method, "path": path})
    # The engine's stand-in answers a scripted failure first: the failure waits for the hold.
    control("POST", "/control/fail", {"method": method, "path": path, "status": status,
                                      "count": 1, "body": body, "hold": name})
    return lambda: control("POST", "/control/release", {"name": name})


def watched_staying(j, check, what, seconds=1.5):
    """Fails when `check` stops holding within `seconds`: what must not happen is given a moment
    after the key that would have done it."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not check():
            j.shot("left")
            raise JourneyFailed(what)
        time.sleep(0.1)


def schedule_created_held(j):
    """A start, and a new schedule's Create pressed while the stand-in engine holds its
    request."""
    j.use_stub_control()
    j.start()
    open_section(j, "Schedules")
    j.stub_control("POST", "/control/hold", {"name": "schedule", "method": "POST",
                                             "path": "/schedules"})
    j.click_on("push button", "Create manually", within=j.window)
    fill(j, j.wait_node("text", "Schedule (cron)"), "0 9 * * 1")
    fill(j, j.wait_node("text", "Prompt", within=j.window), "Water the plants")
    j.click_on("push button", "Create")


@journey("sheets_wait_for_their_request")
def sheets_wait_for_their_request(j):
    """A new schedule and a new project, each with the engine's answer held: Escape and Cancel
    leave the sheet up while the engine makes it (the sheet cannot be left, as the new agent's
    cannot), the answer closes it and the one made is listed once; then Ctrl+Q, pressed while
    the new schedule's sheet is open, quits."""
    schedule_created_held(j)
    j.wait(lambda: len(stub_requests(j, "POST", "/schedules")) == 1, "the create at the engine")
    sheet = j.wait_node("dialog", "New Schedule")
    cancel = j.wait_node("push button", "Cancel", within=sheet)
    if j.state(cancel, "enabled"):
        raise JourneyFailed("Cancel can be pressed while the schedule is being made")
    j.key("Escape")
    watched_staying(j, lambda: j.node("dialog", "New Schedule") is not None,
                    "Escape left the new schedule's sheet while the engine made the schedule")
    j.shot("schedule-waits")
    j.stub_control("POST", "/control/release", {"name": "schedule"})
    j.wait(lambda: j.node("dialog", "New Schedule") is None, "the sheet closed by the answer")
    j.wait(lambda: names_show(j, "Water the plants"), "the schedule listed")
    rows = [n for n in j.nodes("list item", within=j.window) if "Water the plants" in (n.name or "")]
    if len(rows) != 1:
        raise JourneyFailed(f"the new schedule is listed {len(rows)} times")

    open_section(j, "Projects")
    j.stub_control("POST", "/control/hold", {"name": "project", "method": "POST",
                                             "path": "/projects"})
    j.click_on("push button", "New Project")
    fill(j, j.wait_node("text", "Name", within=j.window), "Allotment")
    j.click_on("push button", "Save")
    j.wait(lambda: len(stub_requests(j, "POST", "/projects")) == 1, "the project at the engine")
    sheet = j.wait_node("dialog", "New Project")
    if j.state(j.wait_node("push button", "Cancel", within=sheet), "enabled"):
        raise JourneyFailed("Cancel can be pressed while the project is being made")
    j.key("Escape")
    watched_staying(j, lambda: j.node("dialog", "New Project") is not None,
                    "Escape left the New Project sheet while the engine made the project")
    j.stub_control("POST", "/control/release", {"name": "project"})
    j.wait(lambda: j.node("dialog", "New Project") is None, "the project's sheet closed")
    j.wait_node("list item", "Allotment", within=j.window)

    # Quitting works from a sheet.
    open_section(j, "Schedules")
    j.click_on("push button", "Create schedule", within=j.window)
    j.click_on("menu item", "Create manually")
    j.wait_node("dialog", "New Schedule")
    j.shot("sheet-before-quit")
    j.stop(keys="ctrl+q")


@journey("mcp_servers_fail_then_recover")
def mcp_servers_fail_then_recover(j):
    """MCP servers the engine cannot give at all (every configuration read 500) say so in place of
    the list, in the engine's words, with Retry, instead of a catalogue of servers not connected;
    Retry once the engine answers lists them."""
    import json
    j.use_stub_control()
    j.start()
    j.wait_node("push button", "New Task", within=j.window, timeout=20)
    j.stub_control("POST", "/control/fail", {"method": "GET", "path": "/config", "status": 500,
                                             "body": json.dumps({"error": "disk on fire"}),
                                             "count": 1000})
    open_section(j, "Customize")
    open_section(j, "MCP Servers")
    try:
        j.wait(lambda: names_show(j, "Failed to load MCP config: disk on fire")
               and j.node("push button", "Retry", within=j.window), "the servers' failure")
        if names_show(j, "Configured"):
            raise JourneyFailed("servers that cannot be read show their counters")
    finally:
        j.shot("mcp-failed")
    j.stub_control("DELETE", "/control/fail")
    j.click_on("push button", "Retry", within=j.window)
    j.wait(lambda: not names_show(j, "Failed to load MCP config: disk on fire")
           and names_show(j, "Configured"), "the servers back", 15)
    j.shot("mcp-recovered")
    j.stop()


@journey("connectors_fail_then_recover")
def connectors_fail_then_recover(j):
    """Connections the cloud cannot give at all (Slack's and Feishu/Lark's installs and the channel
    mappings all 500) say so in place of connectors that would all read "Not connected", in the
    cloud's words, with Retry; Retry once the cloud answers lists the connectors."""
    j.use_stub_control()
    j.start_cloud()
    for path in ("/api/v1/channels/slack/installs", "/api/v1/channels",
                 "/api/v1/channels/feishu/installs"):
        j.cloud_control("POST", "/control/fail", {
            "method": "GET", "path": path, "status": 500,
            "body": {"error": "internal", "message": "disk on fire"}})
    j.start()
    j.wait_node("push button", "New Task", within=j.window, timeout=20)
    open_section(j, "Customize")
    open_section(j, "Connectors")
    try:
        j.wait(lambda: names_show(j, "Failed to load connectors: disk on fire")
               and j.node("push button", "Retry", within=j.window), "the connectors' failure")
        if names_show(j, "Microsoft Teams"):
            raise JourneyFailed("connections that cannot be read list as not connected")
    finally:
        j.shot("connectors-failed")
    j.cloud_control("DELETE", "/control/fail")
    j.click_on("push button", "Retry", within=j.window)
    j.wait(lambda: not names_show(j, "Failed to load connectors: disk on fire")
           and names_show(j, "Microsoft Teams"), "the connectors back", 15)
    j.shot("connectors-recovered")
    j.stop()


# ---- the panels beside the chat, tried as a new user: a confirmation the desktop hid, the preview
# the desktop moved, the Permissions pane opened for the microphone ---------------------------------

def preview_window_place(j):
    """Where the X server has the preview's window (its top left), or None while it is not shown."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                            "^Computer Use preview$"], env=j.desktop.env,
                           capture_output=True, text=True).stdout.split()
    if not found:
        return None
    got = subprocess.run(["xdotool", "getwindowgeometry", "--shell", found[-1]],
                         env=j.desktop.env, capture_output=True, text=True).stdout
    values = dict(line.split("=", 1) for line in got.split() if "=" in line)
    return int(values["X"]), int(values["Y"])


@journey("risk_window_unmapped")
def risk_window_unmapped(j):
    """A confirmation whose window the desktop unmaps (without minimising it): the island and the
    preview say that a decision waits, the preview's Show Confirmation maps the same window again,
    above the others on every desktop, still waiting, and Escape then refuses the action."""
    j.use_stub_control()
    j.start()
    title = "Confirm consequential action"
    intent = "cri_UUUUUUUUUUUUUUUUUUUUUA"
    j.stub_control("POST", "/control/computer-use/reply", {
        "method": "GET", "path": "/local/computer-use/risk-intents/" + intent, "status": 500,
        "body": '{"error":"down"}', "count": 5})
    preview_frame(j)
    computer_use_activity(j, 1, action_kind="click", consequential_risk={
        "schema_version": 1, "required": True, "kind": "send", "intent_id": intent,
        "expires_at": risk_utc(120)})
    j.wait(lambda: "Exact action details could not be verified"
           in j.text_of(frame_named(j, title) or j.window), "the confirmation's window")
    window = j.wait(lambda: subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", "^" + title], env=j.desktop.env,
        capture_output=True, text=True).stdout.split(), "the window on the screen")[-1]

    def mapped():
        return "IsViewable" in subprocess.run(["xwininfo", "-id", window], env=j.desktop.env,
                                              capture_output=True, text=True).stdout
    subprocess.run(["xdotool", "windowunmap", window], env=j.desktop.env)
    j.wait(lambda: not mapped(), "the desktop to unmap the window")
    preview = j.wait(lambda: frame_named(j, "Computer Use preview"), "the preview")
    try:
        j.wait(lambda: j.node(None, "A decision waits for you.", within=preview)
               and j.node("push button", "Show Confirmation", within=island(j)),
               "the preview and the island to say that a decision waits")
    finally:
        j.shot("unmapped")
    j.click_on("push button", "Show Confirmation", within=frame_named(j, "Computer Use preview"))
    try:
        j.wait(mapped, "Show Confirmation to map the window again")
    finally:
        j.shot("brought-back")
    props = window_properties(j, title)
    if "_NET_WM_STATE_ABOVE" not in props or "4294967295" not in props:
        raise JourneyFailed(f"the window came back other than above the others on every desktop:"
                            f"\n{props}")
    j.wait(lambda: not j.node(None, "A decision waits for you.",
                              within=frame_named(j, "Computer Use preview")),
           "the preview to let the decision go once its window is back")
    if risk_decisions(j, intent):
        raise JourneyFailed(f"bringing the window back decided: {risk_decisions(j, intent)}")
    j.click_node(frame_named(j, title))
    j.key("Escape")
    j.wait(lambda: '"deny"' in "".join(risk_decisions(j, intent)), "Escape to refuse the action")
    j.stop()


@journey("preview_moved_by_the_desktop")
def preview_moved_by_the_desktop(j):
    """The preview is where the screen reader reads it from its first picture on; moved as the
    desktop moves any window (Alt and a drag), it stays where it was put at the next activity."""
    j.use_stub_control()
    j.start()
    preview_frame(j)
    computer_use_activity(j, 1)
    j.wait(lambda: j.node(None, "Type text", within=frame_named(j, "Computer Use preview")),
           "the preview's first activity")
    px, py = j.wait(lambda: preview_window_place(j), "the preview on the screen")
    j.wait(lambda: j.box(frame_named(j, "Computer Use preview"))[:2] == (px, py),
           f"the accessibility tree to place the preview where it shows, at {(px, py)}")
    x, y = px + 160, py + 120
    j.xdo("mousemove", str(x), str(y), "keydown", "alt", "mousedown", "1")
    for step in range(1, 6):
        j.xdo("mousemove", str(x - 60 * step), str(y - 50 * step))
    j.xdo("mouseup", "1", "keyup", "alt")
    moved = j.wait(lambda: (lambda p: p if p and abs(p[0] - (px - 300)) <= 4 else None)(
        preview_window_place(j)), "the desktop to move the preview")
    computer_use_activity(j, 2, action_kind="scroll")
    j.wait(lambda: j.node(None, "Scroll", within=frame_named(j, "Computer Use preview")),
           "the preview's next activity")
    j.shot("moved")
    if preview_window_place(j) != moved:
        raise JourneyFailed(f"the preview the desktop moved to {moved} went back to "
                            f"{preview_window_place(j)}")
    j.stop()


@journey("permissions_rows_for_the_microphone")
def permissions_rows_for_the_microphone(j):
    """A recording refused because the microphone is off opens the Permissions pane: each status
    in its row and over no text there too, in English and Japanese."""
    j.start_sound_server()
    for lang in ("en", "ja"):
        j.stop()
        use_language(j, lang)
        j.start()
        j.click_on("push button", translated(lang, "meeting.menubar.start"), within=j.window)
        j.wait_node(None, translated(lang, "Screen Recording"), within=j.window)
        last = [None]

        def steady():
            now = [j.box(n) for n in j.nodes("label", within=j.window)]
            same = now == last[0]
            last[0] = now
            return same
        j.wait(steady, "the pane laid out")
        j.shot(f"permissions-{lang}")
        problems = permission_rows_in_place(j, lang)
        if problems:
            raise JourneyFailed(f"{lang}: the Permissions pane's statuses:\n  "
                                + "\n  ".join(problems))
    j.stop()


# ---- A turn cut while it waits for the person, an edit cut, and what is queued behind them -------

def island_waits_for_answer(j):
    """Whether any of the application's windows (the island among them) says a row waits for the
    person's answer."""
    return any("Needs your answer" in (n.name or "") for n in j.nodes())


def expand_steps(j):
    """Opens the tool group of the transcript's last turn and returns its text."""
    j.click_on("label", re.compile(r"^\d+ steps?$"), within=j.transcript())
    return j.wait(lambda: "Reading file" in j.transcript_text() and j.transcript_text(),
                  "the steps opened")


@journey("killed_while_card_waits")
def killed_while_card_waits(j):
    """A turn whose engine is killed while its question waits, with a message queued behind it:
    the card goes (no answer can reach it) and the island stops saying it needs an answer; the
    question stays readable among the turn's steps, marked unavailable, live and after a restart;
    the cut message offers Retry at once; the queued words are kept (back in the composer, or
    sent to the engine once it is back)."""
    j.use_stub_control()
    j.start()
    new_task(j)
    asked = "Ask me [question]"
    j.send(asked)
    j.wait_node("push button", "Confirm choice", within=j.transcript(), timeout=30)
    j.send("Behind the question")
    j.wait_node(None, re.compile(r"^Queued \("), within=j.window, timeout=10)
    pids = j.wait(lambda: engine_pids(j), "the engine's process")
    for pid in pids:
        os.kill(pid, signal.SIGKILL)
    wait_transcript(j, lambda: "Interrupted" in j.transcript_text()
                    and j.node("push button", "Confirm choice", within=j.transcript()) is None,
                    "the cut turn without its card", 30)
    try:
        j.wait(lambda: not island_waits_for_answer(j), "the island no longer waiting", 15)
    finally:
        j.shot("cut")

    def queued_words_kept():
        if "Behind the question" in composer_text(j):
            return True
        shown = j.transcript_text()
        return "Behind the question" in shown and "Hello, world" in shown.split(
            "Behind the question", 1)[1]
    j.wait(queued_words_kept, "the queued words in the composer or answered", 30)
    engine_back(j, pids)
    shown = expand_steps(j)
    if "Question unavailable" not in shown or QUESTION_ASKED not in shown:
        raise JourneyFailed(f"the question is not among the cut turn's steps: {shown!r}")
    hover_message(j, asked)
    try:
        j.wait(action_of_message(j, asked, "Retry"), "Retry on the cut message, live", 15)
    finally:
        j.shot("steps")
    j.restart(keys="ctrl+q")
    j.click_on("list item", re.compile(r"^Ask me"), within=j.window)
    wait_transcript(j, lambda: "Interrupted" in j.transcript_text(), "the cut turn reopened")
    shown = expand_steps(j)
    try:
        if "Question unavailable" not in shown or QUESTION_ASKED not in shown:
            raise JourneyFailed(f"the question is not kept after a restart: {shown!r}")
        if j.node("push button", "Confirm choice", within=j.transcript()) is not None:
            raise JourneyFailed("the cut question offers an answer after a restart")
    finally:
        j.shot("reopened")
    j.stop()


@journey("edit_cut_by_killed_engine")
def edit_cut_by_killed_engine(j):
    """An edit whose engine is killed while it runs keeps the edited words and what came of them
    with "Interrupted" (the words from before the edit do not come back), offers Retry at once,
    and reads the same after a restart."""
    j.use_stub_control()
    j.start()
    new_task(j)
    j.send("Before the edit")
    j.wait(lambda: "Hello, world" in j.transcript_text(), "the first reply")
    wait_turn_done(j)
    edited = "After the edit [held]"
    edit_message(j, "Before the edit", edited)
    wait_transcript(j, lambda: edited in j.transcript_text()
                    and "Let me check that." in j.transcript_text().split(edited, 1)[1],
                    "the edited turn under way", 20)
    pids = j.wait(lambda: engine_pids(j), "the engine's process")
    for pid in pids:
        os.kill(pid, signal.SIGKILL)

    def kept(what):
        def whole():
            shown = j.transcript_text()
            return (edited in shown and "Before the edit" not in shown
                    and "Interrupted" in shown.split(edited, 1)[1] and "Hello, world" not in shown)
        wait_transcript(j, whole, what, 30)
    try:
        kept("the edit kept with its cut")
    finally:
        j.shot("cut")
    engine_back(j, pids)
    hover_message(j, edited)
    j.wait(action_of_message(j, edited, "Retry"), "Retry on the cut edit, live", 15)
    kept("the edit kept once the engine is back")
    j.restart(keys="ctrl+q")
    j.click_on("list item", re.compile(r"^Before the edit"), within=j.window)
    try:
        kept("the edit kept after a restart")
    finally:
        j.shot("reopened")
    j.stop()


@journey("queued_behind_unkept_turn")
def queued_behind_unkept_turn(j):
    """The engine's sessions folder made unwritable in the middle of a turn with a message
    queued behind it: the turn ends with the engine's reason, the queued message (which the
    engine cannot keep either) comes back to the composer, the cut turn's message offers Retry at
    once; once the folder can be written the words are sent and kept."""
    j.use_stub_control()
    j.start()
    new_task(j)
    j.send("Kept before")
    j.wait(lambda: "Hello, world" in j.transcript_text(), "the first reply")
    wait_turn_done(j)
    sessions = os.path.join(j.work, "home", ".morvane", "sessions")
    running = "Keep going [held]"
    j.send(running)
    wait_transcript(j, lambda: "Let me check that." in j.transcript_text().split(running, 1)[-1],
                    "the second turn under way")
    j.send("Behind it")
    j.wait_node(None, re.compile(r"^Queued \("), within=j.window, timeout=10)
    lock_folder(sessions, True)
    try:
        j.stub_control("POST", "/control/turns/release", {"name": "held"})

        def refused():
            return any("cannot store the session" in (n.name or "") for n in j.nodes(within=j.window))
        try:
            j.wait(refused, "the engine's reason", 20)
            j.wait(lambda: "Behind it" in composer_text(j), "the queued words in the composer", 20)
            j.wait(lambda: j.node(None, re.compile(r"^Queued \("), within=j.window) is None,
                   "the queue notice gone", 10)
        finally:
            j.shot("refused")
        if "Behind it" in j.transcript_text():
            raise JourneyFailed("the queued message reads as kept")
        hover_message(j, running)
        j.wait(action_of_message(j, running, "Retry"), "Retry on the turn that was not kept", 15)
    finally:
        lock_folder(sessions, False)
    j.click_node(j.composer())
    j.key("Return")
    j.wait(lambda: "Hello, world" in j.transcript_text().split("Behind it", 1)[-1]
           and "Behind it" in j.transcript_text(), "the words sent and answered")
    wait_turn_done(j)
    j.restart(keys="ctrl+q")
    j.click_on("list item", re.compile(r"^Kept before"), within=j.window)
    try:
        wait_transcript(j, lambda: "Behind it" in j.transcript_text()
                        and j.transcript_text().count("Hello, world") == 2, "both kept after a restart")
    finally:
        j.shot("kept")
    j.stop()


@journey("stop_with_queued_message")
def stop_with_queued_message(j):
    """Stop on a turn with a message queued behind it: the turn stops, and the queued message is
    sent on its own once and answered (not also taken into the stopped turn)."""
    j.use_stub_control()
    j.start()
    new_task(j)
    running = "Take a while [held]"
    j.send(running)
    wait_transcript(j, lambda: "Let me check that." in j.transcript_text(), "the turn under way")
    j.send("Queued then")
    j.wait_node(None, re.compile(r"^Queued \("), within=j.window, timeout=10)
    j.click_node(j.wait_node("push button", re.compile(r"^Stop"), timeout=20))

    def answered_once():
        shown = j.transcript_text()
        return (shown.count("Queued then") == 1 and "Stopped" in shown.split("Queued then", 1)[0]
                and "Hello, world" in shown.split("Queued then", 1)[1])
    try:
        wait_transcript(j, answered_once, "the queued message sent once after the stop", 20)
        wait_turn_done(j)
        wait_transcript(j, answered_once, "the queued message shown once")
    finally:
        j.shot("stopped")
    j.stop()


# ---- Messages queued behind a running turn when the application quits -------------------------

def queued_kept_across_quit(j, keys):
    """Quits (with `keys`, else SIGTERM) while a message waits behind a running turn and the
    person has typed more since; after a new start the conversation's composer reads the queued
    words, then what they typed (in the order written, as taking a queue back puts them), and
    nothing of them was sent."""
    j.use_stub_control()
    j.start()
    new_task(j)
    j.send("Opening message")
    j.wait(lambda: "Hello, world" in j.transcript_text(), "the first reply")
    wait_turn_done(j)
    # A turn that runs until it is let go (never, here): a message now is queued behind it.
    j.send("Held message [held]")
    j.wait_node("push button", re.compile(r"^Stop"), timeout=20)
    j.wait(lambda: "Held message" in j.transcript_text(), "the running turn's message")
    j.send("Queued words")
    j.wait(lambda: queued_notice(j), "the message queued")
    j.type("Typed after")
    try:
        j.wait(lambda: composer_text(j) == "Typed after", "the words typed after queueing")
    finally:
        j.shot("queued")
    j.restart(keys=keys)
    j.click_on("list item", re.compile(r"^Opening message"), within=j.window)
    wait_composer_reads(j, "Queued words\n\nTyped after", "the queued words")
    if "Queued words" in j.transcript_text():
        raise JourneyFailed("the queued words read as sent as well:\n" + j.transcript_text())
    sent = [r for r in j.stub_control("GET", "/control/requests?path=/message")
            if "Queued words" in (r.get("body") or "")]
    if sent:
        raise JourneyFailed(f"the queued words were sent after the start: {sent}")
    j.stop()


@journey("queued_kept_at_quit")
def queued_kept_at_quit(j):
    """A message queued behind a running turn when the person quits with Ctrl+Q waits in its
    conversation's composer after a new start, after what they typed there since."""
    queued_kept_across_quit(j, "ctrl+q")


@journey("queued_kept_at_window_close")
def queued_kept_at_window_close(j):
    """The same when the person closes the window (with no tray to keep the application)."""
    queued_kept_across_quit(j, "alt+F4")


@journey("queued_kept_at_sigterm")
def queued_kept_at_sigterm(j):
    """The same when the session ends the application with SIGTERM."""
    queued_kept_across_quit(j, None)


# ---- Secrets never told: what a screen reader hears and reads of a password typed ------------

class HeardEverything:
    """Every object event of the application on the bus (text changes, names, descriptions,
    values, announcements), as (type, words carried, source's name, source's description,
    source's role)."""

    def __init__(self, j):
        import pyatspi
        self.j = j
        self.heard = []
        pyatspi.Registry.registerEventListener(self.hear, "object:")

    def hear(self, event):
        name = description = role = ""
        try:
            name = event.source.name or ""
            description = event.source.description or ""
            role = event.source.getRoleName()
        except Exception:
            pass
        self.heard.append((event.type, str(event.any_data or ""), name, description, role))

    def pump(self):
        from gi.repository import GLib
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass

    def close(self):
        import pyatspi
        pyatspi.Registry.deregisterEventListener(self.hear, "object:")


def secret_pieces(secret):
    """The pieces of `secret` (three characters on) whose appearing anywhere gives it away."""
    return {secret[i:i + 3] for i in range(len(secret) - 2)}


def secret_told(j, heard, secret):
    """Where `secret` (a piece of it) was heard on the bus or reads in the window's tree; a
    password field's text changes are to carry nothing but its mask, a character at a time
    too."""
    pieces = secret_pieces(secret)
    found = []
    heard.pump()
    for kind, words, name, description, role in heard.heard:
        if any(p in words or p in name or p in description for p in pieces):
            found.append(f"heard in {kind}: {words or name or description!r}")
        elif (role == "password text" and kind.startswith("object:text-changed")
              and words.strip("●•")):
            found.append(f"heard in {kind} of a password field: {words!r}")
    for node in [j.window] + j.nodes(within=j.window):
        said = []
        try:
            said = [node.name or "", node.description or ""]
            text = node.queryText()
            said.append(text.getText(0, text.characterCount))
            said.append(text.getTextAtOffset(0, 4)[0])  # the line a reader says
        except Exception:
            pass
        try:
            said.append(str(node.queryValue().currentValue))
        except Exception:
            pass
        if any(p in s for s in said for p in pieces):
            found.append(f"read in a {node.getRoleName()} named {node.name!r}: {said}")
    return found


@journey("secrets_never_told")
def secrets_never_told(j):
    """A password typed and pasted into the sign-in screen is heard and read only as its mask
    (in text changes, names, descriptions and values, and in the tree); on the sign-up screen,
    a password shown and then masked again reads as its mask once more, and what is typed into
    it then is told by the mask."""
    if shutil.which("xclip") is None:
        raise JourneyFailed("xclip is missing (scripts/setup installs it)")
    j.start()
    j.click_on("push button", "Account", within=j.window)
    j.click_on("menu item", "Log out")
    j.click_on("push button", "Sign in with email", within=j.window)
    heard = HeardEverything(j)
    problems = []
    try:
        fill(j, j.wait_node("text", "Email", within=j.window), "demo@example.com")
        password = j.wait_node("password text", "Password", within=j.window)
        j.click_node(password)
        j.wait(lambda: j.state(password, "focused"), "the keyboard in the password field", 10)
        j.type("Kx7qWz")
        set_clipboard(j, "Pv4nRt")
        j.key("ctrl+v")
        j.wait(lambda: password.queryText().characterCount == 12, "the password typed and pasted",
               10)
        j.shot("sign-in-password")
        problems += [f"sign-in: {f}" for f in secret_told(j, heard, "Kx7qWzPv4nRt")]
        # A wrong password says so; what was typed stays unsaid.
        j.key("Return")
        j.wait_node(None, "Incorrect email or password.", within=j.window, timeout=15)
        problems += [f"sign-in, submitted: {f}" for f in secret_told(j, heard, "Kx7qWzPv4nRt")]

        j.click_on("link", re.compile(r"account"), within=j.window)
        signup = j.wait_node("password text", "Password", within=j.window)
        j.click_node(signup)
        j.wait(lambda: j.state(signup, "focused"), "the keyboard in the sign-up password", 10)
        j.type("Mb8dLs")
        j.wait(lambda: signup.queryText().characterCount == 6, "the sign-up password typed", 10)
        problems += [f"sign-up: {f}" for f in secret_told(j, heard, "Mb8dLs")]
        # Shown, it reads what it shows; masked again, only the mask.
        j.click_on(None, "Show password", within=j.window)
        j.wait(lambda: j.node("push button", "Hide password", within=j.window)
               or j.node(None, "Hide password", within=j.window), "the password shown", 10)
        j.click_on(None, "Hide password", within=j.window)
        j.wait(lambda: j.node(None, "Show password", within=j.window), "the password masked", 10)
        heard.pump()
        heard.heard.clear()
        field = j.wait_node("password text", "Password", within=j.window)
        j.click_node(field)
        j.wait(lambda: j.state(field, "focused"), "the keyboard back in the password", 10)
        j.key("End")
        j.type("Hy5c")
        j.wait(lambda: field.queryText().characterCount == 10, "the masked password typed", 10)
        j.shot("sign-up-masked-again")
        problems += [f"sign-up, masked again: {f}" for f in secret_told(j, heard, "Mb8dLsHy5c")]
        told = [words for kind, words, *_ in heard.heard
                if kind.startswith("object:text-changed:insert")]
        if not told:
            problems.append("sign-up, masked again: the typing was not told at all")
    finally:
        heard.close()
    if problems:
        raise JourneyFailed("a password told in clear:\n  " + "\n  ".join(problems))
    j.stop()


def grab_box(j, box):
    """The pixels inside the box (x, y, width, height) of the screen as they are now, a row of
    bytes each row (xwd: quicker than a picture file)."""
    import struct
    dump = subprocess.run(["xwd", "-root", "-silent"], env=j.desktop.env, capture_output=True,
                          timeout=10, check=True).stdout
    fields = struct.unpack(">25I", dump[:100])
    header, bits, stride, colours = fields[0], fields[11], fields[12], fields[19]
    start = header + colours * 12
    size = bits // 8
    x, y, w, h = box
    return [dump[start + row * stride + x * size:start + row * stride + (x + w) * size]
            for row in range(y, y + h)]


def pixels_apart(first, second):
    """How many 4-byte pixels differ between two grabs of one box."""
    count = 0
    for a, b in zip(first, second):
        if a != b:
            count += sum(1 for i in range(0, len(a), 4) if a[i:i + 4] != b[i:i + 4])
    return count


def steady_grab(j, box):
    """The box's pixels once they hold still (two grabs in a row apart by less than a caret's
    blink)."""
    last = grab_box(j, box)
    end = time.monotonic() + 30
    while time.monotonic() < end:
        now = grab_box(j, box)
        if pixels_apart(now, last) < 30:
            return now
        last = now
    raise JourneyFailed("the composer never held still")


def paste_drawn_after(j, box, empty):
    """Seconds from Ctrl+V to the pasted text drawn in the box (the composer, `empty` its
    pixels before): more than a caret's worth of it changed."""
    start = time.monotonic()
    j.key("ctrl+v")
    while pixels_apart(grab_box(j, box), empty) < 400:
        if time.monotonic() - start > 60:
            raise JourneyFailed("the paste not drawn within 60 s")
    return time.monotonic() - start


@journey("long_paste_told_in_time")
def long_paste_told_in_time(j):
    """100 KB pasted into the composer (which keeps a message's first 30000 characters) is
    drawn about as soon with a screen reader listening to every edit as without one: the edit
    told, once, and heard by the listener keeps the window as responsive as the paste alone."""
    if shutil.which("xclip") is None or shutil.which("xwd") is None:
        raise JourneyFailed("xclip or xwd is missing (scripts/setup installs them)")
    words = "".join(f"Line {n:05d} of the long paste, with words enough to fill it.\n"
                    for n in range(1600))
    set_clipboard(j, words)
    j.start()
    field = new_task_composer_focused(j)
    box = j.box(field)
    watch = ChangeWatch(j)
    told = []
    try:
        told_on = []
        for _ in range(3):
            # Grabbed anew each time: the empty composer's suggestion may change meanwhile.
            empty = steady_grab(j, box)
            watch.clear()
            told_on.append(paste_drawn_after(j, box, empty))
            # Told as one insertion of what the composer keeps of it (its first 30000
            # characters: a message's bound).
            kept = j.wait(lambda: field.queryText().getText(0, -1), "the paste read", 30)
            if not (20000 <= len(kept) and words.startswith(kept)):
                raise JourneyFailed(f"the composer holds {len(kept)} characters of the paste")
            j.wait(lambda: any(kind == "insert" and offset == 0 and text == kept
                               for _, kind, offset, text in (watch.pump() or watch.edits)),
                   "the paste told", 30)
            told.append(len([e for e in watch.edits if e[1] == "insert"]))
            j.key("ctrl+a", "BackSpace")
            j.wait(lambda: field.queryText().characterCount == 0, "the composer emptied", 30)
    finally:
        watch.close()
    j.stop()

    # Again without the accessibility bridge: no screen reader, nothing told.
    del j.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"]
    j.log = open(j.log_path, "a")
    j.app = subprocess.Popen([os.path.join(j.build, "src", "app", "vantor-dadeziz")], env=j.env,
                             stdin=subprocess.DEVNULL, stdout=j.log, stderr=subprocess.STDOUT)
    subprocess.run(["xdotool", "search", "--sync", "--name", "Vantor Dadeziz"], env=j.desktop.env,
                   capture_output=True, timeout=60)
    # Ready when Ctrl+N gives a composer that takes typing (found by its pixels: there is no
    # tree to read); its suggestion is drawn anew each start, so it is grabbed again empty.
    def drawn():
        grab = steady_grab(j, box)
        return grab if len(set(grab)) > 5 else None  # not yet one plain fill
    j.wait(drawn, "the window drawn", 60)
    j.key("ctrl+n")
    before = steady_grab(j, box)
    j.type("W")
    j.wait(lambda: pixels_apart(grab_box(j, box), before) >= 30, "typing drawn", 30)
    typed = steady_grab(j, box)
    j.key("BackSpace")
    j.wait(lambda: pixels_apart(grab_box(j, box), typed) >= 30, "the composer emptied", 30)
    told_off = []
    for _ in range(3):
        empty = steady_grab(j, box)
        told_off.append(paste_drawn_after(j, box, empty))
        pasted = steady_grab(j, box)
        j.key("ctrl+a", "BackSpace")
        j.wait(lambda: pixels_apart(grab_box(j, box), pasted) >= 400, "the composer emptied", 30)
    if j.root() is not None:
        raise JourneyFailed("the application took part in the accessibility bus unasked")
    j.stop()
    on, off = sorted(told_on)[1], sorted(told_off)[1]
    print(f"long paste drawn after {on:.2f} s told, {off:.2f} s untold "
          f"(each {told_on} / {told_off}); told in {told} insertions", flush=True)
    if told != [1, 1, 1]:
        raise JourneyFailed(f"each paste told in {told} insertions, not one")
    if on > 3 * off + 0.3:
        raise JourneyFailed(f"the paste told is drawn after {on:.2f} s, {on / off:.1f} times "
                            f"the {off:.2f} s untold")


def bind_characters(j, characters):
    """Puts each of `characters` on a key of its own (two a key, the second with Shift) of the
    journey's X server, so that xdotool sends them as keys the keymap has, not by mapping a
    spare key anew for each (a key still on its way when the next is mapped reads as that
    one). To be done before the application starts: it reads the keymap then."""
    display = j.desktop.env["DISPLAY"]
    keymap = subprocess.run(["xkbcomp", "-xkb", display, "-"], env=j.desktop.env,
                            capture_output=True, text=True, timeout=10, check=True).stdout
    symbols = keymap.index("xkb_symbols")
    taken = set(re.findall(r"key\s+<(\w+)>", keymap[symbols:]))
    spare = [name for name, code in re.findall(r"^\s*<(\w+)>\s*=\s*(\d+);", keymap, re.M)
             if name not in taken and int(code) > 8]
    unique = list(dict.fromkeys(characters))
    if len(unique) > 2 * len(spare):
        raise JourneyFailed(f"{len(unique)} characters for {len(spare)} spare keys")
    lines = "".join(
        f"    key <{spare[n // 2]}> {{ [ "
        + ", ".join(f"U{ord(c):04X}" for c in unique[n:n + 2]) + " ] };\n"
        for n in range(0, len(unique), 2))
    end = keymap.index("\n};", symbols)
    path = os.path.join(j.work, "keymap.xkb")
    with open(path, "w") as f:
        f.write(keymap[:end] + "\n" + lines + keymap[end:])
    subprocess.run(["xkbcomp", "-w", "0", path, display], env=j.desktop.env,
                   capture_output=True, timeout=10, check=True)


def typed_in_japanese(j, watch, field, words):
    """Types `words` into the field that has the keyboard, as keys (no input method; their
    characters bound by bind_characters): the problems found in what it was told and what it
    reads."""
    text = field.queryText()
    before = text.getText(0, text.characterCount)
    watch.clear()
    j.key(*[f"U{ord(c):04X}" for c in words])
    wanted = before + words
    try:
        j.wait(lambda: field.queryText().getText(0, -1) == wanted, f"{words!r} typed", 10)
    except JourneyFailed:
        return [f"reads {field.queryText().getText(0, -1)!r}, not {wanted!r}"]
    told = edits_of(j, watch, field)
    wanted = [("insert", len(before) + n, c) for n, c in enumerate(words)]
    if told != wanted:
        return [f"told {told}, not {wanted}"]
    return []


@journey("japanese_typing_told")
def japanese_typing_told(j):
    """In Japanese, Japanese typed into the composer and into a field of a sheet (the MCP server
    sheet's name) is told as the characters typed, each where it went, and read back as
    typed."""
    if shutil.which("xkbcomp") is None:
        raise JourneyFailed("xkbcomp is missing (scripts/setup installs it)")
    composer_words, sheet_words = "日本語で書いた依頼です。", "社内の検索サーバー"
    bind_characters(j, composer_words + sheet_words)
    use_language(j, "ja")
    j.start()
    watch = ChangeWatch(j)
    problems = []
    try:
        j.click_on("push button", translated("ja", "New Task"), within=j.window)
        field = j.wait(j.composer, "the New Task composer")
        j.click_node(field)
        j.wait(lambda: j.state(field, "focused"), "the keyboard in the composer", 10)
        problems += [f"the composer: {p}" for p in typed_in_japanese(j, watch, field,
                                                                      composer_words)]
        j.shot("composer-ja")
        j.key("ctrl+a", "BackSpace")

        open_section(j, translated("ja", "Customize"))
        open_section(j, translated("ja", "MCP Servers"))
        j.click_on("push button", translated("ja", "Add Server"), within=j.window)
        sheet = j.wait(lambda: j.node("dialog", within=j.window), "the MCP server sheet")
        name = j.wait(lambda: next((n for n in j.nodes("text", within=sheet)
                                    if j.state(n, "editable")), None), "the sheet's first field")
        j.click_node(name)
        j.wait(lambda: j.state(name, "focused"), "the keyboard in the sheet's field", 10)
        problems += [f"the sheet's {name.name!r}: {p}"
                     for p in typed_in_japanese(j, watch, name, sheet_words)]
        j.shot("sheet-ja")
        j.key("Escape")
    finally:
        watch.close()
    if problems:
        raise JourneyFailed("Japanese typed is told otherwise:\n  " + "\n  ".join(problems))
    j.stop()


# ---- the last tryout from the keys: an install that moves the keyboard once ----------------------

@journey("store_install_keys_straight")
def store_install_keys_straight(j):
    """Install pressed from the keys in a marketplace skill's pane moves the keyboard once,
    straight to the skill's row, which then says it is installed: the button goes as the
    install starts, and the keyboard went on to the link after it first ("View on ..."), a
    screen reader naming that link and then the row."""
    j.start()
    watch = FocusWatch(j)
    try:
        open_section(j, "Customize")
        open_section(j, "Skills")
        j.click_on("page tab", "Public store", within=j.window)
        j.wait_node("push button", "Install", within=j.window)
        tab_to(watch, "push button", "Install", 40)
        lands_straight(j, watch, ["Return"], "Install from the keys", ("list item", "pdf-tools"),
                       lambda: any("Installed" in (n.description or "")
                                   for n in j.nodes("list item", "pdf-tools", within=j.window)))
    finally:
        watch.close()
    j.stop()


# ---- The expired session's notice in the window at its smallest (t8) ---------------------------

def logo_red_pixels(path, box):
    """How many pixels of `box` (x, y, width, height) in a picture are of the red of the
    application's mark (the heart), which neither the notice's tint, its orange sign nor its
    text has."""
    x, y, w, h = box
    got = subprocess.run(["convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "txt:-"],
                         capture_output=True, text=True).stdout
    count = 0
    for line in got.splitlines():
        found = re.search(r"\((\d+),(\d+),(\d+)", line)
        if found:
            r, g, b = (int(v) for v in found.groups())
            count += r > 200 and g < 120 and 60 < b < 160
    return count


@journey("expired_notice_at_smallest")
def expired_notice_at_smallest(j):
    """In the window at its smallest, the notice that the session expired hides nothing of the
    welcome screen (its mark, its name, its buttons) nor of the e-mail sign-in form opened from
    it: each shows below the notice."""
    j.start_cloud()
    j.start()
    # The window manager keeps it at the least the window allows.
    j.xdo("getactivewindow", "windowsize", "1", "1")
    j.wait(lambda: j.box(j.window)[3] < 600, "the window at its smallest")
    j.key("ctrl+comma")
    open_section(j, "Plans & Billing")
    j.wait_node(None, "Your plan", within=j.window)
    refuse(j, ["/api/v1/auth/me"])
    # Shown again, the pane reads the account anew: refused.
    open_section(j, "General")
    open_section(j, "Plans & Billing")
    notice = j.wait_node(None, EXPIRED, within=j.window, timeout=20)
    j.wait_node("push button", "Sign in with email", within=j.window)

    def hidden_under_notice(roles):
        place = j.box(notice)
        return [f"{n.getRoleName()} {n.name!r}" for n in j.nodes(within=j.window)
                if n.getRoleName() in roles and n.name and n.name != EXPIRED
                and boxes_meet(j.box(n), place)]

    def clear(what, roles):
        # The screen has settled once the notice and what lies under it keep their places.
        last = [None]

        def settled():
            now = (j.box(notice), hidden_under_notice(roles))
            steady, last[0] = now == last[0], now
            return steady
        j.wait(settled, f"{what} in its place")
        picture = j.shot(what.replace(" ", "-"))
        hidden = hidden_under_notice(roles)
        if hidden:
            raise JourneyFailed(f"the notice lies over {what}: {hidden}")
        return picture

    picture = clear("the welcome screen", ("label", "push button"))
    red = logo_red_pixels(picture, j.box(notice))
    if red:
        raise JourneyFailed(f"the application's mark shows through the notice ({red} pixels)")
    j.click_on("push button", "Sign in with email", within=j.window)
    j.wait_node("text", "Email", within=j.window)
    clear("the e-mail sign-in", ("label", "push button", "text", "password text"))
    j.stop()


def agent_save_held(j):
    """A start, a new agent's name changed to "Night Writer" and Save pressed while the stand-in
    engine holds the save; the agent's path at the engine."""
    j.use_stub_control()
    j.start()
    path = "/agents/" + new_agent_from(j, "Copy Writer")
    fill(j, j.wait_node("text", "Agent name", within=j.window), "Night Writer")
    j.stub_control("POST", "/control/hold", {"name": "put", "method": "PUT", "path": path})
    j.click_on("push button", "Save", within=j.window)
    return path


def new_agent_from(j, template):
    """Makes an agent from a starting point of the New Agent sheet, its name as the sheet
    offers it; its editor opens. The engine's name of it."""
    if j.node("list item", "Agents", within=j.window) is None:
        open_section(j, "Customize")
    open_section(j, "Agents")
    j.click_on("push button", "Create agent", within=j.window)
    j.click_on("menu item", "Create manually")
    j.click_on("push button", template)
    j.wait_node("push button", "Create")
    j.key("Return")
    j.wait_node("text", "Agent name", within=j.window)
    names = [a["name"] for a in engine_get(j, "/agents")["agents"]
             if a.get("display_name") == template]
    if len(names) != 1:
        raise JourneyFailed(f"the engine lists {names} for the agent made")
    return names[0]


# ---- An agent the engine cannot store (t8) ------------------------------------------------------

@journey("agent_save_refused_says_why")
def agent_save_refused_says_why(j):
    """An agent's Save that the engine answers 500 "cannot store the agent" says that the agent
    was not saved and why, not that the engine is unavailable; what was typed stays in the
    editor, and Save once the engine can store it saves it."""
    import json
    j.use_stub_control()
    j.start()
    path = "/agents/" + new_agent_from(j, "Copy Writer")
    fill(j, j.wait_node("text", "Agent name", within=j.window), "Night Writer")
    j.stub_control("POST", "/control/fail", {"method": "PUT", "path": path, "status": 500,
                                             "count": 1,
                                             "body": json.dumps({"error": "cannot store the agent"})})
    j.click_on("push button", "Save", within=j.window)
    try:
        j.wait(lambda: names_show(j, "Couldn't save the agent: cannot store the agent"),
               "the refusal with the engine's reason")
    finally:
        j.shot("refused")
    if names_show(j, "Engine unavailable"):
        raise JourneyFailed("an engine that answered is said to be unavailable")
    typed = j.text_of(j.wait_node("text", "Agent name", within=j.window))
    if set(typed.split("\n")) != {"Night Writer"}:
        raise JourneyFailed(f"the typed name went: it reads {typed!r}")
    j.click_on("push button", "Save", within=j.window)
    j.wait(lambda: any(a.get("display_name") == "Night Writer"
                       for a in engine_get(j, "/agents")["agents"]), "the agent saved")
    j.shot("saved")
    j.stop()


# The journeys of one area may live in a file of their own beside this one (journeys_<area>.py):
# each runs in a namespace of its own that starts with everything this file defines, so that it
# uses the driver's helpers as the journeys above do and registers with @journey as they do, and
# a helper of one area can neither replace the driver's nor another area's of the same name.
# CTest finds their names the same way.
for _area in sorted(os.listdir(HERE)):
    if _area.startswith("journeys_") and _area.endswith(".py"):
        with open(os.path.join(HERE, _area), encoding="utf-8") as _file:
            exec(compile(_file.read(), os.path.join(HERE, _area), "exec"), dict(globals()))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build", nargs="?")
    parser.add_argument("names", nargs="*")
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--keep")
    parser.add_argument("--dark", action="store_true")
    options = parser.parse_intermixed_args()
    if options.list:
        for name, function in JOURNEYS.items():
            print(f"{name}: {function.__doc__.strip()}")
        return 0
    if not options.build:
        parser.error("the build folder is needed")
    names = options.names or list(JOURNEYS)
    unknown = [n for n in names if n not in JOURNEYS]
    if unknown:
        parser.error(f"no journey named {', '.join(unknown)}")
    # A session bus of this run's own on which only the accessibility bus (and what a journey
    # starts itself) is there: the driver runs itself again inside it.
    if os.environ.get("JOURNEY_BUS") != "1":
        work = tempfile.mkdtemp(prefix="journey-bus-")
        try:
            os.makedirs(os.path.join(work, "bus"), mode=0o700)
            with open(os.path.join(ROOT, "scripts", "session-bus.conf.in")) as f:
                config = f.read().replace("@BUS_DIR@", os.path.join(work, "bus"))
            with open(os.path.join(work, "bus.conf"), "w") as f:
                f.write(config)
            env = dict(os.environ, JOURNEY_BUS="1")
            return subprocess.call(["dbus-run-session", "--config-file=" + os.path.join(
                work, "bus.conf"), "--", sys.executable, os.path.abspath(__file__)]
                + sys.argv[1:], env=env)
        finally:
            shutil.rmtree(work, ignore_errors=True)
    build = os.path.abspath(options.build)
    os.environ.update(sanitizer_environment(build))
    missing = [tool for tool in ("Xvfb", "openbox", "xdotool", "xprop", "import", "compare")
               if shutil.which(tool) is None]
    try:
        import pyatspi  # noqa: F401  (the accessibility client; imported again where used)
    except ImportError:
        missing.append("python3-pyatspi")
    if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
        missing.append("at-spi2-core")
    if missing:
        print("journeys: missing " + ", ".join(missing) + " (scripts/setup installs them)",
              file=sys.stderr)
        return 1
    # The application's accessibility bridge answers from its main thread: an answer is waited
    # for while that thread is busy (a page being built on a loaded machine or a sanitized build,
    # which take more than libatspi's own 0.8 s), and an application that does not answer at all
    # still fails the journey after this.
    from gi.repository import Atspi
    Atspi.set_timeout(ACCESSIBILITY_REPLY_MS, ACCESSIBILITY_REPLY_MS)
    if len(names) == 1:
        return 0 if run_one(names[0], build, options.keep, options.dark) else 1
    # One process (and bus) a journey: the accessibility client holds on to the first bus it met.
    flags = (["--keep", options.keep] if options.keep else []) + (["--dark"] if options.dark else [])
    failed = [n for n in names
              if subprocess.call([sys.executable, os.path.abspath(__file__), build, n] + flags,
                                 env={k: v for k, v in os.environ.items() if k != "JOURNEY_BUS"})]
    if failed:
        print("journeys failed: " + ", ".join(failed), flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())




