# Journeys of the engine's supervision, the masked addresses and the texts around them. Read
# into journeys.py's namespace: its helpers (journey, JourneyFailed, free_port, new_task...) are
# at hand here.


def port_taken_line(j):
    """The window's line that names the engine's port as taken by a program."""
    return re.compile(r"^Port %s is in use by " % re.escape(j.env["VANTOR_ENGINE_PORT"]))


def engine_started_with_port_freed(j, what):
    """Waits, without a restart, for the window the engine's start opens, and checks that no
    crash was told on the way."""
    j.wait_node("push button", "New Task", timeout=25)
    shown = " ".join(node.name for node in j.nodes("label"))
    if "crashed" in shown or "Retry" in shown:
        raise JourneyFailed(f"{what}: the window told a crash: {shown[:300]}")


@journey("engine_port_never_answers")
def engine_port_never_answers(j):
    """A program that takes connections on the engine's port and never answers them is named
    in the window within the engine's health window, not after the minute a request may wait;
    once it has gone the engine starts by itself, with no Retry pressed."""
    import threading
    held = socket.socket()
    held.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    held.bind(("127.0.0.1", int(j.env["VANTOR_ENGINE_PORT"])))
    held.listen(16)
    taken = []
    stop = threading.Event()

    def accept():
        held.settimeout(0.2)
        while not stop.is_set():
            try:
                taken.append(held.accept()[0])
            except OSError:
                pass

    acceptor = threading.Thread(target=accept, daemon=True)
    acceptor.start()
    try:
        began = time.monotonic()
        j.start(until=("label", port_taken_line(j)))
        told = time.monotonic() - began
        j.shot("named")
        # The application's start takes some seconds of its own; the minute a request may wait
        # is far beyond.
        if told > 30:
            raise JourneyFailed(f"the taken port was told after {told:.0f} s")
        if not j.node("label", re.compile(r"^The engine cannot start while another program")):
            raise JourneyFailed("no word of what to do beside the taken port")
    finally:
        stop.set()
        acceptor.join()
        for each in taken:
            each.close()
        held.close()
    engine_started_with_port_freed(j, "after the silent program went")
    j.shot("started")
    j.stop()


@journey("engine_port_busy_at_start")
def engine_port_busy_at_start(j):
    """A connection of another program bound to the engine's port at start (nothing listens
    there, yet the engine cannot bind it) is told as the port in use, by the program's name,
    never as a crash; once the connection has gone the engine starts by itself, with no Retry
    pressed."""
    far = socket.socket()
    far.bind(("127.0.0.1", free_port()))
    far.listen(1)
    holder = socket.socket()
    holder.bind(("127.0.0.1", int(j.env["VANTOR_ENGINE_PORT"])))
    holder.connect(far.getsockname())
    far_end = far.accept()[0]
    try:
        j.start(until=("label", port_taken_line(j)))
        j.shot("named")
        # Passes go on while the connection stays, and never count it as a crash.
        deadline = time.monotonic() + 8
        while time.monotonic() < deadline:
            shown = " ".join(node.name for node in j.nodes("label"))
            if "crashed" in shown or not j.node("label", port_taken_line(j)):
                raise JourneyFailed(f"the taken port gave way to: {shown[:300]}")
            time.sleep(0.5)
    finally:
        # Closed by the far end first: the system then keeps nothing of the connection on the
        # engine's port, as when a server ends a client's connection.
        far_end.close()
        holder.recv(1)
        holder.close()
        far.close()
    engine_started_with_port_freed(j, "after the connection went")
    j.shot("started")
    j.stop()


