# Journeys of the composer, the sends and their queue across a quit, and the transcript's actions.
# Read into journeys.py's namespace: its helpers (new_task, composer_text, queued_notice...) are
# used as they are there.


# ---- A send the engine never answered, and a message queued behind it, at quit ---------------

def held_send_kept_across_quit(j, keys):
    """Sends a message whose request the engine holds, queues one behind it, then quits (with
    `keys`, else SIGTERM); after a new start the new task's composer reads both, the held one
    first, and neither was sent again on its own nor reads as sent."""
    j.use_stub_control()
    j.start()
    new_task(j)
    j.stub_control("POST", "/control/hold", {"name": "send", "method": "POST", "path": "/message",
                                              "timeout_ms": 60000})
    j.send("Held words")
    j.wait(lambda: j.stub_control("GET", "/control/requests?path=/message"),
           "the message's request held")
    j.wait_node("push button", re.compile(r"^Stop"), timeout=20)
    j.send("Queued words")
    try:
        j.wait(lambda: queued_notice(j), "the message queued")
    finally:
        j.shot("queued")
    j.stop(keys)
    j.start()
    new_task(j)
    kept = "Held words\n\nQueued words"

    def composer_lines():
        # The text field tells its line breaks as paragraph separators.
        return composer_text(j).replace("\u2029", "\n")
    try:
        j.wait(lambda: composer_lines() == kept, "both messages in the composer after the start",
               20)
    except JourneyFailed:
        raise JourneyFailed(f"the composer reads {composer_lines()!r} after the start, not "
                            f"{kept!r}")
    finally:
        j.shot("kept")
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
