# Journeys of requests the engine still holds when the application quits.
# Read into journeys.py's namespace: its helpers (conversation_to_share, new_agent_from, fill,
# stub_requests...) are used as they are there.


def quit_while_held(j, method, path, keys):
    """Quits (with `keys`, else SIGTERM) while the stand-in engine holds the request of `method`
    to `path` it has had once: the application ends cleanly (j.stop fails on a sanitizer's
    report), and a new start sends nothing of it again on its own."""
    j.wait(lambda: len(stub_requests(j, method, path)) == 1, f"the {method} {path} at the engine")
    j.shot("held")
    # What the engine has had so far is forgotten: an engine that outlives the quit would still
    # list the held request after the start.
    j.stub_control("DELETE", "/control/requests")
    j.stop(keys)
    j.start()
    sent = stub_requests(j, method, path)
    if sent:
        raise JourneyFailed(f"the held {method} {path} was sent again after the start: {sent}")
    j.stop()


@journey("held_share_ends_at_quit")
def held_share_ends_at_quit(j):
    """A share the engine has not answered when the person quits with Ctrl+Q: the application
    ends cleanly, and the share is not asked for again after a new start."""
    j.use_stub_control()
    j.start()
    _, share_path = conversation_to_share(j)
    j.stub_control("POST", "/control/hold", {"name": "share", "method": "POST",
                                             "path": share_path})
    j.click_on("push button", "Share", within=j.window)
    j.wait_node("dialog", "Sharing this conversation…")
    quit_while_held(j, "POST", share_path, "ctrl+q")


@journey("held_agent_save_ends_at_quit")
def held_agent_save_ends_at_quit(j):
    """An agent's save the engine holds when the session ends the application with SIGTERM: the
    application ends cleanly, and the save is not sent again after a new start."""
    path = agent_save_held(j)
    j.wait_node("push button", "Saving…", within=j.window)
    quit_while_held(j, "PUT", path, None)


@journey("held_schedule_create_ends_at_quit")
def held_schedule_create_ends_at_quit(j):
    """A new schedule the engine is still making when the person closes the window: the
    application ends cleanly, and the schedule is not asked for again after a new start."""
    schedule_created_held(j)
    quit_while_held(j, "POST", "/schedules", "alt+F4")
