# Journeys of the agent editor, the agents page, the New Agent sheet, the skill and avatar
# pickers, and the Projects page with its New Project sheet and inline editor.


def engine_display_name(j, name):
    return engine_get(j, "/agents/" + name).get("display_name")


def editor_back(j):
    """The agent editor's Back (the sidebar of Customize has one too: the editor's is the one
    further right)."""
    return j.wait(lambda: max(j.nodes("push button", "Back", within=j.window),
                              key=lambda n: j.box(n)[0], default=None), "the editor's Back")


@journey("agent_editor_held_while_saving")
def agent_editor_held_while_saving(j):
    """An agent's save the engine holds cannot be called back, so nothing offers to discard it:
    Back is dimmed and Escape stays, and a sidebar row pressed meanwhile waits for the answer,
    never asking "Discard them?"; the engine keeps the name, and the page asked for then shows.
    A save the engine refuses a moment later keeps what was typed, and the agent asked for
    meanwhile is asked about only then; Discard there is what the engine keeps (its old name).
    Global Defaults asks before it drops an edit."""
    import json
    path = agent_save_held(j)
    name = path[len("/agents/"):]
    j.wait(lambda: len(stub_requests(j, "PUT", path)) == 1, "the save at the engine")
    j.wait_node("push button", "Saving…", within=j.window)
    if j.state(editor_back(j), "enabled"):
        raise JourneyFailed("Back can be pressed while the engine saves the agent")
    j.key("Escape")
    j.click_on("list item", "Skills", within=j.window)
    watched_staying(j, lambda: (j.node("push button", "Saving…", within=j.window) is not None
                                and not names_show(j, "You have unsaved changes. Discard them?")),
                    "the editor was left, or Discard offered, while the engine saved")
    j.shot("held")
    j.stub_control("POST", "/control/release", {"name": "put"})
    j.wait(lambda: engine_display_name(j, name) == "Night Writer", "the name the engine keeps")
    j.wait_node("push button", "Create skill", within=j.window)
    if names_show(j, "You have unsaved changes. Discard them?"):
        raise JourneyFailed("a saved agent's editor asks to discard its changes")

    # Refused after a moment, with another agent asked for meanwhile.
    open_section(j, "Agents")
    j.click_on("list item", "Night Writer", within=j.window)
    j.click_on("push button", "Edit", within=j.window)
    fill(j, j.wait_node("text", "Agent name", within=j.window), "Day Writer")
    release = refusal_held(j, "PUT", path, 500, json.dumps({"error": "cannot store the agent"}),
                           "refused")
    j.click_on("push button", "Save", within=j.window)
    j.wait_node("push button", "Saving…", within=j.window)
    j.click_on("list item", "Main", within=j.window)
    watched_staying(j, lambda: not names_show(j, "You have unsaved changes. Discard them?"),
                    "Discard offered while the engine saves")
    release()
    j.wait(lambda: names_show(j, "Couldn't save the agent: cannot store the agent"),
           "the refusal told")
    alert = j.wait_node("dialog", "Unsaved Changes")
    typed = j.text_of(j.wait_node("text", "Agent name", within=j.window))
    if "Day Writer" not in typed:
        raise JourneyFailed(f"the typed name went with the refusal: it reads {typed!r}")
    j.shot("refused-then-asked")
    j.click_on("push button", "Discard", within=alert)
    j.wait(lambda: j.node("text", "Agent name", within=j.window) is None, "the editor closed")
    if engine_display_name(j, name) != "Night Writer":
        raise JourneyFailed(f"after Discard the engine holds {engine_display_name(j, name)!r}")
    j.wait(lambda: j.state(j.node("list item", "Main", within=j.window), "selected"),
           "the agent asked for selected")

    # Global Defaults asks first; Cancel keeps the edit.
    j.click_on("list item", "Night Writer", within=j.window)
    j.click_on("push button", "Edit", within=j.window)
    fill(j, j.wait_node("text", "Agent name", within=j.window), "Evening Writer")
    j.click_on("push button", "Global Defaults", within=j.window)
    alert = j.wait_node("dialog", "Unsaved Changes")
    j.click_on("push button", "Cancel", within=alert)
    typed = j.text_of(j.wait_node("text", "Agent name", within=j.window))
    if "Evening Writer" not in typed:
        raise JourneyFailed(f"Global Defaults took the edit: the name reads {typed!r}")
    j.stop()


