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
loop or a missing module to its standard error.

CTest runs every journey as a test of its own (tests/journeys/CMakeLists.txt, which also lists
the journeys that wait for work elsewhere, registered but disabled). --keep DIR keeps each
journey's pictures and the application's output; --dark starts the application dark.

A journey is a function taking a Journey, registered with @journey("name"); keep it to seconds.
What a Journey offers:

    j.start(*args) / j.restart() / j.stop()   the application (the home stays across restarts)
    j.click_node(node) / j.click(x, y)        a click through the X server
    j.click_on(role, name, within=None)       a click on a node, looked up until its place reads
    j.key("ctrl+n") / j.type("text")          keys into the focused window
    j.node(role, name=None, within=None)      the first accessible node of a role (and name)
    j.wait_node(...)                          the same, waited for
    j.transcript_text()                       the text the transcript shows
    j.wait(check, what, timeout)              polls until check() is true, else fails with `what`
    j.shot(name)                              a picture of the screen, returned as its path
    j.send(text)                              types a message into the composer and sends it

Failures raise JourneyFailed; the driver then keeps a last picture and the application's output.
JOURNEY_DISPLAYS=140-149 and JOURNEY_PORTS=47400-47499 keep a run to those X displays and ports.
"""
import argparse
import os
import random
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


def number_range(variable):
    """The numbers "FIRST-LAST" of an environment variable, or None when it is not set (several
    runs on one machine each keep to their own displays and ports that way)."""
    text = os.environ.get(variable, "")
    match = re.fullmatch(r"(\d+)-(\d+)", text.strip())
    return range(int(match.group(1)), int(match.group(2)) + 1) if match else None


def free_port():
    """A free loopback port: of JOURNEY_PORTS, tried in random order so that runs started together
    seldom pick the same one, else one the system picks."""
    ports = list(number_range("JOURNEY_PORTS") or [0])
    random.shuffle(ports)
    for port in ports:
        with socket.socket() as s:
            try:
                s.bind(("127.0.0.1", port))
            except OSError:
                continue
            return s.getsockname()[1]
    raise JourneyFailed("no free port in JOURNEY_PORTS")


def free_displays():
    """The display numbers of JOURNEY_DISPLAYS no X server holds now, or [None] to let the
    server pick one."""
    displays = number_range("JOURNEY_DISPLAYS")
    if displays is None:
        return [None]
    return [number for number in displays if not os.path.exists(f"/tmp/.X{number}-lock")
            and not os.path.exists(f"/tmp/.X11-unix/X{number}")]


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


class Desktop:
    """An X server with a window manager and the accessibility bus, on the session bus this
    driver runs on."""

    def __init__(self, work):
        self.work = work
        self.procs = []
        # A display another run takes meanwhile makes the server give up: the next one is tried.
        for display in free_displays():
            number = self.start_x_server(display)
            if number:
                break
        else:
            raise JourneyFailed("the X server did not start")
        self.display = ":" + number
        self.env = dict(os.environ, DISPLAY=self.display)
        self.env.pop("XAUTHORITY", None)
        self.procs.append(subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        self.wait_for(lambda: b"window id" in subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
            capture_output=True).stdout, "the window manager", 30)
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

    def start_x_server(self, display):
        """The number of the display the server took (`display`, or its own pick for None), or
        None when it did not start."""
        read, write = os.pipe()
        xvfb = subprocess.Popen(["Xvfb"] + ([f":{display}"] if display is not None else [])
                                + ["-displayfd", str(write), "-screen", "0", SCREEN + "x24",
                                   "-nolisten", "tcp"], pass_fds=(write,),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        while not number.endswith(b"\n"):
            got = os.read(read, 16)
            if not got:
                break
            number += got
        os.close(read)
        if not number.endswith(b"\n"):
            xvfb.wait()
            return None
        self.procs.append(xvfb)
        return number.decode().strip()

    @staticmethod
    def wait_for(check, what, timeout):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if check():
                return
            time.sleep(0.05)
        raise JourneyFailed(f"{what} did not start within {timeout} s")

    def close(self):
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
        home = os.path.join(work, "home")
        runtime = os.path.join(work, "runtime")
        os.makedirs(os.path.join(home, ".config", "run.morvane.quillmar"), exist_ok=True)
        os.makedirs(runtime, exist_ok=True)
        os.chmod(runtime, 0o700)
        # The microphone question of a first start, answered as an earlier start would have.
        with open(os.path.join(home, ".config", "run.morvane.quillmar", "defaults.ini"), "w") as f:
            f.write("[General]\nmicrophoneConsent=denied\n")
        self.env = dict(desktop.env)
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

    # ---- the application

    def start(self, *args):
        if self.app is not None:
            raise JourneyFailed("the application is already running")
        self.starts += 1
        self.log = open(self.log_path, "a")
        self.log.write(f"---- start {self.starts}\n")
        self.log.flush()
        argv = [os.path.join(self.build, "src", "app", "vantor-dadeziz")]
        if self.dark:
            argv.append("--sample-dark")
        self.app = subprocess.Popen(argv + list(args), env=self.env, stdin=subprocess.DEVNULL,
                                    stdout=self.log, stderr=subprocess.STDOUT)
        self.page_node = None
        # Ready when the window offers its New Task button.
        self.window = None
        self.wait_node("push button", "New Task", timeout=90)
        self.window = next(frame for frame in self.nodes("frame")
                           if self.nodes("push button", "New Task", within=frame))

    def stop(self):
        if self.app is None:
            return
        self.check_alive()
        below = descendants(self.app.pid)
        self.app.terminate()
        try:
            code = self.app.wait(30)
        except subprocess.TimeoutExpired:
            self.app.kill()
            self.app.wait()
            raise JourneyFailed("the application did not quit within 30 s of SIGTERM")
        finally:
            self.app = None
            # What it started (the stand-in engine, the web engine's processes) goes with it.
            end = time.monotonic() + 10
            while time.monotonic() < end and any(os.path.exists(f"/proc/{p}") for p in below):
                time.sleep(0.1)
            for pid in below:
                try:
                    os.kill(pid, signal.SIGKILL)
                except OSError:
                    pass
            self.log.close()
        if code not in (0, -signal.SIGTERM, 128 + signal.SIGTERM):
            raise JourneyFailed(f"the application ended with {code} when asked to quit")
        self.check_output()

    def restart(self, *args):
        self.stop()
        self.start(*args)

    def check_alive(self):
        if self.app is not None and self.app.poll() is not None:
            code = self.app.returncode
            self.app = None
            raise JourneyFailed(f"the application ended by itself with {code}")

    def check_output(self):
        with open(self.log_path, errors="replace") as f:
            bad = [line.rstrip() for line in f if any(p.search(line) for p in BAD_LINES)]
        if bad:
            raise JourneyFailed("the application's output has warnings:\n  " + "\n  ".join(bad))

    # ---- the accessibility tree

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
        return self.node("document web", "Transcript")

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
        """A click on the first such node, once its place can be read."""
        def ready():
            self.check_alive()
            return self.place_of(role, name, within)
        self.click(*self.wait(ready, f"a {role} named {name!r}", timeout))

    def key(self, *keys):
        self.xdo("key", "--clearmodifiers", *keys)

    def type(self, text):
        self.xdo("type", "--delay", "12", text)

    def composer(self):
        """The composer's text field: the last text entry of the window that is not in the
        transcript or the sidebar's search."""
        fields = [n for n in self.nodes("text", within=self.window)
                  if self.state(n, "editable") and self.state(n, "focusable")]
        return fields[-1] if fields else None

    def send(self, text):
        field = self.wait(self.composer, "the composer")
        self.click_node(field)
        self.type(text)
        self.key("Return")

    # ---- checks

    def wait(self, check, what, timeout=20):
        end = time.monotonic() + timeout
        while True:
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


