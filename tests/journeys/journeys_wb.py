# Journeys of the composer, the sends and their queue across a quit, and the transcript's actions.
# Read into journeys.py's namespace: its helpers (new_task, composer_text, queued_notice...) are
# used as they are there.


# ---- A send the engine never answered, and a message queued behind it, at quit ---------------

def held_send(j, words):
    """A start, and `words` sent in a new task while the stand-in engine holds the message's
    request, up to the engine having it."""
    j.use_stub_control()
    j.start()
    new_task(j)
    j.stub_control("POST", "/control/hold", {"name": "send", "method": "POST", "path": "/message",
                                              "timeout_ms": 60000})
    j.send(words)
    j.wait(lambda: j.stub_control("GET", "/control/requests?path=/message"),
           "the message's request held")


def held_send_kept_across_quit(j, keys):
    """Sends a message whose request the engine holds, queues one behind it, then quits (with
    `keys`, else SIGTERM); after a new start the new task's composer reads both, the held one
    first, and neither was sent again on its own nor reads as sent."""
    held_send(j, "Held words")
    j.wait_node("push button", re.compile(r"^Stop"), timeout=20)
    j.send("Queued words")
    try:
        j.wait(lambda: queued_notice(j), "the message queued")
    finally:
        j.shot("queued")
    # What the engine has had so far is forgotten: an engine that outlives the quit would still
    # list the held request after the start.
    j.stub_control("DELETE", "/control/requests")
    j.stop(keys)
    j.start()
    new_task(j)
    wait_composer_reads(j, "Held words\n\nQueued words", "both messages")
    sent = [r for r in j.stub_control("GET", "/control/requests?path=/message")
            if "words" in (r.get("body") or "")]
    if sent:
        raise JourneyFailed(f"a message was sent again after the start: {sent}")
    listed = [n.name for n in j.nodes("list item", within=j.window)
              if "words" in (n.name or "")]
    if listed:
        raise JourneyFailed(f"a conversation of the unsent message is listed: {listed}")
    if "words" in j.transcript_text():
        raise JourneyFailed("the new task reads a message as sent:\n" + j.transcript_text())
    sessions = os.path.join(j.work, "home", ".morvane", "sessions")
    for folder, _, files in os.walk(sessions):
        for name in files:
            with open(os.path.join(folder, name), errors="replace") as f:
                if "Held words" in f.read():
                    raise JourneyFailed(f"the engine kept the unanswered message in {name}")
    j.stop()


@journey("held_send_kept_at_quit")
def held_send_kept_at_quit(j):
    """A message the engine has not answered yet, and one queued behind it, when the person
    quits with Ctrl+Q: both wait in the new task's composer after a new start, in the order they
    were written, and nothing is sent again on its own."""
    held_send_kept_across_quit(j, "ctrl+q")


@journey("held_send_kept_at_sigterm")
def held_send_kept_at_sigterm(j):
    """The same when the session ends the application with SIGTERM."""
    held_send_kept_across_quit(j, None)


@journey("held_send_kept_at_window_close")
def held_send_kept_at_window_close(j):
    """The same when the person closes the window (with no tray to keep the application)."""
    held_send_kept_across_quit(j, "alt+F4")


# ---- Text over the composer's cap ------------------------------------------------------------

