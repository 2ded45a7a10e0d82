# Journeys of Schedules, the MCP servers' sheet and the Settings panes with the settings they keep.
# Read into journeys.py's namespace: its helpers (j.start, flip, fill, lock_folder, ...) are here.


class SmallDisk:
    """A folder moved onto a tmpfs of its own (64 KB), its files copied in, which fill() takes every
    free byte of and free() gives back. Where nothing can be mounted (no mount rights) the folder
    stays where it is and fill() makes it unwritable instead (lock_folder): `full` says which."""

    def __init__(self, folder, size="64k"):
        self.folder = folder
        self.filler = os.path.join(folder, ".filler")
        self.mounted = False
        aside = tempfile.mkdtemp(prefix="small-disk-")
        for name in os.listdir(folder):
            shutil.move(os.path.join(folder, name), aside)
        done = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size},mode=0700", "tmpfs",
                               folder], capture_output=True, text=True)
        self.mounted = done.returncode == 0
        for name in os.listdir(aside):
            shutil.move(os.path.join(aside, name), folder)
        os.rmdir(aside)
        self.locked = False

    @property
    def full(self):
        """What the application is to say of it."""
        return "the disk is full" if self.mounted else "the settings folder cannot be written to"

    def fill(self):
        if not self.mounted:
            lock_folder(self.folder, True)
            self.locked = True
            return
        block = b"f" * 4096
        with open(self.filler, "ab", buffering=0) as f:
            for size in (4096, 1):
                try:
                    while True:
                        f.write(block[:size])
                except OSError:
                    pass

    def free(self):
        if self.locked:
            lock_folder(self.folder, False)
            self.locked = False
        if os.path.exists(self.filler):
            os.remove(self.filler)

    def close(self):
        """Frees it and, when it was mounted, puts the files back on the disk beneath."""
        self.free()
        if not self.mounted:
            return
        aside = tempfile.mkdtemp(prefix="small-disk-")
        for name in os.listdir(self.folder):
            shutil.move(os.path.join(self.folder, name), aside)
        subprocess.run(["umount", "-l", self.folder], capture_output=True)
        self.mounted = False
        for name in os.listdir(aside):
            shutil.move(os.path.join(aside, name), self.folder)
        os.rmdir(aside)