def wait_turn_done(j, timeout=30):
    """The turn is over when the composer offers Send again, not Stop."""
    j.wait(lambda: j.node("push button", re.compile(r"^Stop")) is None, "the turn's end", timeout)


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
    """Edit on an earlier message opens an editor; Escape leaves the conversation as it was."""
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
    """Edit on an earlier message, new text sent: the message says it and a new reply follows."""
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
    """Ctrl+N, the New Task button and the palette's New Task from a conversation: what the
    person types next lands in the new composer."""
    j.start()
    new_task(j)
    j.send("A first task")
    j.wait(lambda: "Hello, world" in j.transcript_text(), "the reply")
    wait_turn_done(j)

    def typed(words):
        field = j.composer()
        return field is not None and words in j.text_of(field)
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
    # The palette's rows are buttons; the first one searches the tasks for what was typed.
    try:
        j.wait_node("push button", re.compile(r"^Search tasks for .New Task.$"), timeout=20)
    finally:
        j.shot("palette")
    j.key("Down")
    j.wait(lambda: any(j.state(n, "selected") for n in j.nodes("push button", "New Task")),
           "the palette's New Task row selected", 10)
    j.key("Return")

    def new_composer_focused():
        field = j.composer()
        return (j.node("push button", re.compile(r"^Search tasks for")) is None
                and field is not None and j.state(field, "focused"))
    j.wait(new_composer_focused, "the new composer with the keyboard after the palette")
    j.type("typed after the palette")
    try:
        j.wait(lambda: typed("typed after the palette"), "the typed text after the palette", 20)
    finally:
        j.shot("after-palette")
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
    options = [n for n in j.nodes("push button", within=page)
               if n.name and n.name != "Confirm choice"
               and abs(j.box(n)[0] - confirm_x) <= 2 and j.box(n)[1] < confirm_y]
    if not options:
        raise JourneyFailed("the question offers no choice")
    chosen = options[0].name.split("\n")[0]
    j.click_node(options[0])

    # The card is drawn anew on a choice: the button may be gone for a moment.
    def confirm_enabled():
        confirm = j.node("push button", "Confirm choice", within=page)
        return confirm is not None and j.state(confirm, "enabled")
    j.wait(confirm_enabled, "Confirm choice after a choice")
    j.click_on("push button", "Confirm choice", within=page)
    j.wait(lambda: j.node("push button", "Confirm choice", within=page) is None,
           "the answered card")
    wait_turn_done(j)
    text = j.transcript_text()
    j.shot("answered")
    if chosen.split()[0] not in text:
        raise JourneyFailed(f"the answered card does not say what was chosen ({chosen}):\n{text}")
    # After a restart the card still says what was asked and chosen, not only a step.
    asked = "Which colour should the chart use?"
    j.restart()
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
    allow = j.wait_node("push button", re.compile(r"^Allow [Oo]nce"), within=page, timeout=30)
    j.shot("approval")
    j.click_node(allow)

    def card_answered():
        text = j.transcript_text()
        return "Allowed once" in text and "bash" in text.split("Allowed once", 1)[0]
    j.wait(card_answered, "the answered approval card")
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
    j.restart()
    row = j.wait_node("list item", re.compile(r"Take your time"), timeout=20)
    j.click_node(row)
    j.wait(lambda: "Take your time" in j.transcript_text(), "the reopened conversation")
    try:
        j.wait(lambda: "Stopped" in j.transcript_text(), "the marker after the restart", 10)
    finally:
        j.shot("reopened")
    offers_edit(j, "Take your time [long]", "after the restart")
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
            j.restart()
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


