"""Journeys of the design system's notices and controls, the sidebar's rows and search, the
command palette and the share sheet with its published page: what a screen reader hears of each
once, the keyboard's place after a click, Escape as the keyboard's Cancel and Clear, the
palette's first Return, and what the published page must not show.

Read into journeys.py's namespace (its helpers and @journey are at hand here)."""
import json
import re
import time
import urllib.request


class StatesHeard:
    """The state changes and focus events a screen reader is told, each as it comes: (event
    type, detail, the source's path on the bus, role, name, description)."""

    KINDS = ["object:state-changed:expanded", "object:state-changed:collapsed",
             "object:state-changed:showing", "object:property-change:accessible-name",
             "object:property-change:accessible-description", "object:state-changed:focused"]

    def __init__(self, j):
        import pyatspi
        self.j = j
        self.heard = []
        for kind in self.KINDS:
            pyatspi.Registry.registerEventListener(self.hear, kind)

    def hear(self, event):
        role = name = description = path = ""
        try:
            path = event.source.path
            role = event.source.getRoleName()
            name = event.source.name or ""
            description = event.source.description or ""
        except Exception:
            pass
        self.heard.append((event.type, event.detail1, path, role, name, description))

    def pump(self):
        from gi.repository import GLib
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass

    def since(self, mark):
        self.pump()
        return self.heard[mark:]

    def mark(self):
        self.pump()
        return len(self.heard)

    def close(self):
        import pyatspi
        for kind in self.KINDS:
            pyatspi.Registry.deregisterEventListener(self.hear, kind)


def told_notices(events, words):
    """How often a notice saying `words` was shown, and how often one was named so."""
    notices = [e for e in events if e[3] in ("notification", "alert") and e[4] == words]
    shown = [e for e in notices if e[0] == "object:state-changed:showing" and e[1]]
    named = [e for e in notices if e[0] == "object:property-change:accessible-name"]
    return len(shown), len(named)


def disclosure_read_as_both(events):
    """The moments a client that keeps the states it is told (each set as its event comes)
    would read a disclosure as both expanded and collapsed: [(path, the events so far)]."""
    kept, both = {}, []
    for kind, detail, path, role, name, _ in events:
        state = kind.rsplit(":", 1)[-1]
        if state not in ("expanded", "collapsed"):
            continue
        states = kept.setdefault(path, set())
        (states.add if detail else states.discard)(state)
        if {"expanded", "collapsed"} <= states:
            both.append((name, state, detail))
    return both


@journey("toast_and_picker_told_once")
def toast_and_picker_told_once(j):
    """What a screen reader is told, counted as a listener hears it: a toast ("Task pinned") is
    told once, its notice shown once and named once; the group the pin makes, folded and
    unfolded, is never read as both expanded and collapsed at an event; the Color Style picker,
    Nord chosen from the keys, says Nord by the time the keyboard comes back to it (its value is
    not changed after the focus is told, when a screen reader has read the old one)."""
    j.start()
    heard = StatesHeard(j)
    watch = FocusWatch(j)
    try:
        new_task(j)
        j.send("Hello there")
        wait_turn_done(j)
        mark = heard.mark()
        row_menu(j, "Hello there")
        j.click_on("menu item", "Pin")
        header = j.wait_node("push button", "Pinned (1)", within=j.window)
        j.wait(lambda: told_notices(heard.since(mark), "Task pinned")[0] >= 1,
               "the toast told", 10)
        # Fold the group and unfold it: the events that follow the toast's come after all of
        # its own, so what the toast told is all in by then.
        for folded in (True, False):
            step = heard.mark()
            j.click_node(header)
            j.wait(lambda: any(e[0].endswith(":expanded") and e[1] != folded
                               and e[4] == "Pinned (1)" for e in heard.since(step)),
                   "the group's new state told", 10)
        events = heard.since(mark)
        shown, named = told_notices(events, "Task pinned")
        if (shown, named) != (1, 1):
            raise JourneyFailed(f"the toast was shown {shown} times and named {named} times, "
                                "not once each")
        both = disclosure_read_as_both(events)
        if both:
            raise JourneyFailed(f"a disclosure read as both expanded and collapsed at {both}")

        # The picker, from the keys: its value as the keyboard comes back.
        j.key("ctrl+comma")
        j.wait_node("list item", "General", within=j.window)
        picker = j.wait_node("combo box", "Color Style", within=j.window)
        if "Vantor" not in (picker.description or ""):
            raise JourneyFailed(f"the picker starts at {picker.description!r}, not Vantor")
        tab_to(watch, "combo box", "Color Style")
        j.key("space")
        j.wait_node("menu item", "Nord")
        arrow_to(watch, "menu item", "Nord", 12)
        mark = heard.mark()
        j.key("Return")

        def picker_events():
            return [e for e in heard.since(mark) if e[3] == "combo box" and e[4] == "Color Style"]

        def focused_at():
            return [n for n, e in enumerate(picker_events())
                    if e[0] == "object:state-changed:focused" and e[1]]
        j.wait(focused_at, "the keyboard back on the picker", 10)
        j.wait(lambda: "Nord" in (j.node("combo box", "Color Style", within=j.window).description
                                  or ""), "the picker saying Nord", 10)
        j.shot("picker-chosen")
        events = picker_events()
        late = [e for e in events[focused_at()[0]:]
                if e[0] == "object:property-change:accessible-description"]
        if late:
            raise JourneyFailed("the picker's value changed after the keyboard came back to it "
                                f"(a screen reader read the value before): {events}")
    finally:
        heard.close()
        watch.close()
    j.stop()