@journey("paste_over_limit_told")
def paste_over_limit_told(j):
    """102,400 characters pasted into the composer: the first 30,000 (a message's most) arrive,
    and the composer says, on screen and to a screen reader, how many were kept and how many left
    out; every key typed into the full message after that is refused and told the same way; a
    key that makes room again takes the notice away."""
    if shutil.which("xclip") is None:
        raise JourneyFailed("xclip is missing (scripts/setup installs it)")
    line = "Line of the long paste, with words enough to fill it up nicely.\n"
    words = (line * (102400 // len(line) + 1))[:102400]
    set_clipboard(j, words)
    j.start()
    field = new_task_composer_focused(j)
    shows = NoticeWatch(j)
    try:
        told_paste_and_keys(j, field, words, shows)
    finally:
        shows.close()
    j.stop()


def shown_words(j, words):
    """A node on screen that shows `words` (a pattern) to the eye: not a notice, which a screen
    reader reads and nothing draws."""
    return next((n for n in j.nodes(None, words, within=j.window)
                 if n.getRoleName() not in ("notification", "alert")), None)


def told_paste_and_keys(j, field, words, shows):
    part = re.compile(r"the first 30,000 of the 102,400 you added were kept, and the last "
                      r"72,400 were left out")
    mark = shows.mark()
    j.key("ctrl+v")
    try:
        j.wait(lambda: field.queryText().characterCount == 30000, "the paste cut to 30,000", 20)
        j.wait(lambda: shown_words(j, part), "the cut told on screen", 10)
        j.wait(lambda: any(part.search(n) for n in shows.since(mark)),
               "the cut told to the screen reader", 10)
    finally:
        j.shot("pasted")
    if not words.startswith(composer_text(j).replace("\u2029", "\n")):
        raise JourneyFailed("the composer does not hold the paste's first characters")
    full = re.compile(r"This message is full \(a message holds at most 30,000 characters\)")
    for n in (1, 2):
        mark = shows.mark()
        j.type("x")
        j.wait(lambda: any(full.search(n) for n in shows.since(mark)),
               f"refused key {n} told to the screen reader", 10)
        if not shown_words(j, full):
            raise JourneyFailed("the refused key is not told on screen")
        if field.queryText().characterCount != 30000 or "x" in composer_text(j)[-3:]:
            raise JourneyFailed("the refused key went into the message")
    j.shot("refused")
    j.key("BackSpace")
    j.wait(lambda: shown_words(j, full) is None and shown_words(j, part) is None,
           "the notice gone with room", 10)


# ---- Retry under an agent's reply ------------------------------------------------------------

def edits_asked(j):
    """The bodies of the edit requests the stand-in engine has had, in order."""
    import json
    return [json.loads(r.get("body") or "{}") for r in j.stub_control("GET", "/control/requests")
            if r["method"] == "POST" and r["path"].endswith("/edit")]


def retry_under(j, reply, asked, what):
    """Presses Retry under the reply with the text `reply`; the engine is asked to make the
    answer to the person's message `asked` anew (an edit of that message with its own words)."""
    before = len(edits_asked(j))
    hover_message(j, reply)
    j.click(*j.wait(action_of_message(j, reply, "Retry"), f"Retry under {what}", 15))
    j.wait(lambda: len(edits_asked(j)) > before, f"the engine asked again after {what}", 15)
    edit = edits_asked(j)[-1]
    if edit.get("new_content") != asked or not isinstance(edit.get("message_index"), int):
        raise JourneyFailed(f"Retry under {what} asked the engine {edit}, not the answer to "
                            f"{asked!r} anew")


@journey("retry_under_reply")
def retry_under_reply(j):
    """Retry under an agent's reply makes that reply anew from the person's message before it:
    under a finished reply the engine answers the message again and the conversation reads the
    message once with one answer; under a reply the person stopped half-way the message it
    answers is asked again."""
    j.use_stub_control()
    j.start()
    new_task(j)
    j.send("First question")
    j.wait(lambda: "Hello, world" in j.transcript_text(), "the reply")
    wait_turn_done(j)
    # The page offers its actions once the engine has the turn (its stored messages).
    retry_under(j, "Hello, world", "First question", "the finished reply")
    wait_turn_done(j)

    def once_answered():
        text = j.transcript_text()
        return text.count("First question") == 1 and text.count("Hello, world") == 1
    try:
        wait_transcript(j, once_answered, "the question once, with its answer made anew")
    finally:
        j.shot("regenerated")

    slow = "Tell me slowly [slow-stream]"
    j.send(slow)
    wait_transcript(j, lambda: len(pieces(j.transcript_text())) >= 3, "the reply under way")
    j.click_node(j.wait_node("push button", re.compile(r"^Stop"), timeout=20))
    wait_turn_done(j)
    wait_transcript(j, lambda: "Stopped" in j.transcript_text(), "the reply stopped")
    retry_under(j, re.compile(r"^Piece 1 of the reply"), slow, "the stopped reply")
    j.wait(lambda: j.node("push button", re.compile(r"^Stop")) is not None
           or len(pieces(j.transcript_text())) >= 30, "the reply made anew", 20)
    try:
        wait_transcript(j, lambda: j.transcript_text().count(slow) == 1
                        and j.transcript_text().count("First question") == 1,
                        "each question once after the second Retry")
    finally:
        j.shot("stopped-regenerated")
    j.stop()


# ---- Stop pressed twice ----------------------------------------------------------------------

@journey("stop_twice_types_nothing")
def stop_twice_types_nothing(j):
    """Stop reached with the keys and pressed twice quickly (Space, Space): the turn stops, and
    the second press types nothing into the message; the first letter typed afterwards goes
    into the message."""
    j.use_stub_control()
    j.start()
    new_task(j)
    j.send("Take a while [held]")
    stop = j.wait_node("push button", re.compile(r"^Stop"), timeout=20)
    j.wait(lambda: "Let me check that." in j.transcript_text(), "the turn under way")
    field = j.composer()
    j.click_node(field)
    for _ in range(12):
        if j.state(stop, "focused"):
            break
        j.key("Tab")
        j.wait(lambda: not j.state(field, "focused"), "the keyboard off the message", 5)
    else:
        raise JourneyFailed("Tab never reached Stop")
    j.xdo("key", "--delay", "30", "space", "space")
    try:
        wait_transcript(j, lambda: "Stopped" in j.transcript_text(), "the turn stopped")
        wait_turn_done(j)
        j.type("w")
        j.wait(lambda: composer_text(j) != "", "typing after the stop", 10)
    finally:
        j.shot("stopped")
    if composer_text(j) != "w":
        raise JourneyFailed(f"the message reads {composer_text(j)!r} after Stop pressed twice")
    j.stop()


@journey("held_send_kept_after_engine_killed")
def held_send_kept_after_engine_killed(j):
    """A message whose request the engine held when it was killed (it never answered, nor kept
    it) still reads in the conversation as cut off; the message queued behind it comes back to
    the composer; after Ctrl+Q and a new start both wait in the new task's composer in the order
    they were written, not sent again."""
    held_send(j, "Held words")
    j.wait_node("push button", re.compile(r"^Stop"), timeout=20)
    j.send("Queued words")
    j.wait(lambda: queued_notice(j), "the message queued")
    for pid in j.wait(lambda: engine_pids(j), "the engine's process"):
        os.kill(pid, signal.SIGKILL)
    wait_transcript(j, lambda: "Interrupted" in j.transcript_text(), "the send cut off", 30)
    wait_turn_done(j)
    j.stop("ctrl+q")
    j.start()
    new_task(j)
    wait_composer_reads(j, "Held words\n\nQueued words", "the words the engine never had")
    sent = [r for r in j.stub_control("GET", "/control/requests?path=/message")
            if "Held words" in (r.get("body") or "") or "Queued words" in (r.get("body") or "")]
    if sent:
        raise JourneyFailed(f"the message was sent again after the start: {sent}")
    j.stop()