def unnamed_operable(j, screen):
    """The operable nodes of the window without a name; the tree is read until two readings in
    a row agree, as the page may be drawing itself meanwhile."""
    last = []

    def settled():
        got = operable(j, j.window)
        names = sorted((role, name) for _, role, name in got)
        if last and last[0] == names:
            return got
        last[:] = [names]
        return None
    got = j.wait(settled, f"a settled accessibility tree on {screen}", 20)
    def place(node):
        try:
            return j.box(node)
        except Exception:
            return "(gone)"
    unnamed = [(role, place(node)) for node, role, name in got if not name]
    print(f"{screen}: {len(got)} operable, {len(unnamed)} unnamed", flush=True)
    if os.environ.get("JOURNEY_DUMP"):
        for node, role, name in got:
            print(f"   {role:16} {name!r:40} {place(node)}", flush=True)
    return unnamed


class FocusWatch:
    """The nodes that gain the keyboard focus, in order, from the accessibility bus's focus
    events (not by reading the whole tree after every key)."""

    def __init__(self, j):
        import pyatspi
        self.j = j
        self.seen = []
        self.listener = lambda event: self.seen.append(event.source) if event.detail1 else None
        pyatspi.Registry.registerEventListener(self.listener, "object:state-changed:focused")

    def pump(self):
        from gi.repository import GLib
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass

    def next_focus(self, keys, timeout=10):
        """Presses the keys and returns the node that gained the focus then."""
        self.pump()
        self.seen.clear()
        self.j.key(*keys)
        end = time.monotonic() + timeout
        while not self.seen:
            self.j.check_alive()
            if time.monotonic() > end:
                return None
            from gi.repository import GLib
            GLib.MainContext.default().iteration(False) or time.sleep(0.02)
        # What else gained the focus on the same key press: the last one holds it.
        self.pump()
        return self.seen[-1]

    def walk(self, keys, limit):
        """Presses the keys up to `limit` times: the (role, name) of each node reached, until
        the focus comes back to the first one (the same node: two controls may share a name)."""
        reached, first = [], None
        for _ in range(limit):
            node = self.next_focus(keys)
            if node is None:
                break
            try:
                entry = (node.getRoleName(), (node.name or "").strip())
                place = self.j.box(node)
            except Exception:
                continue
            if first is None:
                first = (entry, place)
            elif (entry, place) == first:
                break
            reached.append(entry)
        return reached

    def close(self):
        import pyatspi
        pyatspi.Registry.deregisterEventListener(self.listener, "object:state-changed:focused")