def notices_showing(j, pattern):
    """The notices and alerts in the window's tree that show, by their words."""
    return [n.name for role in ("notification", "alert") for n in j.nodes(role, within=j.window)
            if pattern.search(n.name or "")]


@journey("settled_notices_leave")
def settled_notices_leave(j):
    """A notice that told something settled leaves the showing things: the approval card's
    "… wants to run …" once it is answered, the sidebar's "Renamed to …" once it was read (its
    showing ends without a restart or another word)."""
    j.start()
    heard = StatesHeard(j)
    try:
        new_task(j)
        j.send("Run it [approval]")
        page = j.transcript()
        j.wait_node("push button", "Allow Once", within=page, timeout=30)
        asking = re.compile(r"wants to run")
        j.wait(lambda: notices_showing(j, asking), "the card's notice showing")
        j.click_on("push button", "Allow Once", within=page)
        wait_turn_done(j)
        j.wait(lambda: not notices_showing(j, asking), "the answered card's notice gone", 10)

        mark = heard.mark()
        row_menu(j, "Run it [approval]")
        j.click_on("menu item", "Rename")
        j.wait(lambda: j.node("push button", "Save", within=j.window), "the rename's field")
        j.key("ctrl+a")
        j.type("Garden plans")
        j.key("Return")
        renamed = re.compile(r"^Renamed to")

        def renamed_showing(on):
            return [e for e in heard.since(mark) if e[0] == "object:state-changed:showing"
                    and e[1] == on and e[3] == "notification" and renamed.search(e[4])]
        j.wait(lambda: renamed_showing(1), "the rename told")
        j.wait(lambda: renamed_showing(0), "the rename's notice gone once read", 20)
        if notices_showing(j, renamed):
            raise JourneyFailed(f"the rename's notice still shows: {notices_showing(j, renamed)}")
    finally:
        heard.close()
    j.stop()


@journey("row_click_moves_ring")
def row_click_moves_ring(j):
    """A click on one sidebar row, then another: the keyboard and its ring go with the second
    (Projects, then Schedules; in Customize, Skills, then MCP Servers), never left on the first
    while the second is chosen; a row clicked with text being typed in the search leaves the
    keyboard there."""
    j.start()
    watch = FocusWatch(j)
    try:
        for section, first, second in ((None, "Projects", "Schedules"),
                                       ("Customize", "Skills", "MCP Servers")):
            if section:
                j.click_on("list item", section, within=j.window)
                j.wait_node("push button", "Back", within=j.window)
            for name in (first, second):
                j.click_on("list item", name, within=j.window)
                j.wait(lambda: j.state(j.node("list item", name, within=j.window), "focused"),
                       f"the keyboard on the {name} row after a click on it", 10)
            left = j.node("list item", first, within=j.window)
            if j.state(left, "focused"):
                raise JourneyFailed(f"the {first} row keeps the keyboard after a click on {second}")
            row = j.node("list item", second, within=j.window)
            if not j.state(row, "selected"):
                raise JourneyFailed(f"the {second} row clicked is not the one chosen")
            lands_ringed(j, watch, row, f"a click on {second}")
        j.click_on("push button", "Back", within=j.window)
        # Typing in the search keeps the keyboard through a click on a row.
        field = j.wait_node("text", "Search tasks", within=j.window)
        j.click_node(field)
        j.wait(lambda: j.state(field, "focused"), "the keyboard in the search field", 10)
        j.type("Chore")
        j.click_on("list item", "Projects", within=j.window)
        j.wait_node("push button", "New Project", within=j.window)
        if not j.state(field, "focused"):
            raise JourneyFailed("a click on a row took the keyboard from the search being typed")
    finally:
        watch.close()
    j.stop()


