"""Journeys of the Computer Use panel's Open Task as a button, and of a skill without its
prompt."""


@journey("computer_use_open_task_keys")
def computer_use_open_task_keys(j):
    """The Computer Use panel's Open Task is a button like Pause and Stop beside it, drawn with its
    border and fill, not as bare words: Tab reaches it with its focus ring, a screen reader reads
    a button named "Open Task", and Space opens the run's task in the main window and hides the
    panel."""
    j.use_stub_control()
    j.start()
    computer_use_activity(j, 1)
    j.wait(lambda: island(j), "the island while the agent works")
    button = open_computer_use_panel(j)
    panel = j.wait(lambda: next((f for f in j.nodes("frame")
                                 if j.nodes("push button", "Open Task", within=f)), None),
                   "the Computer Use panel")
    for _ in range(8):
        if j.state(button, "focused"):
            break
        j.key("Tab")
        time.sleep(0.1)
    j.wait(lambda: j.state(j.node("push button", "Open Task", within=panel), "focused"),
           "the keyboard on Open Task", 10)
    j.shot("open-task-focused")
    x, y = j.center(j.node("push button", "Open Task", within=panel))
    j.xdo("mousemove", str(x), str(y))
    j.shot("open-task-hovered")
    j.key("space")
    j.wait(lambda: not j.nodes("push button", "Open Task"), "the panel hidden")
    j.wait(lambda: "Work in Mail" in j.transcript_text(), "the run's task in the main window")
    j.stop()


@journey("skill_without_its_prompt")
def skill_without_its_prompt(j):
    """A skill whose record the engine sends without its prompt: chosen on the Skills page, its
    detail says that it could not be loaded and the toast says in plain words that the data could
    not be read, never the decoder's words ("key not found at prompt: …"), in English and, after a
    restart (the engine keeps the record), in Japanese."""
    j.use_stub_control()
    j.start()
    j.stub_control("POST", "/control/skills", {"replace": True, "skills": [
        {"name": "weekly-notes", "description": "Sums up a week of notes",
         "source": "user", "install_source": "local"}]})
    for lang in ("en", "ja"):
        if lang != "en":
            j.stop()
            use_language(j, lang)
            j.start()
        open_section(j, translated(lang, "Customize"))
        open_section(j, translated(lang, "Skills"))
        j.click_on("list item", "weekly-notes", within=j.window)
        # The error presenter's own words, which it carries in each language.
        plain = {"en": "The data couldn't be read", "ja": "データを読み取れませんでした"}[lang]
        try:
            j.wait(lambda: plain in texts_read(j), f"the plain words of the toast ({lang})")
            j.wait_node(None, translated(lang, "Skills.Detail.LoadFailed"), within=j.window)
        finally:
            j.shot("toast-" + lang)
        leaked = [t for t in texts_read(j) if "key not found" in t or "no value for key" in t]
        if leaked:
            raise JourneyFailed(f"the decoder's words show: {leaked}")
    j.stop()