def open_section(j, name):
    j.click_node(j.wait_node("list item", name, within=j.window))


@journey("names_everywhere")
def names_everywhere(j):
    """Everything a person operates on the main screens has a name for a screen reader."""
    j.start()
    problems = []
    problems += [("Home",) + u for u in unnamed_operable(j, "Home")]
    new_task(j)
    j.send("Hello there")
    j.wait(lambda: "Hello, world" in j.transcript_text(), "the reply")
    wait_turn_done(j)
    problems += [("the chat screen",) + u for u in unnamed_operable(j, "the chat screen")]
    open_section(j, "Schedules")
    problems += [("Schedules",) + u for u in unnamed_operable(j, "Schedules")]
    open_section(j, "Customize")
    for section in ("Agents", "Skills", "Connectors"):
        open_section(j, section)
        problems += [(section,) + u for u in unnamed_operable(j, section)]
    j.key("ctrl+comma")
    j.wait_node("list item", "General", within=j.window)
    problems += [("Settings",) + u for u in unnamed_operable(j, "Settings")]
    if problems:
        raise JourneyFailed("operable objects without a name:\n  " + "\n  ".join(
            f"{screen}: a {role} at {box}" for screen, role, box in problems))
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



@journey("menu_bar_keys")
def menu_bar_keys(j):
    """F10 and Alt with a title's letter open the menu bar's menus, a dropdown opens with Space;
    the arrow keys walk them, and Escape gives the keyboard back to what had it."""
    j.start()
    new_task(j)
    menu_items = lambda: {n.name for n in j.nodes("menu item")}
    j.key("F10")
    j.wait(lambda: "Quit Vantor Dadeziz" in menu_items(), "the File menu after F10", 10)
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
            # The picker names the task's agent: the default one here.
            if node is not None and node.name == "Default":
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
    j.stop()


# ---- the driver ----------------------------------------------------------------------------------

def run_one(name, build, keep, dark):
    work = tempfile.mkdtemp(prefix=f"journey-{name}-")
    desktop = None
    j = None
    began = time.monotonic()
    try:
        desktop = Desktop(work)
        j = Journey(name, build, desktop, work, dark)
        JOURNEYS[name](j)
        print(f"journey {name}: passed in {time.monotonic() - began:.1f} s", flush=True)
        return True
    except Exception as error:
        if j is not None:
            j.shot("failed")
        print(f"journey {name}: FAILED after {time.monotonic() - began:.1f} s: "
              f"{error if isinstance(error, JourneyFailed) else traceback.format_exc()}",
              flush=True)
        log = os.path.join(work, "application.log")
        if os.path.exists(log):
            with open(log, errors="replace") as f:
                tail = f.readlines()[-40:]
            print("the application's last output:\n" + "".join(tail), flush=True)
        return False
    finally:
        if j is not None and j.app is not None:
            try:
                j.stop()
            except Exception:
                pass
        if desktop is not None:
            desktop.close()
        if keep:
            target = os.path.join(keep, name)
            shutil.rmtree(target, ignore_errors=True)
            shutil.copytree(work, target, ignore=shutil.ignore_patterns("home", "runtime"))
        shutil.rmtree(work, ignore_errors=True)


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