@journey("sidebar_search_escape")
def sidebar_search_escape(j):
    """Escape in the sidebar's search field clears it, as a search field does, and the task list
    is back; the keyboard stays in the field, and an empty field's Escape changes nothing."""
    j.start()
    new_task(j)
    j.send("Garden plans")
    wait_turn_done(j)
    field = j.wait_node("text", "Search tasks", within=j.window)
    j.click_node(field)
    j.wait(lambda: j.state(field, "focused"), "the keyboard in the search field", 10)
    j.type("zzqx")
    j.wait_node(None, "No results found", within=j.window)
    j.shot("searched")
    j.key("Escape")
    j.wait(lambda: j.text_of(j.node("text", "Search tasks", within=j.window)) == "",
           "the search cleared by Escape", 10)
    j.wait_node("list item", re.compile(r"^Garden plans"), within=j.window)
    j.shot("cleared")
    if not j.state(j.node("text", "Search tasks", within=j.window), "focused"):
        raise JourneyFailed("Escape took the keyboard from the search field")
    j.key("Escape")
    j.wait_node("list item", re.compile(r"^Garden plans"), within=j.window)
    j.stop()


@journey("palette_first_return")
def palette_first_return(j):
    """The command palette: "sched", then one Return, opens Schedules (no conversation holds
    the word, so the page the letters name is what Return opens), and the palette is gone."""
    j.start()
    j.wait(lambda: j.node("push button", "New Task", within=j.window), "the window")
    j.key("ctrl+k")
    j.wait_node(None, "Command Palette", within=j.window)
    j.type("sched")
    j.wait_node(None, re.compile(r"^Search tasks for .sched.$"), within=j.window, timeout=20)
    j.key("Return")
    j.wait(lambda: j.node(None, "Command Palette", within=j.window) is None
           and j.node("list item", "Schedules", within=j.window) is not None
           and j.state(j.node("list item", "Schedules", within=j.window), "selected"),
           "Schedules opened by the first Return", 15)
    j.wait_node("push button", "Create in chat", within=j.window)
    j.shot("schedules")
    j.stop()


@journey("share_escape_while_preparing")
def share_escape_while_preparing(j):
    """Share, then Escape while the share is being prepared: Escape is the sheet's Cancel. The
    sheet is gone and stays gone, no notice tells of a link, the clipboard keeps what the person
    copied, and the engine lists nothing published (the link it made all the same is taken
    back); a share let run then closes on Escape once its link is ready, and a revoked link's
    sheet does too."""
    j.use_stub_control()
    j.listen()
    j.start()
    session, share_path = conversation_to_share(j)

    j.stub_control("POST", "/control/hold",
                   {"name": "share-escape", "method": "POST", "path": share_path})
    j.click_on("push button", "Share", within=j.window)
    sheet = j.wait_node("dialog", "Sharing this conversation…")
    j.wait_node("push button", "Cancel", within=sheet)
    j.wait(lambda: len(stub_requests(j, "POST", share_path)) == 1, "the share request")
    j.key("Escape")
    j.wait(lambda: j.node("dialog", re.compile(r"^Shar")) is None, "the sheet closed by Escape")
    before = len(j.heard("notice"))
    j.stub_control("POST", "/control/release", {"name": "share-escape"})
    j.wait(lambda: len(stub_requests(j, "DELETE", share_path)) == 1,
           "the called-off share's link taken back")
    j.wait(lambda: session_published(j, session) == ([], []), "nothing published")
    j.shot("escaped")
    if j.node("dialog", re.compile(r"^(Shar|Your link)")) is not None:
        raise JourneyFailed("the share sheet came back after the late answer")
    late = [each for each in j.heard("notice")[before:] if "link" in each[2].lower()]
    if late:
        raise JourneyFailed(f"the called-off share told of its link: {late}")
    j.click_node(j.composer())
    j.key("ctrl+v")
    j.wait(lambda: set(j.text_of(j.composer()).split("\n")) == {"keep me"},
           "what the person copied pasted back")
    j.key("ctrl+a", "BackSpace")

    # Let run: the ready link's sheet closes on Escape; so does the revoked link's.
    j.click_on("push button", "Share", within=j.window)
    sheet = j.wait_node("dialog", "Your link is ready", timeout=20)
    j.wait_node("push button", "Copy Link", within=sheet)
    j.key("Escape")
    j.wait(lambda: j.node("dialog", "Your link is ready") is None, "the ready link's sheet closed")
    j.click_on("push button", "Share", within=j.window)
    sheet = j.wait_node("dialog", "Your link is ready", timeout=20)
    j.click_on("push button", "Revoke", within=sheet)
    j.click_on("push button", "Revoke", within=j.wait_node("dialog", re.compile(r"^Revoke")))
    j.wait_node("dialog", "Link revoked", timeout=20)
    j.key("Escape")
    j.wait(lambda: j.node("dialog", "Link revoked") is None, "the revoked link's sheet closed")
    j.stop()


