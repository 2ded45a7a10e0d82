# The computer-use windows and how they stack (the risk confirmation above every window of the
# application's own while it waits, the preview where the person put it), the island's word for a
# paused run, and the island's texts of meetings.


def own_stack(j):
    """The application's own client windows in the desktop's stacking list (_NET_CLIENT_LIST_STACKING),
    bottom to top, each a dict: its X id, title, place and size on the screen, whether it is
    viewable (mapped on the desktop shown)."""
    listed = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], env=j.desktop.env,
                            capture_output=True, text=True).stdout
    stack = []
    for wid in re.findall(r"0x[0-9a-f]+", listed.split("=", 1)[-1]):
        pid = subprocess.run(["xprop", "-id", wid, "_NET_WM_PID"], env=j.desktop.env,
                             capture_output=True, text=True).stdout
        if not re.search(rf"= {j.app.pid}\b", pid):
            continue
        info = subprocess.run(["xwininfo", "-id", wid], env=j.desktop.env, capture_output=True,
                              text=True).stdout

        def number(label):
            found = re.search(rf"{label}:\s+(-?\d+)", info)
            return int(found.group(1)) if found else 0
        title = subprocess.run(["xdotool", "getwindowname", wid], env=j.desktop.env,
                               capture_output=True, text=True).stdout.strip()
        stack.append({"id": wid, "title": title, "viewable": "IsViewable" in info,
                      "box": (number("Absolute upper-left X"), number("Absolute upper-left Y"),
                              number("Width"), number("Height"))})
    return stack


def titled(window, title):
    """Whether a window of the stacking list has `title` (which the desktop's title bar follows
    with the application's name)."""
    return window["title"] == title or window["title"].startswith(title + " \u2014 ")


def stack_text(stack):
    return "\n  ".join(f"{w['id']} {w['title'] or '(untitled)'!r} at {w['box']}"
                       f"{'' if w['viewable'] else ' (not shown)'}" for w in reversed(stack))


def window_of(stack, j, frame):
    """The stacking list's window of an accessible frame: the one of its title, else of its
    place and size."""
    box = tuple(j.box(frame))
    if frame.name:
        named = [w for w in stack if titled(w, frame.name) and w["viewable"]]
        if named:
            return named[-1]
    return next((w for w in stack if w["viewable"] and all(
        abs(a - b) <= 2 for a, b in zip(w["box"], box))), None)


def risk_window_on_top(j, title, what, also=()):
    """Waits until the risk window `title` shows above every other shown window of the
    application's own in the desktop's stacking list, with each frame of `also` (label, frame)
    shown under it; fails with the list as it reads."""
    seen = [None]

    def on_top():
        stack = own_stack(j)
        seen[0] = stack
        shown = [w for w in stack if w["viewable"]]
        if not shown or not titled(shown[-1], title):
            return False
        for label, frame in also:
            if frame is None or window_of(stack, j, frame) is None:
                return False
        return True
    try:
        j.wait(on_top, what, 10)
    except JourneyFailed:
        raise JourneyFailed(f"{what}: the risk window is not above the application's other "
                            f"windows; the stacking list, top first:\n  {stack_text(seen[0] or [])}")


def computer_use_panel(j, lang="en"):
    """The Computer Use panel's window, while it shows."""
    open_task = translated(lang, "Open Task")
    return next((f for f in j.nodes("frame") if j.nodes("push button", open_task, within=f)),
                None)


def x_window_named(j, title):
    found = subprocess.run(["xdotool", "search", "--name", "^" + re.escape(title) + "( \u2014 |$)"],
                           env=j.desktop.env, capture_output=True, text=True).stdout.split()
    return found[-1] if found else None


def viewable(j, wid):
    return "IsViewable" in subprocess.run(["xwininfo", "-id", wid], env=j.desktop.env,
                                          capture_output=True, text=True).stdout


