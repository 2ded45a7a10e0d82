"""Journeys of a decision that waits (an approval, a question, a computer-use confirmation) and of
how a turn ends, told alike on every surface: the transcript and its card, the sidebar's row
(its accessible text, as a screen reader reads it), the island, Home's Awaiting figure and its
Needs attention lane. Read into journeys.py's namespace."""

# ---- A decision that waits, and each way it stops waiting -----------------------------------------
#
# One table: how each kind of decision is asked and what every surface says while it waits; the
# ways it ends. Each pair is a journey of its own (the name says which), so that each stays within
# its time.

DECISION_SEEDED = "Check [approval] then [question]"

DECISIONS = {
    # card: the button the card offers while it waits; row and island: what the sidebar row and
    # the island say meanwhile (None: not told there); home: Home's entry that counts it.
    "approval": {"card": ALLOW_ONCE, "row": "Needs approval", "island": "Needs your approval",
                 "home": "bash needs approval"},
    "question": {"card": "Confirm choice", "row": "Needs input", "island": "Needs your answer",
                 "home": None},
    "question_after_edit": {"card": "Confirm choice", "row": "Needs input",
                            "island": "Needs your answer", "home": None},
    "question_after_retry": {"card": "Confirm choice", "row": "Needs input",
                             "island": "Needs your answer", "home": None},
    # The confirmation's own window is its card; while it shows, the island tells the task at
    # work, and only once the window is out of sight that a decision waits.
    "risk": {"card": None, "row": None, "island": None,
             "home": "Confirm consequential action in Mail"},
}

RISK_TITLE = "Confirm consequential action"
RISK_INTENT = "cri_WWWWWWWWWWWWWWWWWWWWWA"


def row_status(j, title):
    """The accessible description of the sidebar's row of the task (what a screen reader reads
    after its name), or None while there is no such row."""
    try:
        rows = j.nodes("list item", re.compile("^" + re.escape(title)), within=j.window)
        return rows[0].description or "" if rows else None
    except Exception:
        return None


def surfaces_say(j, words):
    """Whether any of the application's windows (the island among them) shows the words."""
    try:
        return any(words in (n.name or "") for n in j.nodes())
    except Exception:
        return False


def home_reads(j):
    """Home as a person reads it: the Awaiting figure and the texts of the page."""
    open_home(j)
    figure = j.wait_node("push button", "Awaiting", within=j.window)
    return int(figure.description or "0"), texts_read(j) + [
        n.name or "" for n in j.nodes("push button", within=j.window)]


def open_home(j):
    j.click_on("list item", "Home", within=j.window)
    j.wait_node("push button", "Awaiting", within=j.window)


def home_counts(j, awaiting, entry, what):
    """Waits until Home's Awaiting figure is `awaiting` and its Needs attention lane lists the
    entry (or, with `awaiting` 0, no longer lists it, and does not say nothing waits while
    something does)."""
    def agrees():
        figure, texts = home_reads(j)
        listed = entry is not None and any(entry in text for text in texts)
        if awaiting:
            return figure == awaiting and (entry is None or listed)
        return figure == 0 and not listed
    try:
        j.wait(agrees, f"Home to count {awaiting} waiting {what}", 10)
    except JourneyFailed:
        figure, texts = home_reads(j)
        raise JourneyFailed(f"Home {what}: Awaiting {figure}, reads {texts}")


def ask(j, kind, ending):
    """Starts the decision of the kind (one that will be left to expire asks for less time),
    and waits until it waits."""
    if kind == "risk":
        j.stub_control("POST", "/control/computer-use/reply", {
            "method": "GET", "path": "/local/computer-use/risk-intents/" + RISK_INTENT,
            "status": 500, "body": '{"error":"down"}', "count": 5})
        preview_frame(j)
        computer_use_activity(j, 1, action_kind="click", consequential_risk={
            "schema_version": 1, "required": True, "kind": "send", "intent_id": RISK_INTENT,
            "expires_at": risk_utc(6 if ending == "expired" else 120)})
        j.wait(lambda: frame_named(j, RISK_TITLE), "the confirmation's window")
        return "Work in Mail"
    if kind in ("question_after_edit", "question_after_retry"):
        j.click_on("list item", re.compile("^" + re.escape(DECISION_SEEDED)), within=j.window)
        wait_transcript(j, lambda: "Done." in j.transcript_text(), "the kept conversation")
        if kind == "question_after_edit":
            edit_message(j, DECISION_SEEDED, "Check again [approval] then [question]")
        else:
            hover_message(j, DECISION_SEEDED)
            j.click(*j.wait(action_of_message(j, DECISION_SEEDED, "Retry"), "Retry", 10))
        j.click_node(j.wait_node("push button", ALLOW_ONCE, within=j.transcript(), timeout=30))
        j.wait_node("push button", "Confirm choice", within=j.transcript(), timeout=30)
        return DECISION_SEEDED
    new_task(j)
    asked = "List the folder [approval]" if kind == "approval" else "Ask me [question]"
    j.send(asked)
    j.wait_node("push button", DECISIONS[kind]["card"], within=j.transcript(), timeout=30)
    return asked


