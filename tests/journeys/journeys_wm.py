# Journeys of the keyboard's place after a skill is installed from its pane.
# Read into journeys.py's namespace: its helpers (open_section, choose_skills_tab, FocusWatch,
# landing_faults, settled_picture...) are used as they are there.


def press_held_then_let_go(j, watch, node):
    """A click on `node` in two halves, what the press told of the keyboard read while the node
    still shows (a button that goes as it acts is gone by the time anyone asks)."""
    x, y = j.center(node)
    j.xdo("mousemove", str(int(x)), str(int(y)), "mousedown", "1")
    j.wait(lambda: (watch.pump() or True) and bool(watch.landings), "the press told", 10)
    j.xdo("mouseup", "1")


@journey("skill_install_keeps_its_row")
def skill_install_keeps_its_row(j):
    """Install in an official skill's pane, the skill chosen with a click in its row, pressed
    with the pointer and then (for another skill) from the keys, and in a marketplace skill's
    pane with the pointer: as the button goes, the
    keyboard goes to the skill's own row, the selected one, which says it is installed, every
    focus event naming a control that shows (not the vanished button, not another row); the
    arrow keys go on from that row to the one beside it."""
    j.start()
    watch = FocusWatch(j)
    try:
        open_section(j, "Customize")
        open_section(j, "Skills")
        for tab, skill, by, arrow, beside in (("Official", "csv", "pointer", "Down", "pdf"),
                                              ("Official", "pdf", "keys", "Up", "csv"),
                                              ("Public store", "pdf-tools", "pointer", None, None)):
            choose_skills_tab(j, tab)
            j.click_on("list item", skill, within=j.window)
            j.wait(lambda: j.state(j.node("list item", skill, within=j.window), "selected"),
                   f"{skill} selected", 10)
            install = j.wait_node("push button", "Install", within=j.window)
            watch.pump()
            watch.landings.clear()
            if by == "pointer":
                press_held_then_let_go(j, watch, install)
            else:
                tab_to(watch, "push button", "Install", 20)
                watch.landings.clear()
                j.key("Return")
            what = f"Install of {skill} ({by})"
            j.wait(lambda: any("Installed" in (n.description or "")
                               for n in j.nodes("list item", skill, within=j.window)),
                   f"{skill} installed")
            settled_picture(watch)
            watch.pump()
            faults = landing_faults(j, list(watch.landings), what)
            if faults:
                raise JourneyFailed("\n  ".join(faults))
            last = watch.landings[-1][:2] if watch.landings else None
            if last != ("list item", skill):
                raise JourneyFailed(f"{what} left the keyboard on {last} (heard: "
                                    f"{[l[:2] for l in watch.landings]})")
            row = j.node("list item", skill, within=j.window)
            if not (j.state(row, "selected") and j.state(row, "focused")):
                raise JourneyFailed(f"after {what} the row {skill} is not the selected one "
                                    "with the keyboard")
            if arrow is None:
                continue
            moved = watch.next_focus([arrow])
            entry = focus_entry(moved) if moved else None
            if entry != ("list item", beside):
                raise JourneyFailed(f"{arrow} after {what} went to {entry}, not the row {beside}")
            j.shot(f"{skill}-installed")
    finally:
        watch.close()
    j.stop()


@journey("agent_filter_one_stop")
def agent_filter_one_stop(j):
    """The Agents page's All / Official filter is one Tab stop, the chosen one, as a radio group
    is: Tab from it goes past the other; the arrow keys choose the one beside it, round the
    ends, the keyboard (and its ring) going along, and a screen reader reads it checked."""
    j.start()
    watch = FocusWatch(j)
    try:
        open_section(j, "Customize")
        j.wait_node("radio button", "All", within=j.window)
        tab_to(watch, "radio button", "All", 40)
        after = focus_entry(watch.next_focus(["Tab"]))
        if after == ("radio button", "Official"):
            raise JourneyFailed("Tab from All stops at Official")
        back = focus_entry(watch.next_focus(["shift+Tab"]))
        if back != ("radio button", "All"):
            raise JourneyFailed(f"Shift+Tab back to the filter lands on {back}")
        for key, name in (("Right", "Official"), ("Right", "All"), ("Left", "Official")):
            node = keys_land(j, watch, [key], f"{key} in the filter", ("radio button", name))
            j.wait(lambda: j.state(node, "checked"), f"{name} read as checked", 10)
            lands_ringed(j, watch, node, f"{key} in the filter")
        before = focus_entry(watch.next_focus(["shift+Tab"]))
        if before == ("radio button", "All"):
            raise JourneyFailed("Shift+Tab from Official stops at All")
    finally:
        watch.close()
    j.stop()
