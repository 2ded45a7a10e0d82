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
    questionnaire_answered(j)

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


@journey("connectors_refresh_expired_once")
def connectors_refresh_expired_once(j):
    """Refresh on Connectors met by a session the cloud no longer takes (only Slack's lists
    refused, so nothing else of the page can have met it): the sign-in screen says that the
    session expired, from the Refresh itself, with no "Failed to refresh channels" before it or
    beside it, and the engine is asked to sign out once."""
    j.use_stub_control()
    j.start_cloud()
    j.start()
    open_section(j, "Customize")
    open_section(j, "Connectors")
    refresh = j.wait_node("push button", "Refresh", within=j.window)
    refuse(j, ["/api/v1/channels/slack/installs", "/api/v1/channels"])
    j.click_node(refresh)
    expired_session_shown(j, "connectors-refresh")
    j.wait(lambda: sign_outs(j) == 1, "the engine asked to sign out")
    told = j.heard(name="Failed to refresh channels")
    if told or j.node(None, "Failed to refresh channels"):
        raise JourneyFailed(f"the expiry was told as a failed refresh as well: {told}")
    j.cloud_control("DELETE", "/control/fail")
    sign_in_as_is(j)
    j.wait_node("push button", "Refresh", within=j.window, timeout=30)
    if sign_outs(j) != 1 or j.heard(name="Failed to refresh channels"):
        raise JourneyFailed(f"{sign_outs(j)} sign-outs for one expiry")
    j.stop()


def monthly_tokens(j):
    """What Home's Monthly Tokens says (the usage block's description), or None."""
    node = j.node(None, "Monthly Tokens", within=j.window)
    if node is None:
        return None
    try:
        return node.description
    except Exception:
        return None


@journey("billing_back_with_the_cloud")
def billing_back_with_the_cloud(j):
    """A cloud whose billing cannot serve when the application starts: Home's Monthly Tokens
    says "—"; once the cloud serves again it shows the month's usage by itself, with nothing
    opened or pressed. Plans & Billing, shown while the cloud cannot serve, says so in plain
    words (no status code), and the words go by themselves once the cloud is back, the plan
    with them."""
    j.start_cloud()

    def unavailable():
        for path in ("/api/v1/auth/me", "/api/v1/billing/plans"):
            j.cloud_control("POST", "/control/fail", {
                "method": "GET", "path": path, "status": 503,
                "body": {"error": "unavailable", "message": "Portal temporarily unavailable"}})
    unavailable()
    j.start()
    j.wait(lambda: monthly_tokens(j) == "\u2014", "Home's Monthly Tokens without a figure")
    j.shot("home-without-cloud")
    j.cloud_control("DELETE", "/control/fail")
    try:
        j.wait(lambda: monthly_tokens(j) == "0 / 3.0M",
               "Home's Monthly Tokens once the cloud is back", 20)
    finally:
        j.shot("home-cloud-back")

    j.key("ctrl+comma")
    open_section(j, "Plans & Billing")
    j.wait_node(None, "Your plan", within=j.window)
    unavailable()
    # Shown anew, the pane reads the account again: the cloud cannot serve.
    open_section(j, "General")
    open_section(j, "Plans & Billing")
    said = "Service temporarily unavailable"
    try:
        j.wait_node(None, said, within=j.window)
    finally:
        j.shot("billing-unavailable")
    raw = [n.name for n in j.nodes(within=j.window) if re.search(r"HTTP \d|\b503\b", n.name or "")]
    if raw:
        raise JourneyFailed(f"the failure shows its status: {raw}")
    j.cloud_control("DELETE", "/control/fail")
    try:
        j.wait(lambda: j.node(None, said, within=j.window) is None
               and j.node(None, "Your plan", within=j.window), "the failure gone by itself", 20)
    finally:
        j.shot("billing-cloud-back")
    j.stop()


