# Journeys of Plans & Billing, Home's figures, the questionnaire and Connectors: the cloud
# failing and coming back, a session that expires, the waiting page's row where it is drawn.


def tr(lang, message_id):
    """The text of `message_id` in `lang` ("en" gives the id itself)."""
    import html
    return message_id if lang == "en" else translated(lang, html.escape(message_id, quote=False))


def sign_in_as_is(j):
    """The person signs in with e-mail again, the cloud's scripted answers left as they are."""
    if j.node("push button", "Sign in with email", within=j.window):
        j.click_on("push button", "Sign in with email", within=j.window)
    fill(j, j.wait_node("text", "Email", within=j.window), "demo@example.com")
    fill(j, j.wait_node("password text", "Password", within=j.window), "password")
    j.key("Return")
    j.wait(lambda: j.node(None, EXPIRED, within=j.window) is None, "the notice gone once signed in",
           30)


def onboarding_patches(j):
    return [r for r in j.cloud_control("GET", "/control/requests?path=/api/v1/auth/me")
            if r["method"] == "PATCH"]


@journey("questionnaire_answers_across_expiry")
def questionnaire_answers_across_expiry(j):
    """The questionnaire's Done met by a session the cloud no longer takes, twice: signed in
    again, the questionnaire is back with every answer given, also when the cloud could not say
    at once whether the account had finished it (it did not land on Home with the answers
    dropped); Done then sends them, once, and the first task starts from them, once."""
    j.use_stub_control()
    j.start_cloud(profile={"onboarding_completed": False})
    j.start(until=("push button", "Next"))
    j.click_on("radio button", "Engineering / Technical", within=j.window)
    j.click_on("push button", "Next", within=j.window)
    j.click_on("check box", "Docs / PPT", within=j.window)
    j.click_on("text", "Anything else to add?", within=j.window)
    j.type("weekly reports")

    def kept(round):
        try:
            j.wait_node(None, "Step 2 / 2", within=j.window, timeout=30)
            j.wait(lambda: "weekly reports" in j.text_of(
                j.node("text", "Anything else to add?", within=j.window)),
                f"the answers kept ({round})", 10)
            if not j.state(j.node("check box", "Docs / PPT", within=j.window), "checked"):
                raise JourneyFailed(f"the use case chosen was lost ({round})")
            if j.node("push button", "New Task", within=j.window):
                raise JourneyFailed(f"Home shows behind the questionnaire ({round})")
        finally:
            j.shot(f"kept-{round}")

    for round, check in (("check failed", 503), ("check answered", None)):
        j.cloud_control("POST", "/control/fail", {
            "method": "PATCH", "path": "/api/v1/auth/me", "status": 401, "count": 1,
            "body": {"error": "unauthorized", "message": "Session expired"}})
        j.click_on("push button", "Done", within=j.window)
        expired_session_shown(j, f"questionnaire-{round.replace(' ', '-')}")
        if check:
            # The first look at the account after signing in gets no answer.
            j.cloud_control("POST", "/control/fail", {
                "method": "GET", "path": "/api/v1/auth/me", "status": check, "count": 1,
                "body": {"error": "unavailable", "message": "Try again later"}})
        sign_in_as_is(j)
        kept(round)
    j.click_on("push button", "Done", within=j.window)
    j.wait_node("push button", "New Task", timeout=30)
    sent = onboarding_patches(j)
    if len(sent) != 3 or "weekly reports" not in sent[-1]["body"]:
        raise JourneyFailed(f"the answers sent: {[r['body'] for r in sent]}")

    def first_prompts():
        return [r for r in j.stub_control("GET", "/control/requests?path=/message")
                if "weekly reports" in (r.get("body") or "")]
    j.wait(lambda: first_prompts(), "the first task started from the answers", 20)
    time.sleep(1)
    if len(first_prompts()) != 1:
        raise JourneyFailed(f"the first task's prompt sent {len(first_prompts())} times")
    j.stop()