@journey("session_index_untitled")
def session_index_untitled(j):
    """Tasks the engine keeps with a title that is no text (null, a number, a list) or with a
    message count written as text are listed beside the others, the untitled ones as "Untitled
    task", and open their conversation from the list as every task does."""
    import datetime
    import json
    folder = os.path.join(j.work, "home", ".morvane", "sessions")
    os.makedirs(folder, exist_ok=True)
    at = "2027-01-01T10:00:00.000Z"
    now = datetime.datetime.now(datetime.timezone.utc)
    entries = {}
    titles = {1: "Chore A", 2: None, 3: 42, 4: ["a", "b"], 5: "Counted in words"}
    for n, title in titles.items():
        id_ = f"idx-{n}"
        # The conversation's own file says what it is about, whatever its title.
        messages = [{"role": "user", "content": f"Question number {n}"},
                    {"role": "assistant", "content": [{"type": "text", "text": "Done."}]}]
        with open(os.path.join(folder, id_ + ".json"), "w") as f:
            json.dump({"id": id_, "title": title, "messages": messages,
                       "message_meta": [{"timestamp": at}] * 2, "created_at": at,
                       "updated_at": at}, f)
        created = (now - datetime.timedelta(seconds=60 - n)).strftime("%Y-%m-%dT%H:%M:%S.000Z")
        entries[id_] = {"id": id_, "title": title, "created_at": created,
                        "msg_count": "two" if n == 5 else 2}
    write_session_index(j, entries)
    j.start()
    for title in ("Chore A", "Counted in words"):
        j.wait_node("list item", re.compile("^" + title), within=j.window, timeout=20)
    j.wait(lambda: len(j.nodes("list item", "Untitled task", within=j.window)) == 3,
           "three untitled tasks in the list")
    j.shot("listed")
    # Each opens its own conversation: newest first, the list title, the number, the null.
    for row, n in zip(j.nodes("list item", "Untitled task", within=j.window), (4, 3, 2)):
        j.click_node(row)
        j.wait(lambda: f"Question number {n}" in j.transcript_text(),
               f"the conversation of untitled task {n}", 15)
    j.shot("opened")
    j.stop()


def everything_said(j, within):
    """What the nodes below `within` show and tell a screen reader: their texts, names and
    descriptions, also of those not on screen."""
    said = [j.text_of(within)]
    for node in [within] + j.nodes(within=within, showing=False):
        try:
            said += [node.name or "", node.description or ""]
        except Exception:
            pass
    return "\n".join(said)


@journey("mcp_list_masks_secrets")
def mcp_list_masks_secrets(j):
    """MCP servers saved with a password and a token in their address, and a key in the link of
    their arguments, are listed by their host and path with those masked, on screen and in the
    accessibility tree, light and dark alike; the engine's configuration keeps them as typed."""
    import json
    secrets = ("s3cret", "abc123", "k3y999")
    servers = {
        "remote-notes": {"type": "http",
                         "url": "https://user:s3cret@host.example/x?token=abc123&q=1"},
        "remote-bridge": {"command": "npx",
                          "args": ["-y", "mcp-remote", "https://host.example/sse?key=k3y999"]},
    }
    folder = os.path.join(j.env["XDG_DATA_HOME"], "orlo-stub")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "config.json"), "w") as f:
        json.dump({"global": {"mcp_servers": servers}}, f)
    j.start()
    open_section(j, "Customize")
    open_section(j, "MCP Servers")
    # The configured servers, below the catalogue's: found by their name.
    j.click_node(j.wait_node("text", "Search MCP servers", within=j.window))
    j.type("remote")
    shown_url = "https://user:••••@host.example/x?token=••••&q=••••"
    j.wait(lambda: names_show(j, "remote-notes", "remote-bridge", shown_url,
                              "https://host.example/sse?key=••••"), "the two servers, masked")
    j.shot("masked")
    said = everything_said(j, j.window)
    for secret in secrets:
        if secret in said:
            line = next(line for line in said.split("\n") if secret in line)
            raise JourneyFailed(f"the MCP list tells {secret!r}: {line[:200]}")
    # What is kept is what was typed.
    with open(os.path.join(folder, "config.json")) as f:
        kept = json.load(f)["global"]["mcp_servers"]
    if kept["remote-notes"]["url"] != servers["remote-notes"]["url"]:
        raise JourneyFailed(f"the engine's configuration changed: {kept['remote-notes']}")
    j.stop()