def end_decision(j, kind, ending):
    """Ends the waiting decision the way named."""
    if ending == "killed":
        for pid in j.wait(lambda: engine_pids(j), "the engine's process"):
            os.kill(pid, signal.SIGKILL)
        return
    if kind == "risk":
        if ending == "answered":
            j.click_on("push button", "Deny", within=frame_named(j, RISK_TITLE))
        elif ending == "stop":
            open_computer_use_panel(j)
            j.click_on("push button", "Stop", within=j.wait(
                lambda: next((f for f in j.nodes("frame")
                              if j.nodes("push button", "Open Task", within=f)), None),
                "the Computer Use panel"))
        elif ending == "expired":
            j.wait(lambda: "This confirmation expired" in j.text_of(frame_named(j, RISK_TITLE)),
                   "the confirmation to expire", 20)
        return
    if ending == "stop":
        j.click_node(j.wait_node("push button", re.compile(r"^Stop")))
    elif kind == "approval":
        j.click_node(j.wait_node("push button", ALLOW_ONCE, within=j.transcript()))
    else:
        answer_question_card(j)


def settled_transcript(j, kind, ending):
    """The transcript and the card once the decision no longer waits: no card offers an answer,
    and the turn reads as it ended."""
    if kind == "risk":
        def gone():
            shown = frame_named(j, RISK_TITLE)
            if ending == "expired":
                return shown is not None and "until you decide" not in j.text_of(shown)
            return shown is None
        j.wait(gone, f"the confirmation's window to tell that it is over ({ending})", 15)
        return
    said = {"answered": "Allowed once" if kind == "approval" else "Response sent",
            "stop": "Stopped", "killed": "Interrupted"}[ending]
    card = DECISIONS[kind]["card"]
    wait_transcript(j, lambda: said in j.transcript_text()
                    and j.node("push button", card, within=j.transcript()) is None,
                    f"the transcript to read {said!r} with no card that takes an answer", 20)


def decision_ends(j, kind, ending):
    """The table's case: the decision of `kind` asked, seen waiting where each surface tells it,
    then ended by `ending`; every surface then agrees that nothing waits, without a restart."""
    decision = DECISIONS[kind]
    j.use_stub_control()
    if kind in ("question_after_edit", "question_after_retry"):
        write_session_index(j, {"kept-1": {"id": "kept-1", "title": DECISION_SEEDED,
                                           "created_at": risk_utc(-60), "msg_count": 2}})
    j.start()
    title = ask(j, kind, ending)
    try:
        if decision["row"]:
            j.wait(lambda: decision["row"] in (row_status(j, title) or ""),
                   f"the sidebar row to read {decision['row']!r}", 10)
        if decision["island"]:
            j.wait(lambda: surfaces_say(j, decision["island"]),
                   f"the island to say {decision['island']!r}", 10)
    finally:
        j.shot("waits")
    # Home counts what waits as the Awaiting figure counts an approval; a question is not one.
    if kind == "risk" or (kind == "approval" and ending == "answered"):
        home_counts(j, 1, decision["home"], "while it waits")
        if kind != "risk":
            j.click_on("list item", re.compile("^" + re.escape(title)), within=j.window)
            j.wait_node("push button", decision["card"], within=j.transcript(), timeout=15)
    told_before = len(j.heard("notice"))
    end_decision(j, kind, ending)
    try:
        settled_transcript(j, kind, ending)
        if kind != "risk" and ending in ("stop", "killed"):
            # A screen reader is told the end as the transcript shows it, never as completed.
            said = {"stop": "Stopped", "killed": "Interrupted"}[ending]
            j.wait(lambda: said in [n[2] for n in j.heard("notice")[told_before:]],
                   f"the turn's end told as {said!r}", 10)
            told = [n[2] for n in j.heard("notice")[told_before:]]
            if "Completed" in told:
                raise JourneyFailed(f"a turn that ended {ending} was told as {told}")
        for words in ("Needs your approval", "Needs your answer"):
            j.wait(lambda: not surfaces_say(j, words), f"the island no longer to say {words!r}",
                   10)
        if decision["row"]:
            j.wait(lambda: decision["row"] not in (row_status(j, title) or decision["row"]),
                   f"the sidebar row no longer to read {decision['row']!r}", 10)
    finally:
        j.shot("settled")
    # Without waiting for a killed engine to be back: what it was asking went with it.
    home_counts(j, 0, decision["home"], f"once it is {ending}")
    j.shot("home")
    j.stop()