@journey("new_agent_return_twice")
def new_agent_return_twice(j):
    """A name typed in the New Agent sheet and Return pressed twice at once: the agent is made,
    its editor opens on it with the keyboard on its Back, and the second Return neither leaves
    the new agent nor asks about changes (after another agent's editor was open and edited,
    too). A name the engine cannot store is refused in words, with its reason."""
    import json
    j.use_stub_control()
    j.start()
    new_agent_from(j, "Copy Writer")
    fill(j, j.wait_node("text", "Agent name", within=j.window), "Copy Writer Two")
    j.click_on("push button", "Create agent", within=j.window)
    j.click_on("menu item", "Create manually")
    if names_show(j, "You have unsaved changes. Discard them?"):
        j.click_on("push button", "Discard", within=j.wait_node("dialog", "Unsaved Changes"))
    j.click_on("push button", "Start from scratch")
    j.wait_node("push button", "Create")
    j.type("Refused One")
    j.stub_control("POST", "/control/fail", {
        "method": "POST", "path": "/agents", "status": 500, "count": 1,
        "body": json.dumps({"error": "cannot store the agent"})})
    j.key("Return")
    j.wait(lambda: names_show(j, "Couldn't create the agent: cannot store the agent"),
           "the refusal in words")
    if names_show(j, "Daemon error"):
        raise JourneyFailed("the New Agent sheet shows the wire's \"Daemon error\"")
    j.key("Escape")
    j.wait(lambda: j.node("dialog", "New Agent") is None, "the New Agent sheet closed")
    for scratch_name in ("Quick One", "Quick Two"):
        j.click_on("push button", "Create agent", within=j.window)
        j.click_on("menu item", "Create manually")
        if names_show(j, "You have unsaved changes. Discard them?"):
            j.click_on("push button", "Discard", within=j.wait_node("dialog", "Unsaved Changes"))
        j.click_on("push button", "Start from scratch")
        j.wait_node("push button", "Create")
        j.type(scratch_name)
        j.key("Return", "Return")
        field = j.wait_node("text", "Agent name", within=j.window)
        j.wait(lambda: scratch_name in j.text_of(field), f"the editor on {scratch_name}")
        j.wait(lambda: j.state(editor_back(j), "focused"), "the keyboard on the editor's Back")
        watched_staying(j, lambda: not names_show(j, "You have unsaved changes. Discard them?")
                        and j.node("text", "Agent name", within=j.window) is not None,
                        "the second Return asked about changes or left the new agent")
    j.shot("new-agent")
    j.stop()


