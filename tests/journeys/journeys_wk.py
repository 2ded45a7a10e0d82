# Journeys of what the person wrote or chose kept and told: messages taken back at quit longer
# than one message holds, the send button pressed twice from the keys, the shortcut recorder's
# refusal, where the keyboard starts in Settings and Customize, and a save told once. Read into
# journeys.py's namespace (its helpers and @journey are at hand here).


def drawn_words(j, words):
    """A node on screen that shows `words` (a pattern) to the eye: not a notice, which a screen
    reader reads and nothing draws."""
    return next((n for n in j.nodes(None, words, within=j.window)
                 if n.getRoleName() not in ("notification", "alert")), None)


def told_since(shows, mark, words):
    """Whether a notice saying `words` (a pattern) came into sight since `mark`."""
    return any(words.search(name) for name in shows.since(mark))


def long_words(what, count):
    """`count` characters of lines of words, numbered, with no blank at either end."""
    lines, n = [], 0
    while sum(len(line) for line in lines) < count + 100:
        n += 1
        lines.append(f"Line {n:05d} of the {what}, with words enough to fill it up.\n")
    return "".join(lines)[:count - 1] + "."


def paste_into(j, field, words):
    """Pastes `words` into the empty composer `field` and waits until it holds them all."""
    set_clipboard(j, words)
    j.key("ctrl+v")
    j.wait(lambda: field.queryText().characterCount == len(words),
           f"the composer holding the {len(words)} characters pasted", 20)


# ---- Messages taken back at quit, longer than a message ------------------------------------

@journey("draft_over_limit_kept_whole")
def draft_over_limit_kept_whole(j):
    """A send of 20,000 characters the engine holds and 15,000 queued behind it, then Ctrl+Q:
    after a new start the new task's composer holds both whole (35,002 characters, more than the
    30,000 a message holds), and says so on screen and to a screen reader, with by how much; the
    Send button is dimmed and says why; Return sends nothing and tells it again; shortened, the
    message is sent."""
    if shutil.which("xclip") is None:
        raise JourneyFailed("xclip is missing (scripts/setup installs it)")
    held, queued = long_words("held message", 20000), long_words("queued message", 15000)
    joined = held + "\n\n" + queued
    j.use_stub_control()
    j.start()
    field = new_task_composer_focused(j)
    j.stub_control("POST", "/control/hold", {"name": "send", "method": "POST", "path": "/message",
                                              "timeout_ms": 60000})
    paste_into(j, field, held)
    j.key("Return")
    j.wait(lambda: j.stub_control("GET", "/control/requests?path=/message"),
           "the message's request held")
    j.wait_node("push button", re.compile(r"^Stop"), timeout=20)
    field = j.composer()
    paste_into(j, field, queued)
    j.key("Return")
    try:
        j.wait(lambda: queued_notice(j), "the message queued")
    finally:
        j.shot("queued")
    j.stub_control("DELETE", "/control/requests")
    j.stop("ctrl+q")

    j.start()
    shows = NoticeWatch(j)
    try:
        mark = shows.mark()
        new_task(j)
        field = j.composer()
        try:
            j.wait(lambda: field.queryText().characterCount == len(joined),
                   "both messages whole in the composer after the start", 20)
        finally:
            j.shot("kept-whole")
        if composer_text(j).replace("\u2029", "\n") != joined:
            raise JourneyFailed("the composer does not read the two messages as they were written")
        over = re.compile(r"^A message holds at most 30,000 characters: this one has 35,002\. "
                          r"Shorten it by 5,002 to send it\.$")
        j.wait(lambda: drawn_words(j, over), "the length told on screen", 10)
        j.wait(lambda: told_since(shows, mark, over), "the length told to the screen reader", 10)
        send = j.wait_node("push button", "Send", within=j.window)
        if j.state(send, "enabled") or not over.search(send.description or ""):
            raise JourneyFailed(f"the Send button is offered as it is (description "
                                f"{send.description!r}) for a message it cannot send")
        mark = shows.mark()
        # On the message's last line in sight, just above the words under it: the field is as
        # tall as all its lines, and its middle may lie far above the window.
        _, notice_y, _, _ = j.box(drawn_words(j, over))
        field_x, _, field_width, _ = j.box(field)
        j.click(field_x + field_width / 2, notice_y - 20)
        j.key("ctrl+End")
        j.key("Return")
        j.wait(lambda: told_since(shows, mark, over), "Return told the length again", 10)
        if any("Line 00001" in (r.get("body") or "")
               for r in j.stub_control("GET", "/control/requests?path=/message")):
            raise JourneyFailed("the message longer than a message holds was sent")
        if field.queryText().characterCount != len(joined):
            raise JourneyFailed("Return changed the message it did not send")
        # Shortened within the most, it leaves.
        j.key("ctrl+a")
        j.type("Shortened at last")
        j.wait(lambda: drawn_words(j, over) is None, "the length notice gone", 10)
        j.key("Return")
        j.wait(lambda: "Shortened at last" in j.transcript_text(), "the shortened message sent")
    finally:
        shows.close()
    j.stop()