MEETING_SESSION = "meeting-1b4e28ba-2fa1-11d2-883f-0016d3cca427"
MEETING_PROMPT = (
    "You are given a meeting transcript. Produce structured meeting notes and save them as the "
    "exact file \"Vantor Meeting Notes 1b4e28ba.md\"\nin the current working directory.\n\n"
    "After the Markdown file is completely written, you MUST call present_deliverable once "
    "with that exact file.\n\nTranscript:\n\nLocal: the garden budget is final")


def published_page(j, session):
    """The words of the page the engine published for `session`'s share, its markup removed."""
    import html
    uploads = engine_get(j, "/uploads?limit=100&offset=0&kind=session_share")["uploads"]
    pages = [u["url"] for u in uploads if (u.get("metadata") or {}).get("session_id") == session]
    if not pages:
        raise JourneyFailed(f"the engine lists no published page of {session}")
    # The stand-in puts its own address in front of the files it serves.
    address = pages[-1] if pages[-1].startswith("http") else (
        f"http://127.0.0.1:{j.env['VANTOR_ENGINE_PORT']}{pages[-1]}")
    with urllib.request.urlopen(address, timeout=10) as answer:
        page = answer.read().decode("utf-8")
    return html.unescape(re.sub(r"<[^>]*>", " ", page))


@journey("share_page_shows_no_secret")
def share_page_shows_no_secret(j):
    """A meeting's notes task shared: the sheet says that file paths and secrets are removed,
    and the published page keeps to it: no hidden instructions for the notes, no file name
    from them, no file path, no password or token from a link; what the person said and the
    agent answered reads there."""
    j.use_stub_control()
    j.start()
    j.stub_control("POST", "/control/sessions", {
        "id": MEETING_SESSION, "title": "Garden meeting", "msg_count": 4,
        "turns": [{"user": MEETING_PROMPT, "reply": "The meeting notes are saved."},
                  {"user": "Compare them with /home/demo/notes/plan.md and "
                           "https://user:s3cret@files.example/x?token=abc123",
                   "reply": "They agree."}]})
    j.restart()
    j.click_on("list item", re.compile(r"^Garden meeting"), within=j.window)
    j.wait(lambda: "They agree." in j.transcript_text(), "the meeting's task open", 20)
    j.click_on("push button", "Share", within=j.window)
    sheet = j.wait_node("dialog", "Your link is ready", timeout=20)
    note = j.wait_node(None, re.compile(r"File paths and secrets are removed"), within=sheet)
    j.shot("shared")
    words = published_page(j, MEETING_SESSION)
    j.key("Escape")
    shown = [w for w in ("They agree.", "The meeting notes are saved.", "Compare them with")
             if w not in words]
    hidden = [w for w in ("You are given", "present_deliverable", "Vantor Meeting Notes",
                          "1b4e28ba.md", "/home/demo", "plan.md", "s3cret", "abc123")
              if w in words]
    if shown or hidden:
        raise JourneyFailed(f"the published page (the sheet says {note.name!r}) lacks {shown} and "
                            f"shows {hidden}:\n{words.strip()}")
    j.stop()


@journey("welcome_starts_ringed")
def welcome_starts_ringed(j):
    """Signed out, the welcome screen starts with the keyboard on its first button, Continue
    with Google, its ring drawn, and Tab goes on through the three buttons in order."""
    j.start()
    j.click_on("push button", "Account", within=j.window)
    j.click_on("menu item", "Log out")
    google = j.wait_node("push button", "Continue with Google", within=j.window)
    watch = FocusWatch(j)
    try:
        j.wait(lambda: j.state(j.node("push button", "Continue with Google", within=j.window),
                               "focused"), "the keyboard on Continue with Google", 10)
        lands_ringed(j, watch, google, "the welcome screen's start")
        walked = [focus_entry(watch.next_focus(["Tab"])) for _ in range(3)]
        if walked != [("push button", "Sign in with email"), ("push button", "Create an account"),
                      ("push button", "Continue with Google")]:
            raise JourneyFailed(f"Tab on the welcome screen goes {walked}")
    finally:
        watch.close()
    j.stop()