@journey("focus_stays_in_sight")
def focus_stays_in_sight(j):
    """Return on a Projects row keeps the keyboard on the row (the next Tab goes on from it,
    not to New Task); in the agent editor, Done in the skill picker after ticking a skill puts
    the keyboard back on Select Skills…, where it shows, and Return there opens the picker
    again rather than leaving Customize; the default folder's chooser opens with the keyboard
    on its name field."""
    j.start()
    open_section(j, "Projects")
    j.click_on("push button", "New Project")
    fill(j, j.wait_node("text", "Name", within=j.window), "Allotment")
    j.click_on("push button", "Save")
    row = j.wait_node("list item", "Allotment", within=j.window)
    watch = FocusWatch(j)
    try:
        tab_to(watch, "list item", "Allotment", 30)
        watch.next_focuses(["Return"], timeout=2)
        j.wait(lambda: j.state(row, "focused"), "the row keeping the keyboard after Return")
        after = watch.next_focus(["Tab"])
        entry = after is not None and focus_entry(after)
        if not entry or entry == ("push button", "New Task"):
            raise JourneyFailed(f"Tab after Return on the row goes to {entry}")

        open_section(j, "Customize")
        install_official(j, "csv")
        new_agent_from(j, "Copy Writer")
        j.click_node(agent_skill_switch(j, "csv"))
        j.wait(lambda: j.state(j.node("check box", "csv"), "checked"), "the skill chosen")
        sheet = j.wait_node("dialog", "Skills")
        done = j.wait_node("push button", "Done", within=sheet)
        watch.pump()
        watch.landings.clear()
        j.click_node(done)
        j.wait(lambda: j.node("dialog", "Skills") is None, "the picker closed")
        select = j.wait_node("push button", "Select Skills…", within=j.window)
        j.wait(lambda: j.state(select, "focused"), "the keyboard back on Select Skills…")
        x, y, w, h = j.box(select)
        wx, wy, ww, wh = j.box(j.window)
        if not (w > 0 and wx <= x and x + w <= wx + ww and wy <= y and y + h <= wy + wh):
            raise JourneyFailed(f"Select Skills… has the keyboard at {(x, y, w, h)}, out of "
                                f"the window {(wx, wy, ww, wh)}")
        watch.pump()
        heard = [landing for landing in watch.landings
                 if landing[0] == "push button" and landing[1] == "Select Skills…"]
        for _, _, place, showing in heard:
            if place is None or not showing or place[2] <= 0 or (place[0], place[1]) == (0, 0):
                raise JourneyFailed(f"the focus was told on a Select Skills… that does not "
                                    f"show: {heard}")
        j.key("Return")
        j.wait_node("dialog", "Skills")
        if j.node("push button", "Save", within=j.window) is None:
            raise JourneyFailed("Return on Select Skills… left the editor")
        j.key("Escape")
        j.wait(lambda: j.node("dialog", "Skills") is None, "the picker closed")

        # The default folder's chooser opens with the keyboard in it, on its name field
        # (the form scrolled back up to it).
        save_x, save_y = j.center(j.wait_node("push button", "Save", within=j.window))
        j.hover(save_x - 150, save_y + 200)
        _, top, _, height = j.box(j.window)

        def choose():
            node = j.node("push button", "Choose…", within=j.window)
            if node is not None and top + 40 < j.box(node)[1] < top + height - 40:
                return node
            j.xdo("click", "4")
            return None
        j.click_node(j.wait(choose, "the default folder's Choose…"))
        chooser = j.wait_node("dialog", "Choose Folder")
        j.wait(lambda: any(j.state(n, "focused")
                           for n in j.nodes("text", "File or folder name", within=chooser)),
               "the keyboard in the folder chooser's name field")
        j.key("Escape")
        j.wait(lambda: j.node("dialog", "Choose Folder") is None, "the chooser closed")
    finally:
        watch.close()
    j.stop()


def window_id(j):
    return subprocess.run(["xdotool", "getactivewindow"], env=j.desktop.env,
                          capture_output=True, text=True).stdout.strip()


def sized(j, width, height):
    """The application's window at that size, laid out."""
    subprocess.run(["xdotool", "windowsize", "--sync", window_id(j), str(width), str(height)],
                   env=j.desktop.env)
    j.wait(lambda: abs(j.box(j.window)[2] - width) < 4 and abs(j.box(j.window)[3] - height) < 4,
           f"the window at {width}x{height}")


def inside(inner, outer):
    x, y, w, h = inner
    ox, oy, ow, oh = outer
    return w > 0 and h > 0 and x >= ox and y >= oy and x + w <= ox + ow and y + h <= oy + oh