# ---- Send pressed twice from the keys --------------------------------------------------------

def tab_to_send(j, stop_too=False):
    """From the composer, Tab until the Send button has the keyboard; returns it."""
    field = j.composer()
    for _ in range(12):
        send = j.node("push button", "Send", within=j.window)
        if send is not None and j.state(send, "focused"):
            return send
        j.key("Tab")
        j.wait(lambda: not j.state(field, "focused"), "the keyboard off the message", 5)
    raise JourneyFailed("Tab never reached Send")


@journey("send_twice_stops_nothing")
def send_twice_stops_nothing(j):
    """Send reached with the keys and pressed twice quickly (Space, Space): the message is sent
    and the turn it starts runs on (the second press, landing on the button once it says Stop,
    stops nothing), the keyboard is in the message and nothing was typed there; the same for a
    message queued behind the running turn. The next letter goes into the message."""
    j.use_stub_control()
    j.start()
    field = new_task_composer_focused(j)
    for message, sent in (("Take a while [held]", lambda: "Let me check that." in
                           j.transcript_text()),
                          ("Behind it", lambda: queued_notice(j))):
        j.click_node(field)
        j.type(message)
        j.wait(lambda: composer_text(j) == message, "the message typed", 10)
        tab_to_send(j)
        j.xdo("key", "--delay", "30", "space", "space")
        j.wait(sent, f"{message!r} sent", 20)
        # Keys are taken in order: the letter typed after both presses shows they are handled.
        j.type("w")
        try:
            j.wait(lambda: composer_text(j) != "", "typing after the send", 10)
        finally:
            j.shot("sent-twice")
        if composer_text(j) != "w":
            raise JourneyFailed(f"the message reads {composer_text(j)!r} after Send pressed "
                                "twice")
        if stub_requests(j, "POST", "/cancel") or "Stopped" in j.transcript_text():
            raise JourneyFailed(f"the second press after {message!r} stopped the turn")
        field = j.composer()
        if not j.state(field, "focused"):
            raise JourneyFailed("the keyboard is not in the message after the send")
        j.key("BackSpace")
        j.wait(lambda: composer_text(j) == "", "the letter taken away", 10)
    j.stop()


# ---- The shortcut recorder's refusal ---------------------------------------------------------

@journey("hotkey_without_modifier_told")
def hotkey_without_modifier_told(j):
    """The quick panel's hotkey recorder given a key without Ctrl, Alt or Super (K, Shift+K)
    says why it took nothing, on screen and to a screen reader, and goes on recording; the next
    combination with Ctrl and Alt is recorded and the reason goes."""
    j.start()
    shows = NoticeWatch(j)
    watch = FocusWatch(j)
    try:
        j.key("ctrl+comma")
        j.wait_node("list item", "General", within=j.window)
        tab_to(watch, "push button", re.compile(r"^Quick panel hotkey: "))
        j.key("space")
        recording = "Quick panel hotkey: Type Shortcut"
        j.wait_node("push button", recording, within=j.window)
        needs = re.compile(r"^A shortcut needs Ctrl, Alt or Super: press the key with one of "
                           r"them, or Escape to stop\.$")
        for keys in ("k", "shift+k"):
            mark = shows.mark()
            j.key(keys)
            try:
                j.wait(lambda: told_since(shows, mark, needs),
                       f"{keys} refused, told to the screen reader", 10)
                j.wait(lambda: drawn_words(j, needs), f"{keys} refused, told on screen", 10)
            finally:
                j.shot("refused")
            field = j.node("push button", recording, within=j.window)
            if field is None or not j.state(field, "focused"):
                raise JourneyFailed(f"the recorder stopped recording after {keys}")
            if not needs.search(field.description or ""):
                raise JourneyFailed(f"the recorder's button does not say why: "
                                    f"{field.description!r}")
        j.key("ctrl+alt+j")
        j.wait_node("push button", "Quick panel hotkey: Ctrl+Alt+J", within=j.window, timeout=10)
        j.wait(lambda: drawn_words(j, needs) is None, "the reason gone once recorded", 10)
    finally:
        shows.close()
        watch.close()
    j.stop()