def verified_send(j, intent, expires, revision, recipient="Ann"):
    """The agent, about to send to `recipient` in Mail, waits on `intent`, whose exact details the
    engine vouches for (so the window offers Deny and Send)."""
    send_intent(j, intent, expires, recipient)
    computer_use_activity(j, revision, action_kind="click", consequential_risk={
        "schema_version": 1, "required": True, "kind": "send", "intent_id": intent,
        "expires_at": expires})


def drag_window_by(j, frame, grip, to):
    """Drags `frame` by the point `grip` (relative to its top left) so that the grip lands at `to`."""
    x, y, _, _ = j.box(frame)
    gx, gy = x + grip[0], y + grip[1]
    j.xdo("mousemove", str(gx), str(gy), "mousedown", "1")
    for step in range(1, 7):
        j.xdo("mousemove", str(int(gx + (to[0] - gx) * step / 6)),
              str(int(gy + (to[1] - gy) * step / 6)))
        time.sleep(0.03)
    j.xdo("mouseup", "1")


def risk_window_above_own_windows(j, lang):
    j.use_stub_control()
    if lang != "en":
        use_language(j, lang)
    j.start()
    title = translated(lang, "Confirm consequential action")
    deny_text, send_text = translated(lang, "Deny"), translated(lang, "Send")
    show = translated(lang, "computerUse.decision.show")
    preview_title = translated(lang, "Computer Use preview")
    intent = "cri_SSSSSSSSSSSSSSSSSSSSSA"
    preview_frame(j)
    verified_send(j, intent, risk_utc(240), 1)
    window = j.wait(lambda: frame_named(j, title), "the confirmation's window")
    j.wait(lambda: j.state(j.wait_node("push button", send_text, within=window), "enabled"),
           "the details to be verified")
    preview = j.wait(lambda: frame_named(j, preview_title), "the preview")
    risk_window_on_top(j, title, "the confirmation as it comes", [("preview", preview)])

    # Window > Computer Use...: the panel opens beside the window, under it in the stack.
    j.click_on(None, translated(lang, "Shell.Menu.Window"), within=j.window)
    j.click_on("menu item", translated(lang, "Computer Use…"))
    panel = j.wait(lambda: computer_use_panel(j, lang), "the Computer Use panel")
    risk_window_on_top(j, title, "the panel opened from the Window menu",
                       [("panel", panel), ("preview", preview)])
    if boxes_meet(j.box(panel), j.box(frame_named(j, title))):
        raise JourneyFailed(f"the panel opened under the risk window, out of sight: the panel at "
                            f"{j.box(panel)}, the window at {j.box(frame_named(j, title))}")
    j.shot("panel-beside")

    # Minimised, then brought back by the panel's Show Confirmation.
    j.xdo("windowminimize", j.wait(lambda: x_window_named(j, title), "the window's X id"))
    j.wait(lambda: j.node("push button", show, within=computer_use_panel(j, lang) or j.window),
           "the panel to say that the minimised decision waits")
    j.click_on("push button", show, within=computer_use_panel(j, lang))
    j.wait(lambda: frame_named(j, title), "the panel's Show Confirmation to bring the window back")
    risk_window_on_top(j, title, "the window brought back from minimised by the panel",
                       [("preview", preview)])
    j.shot("after-minimise")

    # Unmapped by the desktop, then brought back by the preview's Show Confirmation.
    wid = j.wait(lambda: x_window_named(j, title), "the window's X id")
    j.xdo("windowunmap", wid)
    j.wait(lambda: j.node("push button", show, within=frame_named(j, preview_title)),
           "the preview to say that the unmapped decision waits")
    j.click_on("push button", show, within=frame_named(j, preview_title))
    j.wait(lambda: x_window_named(j, title) and viewable(j, x_window_named(j, title)),
           "the preview's Show Confirmation to map the window again")
    risk_window_on_top(j, title, "the window brought back from unmapped by the preview",
                       [("preview", preview)])

    # Sent to desktop 2, then brought back by the island's card.
    j.xdo("set_desktop_for_window", x_window_named(j, title), "1")
    j.wait(lambda: not viewable(j, x_window_named(j, title)), "the window to leave this desktop")
    j.wait(lambda: island(j) is not None, "the island")
    if not j.node("push button", show, within=island(j)):
        j.wait(lambda: j.text_of(island(j)) and translated(lang, "island.row.needsApproval")
               in j.text_of(island(j)), "the island's pill to say that a decision waits")
        j.click(*j.center(island(j)))
    j.click_on("push button", show, within=island(j))
    j.wait(lambda: x_window_named(j, title) and viewable(j, x_window_named(j, title)),
           "the island's card to bring the window back from desktop 2")
    risk_window_on_top(j, title, "the window brought back from desktop 2 by the island",
                       [("island", island(j)), ("preview", preview)])
    j.shot("after-desktop-2")

    # The preview dragged by its header over Deny and Send stays under the window.
    window = frame_named(j, title)
    deny = j.wait_node("push button", deny_text, within=window)
    dx, dy = j.center(deny)
    drag_window_by(j, frame_named(j, preview_title), (120, 14), (dx, dy))
    j.wait(lambda: boxes_meet(j.box(frame_named(j, preview_title)), j.box(deny)),
           "the preview dragged over Deny")
    risk_window_on_top(j, title, "the preview dragged over Deny and Send",
                       [("preview", frame_named(j, preview_title))])

    # A click on the main window does not bury it either.
    wx, wy, ww, wh = j.box(j.window)
    j.click(wx + 140, wy + wh * 2 // 3)
    j.wait(lambda: j.state(j.window, "active"), "the main window to take the click")
    risk_window_on_top(j, title, "a click on the main window")
    j.shot("after-click")

    # Deny from the keyboard still reaches it.
    j.click_node(frame_named(j, title))
    j.key("Escape")
    j.wait(lambda: '"deny"' in "".join(risk_decisions(j, intent)), "Escape to refuse the action")
    j.stop()


@journey("risk_window_above_own_windows")
def risk_window_above_own_windows_en(j):
    """While a confirmation waits its window stands above every window of the application's own in
    the desktop's stacking list: as it comes, with the Computer Use panel opened from the Window
    menu (beside it, not under it), brought back after it was minimised (the panel's Show
    Confirmation), unmapped (the preview's) or sent to desktop 2 (the island's), with the preview
    dragged over Deny and Send, and after a click on the main window."""
    risk_window_above_own_windows(j, "en")


@journey("risk_window_above_own_windows_ja")
def risk_window_above_own_windows_ja(j):
    """The same in Japanese: the risk window above the panel, the preview, the island and the main
    window after each way back."""
    risk_window_above_own_windows(j, "ja")


def net_wm_state(j, wid):
    return subprocess.run(["xprop", "-id", wid, "_NET_WM_STATE"], env=j.desktop.env,
                          capture_output=True, text=True).stdout


@journey("risk_window_expired_closes")
def risk_window_expired_closes(j):
    """A confirmation left unanswered until it runs out says that the action was not performed and
    offers Close (not two disabled buttons), which the keyboard reaches and which sends nothing;
    until then it stays above the Computer Use panel, the preview and the main window, also after
    a click on the main window, and the next confirmation comes above them all."""
    j.use_stub_control()
    j.start()
    title = "Confirm consequential action"
    intent = "cri_XXXXXXXXXXXXXXXXXXXXXA"
    # The agent at work with its preview and the panel open first: the confirmation's few
    # seconds start only once they show, however long a loaded machine takes to show them.
    preview_frame(j)
    computer_use_activity(j, 1, action_kind="click")
    preview = j.wait(lambda: frame_named(j, "Computer Use preview"), "the preview")
    open_computer_use_panel(j)
    panel = j.wait(lambda: computer_use_panel(j), "the Computer Use panel")
    verified_send(j, intent, risk_utc(6), 2)
    window = j.wait(lambda: frame_named(j, title), "the confirmation's window")
    j.wait_node("push button", "Send", within=window)
    risk_window_on_top(j, title, "the confirmation with the panel open",
                       [("panel", panel), ("preview", preview)])

    told = "This confirmation expired. Vantor will not perform the action."
    try:
        j.wait(lambda: told in j.text_of(frame_named(j, title)), "the expiry to be told", 20)
    finally:
        j.shot("expired")
    window = frame_named(j, title)
    close = j.wait_node("push button", "Close", within=window)
    if not j.state(close, "enabled"):
        raise JourneyFailed("the expired confirmation's Close is not enabled")
    offered = [b.name for b in j.nodes("push button", within=window)]
    if offered != ["Close"]:
        raise JourneyFailed(f"the expired confirmation offers {offered}, not Close alone")

    # Still above the others, and still asking to be kept above, after a click on the main window.
    wx, wy, ww, wh = j.box(j.window)
    j.click(wx + 140, wy + wh * 2 // 3)
    j.wait(lambda: j.state(j.window, "active"), "the main window to take the click")
    risk_window_on_top(j, title, "the expired window after a click on the main window")
    if "_NET_WM_STATE_ABOVE" not in net_wm_state(j, x_window_named(j, title)):
        raise JourneyFailed("the expired window no longer asks to be kept above: "
                            + net_wm_state(j, x_window_named(j, title)))

    # Close from the keyboard: the window goes, nothing is decided.
    j.click_node(j.wait_node(None, told, within=frame_named(j, title)))
    for _ in range(6):
        if j.state(j.node("push button", "Close", within=frame_named(j, title)), "focused"):
            break
        j.key("Tab")
    j.wait(lambda: j.state(j.node("push button", "Close", within=frame_named(j, title)),
                           "focused"), "Close to take the keyboard")
    j.key("space")
    j.wait(lambda: not frame_named(j, title), "Close to close the expired window")
    if risk_decisions(j, intent):
        raise JourneyFailed(f"closing the expired window decided: {risk_decisions(j, intent)}")

    # The next confirmation comes above the panel, the preview and the main window.
    intent = "cri_YYYYYYYYYYYYYYYYYYYYYA"
    verified_send(j, intent, risk_utc(120), 3, recipient="Bo")
    window = j.wait(lambda: frame_named(j, title), "the next confirmation's window")
    j.wait_node("push button", "Send", within=window)
    if not computer_use_panel(j):
        open_computer_use_panel(j)
    risk_window_on_top(j, title, "the next confirmation after an expiry",
                       [("panel", computer_use_panel(j)),
                        ("preview", frame_named(j, "Computer Use preview"))])
    j.shot("next")
    j.click_node(frame_named(j, title))
    j.key("Escape")
    j.wait(lambda: '"deny"' in "".join(risk_decisions(j, intent)), "Escape to refuse the action")
    j.stop()


def preview_frame_of(j, lease, frame_id="0123456789abcdef0123456789abcdef"):
    import base64
    png = base64.b64encode(subprocess.run(
        ["convert", "-size", "320x200", "xc:#3080c0", "png:-"], capture_output=True).stdout).decode()
    j.stub_control("POST", "/control/computer-use/frame", {
        "lease_id": lease, "frame_id": frame_id, "revision": 1, "png_base64": png,
        "width": 320, "height": 200, "cursor_x": 0.5, "cursor_y": 0.5})


@journey("preview_keeps_its_place")
def preview_keeps_its_place(j):
    """The preview the person dragged out of the corner by its header comes back where they put
    it: for the next run (another lease) and after a confirmation ran out (the preview hidden while
    the engine's state is fetched again), not in the bottom-right corner."""
    j.use_stub_control()
    j.start()
    preview_frame(j)
    computer_use_activity(j, 1)
    j.wait(lambda: j.node(None, "Type text", within=frame_named(j, "Computer Use preview")),
           "the preview of the first run")
    corner = j.wait(lambda: preview_window_place(j), "the preview on the screen")
    drag_window_by(j, frame_named(j, "Computer Use preview"), (160, 14),
                   (corner[0] + 160 - 500, corner[1] + 14 - 300))
    moved = j.wait(lambda: (lambda p: p if p and abs(p[0] - (corner[0] - 500)) <= 6
                            and abs(p[1] - (corner[1] - 300)) <= 6 else None)(
        preview_window_place(j)), "the preview to follow its header")

    def back_where_put(what):
        def check():
            place = preview_window_place(j)
            return place is not None and abs(place[0] - moved[0]) <= 4 \
                and abs(place[1] - moved[1]) <= 4
        try:
            j.wait(lambda: preview_window_place(j) is not None, f"the preview {what}")
            j.wait(check, f"the preview {what} where the person put it, at {moved}", 10)
        except JourneyFailed:
            raise JourneyFailed(f"the preview {what} is at {preview_window_place(j)}, not where "
                                f"the person put it ({moved}); its corner is {corner}")

    # The run ends; the next one (another lease) shows its preview where the person put it.
    computer_use_activity(j, 2, lease_state="terminal")
    j.wait(lambda: preview_window_place(j) is None, "the preview to go with the run")
    preview_frame_of(j, "lease-8")
    computer_use_activity(j, 3, lease_id="lease-8", session_id="session-8")
    back_where_put("of the next run")
    j.shot("next-run")

    # A confirmation that runs out: the engine's state is fetched again, the preview hidden
    # meanwhile, then shown again.
    intent = "cri_PPPPPPPPPPPPPPPPPPPPPA"
    j.stub_control("POST", "/control/computer-use/reply", {
        "method": "GET", "path": "/local/computer-use/risk-intents/" + intent, "status": 500,
        "body": '{"error":"down"}', "count": 5})
    computer_use_activity(j, 4, lease_id="lease-8", session_id="session-8", action_kind="click",
                          consequential_risk={"schema_version": 1, "required": True,
                                              "kind": "send", "intent_id": intent,
                                              "expires_at": risk_utc(5)})
    told = "This confirmation expired. Vantor will not perform the action."
    j.wait(lambda: told in j.text_of(frame_named(j, "Confirm consequential action") or j.window),
           "the confirmation to run out", 20)
    computer_use_activity(j, 5, lease_id="lease-8", session_id="session-8", action_kind="scroll")
    j.wait(lambda: j.node(None, "Scroll", within=frame_named(j, "Computer Use preview")),
           "the preview after the expiry")
    back_where_put("after the expiry")
    j.shot("after-expiry")
    j.stop()


@journey("island_paused_run")
def island_paused_run(j):
    """A computer-use run paused from its preview: the island, collapsed and expanded, says
    "Computer Use paused" (as the Computer Use panel titles it), not that the task is at work; the
    run resumed, it says "Working…" again."""
    j.use_stub_control()
    j.start()
    preview_frame(j)
    computer_use_activity(j, 1)
    preview = j.wait(lambda: frame_named(j, "Computer Use preview"), "the preview")
    j.wait(lambda: island(j) and "Working…" in j.text_of(island(j)),
           "the island to show the run at work")
    j.click_on("push button", "Pause", within=preview)
    j.wait(lambda: [c for c in j.stub_control("GET", "/control/computer-use/received")["controls"]
                    if c.get("action") == "pause"], "the pause to reach the engine")

    def says(word, what, absent=None):
        def check():
            text = island_words(j)
            return word in text and not (absent and absent in text)
        try:
            j.wait(check, what)
        except JourneyFailed:
            raise JourneyFailed(f"{what}: the island reads {island_words(j)!r}")
    says("Computer Use paused", "the collapsed island to say that the run is paused", "Working…")
    j.shot("paused-collapsed")
    j.click(*j.center(island(j)))
    j.wait(lambda: j.node(None, "Work in Mail", within=island(j)), "the island's row of the run")
    says("Computer Use paused", "the expanded island's row to say that the run is paused",
         "Working…")
    j.shot("paused-expanded")
    j.click_node(j.window)

    j.click_on("push button", "Resume", within=frame_named(j, "Computer Use preview"))
    says("Working…", "the island to say that the resumed run works again", "Computer Use paused")
    j.shot("resumed")
    j.stop()


@journey("meeting_island_after_refusal")
def meeting_island_after_refusal(j):
    """A first recording refused at its question ("Don't Allow"): the island says the meeting was
    not recorded, and the Meetings page lists no recording behind the question. The next
    recording, allowed, takes that word off the island, while it records and once its notes
    arrive."""
    j.start_sound_server()
    j.start_cloud()
    j.allow_microphone()
    j.start()
    refused = "The meeting was not recorded."
    question = "Record meetings?"
    j.click_on(None, "Meetings", within=j.window)
    j.wait_node(None, "Ready to record", within=j.window)
    j.click_on("push button", "Record Meeting", within=j.window)
    j.wait(lambda: j.node(None, question), "the recording's question")
    try:
        if j.node(None, "Recording meeting", within=j.window):
            raise JourneyFailed("the Meetings page lists a recording behind the question")
    finally:
        j.shot("question")
    j.click_on("push button", "Don't Allow")
    j.wait(lambda: refused in island_words(j), "the island to say the meeting was not recorded")
    if j.node(None, "Recording meeting", within=j.window):
        raise JourneyFailed("the refused recording is listed on the Meetings page")
    j.shot("refused")

    # Asked again, allowed: the island no longer says that the meeting was not recorded.
    j.click_on("push button", "Record Meeting", within=j.window)
    j.wait(lambda: j.node(None, question), "the question again")
    j.key("Return")
    j.wait_node("push button", "Stop Recording")
    j.wait(lambda: refused not in island_words(j),
           "the island to let the refusal go once a recording runs")
    j.play_into_microphone(2)
    j.click_on("push button", "Stop Recording", within=j.window)
    j.wait(lambda: j.node("list item", re.compile(r"^Meeting notes"), within=j.window),
           "the notes' task in the sidebar", 60)
    j.shot("notes")
    if refused in island_words(j):
        raise JourneyFailed(f"the island still says the meeting was not recorded after its notes "
                            f"arrived: {island_words(j)!r}")
    j.stop()


@journey("risk_window_above_quick_bar_and_dialogs")
def risk_window_above_quick_bar_and_dialogs(j):
    """While a confirmation waits, the quick bar opened with its shortcut and a dialog of the
    application's own (a project's custom colour) come under its window in the desktop's stacking
    list, not over it."""
    j.use_stub_control()
    j.start()
    title = "Confirm consequential action"
    intent = "cri_QQQQQQQQQQQQQQQQQQQQQA"
    verified_send(j, intent, risk_utc(240), 1)
    window = j.wait(lambda: frame_named(j, title), "the confirmation's window")
    j.wait_node("push button", "Send", within=window)
    risk_window_on_top(j, title, "the confirmation as it comes")

    j.key("ctrl+alt+super+k")
    bar = j.wait(lambda: quick_bar(j), "the quick bar", 20)
    risk_window_on_top(j, title, "the quick bar opened with its shortcut", [("quick bar", bar)])
    j.shot("quick-bar")
    j.key("Escape")
    j.wait(lambda: quick_bar(j) is None, "the quick bar to go")

    # Moved out of the way, as the person may move it, to reach the sheet's colours.
    j.xdo("windowmove", x_window_named(j, title), "880", "520")
    j.wait(lambda: j.box(frame_named(j, title))[0] >= 870, "the window moved aside")
    open_section(j, "Projects")
    j.click_on("push button", "New Project")
    j.click_on(None, "Custom color", within=j.window)
    dialog = j.wait(lambda: next((n for n in j.nodes("dialog") + j.nodes("frame")
                                  if n.name == "Custom color"), None), "the colour dialog")
    risk_window_on_top(j, title, "the project's colour dialog", [("colour dialog", dialog)])
    j.shot("colour-dialog")
    j.click_node(frame_named(j, title))
    j.key("Escape")
    j.wait(lambda: '"deny"' in "".join(risk_decisions(j, intent)), "Escape to refuse the action")
    j.stop()