@journey("new_project_sheet_low_window")
def new_project_sheet_low_window(j):
    """The New Project sheet in a 900x500 window: inside the window, Save and Cancel in view
    and named, a scroll bar where its fields are cut; Tab walks its fields into view, and a
    refusal shown under them keeps the field with the keyboard in view (its words those of the
    store's error); Save keeps its name while it has the keyboard."""
    import json
    j.use_stub_control()
    j.start()
    sized(j, 900, 500)
    open_section(j, "Projects")
    j.click_on("push button", "New Project")
    sheet = j.wait_node("dialog", "New Project")
    fill(j, j.wait_node("text", "Name", within=sheet), "Allotment")
    window = j.box(j.window)

    def laid_out():
        return (inside(j.box(sheet), window)
                and all(inside(j.box(j.wait_node("push button", name, within=sheet)),
                               j.box(sheet)) for name in ("Cancel", "Save")))
    try:
        j.wait(laid_out, "the sheet and its Save inside the window", timeout=10)
    finally:
        j.shot("low-sheet")
    bars = [n for n in j.nodes("scroll bar", within=sheet) if j.box(n)[3] > 0]
    if not bars:
        raise JourneyFailed("the sheet's fields are cut with no scroll bar")
    j.stub_control("POST", "/control/fail", {
        "method": "POST", "path": "/projects", "status": 500, "count": 1, "delay_ms": 1500,
        "body": json.dumps({"error": "disk full"})})
    watch = FocusWatch(j)
    try:
        tab_to(watch, "text", "Instructions", 20)
        j.type("Water on Sundays")
        save = tab_to(watch, "push button", "Save", 10)
        if (save.name or "") != "Save":
            raise JourneyFailed(f"the focused Save reads {save.name!r}")
        # Dimmed while it saves, Save hands the keyboard to a control that shows and is
        # named, and a refusal gives it back.
        watch.pump()
        watch.landings.clear()
        j.key("Return")
        j.wait(lambda: names_show(j, "Daemon error (500): disk full"), "the refusal shown")
        watch.pump()
        for role, name, place, showing in watch.landings:
            if not name or not showing:
                raise JourneyFailed(f"while the project was made the keyboard was told on an "
                                    f"unnamed or hidden {role} {name!r}: {watch.landings}")
        j.wait(lambda: any(j.state(n, "focused")
                           for n in j.nodes("push button", "Save", within=sheet)),
               "the keyboard back on Save after the refusal")
        field = tab_to(watch, "text", "Instructions", 20)

        def above_refusal():
            # The fields scroll above the refusal's line: the field in view lies whole
            # between the sheet's top and that line.
            sx, sy, sw, _ = j.box(sheet)
            line = j.node("label", "Daemon error (500): disk full", within=sheet)
            return line is not None and inside(j.box(field), (sx, sy, sw, j.box(line)[1] - sy))
        j.wait(above_refusal, "Instructions in view above the refusal")
        j.wait(lambda: inside(j.box(j.wait_node("push button", "Save", within=sheet)),
                              j.box(sheet)), "Save in view with the refusal")
        j.shot("low-sheet-refused")
    finally:
        watch.close()
    j.stop()


@journey("project_editor_refused_after_leaving")
def project_editor_refused_after_leaving(j):
    """A project renamed in its inline editor while the engine answers 500 three seconds later:
    left for Home while it saves, the refusal is told there; back on Projects the editor is
    open on the project with the typed name and the reason, and the engine still has the old
    name. Another project asked for while it saves waits, and is asked about after a
    refusal."""
    import json
    j.use_stub_control()
    j.start()
    open_section(j, "Projects")
    for project in ("Allotment", "Orchard"):
        j.click_on("push button", "New Project")
        fill(j, j.wait_node("text", "Name", within=j.wait_node("dialog", "New Project")),
             project)
        j.click_on("push button", "Save", within=j.wait_node("dialog", "New Project"))
        j.wait_node("list item", project, within=j.window)
    ids = {p["name"]: p["id"] for p in engine_get(j, "/projects")["projects"]}
    j.click_on("list item", "Allotment", within=j.window)
    j.click_on("push button", "Edit", within=j.window)
    fill(j, j.wait_node("text", "Name", within=j.window), "Vegetable Patch")
    saved = "/projects/" + ids["Allotment"]
    refused = json.dumps({"error": "disk full"})
    release = refusal_held(j, "PUT", saved, 500, refused, "refused-1")
    j.click_on("push button", "Save", within=j.window)
    j.wait(lambda: len(stub_requests(j, "PUT", saved)) == 1, "the save at the engine")
    open_section(j, "Home")
    release()
    j.wait(lambda: names_show(j, "Vegetable Patch", "disk full"), "the refusal told on Home")
    j.shot("told-on-home")
    open_section(j, "Projects")
    field = j.wait_node("text", "Name", within=j.window)
    j.wait(lambda: "Vegetable Patch" in j.text_of(field), "the typed name back in the editor")
    j.wait(lambda: names_show(j, "disk full"), "the reason beside it")
    if engine_get(j, "/projects")["projects"][0]["name"] not in ("Allotment", "Orchard"):
        raise JourneyFailed("the engine changed the refused project")
    j.shot("kept")

    # Another project asked for while it saves waits for the answer.
    release = refusal_held(j, "PUT", saved, 500, refused, "refused-2")
    j.click_on("push button", "Save", within=j.window)
    j.wait(lambda: len(stub_requests(j, "PUT", saved)) == 2, "the second save at the engine")
    j.click_on("list item", "Orchard", within=j.window)
    watched_staying(j, lambda: j.node("dialog", "Unsaved Changes") is None,
                    "Discard offered while the engine saves", seconds=1)
    release()
    alert = j.wait_node("dialog", "Unsaved Changes", timeout=10)
    if "Vegetable Patch" not in j.text_of(j.wait_node("text", "Name", within=j.window)):
        raise JourneyFailed("the typed name went with the second refusal")
    j.click_on("push button", "Cancel", within=alert)
    j.click_on("push button", "Save", within=j.window)
    j.click_on("list item", "Orchard", within=j.window)
    j.wait(lambda: j.state(j.node("list item", "Orchard", within=j.window), "selected"),
           "the project asked for selected once saved")
    names = {p["name"] for p in engine_get(j, "/projects")["projects"]}
    if names != {"Vegetable Patch", "Orchard"}:
        raise JourneyFailed(f"the engine holds {names}")
    j.stop()