@journey("decision_approval_answered")
def decision_approval_answered(j):
    """An approval that waits is counted on Home, told on the sidebar row and the island; allowed
    on its card, it is gone from all of them."""
    decision_ends(j, "approval", "answered")


@journey("decision_approval_stop")
def decision_approval_stop(j):
    """An approval whose turn is stopped: "Stopped", no card, and no surface says it waits."""
    decision_ends(j, "approval", "stop")


@journey("decision_approval_killed")
def decision_approval_killed(j):
    """An approval whose engine is killed: "Interrupted", no card, and no surface says it
    waits."""
    decision_ends(j, "approval", "killed")


@journey("decision_question_answered")
def decision_question_answered(j):
    """A question answered on its card: its row and the island no longer wait for an answer."""
    decision_ends(j, "question", "answered")


@journey("decision_question_stop")
def decision_question_stop(j):
    """A question whose turn is stopped is gone from every surface."""
    decision_ends(j, "question", "stop")


@journey("decision_question_killed")
def decision_question_killed(j):
    """A question whose engine is killed is gone from every surface."""
    decision_ends(j, "question", "killed")


@journey("decision_question_after_edit_answered")
def decision_question_after_edit_answered(j):
    """The question of an edited message (after its approval is allowed), answered."""
    decision_ends(j, "question_after_edit", "answered")


@journey("decision_question_after_edit_stop")
def decision_question_after_edit_stop(j):
    """The question of an edited message, its turn stopped: gone from every surface."""
    decision_ends(j, "question_after_edit", "stop")


@journey("decision_question_after_edit_killed")
def decision_question_after_edit_killed(j):
    """The question of an edited message, its engine killed: "Interrupted" with no card that
    still takes answers, and no surface says it waits, as for a message sent afresh."""
    decision_ends(j, "question_after_edit", "killed")


@journey("decision_question_after_retry_answered")
def decision_question_after_retry_answered(j):
    """The question of a retried message (after its approval is allowed), answered."""
    decision_ends(j, "question_after_retry", "answered")


@journey("decision_question_after_retry_stop")
def decision_question_after_retry_stop(j):
    """The question of a retried message, its turn stopped: gone from every surface."""
    decision_ends(j, "question_after_retry", "stop")


@journey("decision_question_after_retry_killed")
def decision_question_after_retry_killed(j):
    """The question of a retried message, its engine killed: gone from every surface."""
    decision_ends(j, "question_after_retry", "killed")


@journey("decision_risk_answered")
def decision_risk_answered(j):
    """A computer-use confirmation that waits is counted on Home (Awaiting and Needs attention);
    denied, it is counted no longer."""
    decision_ends(j, "risk", "answered")


@journey("decision_risk_stop")
def decision_risk_stop(j):
    """A confirmation whose work is stopped from the Computer Use panel is counted no longer."""
    decision_ends(j, "risk", "stop")


@journey("decision_risk_killed")
def decision_risk_killed(j):
    """A confirmation whose engine is killed is counted no longer."""
    decision_ends(j, "risk", "killed")


@journey("decision_risk_expired")
def decision_risk_expired(j):
    """A confirmation left until it expires says so, and Home counts it no longer."""
    decision_ends(j, "risk", "expired")


# ---- Status words that are true -----------------------------------------------------------------

@journey("tool_step_runs_until_its_result")
def tool_step_runs_until_its_result(j):
    """A step whose tool still runs reads as running (its tool's name, no "0.0s"), also once a
    message the person sent is taken into the turn meanwhile; its result then completes that
    same step, which reads as one finished step with its time, not as a second one."""
    j.use_stub_control()
    j.start()
    new_task(j)
    asked = "Work on it [tool-held]"
    j.send(asked)
    wait_transcript(j, lambda: "Reading file" in j.transcript_text(), "the tool at work", 20)
    j.send("And another thing")
    j.wait_node(None, re.compile(r"^Queued \("), within=j.window, timeout=10)
    try:
        shown = j.transcript_text()
        if "0.0s" in shown or "1 step" in shown:
            raise JourneyFailed(f"the step reads as finished while its tool runs: {shown!r}")
    finally:
        j.shot("running")
    j.stub_control("POST", "/control/turns/release", {"name": "tool"})
    wait_turn_done(j)

    def one_step():
        shown = j.transcript_text()
        if "And another thing" not in shown or "Hello, world" not in shown:
            return False
        before, after = shown.split(asked, 1)[1].split("And another thing", 1)
        return "1 step" in before and "0.0s" not in before and "step" not in after
    try:
        wait_transcript(j, one_step, "one finished step with its time, before the message taken "
                        "into the turn", 10)
    finally:
        j.shot("finished")
    j.stop()


