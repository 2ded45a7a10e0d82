"""Journeys of a tool step whose turn ends before the tool returns. Read into journeys.py's
namespace."""


@journey("tool_step_stopped_is_no_success")
def tool_step_stopped_is_no_success(j):
    """A step whose tool had not returned when the person pressed Stop reads as stopped (its
    summary says "Stopped" beside its amber mark, to a screen reader too), not as a finished
    step with a made-up "0.0s"."""
    j.use_stub_control()
    j.start()
    new_task(j)
    j.send("Work [tool-held]")
    wait_transcript(j, lambda: "Reading file" in j.transcript_text(), "the tool at work", 20)
    j.click_node(j.wait_node("push button", re.compile(r"^Stop"), timeout=20))
    wait_turn_done(j)

    def told_stopped():
        lines = [line.strip() for line in j.transcript_text().splitlines()]
        # The step's summary, then the turn's own end line.
        return "1 step" in lines and lines.count("Stopped") >= 2 \
            and lines.index("1 step") < lines.index("Stopped")
    try:
        wait_transcript(j, told_stopped, "the step told as stopped above the turn's end", 10)
        shown = j.transcript_text()
        if "0.0s" in shown:
            raise JourneyFailed(f"the stopped step shows a made-up time: {shown!r}")
    finally:
        j.shot("stopped")
    j.stop()