@journey("agent_prompt_caret_in_sight")
def agent_prompt_caret_in_sight(j):
    """An agent's System Prompt taller than the editor's view, in a 900x500 window: the keyboard
    coming to it shows the line its caret is on, what is typed at its end stays in sight, and
    after the wheel has taken the view away the next letter brings it back; the arrows at the
    prompt's first and last line stay in it (no other agent, no question about unsaved
    changes)."""
    j.use_stub_control()
    j.start()
    sized(j, 900, 500)
    new_agent_from(j, "Copy Writer")
    watch = FocusWatch(j)
    prompt = tab_to(watch, "text", "System Prompt", 20)
    if j.box(prompt)[3] <= j.box(j.window)[3] // 2:
        raise JourneyFailed(f"the prompt is {j.box(prompt)[3]} px tall: not taller than its view")

    def view():
        # The editor's scrolling form, as far as its scroll bar reaches (the one right of the
        # prompt).
        px = j.box(prompt)[0]
        bars = [j.box(n) for n in j.nodes("scroll bar", within=j.window)
                if j.box(n)[3] > 0 and j.box(n)[0] > px]
        if not bars:
            raise JourneyFailed("the editor's form shows no scroll bar")
        return min(bars, key=lambda b: b[0] - px)

    # The bridge gives no caret's place: the caret is on the prompt's first line, then on its
    # last, so the prompt's top, then its bottom, is what must be in sight.
    def end_in_sight(bottom):
        x, y, w, h = j.box(prompt)
        _, top, _, height = view()
        line = y + h - 36 if bottom else y
        return line >= top and line + 36 <= top + height

    try:
        j.wait(lambda: end_in_sight(False), "the caret's first line in sight as the keyboard comes "
               "to the prompt", 10)
        j.key("ctrl+End")
        for n in range(8):
            j.key("Return")
            j.type(f"line {n}")
        j.wait(lambda: end_in_sight(True), "the line typed at the prompt's end in sight", 10)
        x, y, w, h = j.box(prompt)
        j.hover(x + w // 2, max(y, view()[1]) + 20)
        for _ in range(12):
            j.xdo("click", "4")
        j.wait(lambda: not end_in_sight(True), "the wheel taking the view up", 10)
        j.type("x")
        j.wait(lambda: end_in_sight(True), "the view back at the caret after a letter", 10)
    finally:
        j.shot("prompt-caret")
    for keys in (("ctrl+Home", "Up"), ("ctrl+End", "Down")):
        for key in keys:
            j.key(key)
        time.sleep(0.5)
        if j.node("push button", "Discard"):
            raise JourneyFailed(f"{' then '.join(keys)} in the prompt asked about unsaved changes")
        if not j.state(prompt, "focused"):
            raise JourneyFailed(f"{' then '.join(keys)} took the keyboard from the prompt")
    j.stop()