def waiting_row_in_place(j, kind, lang="en", small=False):
    """A checkout (kind "checkout") or credit purchase ("credits") page the cloud hands out after
    the person left Plans & Billing waits there, as a row of its own: back on the page by Home's
    Monthly Tokens (a page made inside a page being made), the row's label is one line, its icon
    and Open on that line, above the next section and over no card; Tab reaches Open where it is
    drawn, and Space opens the page (here, with no browser, as an address to copy)."""
    credits = kind == "credits"
    j.start_cloud()
    if credits:
        j.cloud_control("POST", "/control/billing", {"tier": "pro", "balance_cents": 500})
    if lang != "en":
        j.dark = True
        use_language(j, lang)
    j.start()
    if small:
        j.xdo("getactivewindow", "windowsize", "900", "500")
        j.wait(lambda: j.box(j.window)[2:] == (900, 500), "the window at 900x500")
    j.key("ctrl+comma")
    page = tr(lang, "Plans & Billing")
    open_section(j, page)
    path = "/api/v1/billing/credits/checkout" if credits else "/api/v1/billing/checkout"
    j.cloud_control("POST", "/control/hold", {"name": "page", "method": "POST", "path": path,
                                               "timeout_ms": 60000})
    action = tr(lang, "Buy" if credits else "Upgrade")
    j.wait_node(None, translated(lang, "billing.plan.yourPlan"), within=j.window)
    # Pressed from the keys, which bring it into view (a window of 900x500 shows it cut).
    watch = FocusWatch(j)
    try:
        tab_to(watch, "push button", action)
        j.key("space")
    finally:
        watch.close()
    j.wait(lambda: j.cloud_control("GET", "/control/requests?path=" + path), "the page asked for")
    j.click_on("push button", tr(lang, "Back"), within=j.window)
    j.wait_node(None, tr(lang, "Monthly Tokens"), within=j.window)
    j.cloud_control("POST", "/control/release", {"name": "page"})
    ready = tr(lang, "Your credit purchase page is ready." if credits
               else "Your checkout page is ready.")
    j.wait_node(None, re.compile(re.escape(ready[:-1])), within=j.window)
    j.click_on(None, tr(lang, "Monthly Tokens"), within=j.window)
    label = j.wait_node("label", ready, within=j.window)
    opener = j.wait_node("push button", tr(lang, "Open"), within=j.window)
    # The next section's heading, scrolled out of view or not.
    heading = tr(lang, "Credits") if credits else translated(lang, "billing.plan.choose")
    nxt = j.wait(lambda: (j.nodes("label", heading, within=j.window, showing=False) or [None])[0],
                 "the next section's heading")

    def laid_out():
        lx, ly, lw, lh = j.box(label)
        ox, oy, ow, oh = j.box(opener)
        nx, ny, _, _ = j.box(nxt)
        # One line (or two, where the pane is narrow), Open on the label's line and both
        # above the next section.
        return (lh < 45 and abs((oy + oh / 2) - (ly + lh / 2)) < 12 and ox > lx
                and oy + oh <= ny and ly + lh <= ny)
    try:
        j.wait(laid_out, "the waiting row laid out in its place", 10)
    finally:
        j.shot(f"waiting-row-{kind}-{lang}")
    # A node may go while the list is read (the pane is still settling on a loaded machine):
    # one that went lies on nothing.
    def lies_on_open(node):
        try:
            return node is not opener and boxes_meet(j.box(node), j.box(opener))
        except Exception:
            return False
    cards = [n for role in ("push button", "label") for n in j.nodes(role, within=j.window)
             if lies_on_open(n)]
    if cards:
        raise JourneyFailed(f"Open lies on {[(n.getRoleName(), n.name) for n in cards]}")

    watch = FocusWatch(j)
    try:
        got = tab_to(watch, "push button", tr(lang, "Open"))
        if not boxes_meet(watch.landing(got)[2], j.box(opener)):
            raise JourneyFailed(f"the keyboard's Open at {watch.landing(got)[2]}, drawn at "
                                f"{j.box(opener)}")
        j.key("space")
        j.wait_node("dialog", translated(lang, "Browser.Unavailable.Title"))
    finally:
        watch.close()
        j.shot(f"waiting-opened-{kind}-{lang}")
    j.key("Escape")
    j.stop()