def sprite_colours(j, path, box):
    """How many pixels of `box` in a picture are of the island's finished green and of its
    amber of a row that stopped short (or waits)."""
    x, y, w, h = (int(v) for v in box)
    got = subprocess.run(["convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "txt:-"],
                         capture_output=True, text=True).stdout
    green = amber = 0
    for line in got.splitlines():
        found = re.search(r"\((\d+),(\d+),(\d+)", line)
        if not found:
            continue
        r, g, b = (int(v) for v in found.groups())
        green += abs(r - 87) < 30 and abs(g - 201) < 30 and abs(b - 138) < 30
        amber += abs(r - 245) < 30 and abs(g - 163) < 30 and abs(b - 92) < 30
    return green, amber


@journey("island_stopped_is_no_success")
def island_stopped_is_no_success(j):
    """A turn the person stopped reads "Stopped" on the island with the mark of a task that
    stopped short, not the green check of one that finished; the next turn that finishes has
    that check."""
    j.start()
    new_task(j)
    j.send("Take your time [long]")
    j.click_node(j.wait_node("push button", re.compile(r"^Stop"), timeout=20))
    wait_transcript(j, lambda: "Stopped" in j.transcript_text(), "the stopped turn's marker")

    def marked(words, wanted):
        def check():
            shown = island(j)
            if shown is None or words not in j.text_of(shown):
                return None
            green, amber = sprite_colours(j, j.shot(words.lower()), j.box(shown))
            return (green, amber) if (amber > 20 and green < 5 if wanted == "amber"
                                      else green > 20 and amber < 5) else None
        return check
    j.wait(marked("Stopped", "amber"), "the island's stopped row drawn as stopped short", 15)
    j.send("And now finish")
    wait_turn_done(j)
    j.wait(marked("Finished", "green"), "the island's finished row drawn with its check", 15)
    j.stop()


@journey("unkept_turn_marked")
def unkept_turn_marked(j):
    """A first message the engine refuses (its sessions folder unwritable) names nothing; the
    next message's turn, which the engine cannot store mid-way, says so in the banner, on the
    island and, where it ended, "Interrupted", which stays in the conversation read again; the
    header and the sidebar name the task after the message that was kept."""
    j.use_stub_control()
    j.start()
    new_task(j)
    sessions = os.path.join(j.work, "home", ".morvane", "sessions")
    os.makedirs(sessions, exist_ok=True)
    lock_folder(sessions, True)
    try:
        j.send("Not kept here")
        j.wait(lambda: "Not kept here" in composer_text(j), "the refused words back", 20)
    finally:
        lock_folder(sessions, False)
    j.click_node(j.composer())
    j.key("ctrl+a", "BackSpace")
    running = "Keep going [held]"
    j.send(running)
    wait_transcript(j, lambda: "Let me check that." in j.transcript_text().split(running, 1)[-1],
                    "the turn under way")
    lock_folder(sessions, True)
    try:
        j.stub_control("POST", "/control/turns/release", {"name": "held"})
        j.wait(lambda: surfaces_say(j, "cannot store the session"), "the engine's reason", 20)
        try:
            wait_transcript(j, lambda: "Interrupted" in j.transcript_text().split(running, 1)[-1],
                            "the turn's end marked where it ended")
            j.wait(lambda: surfaces_say(j, "This task didn't finish."), "the island to tell it")
        finally:
            j.shot("unkept")
    finally:
        lock_folder(sessions, False)

    def named_as_kept():
        return (j.node(None, "Not kept here", within=j.window) is None
                and j.node("list item", re.compile(r"^Keep going"), within=j.window) is not None)
    j.wait(named_as_kept, "the task named after the message that was kept", 10)
    new_task(j)
    j.click_on("list item", re.compile(r"^Keep going"), within=j.window)
    try:
        wait_transcript(j, lambda: "Interrupted" in j.transcript_text().split(running, 1)[-1],
                        "the marker in the conversation read again")
        j.wait(named_as_kept, "the header named after the kept message", 10)
    finally:
        j.shot("reopened")
    j.stop()