def read_bytes(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return b""


def log_count(j, text):
    """How many lines of the application's output hold `text`."""
    try:
        with open(j.log_path, errors="replace") as f:
            return sum(text in line for line in f)
    except OSError:
        return 0


HIDE_COMPLETIONS = "Hide completion notifications while the island is shown"


def checked_now(j, role, name):
    return j.state(j.node(role, name, within=j.window), "checked")


@journey("settings_unwritable_told")
def settings_unwritable_told(j):
    """With the settings folder on a full 64 KB tmpfs (or a folder that cannot be written, where
    nothing can be mounted), a switch changed in Settings takes effect, the person is told once
    that their settings could not be saved and why, and the file keeps its old bytes; a second
    change (the theme) is not told again. Once there is room, the next change writes every
    change, and they are there after a restart."""
    folder = os.path.join(j.env["XDG_CONFIG_HOME"], "run.morvane.quillmar")
    path = os.path.join(folder, "defaults.ini")
    disk = SmallDisk(folder)
    try:
        j.start()
        j.listen()
        j.key("ctrl+comma")
        j.wait_node("list item", "General", within=j.window)
        # While there is room a change is written.
        before = read_bytes(path)
        sounds = flip(j, "check box", "Island sounds")
        j.wait(lambda: read_bytes(path) != before, "the first change written")
        kept = read_bytes(path)

        disk.fill()
        hide = flip(j, "check box", HIDE_COMPLETIONS)
        told = re.compile(r"^Settings couldn't be saved: " + re.escape(disk.full))
        try:
            j.wait(lambda: j.heard("notice", told), "the person told the settings were not saved",
                   10)
        finally:
            j.shot("told")
        # A second change, not written either. The notices of the first were sent before the
        # theme changed, and are heard before it reads changed.
        j.click_on("radio button", "Dark", within=j.window)
        j.wait(lambda: checked_now(j, "radio button", "Dark"), "the dark theme chosen")
        heard = len(j.heard("notice", told))
        j.wait(lambda: log_count(j, "cannot write settings") >= 2, "the second write tried")
        # A notice of the second write would be sent before the keyboard moves on.
        moves = len(j.heard("focus:"))
        j.key("Tab")
        j.wait(lambda: len(j.heard("focus:")) > moves, "the keyboard moved on")
        if len(j.heard("notice", told)) != heard:
            raise JourneyFailed(f"told again: {j.heard('notice', told)}")
        if read_bytes(path) != kept:
            raise JourneyFailed("the settings file changed on a full disk")
        if checked_now(j, "check box", HIDE_COMPLETIONS) != hide:
            raise JourneyFailed("the change did not apply for the session")

        # Room again: the next change writes all of them.
        disk.free()
        sounds = flip(j, "check box", "Island sounds")
        j.wait(lambda: read_bytes(path) != kept, "the changes written once there was room")
        j.shot("written")

        j.restart(keys="ctrl+q")
        j.key("ctrl+comma")
        j.wait_node("list item", "General", within=j.window)
        wanted = {("check box", "Island sounds"): sounds, ("check box", HIDE_COMPLETIONS): hide,
                  ("radio button", "Dark"): True}
        try:
            j.wait(lambda: all(checked_now(j, *key) == state for key, state in wanted.items()),
                   f"the settings as they were left, after a restart: {wanted}")
        finally:
            j.shot("kept")
        j.stop()
    finally:
        disk.close()


def window_at(j, width, height):
    """The main window made `width` x `height` (the window manager keeps it at least as large
    as the window allows)."""
    j.xdo("getactivewindow", "windowsize", "--sync", str(width), str(height))
    j.wait(lambda: abs(j.box(j.window)[2] - width) < 4 and abs(j.box(j.window)[3] - height) < 4,
           f"the window at {width}x{height}")


@journey("schedule_sheet_low_window")
def schedule_sheet_low_window(j):
    """In a window of 900x500 the New Schedule sheet shows its Create inside the sheet and the
    window as it opens and while a long prompt grows the form (which scrolls above the buttons);
    Tab reaches Create where it shows, and Create makes the schedule."""
    j.start()
    window_at(j, 900, 500)
    open_section(j, "Schedules")
    watch = FocusWatch(j)
    j.click_on("push button", "Create schedule", within=j.window)
    j.click_on("menu item", "Create manually")
    sheet = j.wait_node("dialog", "New Schedule", within=j.window)

    def create_in_view():
        create = j.node("push button", "Create", within=sheet)
        return (create is not None and j.state(create, "showing")
                and within_box(j.box(create), j.box(sheet)) and inside(j, create))
    try:
        j.wait(create_in_view, "Create inside the sheet and the window as the sheet opens", 10)
    finally:
        j.shot("opened")
    fill(j, j.wait_node("text", "Schedule (cron)", within=sheet), "0 9 * * 1")
    fill(j, j.wait_node("text", "Prompt", within=sheet), "Water the plants")
    # A prompt of many lines: the form is higher than the sheet can be.
    for line in range(8):
        j.key("shift+Return")
        j.type(f"Then check bed {line + 1}")
    try:
        j.wait(create_in_view, "Create inside the sheet and the window under a long prompt", 10)
    finally:
        j.shot("long-prompt")
    create = tab_to(watch, "push button", "Create")
    place = watch.landings[-1][2]
    if place is None or not within_box(place, j.box(sheet)) or not inside(j, create):
        raise JourneyFailed(f"Create has the keyboard out of view, at {place}")
    j.click_node(create)
    j.wait(lambda: j.node("dialog", "New Schedule", within=j.window) is None, "the sheet closed")
    j.wait(lambda: names_show(j, "Water the plants"), "the schedule listed")
    j.shot("made")
    j.stop()


@journey("cron_problem_told_once")
def cron_problem_told_once(j):
    """Typing a cron expression key by key, a screen reader hears nothing of it being invalid
    while the expression is being written (the line under the field shows it); leaving the field
    with an expression cron would not run tells its problem once, and so does Return in it,
    and Return tells another problem, but not the same one again. A valid expression left is
    not called invalid."""
    j.start()
    j.listen()
    open_section(j, "Schedules")
    j.click_on("push button", "Create schedule", within=j.window)
    j.click_on("menu item", "Create manually")
    sheet = j.wait_node("dialog", "New Schedule", within=j.window)
    invalid = re.compile(r"^Invalid cron expression")

    def told():
        return [event for event in j.heard(name=invalid)
                if event[0] in ("notice", "object:announcement")]
    j.click_node(j.wait_node("text", "Schedule (cron)", within=sheet))
    j.type("0 9 * * mo")
    # Each key's answer is heard before the field reads what it typed.
    j.wait(lambda: "0 9 * * mo" in j.text_of(j.node("text", "Schedule (cron)", within=sheet)),
           "the expression typed")
    j.wait(lambda: j.node(None, invalid, within=sheet), "the problem shown under the field")
    j.shot("typed")
    if told():
        raise JourneyFailed(f"told while typing: {told()}")

    # Left with the expression as it is: told once.
    j.key("Tab")
    j.wait(lambda: told(), "the problem told as the field is left", 10)
    j.wait(lambda: j.heard("focus:"), "the keyboard moved on")
    once = told()
    if len(once) != 1 or "day of week" not in once[0][2]:
        raise JourneyFailed(f"the problem told as: {once}")

    # Back in the field: Return does not tell the same problem again, it tells another one.
    j.key("shift+Tab")
    j.wait(lambda: j.heard("focus:")[-1][2] == "Schedule (cron)", "back in the field")
    j.key("Return")
    j.key("ctrl+a")
    j.type("0 9 *")
    j.key("Return")
    j.wait(lambda: len(told()) == 2, "another problem told on Return", 10)
    if "five fields" not in told()[-1][2]:
        raise JourneyFailed(f"the second problem told as: {told()[-1]}")
    # Put right, the expression is left with nothing told.
    j.key("ctrl+a")
    j.type("0 9 * * mon")
    moves = len(j.heard("focus:"))
    j.key("Tab")
    j.wait(lambda: len(j.heard("focus:")) > moves, "the field left")
    if len(told()) != 2:
        raise JourneyFailed(f"told of a valid expression: {told()}")
    j.stop()


def stub_config(j):
    """The configuration the stand-in engine keeps in its file."""
    import json
    path = os.path.join(j.work, "home", ".local", "share", "orlo-stub", "config.json")
    try:
        with open(path) as f:
            return json.load(f).get("global", {})
    except (OSError, ValueError, AttributeError):
        return {}


@journey("mcp_type_switch_saved")
def mcp_type_switch_saved(j):
    """A new MCP server switched in the sheet from stdio (its "npx" command filled in) to http,
    from the keys: the Type group is one Tab stop and the arrow key chooses http; the server is
    saved in the engine's file with the type and the address (without the blank pasted after it)
    and nothing of the subprocess transport."""
    j.start()
    open_section(j, "Customize")
    open_section(j, "MCP Servers")
    watch = FocusWatch(j)
    j.click_on("push button", "Add Server", within=j.window)
    name = j.wait_node("text", "Name", within=j.window)
    j.wait(lambda: j.state(name, "focused"), "the keyboard in the sheet's name field")
    j.type("remote-files")
    stdio, http = "stdio (subprocess)", "http (remote URL)"
    if focus_entry(watch.next_focus(["Tab"])) != ("radio button", stdio):
        raise JourneyFailed(f"Tab from the name lands on {watch.landings[-1]}, not the chosen type")
    if focus_entry(watch.next_focus(["Right"])) != ("radio button", http):
        raise JourneyFailed(f"Right in the type group lands on {watch.landings[-1]}")
    j.wait(lambda: j.state(j.node("radio button", http, within=j.window), "checked"),
           "http chosen by the arrow key")
    # One stop for the group: the next Tab goes on to the address.
    if focus_entry(watch.next_focus(["Tab"])) != ("text", "URL"):
        raise JourneyFailed(f"Tab from the type group lands on {watch.landings[-1]}")
    j.type("https://files.example/mcp ")
    j.shot("filled")
    j.key("Return")
    j.wait(lambda: "remote-files" in stub_config(j).get("mcp_servers", {}),
           "the server in the engine's file", 15)
    entry = stub_config(j)["mcp_servers"]["remote-files"]
    try:
        j.wait(lambda: j.nodes("check box", "remote-files", within=j.window, showing=False),
               "the server listed")
    finally:
        j.shot("saved")
    if entry != {"type": "http", "url": "https://files.example/mcp", "disabled": False}:
        raise JourneyFailed(f"the engine keeps {entry}")
    j.stop()


@journey("theme_choice_keys")
def theme_choice_keys(j):
    """Settings' theme choice is one Tab stop, the chosen theme: with Dark chosen the keyboard
    lands on Dark, ringed, not on System; Left chooses Light and the window turns light, and the
    next Tab leaves the choice."""
    j.start()
    j.key("ctrl+comma")
    j.wait_node("list item", "General", within=j.window)
    j.click_on("radio button", "Dark", within=j.window)
    j.wait(lambda: checked_now(j, "radio button", "Dark"), "the dark theme chosen")
    watch = FocusWatch(j)
    landed = tab_to(watch, "radio button", re.compile("."))
    try:
        if focus_entry(landed) != ("radio button", "Dark"):
            raise JourneyFailed(f"the keyboard lands on {focus_entry(landed)} with Dark chosen")
    finally:
        j.shot("dark-reached")
    if focus_entry(watch.next_focus(["Left"])) != ("radio button", "Light"):
        raise JourneyFailed(f"Left lands on {watch.landings[-1]}")
    j.wait(lambda: checked_now(j, "radio button", "Light"), "Light chosen by the arrow key")
    after = focus_entry(watch.next_focus(["Tab"]))
    if after is None or after[0] == "radio button":
        raise JourneyFailed(f"Tab from the theme choice lands on {after}")
    j.shot("light-chosen")
    j.stop()


@journey("hotkey_named_for_its_use")
def hotkey_named_for_its_use(j):
    """The quick panel's hotkey button is read with what the hotkey is for and its keys; pressed
    from the keys it records a new combination, which it then shows and is read with, and which
    is there after a restart."""
    j.start()
    j.key("ctrl+comma")
    j.wait_node("list item", "General", within=j.window)
    button = j.wait_node("push button", re.compile(r"^Quick panel hotkey: "), within=j.window)
    if button.name != "Quick panel hotkey: Super+Ctrl+Alt+K":
        raise JourneyFailed(f"the hotkey button is read as {button.name!r}")
    watch = FocusWatch(j)
    tab_to(watch, "push button", "Quick panel hotkey: Super+Ctrl+Alt+K")
    j.key("space")
    j.wait_node("push button", "Quick panel hotkey: Type Shortcut", within=j.window)
    j.key("ctrl+alt+j")
    try:
        j.wait_node("push button", "Quick panel hotkey: Ctrl+Alt+J", within=j.window, timeout=10)
    finally:
        j.shot("recorded")
    j.restart(keys="ctrl+q")
    j.key("ctrl+comma")
    j.wait_node("push button", "Quick panel hotkey: Ctrl+Alt+J", within=j.window)
    j.stop()


@journey("mcp_sheet_refused_kept")
def mcp_sheet_refused_kept(j):
    """The MCP server sheet's Save waits for the engine: while the engine takes 3 s, Escape does
    not close the sheet and nothing below it can be reached; refused, the sheet stays with the
    name as typed and the engine's reason, the keyboard back in it and the list without the
    server; Save again, once the engine takes it, closes the sheet and lists the server."""
    import json
    j.use_stub_control()
    j.start()
    j.listen()
    open_section(j, "Customize")
    open_section(j, "MCP Servers")
    release = refusal_held(j, "PATCH", "/config", 500,
                           json.dumps({"error": "cannot store the configuration"}), "refused")
    j.click_on("push button", "Add Server", within=j.window)
    name = j.wait_node("text", "Name", within=j.window)
    j.wait(lambda: j.state(name, "focused"), "the keyboard in the sheet's name field")
    j.type("garden-files")
    j.key("Return")
    j.wait(lambda: stub_requests(j, "PATCH", "/config"), "the save at the engine")
    j.key("Escape")
    j.click_node(j.node("list item", "Skills", within=j.window))
    release()
    try:
        refusal = j.wait_node("alert", re.compile(r"^Couldn't save the server"), timeout=15)
    finally:
        j.shot("refused")
    if refusal.name != "Couldn't save the server: cannot store the configuration":
        raise JourneyFailed(f"the refusal reads {refusal.name!r}")
    sheet = j.node("dialog", "Add MCP Server", within=j.window)
    if sheet is None:
        raise JourneyFailed("the sheet went while its save was refused")
    typed = j.text_of(j.wait_node("text", "Name", within=sheet))
    if set(typed.split("\n")) != {"garden-files"}:
        raise JourneyFailed(f"the typed name went: it reads {typed!r}")
    j.wait(lambda: any(j.state(n, "focused") for n in j.nodes(within=sheet)),
           "the keyboard back in the sheet")
    if j.nodes("check box", "garden-files", within=j.window, showing=False):
        raise JourneyFailed("the refused server is listed")

    j.click_on("push button", "Save & Connect", within=sheet)
    j.wait(lambda: j.node("dialog", "Add MCP Server", within=j.window) is None, "the sheet closed")
    j.wait(lambda: j.nodes("check box", "garden-files", within=j.window, showing=False),
           "the server listed")
    if "garden-files" not in stub_config(j).get("mcp_servers", {}):
        raise JourneyFailed("the engine does not keep the server")
    j.shot("saved")
    j.stop()


def edit_schedule_prompt(j, title, more):
    """Opens the schedule's editor from its row's menu and types `more` at the end of its
    prompt."""
    row = j.wait_node("list item", re.compile(re.escape(title)), within=j.window)
    j.xdo("mousemove", *[str(int(v)) for v in j.center(row)], "click", "3")
    j.click_on("menu item", "Edit")
    prompt = j.wait_node("text", "Prompt", within=j.window)
    j.click_node(prompt)
    j.key("ctrl+End")
    j.type(more)


@journey("schedule_edit_left_while_saving")
def schedule_edit_left_while_saving(j):
    """A schedule's edit saved while the engine holds it: another schedule chosen meanwhile asks
    nothing (there is nothing a Discard could keep) and shows once the engine took the edit.
    Saved again and refused after the person went Home: the refusal is told there, and back on
    Schedules the schedule's editor holds the edit as typed; saved once the engine takes it."""
    import json
    j.use_stub_control()
    j.start()
    j.listen()
    j.stub_control("POST", "/control/schedules", {"schedules": [
        {"id": "s1", "agent": "default", "cron": "30 7 * * *", "prompt": "Water the plants",
         "enabled": True, "sync_status": "synced", "created_at": "2026-01-01T00:00:01Z"},
        {"id": "s2", "agent": "default", "cron": "30 8 * * *", "prompt": "Feed the cat",
         "enabled": True, "sync_status": "synced", "created_at": "2026-01-01T00:00:02Z"}]})
    open_section(j, "Schedules")

    # Held by the engine, another schedule chosen meanwhile.
    edit_schedule_prompt(j, "Water the plants", " daily")
    j.stub_control("POST", "/control/hold", {"name": "edit", "method": "PATCH",
                                              "path": "/schedules/s1", "timeout_ms": 60000})
    j.click_on("push button", "Save", within=j.window)
    j.wait(lambda: stub_requests(j, "PATCH", "/schedules/s1"), "the edit at the engine")
    j.click_node(j.wait_node("list item", re.compile(r"Feed the cat"), within=j.window))
    if j.node("dialog", "Unsaved Changes", within=j.window):
        raise JourneyFailed("asked to discard an edit the engine is saving")
    j.stub_control("POST", "/control/release", {"name": "edit"})
    try:
        j.wait(lambda: j.state(j.node("list item", re.compile(r"Feed the cat"), within=j.window),
                               "selected"), "the schedule chosen shown once the edit was taken")
    finally:
        j.shot("switched")
    if j.node("dialog", "Unsaved Changes", within=j.window):
        raise JourneyFailed("asked to discard an edit the engine took")

    # Refused once Home shows.
    edit_schedule_prompt(j, "Water the plants daily", " and weekly")
    release = refusal_held(j, "PATCH", "/schedules/s1", 500,
                           json.dumps({"error": "cannot store the schedule"}), "refused")
    j.click_on("push button", "Save", within=j.window)
    j.wait(lambda: len(stub_requests(j, "PATCH", "/schedules/s1")) == 2, "the edit at the engine")
    open_section(j, "Home")
    release()
    told = "Couldn't save the schedule: cannot store the schedule"
    try:
        j.wait(lambda: j.heard("notice", told), "the refusal told on Home", 15)
    finally:
        j.shot("told-at-home")
    open_section(j, "Schedules")
    prompt = j.wait_node("text", "Prompt", within=j.window)
    j.wait(lambda: set(j.text_of(prompt).split("\n")) == {"Water the plants daily and weekly"},
           "the edit as typed back in the schedule's editor")
    j.shot("kept")
    j.click_on("push button", "Save", within=j.window)
    j.wait(lambda: names_show(j, "Water the plants daily and weekly")
           and j.node("text", "Prompt", within=j.window) is None, "the edit saved")
    j.stop()