@journey("billing_waiting_checkout_in_place")
def billing_waiting_checkout_in_place(j):
    """The waiting checkout page's row, laid out and reached by the keys where it is drawn
    (waiting_row_in_place)."""
    waiting_row_in_place(j, "checkout")


@journey("billing_waiting_credits_in_place")
def billing_waiting_credits_in_place(j):
    """The waiting credit purchase page's row, laid out and reached by the keys where it is
    drawn (waiting_row_in_place)."""
    waiting_row_in_place(j, "credits")


@journey("billing_waiting_in_place_japanese_small")
def billing_waiting_in_place_japanese_small(j):
    """The waiting checkout page's row in Japanese, dark, in a window of 900x500
    (waiting_row_in_place)."""
    waiting_row_in_place(j, "checkout", "ja", small=True)


@journey("billing_upgrade_stays_put")
def billing_upgrade_stays_put(j):
    """Upgrade pressed from the keys while the cloud is slow and then cannot serve: the button
    stays where it was on the screen as the other card says why it waits and as the failure
    comes above the plans, and the keyboard stays on it (it did not go to the sidebar); signed
    out and in again, the plan cards' badges show whole."""
    j.use_stub_control()
    j.start_cloud()
    j.start()
    j.key("ctrl+comma")
    open_section(j, "Plans & Billing")
    j.wait_node(None, "Your plan", within=j.window)
    checkout = "/api/v1/billing/checkout"
    release = refusal_held(j, "POST", checkout, 503,
                           {"error": "unavailable", "message": "Portal temporarily unavailable"},
                           "refused", cloud=True)
    watch = FocusWatch(j)
    try:
        upgrade = tab_to(watch, "push button", "Upgrade")
        j.wait(lambda: j.box(upgrade) == j.box(upgrade) and j.box(upgrade)[1] > 0,
               "Upgrade in view")
        place = j.box(upgrade)
        watch.pump()
        watch.landings.clear()
        j.key("space")
        # Max's Upgrade waits for this change (and says why under it).
        j.wait(lambda: any(not j.state(n, "enabled") for n in
                           j.nodes("push button", "Upgrade", within=j.window)),
               "Max's Upgrade waiting for the change")
        j.shot("waiting")
        if abs(j.box(upgrade)[1] - place[1]) > 1:
            raise JourneyFailed(f"Upgrade moved from {place} to {j.box(upgrade)} as the other "
                                f"card said why")
        release()
        j.wait_node(None, "Service temporarily unavailable", within=j.window, timeout=15)
        j.wait(lambda: j.state(upgrade, "focused"), "the keyboard back on Upgrade", 10)
        j.shot("failed")
        if abs(j.box(upgrade)[1] - place[1]) > 1:
            raise JourneyFailed(f"Upgrade moved from {place} to {j.box(upgrade)} as the failure "
                                f"came")
        sidebar = [landing for landing in watch.landings
                   if landing[1] in ("Back", "General", "Voice", "Plans & Billing")]
        if sidebar:
            raise JourneyFailed(f"the keyboard went to the sidebar: {sidebar}")
    finally:
        watch.close()

    refuse(j, ["/api/v1/auth/me"])
    open_section(j, "General")
    open_section(j, "Plans & Billing")
    expired_session_shown(j, "billing")
    sign_in_again(j)
    j.wait_node(None, "Your plan", within=j.window, timeout=30)
    badge = j.wait_node("label", "Current", within=j.window)
    card = j.wait_node("label", "Get started with basic usage", within=j.window)

    def whole():
        bx, _, bw, _ = j.box(badge)
        cx, _, cw, _ = j.box(card)
        view = j.box(j.window)
        return bx + bw <= view[0] + view[2] and bx >= cx and bx + bw <= cx + max(cw, 200) + 40
    try:
        j.wait(whole, "the Current badge whole in its card", 10)
    finally:
        j.shot("signed-in-again")
    j.stop()