# ---- Where the keyboard starts in Settings and Customize -------------------------------------

def keyboard_lands_on(j, watch, role, name, what):
    """Waits until the keyboard's last place is the `role` node named `name`, selected, and
    fails with where it went instead."""
    def landed():
        watch.pump()
        return bool(watch.seen) and focus_entry(watch.seen[-1]) == (role, name)
    try:
        j.wait(landed, f"the keyboard on {name} after {what}", 10)
    except JourneyFailed:
        raise JourneyFailed(f"{what} left the keyboard on "
                            f"{[focus_entry(n) for n in watch.seen[-3:]]}, not on {name}")
    node = watch.seen[-1]
    if not j.state(node, "selected"):
        raise JourneyFailed(f"{what} left the keyboard on {name}, which is not the section shown")
    return node


@journey("submenu_keyboard_on_section")
def submenu_keyboard_on_section(j):
    """Settings opened with a click (the account menu's Settings, View plans) and Customize
    clicked give the keyboard to the section they show (General, the plans' section, Agents),
    never to Back, where a Space would leave them at once; from the keys (Ctrl+Comma) Settings
    starts at its first control, Back, as every page opened from the keys does."""
    j.start()
    watch = FocusWatch(j)
    try:
        for row, section in (("Settings", "General"), ("View plans", None)):
            watch.seen.clear()
            j.click_on("push button", "Account", within=j.window)
            j.click_on("menu item", row)
            if section is None:
                section = j.wait(lambda: next(
                    (n.name for n in j.nodes("list item", within=j.window)
                     if j.state(n, "selected") and n.name != "General"), None),
                    "the section View plans opens")
            keyboard_lands_on(j, watch, "list item", section, f"the account menu's {row}")
            j.shot("settings-" + section)
            j.click_on("push button", "Back", within=j.window)
            j.wait_node("push button", "New Task", within=j.window)
        watch.seen.clear()
        j.click_node(j.wait_node("list item", "Customize", within=j.window))
        keyboard_lands_on(j, watch, "list item", "Agents", "Customize clicked")
        j.key("space")
        j.wait_node("list item", "Agents", within=j.window)
        if j.node("list item", "Browser", within=j.window) is None:
            raise JourneyFailed("Space on the section Customize opened with left Customize")
        watch.seen.clear()
        j.key("ctrl+comma")
        def on_back():
            watch.pump()
            return bool(watch.seen) and focus_entry(watch.seen[-1]) == ("push button", "Back")
        j.wait(on_back, "Ctrl+Comma starting Settings at Back", 10)
    finally:
        watch.close()
    j.stop()


# ---- "Saved and applied", told once -------------------------------------------------------

@journey("saved_and_applied_told_once")
def saved_and_applied_told_once(j):
    """An MCP server added in Customize, switched off and saved again from its sheet: the save,
    which applies at once, says "Saved and applied" to a screen reader once, as its toast comes, and not again while
    the toast stands, as it goes or as the page is left and shown again."""
    j.start()
    j.listen()
    shows = NoticeWatch(j)
    try:
        add_mcp_server(j, "garden-files", "-y garden-files-mcp")
        # Only its row, in sight.
        fill(j, j.wait_node("text", "Search MCP servers", within=j.window), "garden")
        j.wait(lambda: j.node("check box", "X", within=j.window) is None, "the list narrowed")
        said = re.compile(r"^Saved and applied$")
        # The add's own word gone first, so that only the next save's is counted.
        j.wait(lambda: drawn_words(j, re.compile(r"^Saved")) is None, "the add's toast gone", 20)
        mark = shows.mark()
        named_before = len(j.heard("notice", said))
        j.click_on("check box", "garden-files", within=j.window)
        j.wait(lambda: not j.state(j.node("check box", "garden-files", within=j.window),
                                   "checked"), "the server switched off")
        j.click_on("push button", "Edit", within=j.window)
        j.click_on("push button", "Save", within=j.window)
        j.wait(lambda: told_since(shows, mark, said), "Saved and applied told")
        j.shot("saved-and-applied")
        j.wait(lambda: drawn_words(j, said) is None, "the toast gone", 20)
        open_section(j, "Browser")
        open_section(j, "MCP Servers")
        j.wait_node("push button", "Add Server", within=j.window)
        told = [name for name in shows.since(mark) if said.search(name)]
        named = len(j.heard("notice", said)) - named_before
        if len(told) != 1 or named > 1:
            raise JourneyFailed(f"told {len(told)} times as it showed, named {named} times")
    finally:
        shows.close()
    j.stop()
