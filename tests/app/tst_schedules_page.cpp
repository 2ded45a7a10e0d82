/*
 * Drives the schedules page's state object, without any window, against a stub engine process and
 * checks what it shows, selects, edits and sends. One stub and one client serve the whole run, and
 * the stub is reset before each test. An engine test seeds schedules in the stub, builds a page
 * state that loads them, calls the methods the interface would call, waits for a signal or a
 * condition, then compares the page's state and the last request the stub recorded. Seeding
 * therefore comes before the load, and a planned failure before the request it should hit.
 * Filtering, labels, the meta line and the prompt preview are checked through static functions,
 * with no engine involved.
 */
#include "app/schedules/CronPattern.h"
#include "app/schedules/ScheduleEditorForm.h"
#include "app/schedules/SchedulesPageState.h"
#include "app/shell/AppSetup.h"
#include "app/shell/NewSessionPayload.h"
#include "core/SuggestionPrompts.h"
#include "design/feedback/ToastManager.h"
#include "platform/AppNotifications.h"
#include "platform/AsyncGate.h"
#include "support/StubEngineProcess.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include "support/WaitTask.h"

using namespace vantor;
using namespace vantor::app;
using vantor::test::StubEngineProcess;
using vantor::test::wait;

namespace {

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Builds a schedule as the engine sends it over the wire. The last character of the id becomes the
// seconds of the creation time, so "s3" is created at 00:00:03Z. An id must therefore end in a
// digit, and two ids with the same last digit get the same time.
QJsonObject scheduleJson(const QString &id, const QString &cron, const QString &prompt,
                         bool enabled = true, const QString &agent = {},
                         const QString &syncStatus = u"synced"_qs)
{
    // Created in the order of their ids' numbers.
    return {{u"id"_qs, id},
            {u"agent"_qs, agent},
            {u"cron"_qs, cron},
            {u"prompt"_qs, prompt},
            {u"enabled"_qs, enabled},
            {u"sync_status"_qs, syncStatus},
            {u"created_at"_qs, QString(u"2026-01-01T00:00:0"_qs + id.right(1) + u"Z"_qs)}};
}

// The in-memory counterpart of scheduleJson(), for tests that call the static functions without an
// engine. The sync status keeps its default; metaLine() sets it by hand where it matters.
Schedule schedule(const QString &id, const QString &cron, const QString &prompt,
                  bool enabled = true, const QString &agent = {})
{
    Schedule s;
    s.id = id;
    s.cron = cron;
    s.prompt = prompt;
    s.enabled = enabled;
    s.agent = agent;
    return s;
}

// Keeps the order of the list, so comparing the result checks both which schedules passed a filter
// and how they are ordered.
QStringList idsOf(const QList<Schedule> &schedules)
{
    QStringList out;
    for (const Schedule &s : schedules)
        out.append(s.id);
    return out;
}

// Separators are items of their own and are included: a line of sentence, agent and next run gives
// five texts, with dots at positions 1 and 3.
QStringList textsOf(const QList<ScheduleMetaItem> &items)
{
    QStringList out;
    for (const ScheduleMetaItem &item : items)
        out.append(item.text);
    return out;
}

// The meta line as the detail's Repeater reads it, through the roles.
QStringList modelTexts(const QAbstractItemModel &model)
{
    QStringList out;
    // The role is looked up by name, as a QML delegate does. A name the model does not offer would
    // give 0, the display role, because QHash::key() falls back to a default-constructed key.
    const int role = model.roleNames().key("text");
    for (int row = 0; row < model.rowCount(); ++row)
        out.append(model.index(row, 0).data(role).toString());
    return out;
}

} // namespace

// Holds what the tests share: the stub, the client connected to it, the clock and the record of
// opened windows. The stub is declared first, so it is destroyed last, after the client that talks
// to it.
class TestSchedulesPage : public QObject
{
    Q_OBJECT

    StubEngineProcess m_stub;
    // Shared with the environment of each page state, so the client stays alive for a page's work
    // even while pages come and go within a test.
    std::shared_ptr<DaemonClient> m_client;
    // Pages get a plain pointer to this clock, so it has to outlive them. Its wall time is set
    // once in initTestCase().
    platform::ManualClock m_clock;
    // Filled by the openTask callback instead of opening windows, and emptied in init(), so a
    // count in a test covers that test alone.
    QList<TaskWindowRequest> m_opened;

    // Replaces the engine's whole list rather than adding to it; editedScheduleVanishes() depends
    // on that. A page that has already loaded sees the new list only after loading again.
    void seed(const QJsonArray &schedules)
    {
        m_stub.controlCall("POST", u"/control/schedules"_qs,
                           compact({{u"schedules"_qs, schedules}}));
    }

    // The four differ on purpose: s2 has a cron text without a sentence, s3 is paused, and only s2
    // and s3 contain a 9, which the arrow key rows use to hide s1 and s4.
    void seedFour()
    {
        seed({scheduleJson(u"s1"_qs, u"0 8 * * 1"_qs, u"Weekly report"_qs),
              scheduleJson(u"s2"_qs, u"0 9 * * 1,3"_qs, u"Inbox sweep"_qs),
              scheduleJson(u"s3"_qs, u"0 9 * * *"_qs, u"Daily digest"_qs, false),
              scheduleJson(u"s4"_qs, u"*/15 * * * *"_qs, u"Check the build"_qs)});
    }

    // A page against the stand-in, started, with its first load done.
    std::unique_ptr<SchedulesPageState> page(bool load = true)
    {
        SchedulesPageState::Environment env;
        env.client = m_client;
        env.clock = &m_clock;
        // Answers at once that the engine is ready, so start() is not held up. contentStates()
        // builds its own environment because it needs to hold this answer back.
        env.readiness = [](double) -> QCoro::Task<bool> { co_return true; };
        // Captures the test object, so a page must not outlive it.
        env.openTask = [this](const TaskWindowRequest &request) { m_opened.append(request); };
        auto state = std::make_unique<SchedulesPageState>(std::move(env));
        // Skipped by tests that look at the page before its first load, or that let start() do the
        // loading.
        if (load)
            wait(state->viewModel()->load());
        return state;
    }

    // Searches from the newest request backwards. With no match it returns an empty object, which
    // the delete tests poll with isEmpty() until the request has arrived.
    QJsonObject lastRequestWithMethod(const QString &method)
    {
        const QJsonArray all = m_stub.requests();
        for (qsizetype i = all.size() - 1; i >= 0; --i)
            if (all[i].toObject()[u"method"].toString() == method)
                return all[i].toObject();
        return {};
    }

    // The stub records a body as text, so it is parsed again here. Without a matching request the
    // result is an empty object, and a comparison with the expected body fails instead of
    // crashing.
    QJsonObject lastBody(const QString &method)
    {
        return QJsonDocument::fromJson(lastRequestWithMethod(method)[u"body"].toString().toUtf8())
                .object();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Comes first because later expectations compare English texts, and qtTrId() returns the
        // bare id when no translation is installed.
        installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        QVERIFY(m_stub.start());
        // The port is known only once the stub has started, so the client cannot be made earlier.
        m_client = std::make_shared<DaemonClient>(m_stub.port());
        // A Monday at 07:00: a daily run at 09:00 is still ahead on the same day, while midnight
        // has already passed.
        m_clock.setWallTime(QDateTime(QDate(2026, 3, 2), QTime(7, 0)));
    }

    // Qt Test calls this before each test function and before each row of a data-driven one, so no
    // row sees schedules or windows left by another.
    void init()
    {
        m_stub.reset();
        // relatedSessions() turns a capability off in the stub, which keeps running afterwards, so
        // the capabilities are put back here.
        m_stub.controlCall("POST", u"/control/capabilities"_qs, compact({{u"reset"_qs, true}}));
        seed({});
        m_opened.clear();
    }

    // ---- The list: filter and search.

    void filterAndSearch_data()
    {
        // The number is cast to ScheduleListFilter in the test: 0 keeps all schedules, 1 the
        // enabled ones, 2 the paused ones.
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("all, no search") << 0 << QString() << QStringList {"a", "b", "c", "d"};
        QTest::newRow("a search of blanks filters nothing")
                << 0 << u"  \n\t"_qs << QStringList {"a", "b", "c", "d"};
        QTest::newRow("active") << 1 << QString() << QStringList {"a", "b", "d"};
        QTest::newRow("paused") << 2 << QString() << QStringList {"c"};
        // "Every Monday at …": found through the sentence only.
        QTest::newRow("weekday of the sentence, trailing blanks, active")
                << 1 << u"monday  "_qs << QStringList {"a"};
        // The search reads the cron text too. "1,3" is found in b's "0 9 * * 1,3" but not in a's
        // "0 8 * * 1", although that one also names Monday.
        QTest::newRow("raw cron of an expression without a sentence")
                << 0 << u"1,3"_qs << QStringList {"b"};
        QTest::newRow("prompt, any case") << 0 << u"DIGEST"_qs << QStringList {"c"};
        QTest::newRow("agent") << 0 << u"writer"_qs << QStringList {"d"};
        // "report" occurs in a and "digest" in c, but the query is matched as one piece of text,
        // and no schedule contains that piece.
        QTest::newRow("query not split into words") << 0 << u"report digest"_qs << QStringList {};
        QTest::newRow("accents are significant") << 0 << u"résumé"_qs << QStringList {"b"};
    }

    void filterAndSearch()
    {
        QFETCH(int, filter);
        QFETCH(QString, search);
        QFETCH(QStringList, ids);
        const QList<Schedule> schedules {
                schedule(u"a"_qs, u"0 8 * * 1"_qs, u"Weekly report"_qs),
                schedule(u"b"_qs, u"0 9 * * 1,3"_qs, u"Send the résumé"_qs),
                schedule(u"c"_qs, u"0 9 * * *"_qs, u"Daily digest"_qs, false),
                schedule(u"d"_qs, u"*/5 * * * *"_qs, u"Poll"_qs, true, u"writer"_qs)};
        // Compares the ids in order, so a filter that keeps the right schedules but shuffles them
        // fails as well.
        QCOMPARE(idsOf(SchedulesPageState::filterSchedules(schedules, ScheduleListFilter(filter),
                                                           search)),
                 ids);
        // The reverse of the accents row: the plain spelling must not find the accented prompt
        // either. It is needed in that row alone, as the schedules are the same in each.
        if (search.contains(u"résumé"_qs))
            QVERIFY(!SchedulesPageState::matchesSearch(schedules[1], u"resume"_qs));
        // Found through the title only, whose white space is collapsed.
        const Schedule spaced = schedule(u"e"_qs, u"0 9 * * *"_qs, u"Tidy   the\tinbox"_qs);
        // The prompt has three blanks and a tab, so this query is not in its raw text. It matches
        // the title, where both gaps have become single blanks.
        QVERIFY(SchedulesPageState::matchesSearch(spaced, u"tidy the inbox"_qs));
        // Blanks inside the query are not collapsed. Two blanks match neither the raw prompt,
        // which has three, nor the title, which has one.
        QVERIFY(!SchedulesPageState::matchesSearch(spaced, u"tidy  the"_qs));
    }

    void agentLabel_data()
    {
        QTest::addColumn<QString>("agent");
        QTest::addColumn<QString>("label");
        QTest::newRow("empty: the default agent") << QString() << qtTrId("Schedules.DefaultAgent");
        QTest::newRow("display name") << u"researcher"_qs << u"Research Assistant"_qs;
        QTest::newRow("known without display name") << u"ops"_qs << u"ops"_qs;
        QTest::newRow("unknown") << u"ghost"_qs << u"ghost"_qs;
        // An empty agent and the id "default" have to read the same, so a schedule looks alike
        // whether or not the engine names its default agent.
        QTest::newRow("the default agent's id")
                << u"default"_qs << qtTrId("Schedules.DefaultAgent");
    }

    // The agent list holds only the researcher and ops. The default label is thus chosen without a
    // list entry, and an id that is not listed is shown as it is.
    void agentLabel()
    {
        QFETCH(QString, agent);
        QFETCH(QString, label);
        DaemonAgent researcher;
        researcher.name = u"researcher"_qs;
        researcher.displayName = u"Research Assistant"_qs;
        DaemonAgent ops;
        ops.name = u"ops"_qs;
        Schedule s = schedule(u"x"_qs, u"0 9 * * *"_qs, u"p"_qs, true, agent);
        QCOMPARE(SchedulesPageState::scheduleAgentLabel(s, {researcher, ops}), label);
    }

    // The line draws a separator at the end of the piece before it: each
    // piece knows whether one follows, also after the line grew or shrank.
    void metaLineSeparatorsFollowTheirPiece()
    {
        // The time is passed in rather than read from a clock, so the next run in the line is the
        // same on each run of the test.
        const QDateTime now(QDate(2026, 3, 2), QTime(7, 0));
        ScheduleMetaListModel model;
        QAbstractItemModelTester tester(&model);
        const int role = model.roleNames().key("separatorFollows");
        const auto follows = [&] {
            QList<bool> out;
            for (int row = 0; row < model.rowCount(); ++row)
                out.append(model.index(row, 0).data(role).toBool());
            return out;
        };
        Schedule raw = schedule(u"r"_qs, u"0 9,17 * * *"_qs, u"p"_qs);
        model.setRows(SchedulesPageState::metaItems(raw, {}, now));
        // This cron text has no sentence and shows no next run, so the line is raw text, dot,
        // agent. Only the raw text has a separator after it.
        QCOMPARE(follows(), (QList<bool> {true, false, false}));
        // Now with a next run after the agent: the agent's piece gains a dot.
        raw.cron = u"0 9 * * *"_qs;
        // The line grows from three rows to five. Row 2 holds the agent before and after, with the
        // same text, yet its value has to turn from false to true, so updating only rows whose
        // text differs would be wrong.
        model.setRows(SchedulesPageState::metaItems(raw, {}, now));
        QCOMPARE(follows(), (QList<bool> {true, false, true, false, false}));
        raw.cron = u"0 9,17 * * *"_qs;
        // Shrinking back removes the last two rows, and the agent, now last again, has to lose its
        // separator.
        model.setRows(SchedulesPageState::metaItems(raw, {}, now));
        QCOMPARE(follows(), (QList<bool> {true, false, false}));
    }

    void metaLine()
    {
        const QDateTime now(QDate(2026, 3, 2), QTime(7, 0));
        const QString dot = qtTrId("·");
        const QString agent = qtTrId("Schedules.DefaultAgent");

        // Enabled and daily at 09:00: sentence, agent, the next 09:00.
        Schedule daily = schedule(u"d"_qs, u"0 9 * * *"_qs, u"p"_qs);
        QStringList texts = textsOf(SchedulesPageState::metaItems(daily, {}, now));
        // A wrong size ends the test here, so the fixed positions read below are in range.
        QCOMPARE(texts.size(), 5);
        // Compared with the sentence the pattern itself gives rather than a literal, which leaves
        // the exact wording to the translations.
        QCOMPARE(texts[0], CronPattern::parse(u"0 9 * * *")->localizedText());
        QCOMPARE(texts.mid(1, 3), (QStringList {dot, agent, dot}));
        // At 07:00 the 09:00 run is still to come, so the date is today's. Only the date is
        // checked, not how the time is written.
        QVERIFY2(texts[4].contains(u"Mar 2, 2026"_qs), qPrintable(texts[4]));

        // Paused: "Paused" at the end and no next run.
        daily.enabled = false;
        texts = textsOf(SchedulesPageState::metaItems(daily, {}, now));
        QCOMPARE(texts.mid(1), (QStringList {dot, agent, dot, qtTrId("Schedules.Paused")}));

        // A named schedule reads as its five fields: "@daily" runs at the
        // next midnight.
        const Schedule named = schedule(u"n"_qs, u"@daily"_qs, u"p"_qs, true, u"default"_qs);
        texts = textsOf(SchedulesPageState::metaItems(named, {}, now));
        QCOMPARE(texts.size(), 5);
        // "@daily" has to give the sentence for minute 0 of hour 0. Midnight of 2 March is past at
        // 07:00, so the next run checked below falls on 3 March.
        QCOMPARE(texts[0], CronPattern::daily(0, 0).localizedText());
        QCOMPARE(texts.mid(1, 3), (QStringList {dot, agent, dot}));
        QVERIFY2(texts[4].contains(u"Mar 3, 2026"_qs), qPrintable(texts[4]));

        // Unrecognised: the raw text and the agent only.
        Schedule raw = schedule(u"r"_qs, u"0 9,17 * * *"_qs, u"p"_qs);
        // The schedule is enabled, but with no recognised pattern the line has no next run and no
        // dot after the agent.
        QCOMPARE(textsOf(SchedulesPageState::metaItems(raw, {}, now)),
                 (QStringList {u"0 9,17 * * *"_qs, dot, agent}));

        // Repair only for exactly "failed".
        raw.syncStatus = u"failed"_qs;
        QList<ScheduleMetaItem> items = SchedulesPageState::metaItems(raw, {}, now);
        // The repair item goes at the very end of the line and is told apart by its kind, not by
        // its text.
        QCOMPARE(items.last().kind, u"repair"_qs);
        raw.syncStatus = u"Failed"_qs;
        items = SchedulesPageState::metaItems(raw, {}, now);
        // Three items are the raw text, the dot and the agent: the differently cased status adds
        // nothing.
        QCOMPARE(items.size(), 3);
    }

    void bubblePreview_data()
    {
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<bool>("isLong");
        QTest::addColumn<QString>("preview");
        // As long as the limit that bubblePreview() passes in; the rows below are built around it,
        // so the two numbers have to change together.
        const QString five = QString(500, u'a');
        QTest::newRow("exactly the limit: whole") << five << false << five;
        QTest::newRow("one more: cut with an ellipsis")
                << five + u"b"_qs << true << five + QChar(0x2026);
        // A family emoji counts as one character.
        const QString family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_qs;
        // The family is three emoji of two code units each and two joiners, eight units in total.
        // With 499 letters that makes 507 code units but only 500 characters, so the prompt is
        // still whole.
        QTest::newRow("graphemes, not code units")
                << QString(499, u'a') + family << false << QString(499, u'a') + family;
        // One more letter makes 501 characters. The cut falls after the 500th, which is the whole
        // family, so no half emoji stands before the ellipsis.
        QTest::newRow("a cut keeps clusters whole") << QString(499, u'a') + family + u"x"_qs << true
                                                    << QString(499, u'a') + family + QChar(0x2026);
    }

    void bubblePreview()
    {
        QFETCH(QString, prompt);
        QFETCH(bool, isLong);
        QFETCH(QString, preview);
        const QVariantMap out = SchedulesPageState::bubblePreview(prompt, 500);
        QCOMPARE(out.value(u"isLong"_qs).toBool(), isLong);
        QCOMPARE(out.value(u"preview"_qs).toString(), preview);
    }

    // ---- Selection.

    void arrowKeys_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("delta");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing selected, down: first") << ""
                                                       << "" << 1 << "s1";
        QTest::newRow("nothing selected, up: last") << ""
                                                    << "" << -1 << "s4";
        QTest::newRow("down steps") << "s2"
                                    << "" << 1 << "s3";
        QTest::newRow("up at the top stays") << "s1"
                                             << "" << -1 << "s1";
        QTest::newRow("down at the bottom stays") << "s4"
                                                  << "" << 1 << "s4";
        // A selection the search hides counts as none: the step goes to the first or last visible
        // row, not to the neighbour of the hidden one.
        QTest::newRow("hidden selection, down: first visible")
                << "s1"
                << "9" << 1 << "s2"; // s2, s3 hold a 9
        QTest::newRow("hidden selection, up: last visible") << "s1"
                                                            << "9" << -1 << "s3";
        // With no visible row there is nowhere to step, and the hidden selection is kept instead
        // of being cleared.
        QTest::newRow("empty list: nothing") << "s2"
                                             << "no such thing" << 1 << "s2";
    }

    void arrowKeys()
    {
        QFETCH(QString, selected);
        QFETCH(QString, search);
        QFETCH(int, delta);
        QFETCH(QString, expected);
        seedFour();
        auto state = page();
        // Set in the view model directly, past the guard in requestSelection(). An empty text
        // means no selection and replaces whatever the load may have selected.
        state->viewModel()->setSelectedScheduleIDText(selected);
        // Set after the selection, so the selected row can be one that the search then hides.
        state->setSearchText(search);
        state->moveSelection(delta);
        QCOMPARE(state->viewModel()->selectedScheduleIDText(), expected);
    }

    // One page goes through the whole dialogue, and each step starts from the state the previous
    // one left, so the steps cannot be reordered or removed singly.
    void unsavedChangesGuard()
    {
        seedFour();
        auto state = page();
        state->requestSelection(u"s1"_qs);
        // Without an id this opens the editor for the selected schedule, which is why a selection
        // comes first.
        state->beginEditing();
        QCOMPARE(state->editingScheduleID(), std::optional<QString>(u"s1"_qs));
        QVERIFY(!state->showsEditButton());
        // There is no real form here, so the test reports the unsaved changes as the editor would.
        // The guard asks only when this flag is set.
        state->setEditorIsDirty(true);

        // The selected row again: nothing.
        state->requestSelection(u"s1"_qs);
        QVERIFY(!state->showUnsavedAlert());

        // Tap B, Cancel: A and its edits stay.
        state->requestSelection(u"s2"_qs);
        QVERIFY(state->showUnsavedAlert());
        QCOMPARE(state->pendingSelectionID(), std::optional<QString>(u"s2"_qs));
        state->cancelSwitch();
        QVERIFY(!state->showUnsavedAlert());
        QVERIFY(!state->pendingSelectionID());
        QCOMPARE(state->viewModel()->selectedScheduleIDText(), u"s1"_qs);
        // Cancelling drops the remembered target only; the flag stays, so the next attempt to
        // leave asks again.
        QVERIFY(state->editorIsDirty());

        // Tap B, Discard: B without an editor.
        state->requestSelection(u"s2"_qs);
        state->discardAndSwitch();
        QCOMPARE(state->viewModel()->selectedScheduleIDText(), u"s2"_qs);
        QVERIFY(!state->editingScheduleID());
        QVERIFY(state->showsEditButton());

        // Through C's Edit, Discard: C's editor, clean.
        state->beginEditing();
        state->setEditorIsDirty(true);
        // Naming another schedule while the editor is dirty raises the same question, but the page
        // also remembers that an editor was wanted, so Discard opens one instead of only
        // selecting.
        state->beginEditing(u"s3"_qs);
        QVERIFY(state->showUnsavedAlert());
        QVERIFY(state->pendingEditAfterSwitch());
        state->discardAndSwitch();
        QCOMPARE(state->viewModel()->selectedScheduleIDText(), u"s3"_qs);
        QCOMPARE(state->editingScheduleID(), std::optional<QString>(u"s3"_qs));
        QVERIFY(!state->editorIsDirty());

        // A clean editor switches at once.
        state->requestSelection(u"s4"_qs);
        // The editor on s3 is open but untouched, so it closes without a question and no editor
        // opens for s4.
        QVERIFY(!state->showUnsavedAlert());
        QVERIFY(!state->editingScheduleID());
    }

    // ---- Changes against the stand-in.

    void createManually()
    {
        seedFour();
        auto state = page();
        state->createManually();
        QVERIFY(state->isAddingNew());
        QSignalSpy ended(state.get(), &SchedulesPageState::saveEnded);

        // A failure keeps the sheet up.
        m_stub.failNext("POST", u"/schedules"_qs, 400, R"({"error":"bad cron"})");
        // The planned failure is used up by this one request; the same call further down reaches
        // the engine normally.
        state->saveNew(QVariant(), u"0 9 * * 1"_qs, u"Weekly summary"_qs, false, QVariant());
        QVERIFY(ended.wait(60000));
        // takeFirst() also empties the spy, so the next result read is that of the next save.
        QCOMPARE(ended.takeFirst().at(0).toBool(), false);
        QVERIFY(state->isAddingNew());

        state->saveNew(QVariant(), u"0 9 * * 1"_qs, u"Weekly summary"_qs, false, QVariant());
        // A second Create while the first saves is not sent.
        state->saveNew(QVariant(), u"0 9 * * 1"_qs, u"Twice"_qs, false, QVariant());
        // Both calls above were made before the event loop ran again, so the first save was still
        // under way when the second came. Only one end is awaited.
        QVERIFY(ended.wait(60000));
        QCOMPARE(ended.takeFirst().at(0).toBool(), true);
        QVERIFY(!state->isAddingNew());
        // The whole body is compared: the two empty variants add no key, and the prompt shows that
        // "Twice" did not go out last.
        QCOMPARE(lastBody(u"POST"_qs),
                 (QJsonObject {{u"cron"_qs, u"0 9 * * 1"_qs},
                               {u"prompt"_qs, u"Weekly summary"_qs},
                               {u"stateful"_qs, false},
                               {u"created_from_source"_qs, u"webview"_qs}}));
        // The four seeded schedules and one new one. A sixth would mean the second Create got
        // through.
        QCOMPARE(state->viewModel()->schedules().size(), 5);
    }

    void inlineEdit()
    {
        seedFour();
        auto state = page();
        state->requestSelection(u"s1"_qs);
        state->beginEditing();
        state->setEditorIsDirty(true);
        QSignalSpy ended(state.get(), &SchedulesPageState::saveEnded);

        m_stub.failNext("PATCH", u"/schedules/s1"_qs, 500, R"({"error":"nope"})");
        // The schedule to change is not passed: it is the one being edited, here s1, as the
        // failure planned for its path shows.
        state->saveInline(u"0 10 * * 1"_qs, u"Weekly report v2"_qs, true, QVariant());
        QVERIFY(ended.wait(60000));
        // Failed: the editor and its edits stay.
        QCOMPARE(state->editingScheduleID(), std::optional<QString>(u"s1"_qs));
        QVERIFY(state->editorIsDirty());

        state->saveInline(u"0 10 * * 1"_qs, u"Weekly report v2"_qs, true, QVariant());
        QVERIFY(ended.wait(60000));
        // Success closes the editor without a further call from the interface.
        QVERIFY(!state->editingScheduleID());
        // A save from the editor sends these three fields and leaves out whether the schedule is
        // enabled, which the switch sends on its own.
        QCOMPARE(lastBody(u"PATCH"_qs),
                 (QJsonObject {{u"cron"_qs, u"0 10 * * 1"_qs},
                               {u"prompt"_qs, u"Weekly report v2"_qs},
                               {u"stateful"_qs, true}}));
    }

    // Another schedule chosen (or its Edit) while the inline editor's save
    // runs asks nothing (the change is the engine's already) and happens
    // once the engine took it; refused, the editor stays with its edits and
    // the choice is dropped.
    void switchWhileSavingWaitsForTheSave_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("edit");
        QTest::newRow("taken, another row") << false << false;
        QTest::newRow("taken, another row's Edit") << false << true;
        QTest::newRow("refused, another row") << true << false;
        QTest::newRow("refused, another row's Edit") << true << true;
    }

    void switchWhileSavingWaitsForTheSave()
    {
        QFETCH(bool, refused);
        QFETCH(bool, edit);
        seedFour();
        auto state = page();
        state->requestSelection(u"s1"_qs);
        state->beginEditing();
        state->setEditorIsDirty(true);
        QSignalSpy ended(state.get(), &SchedulesPageState::saveEnded);
        if (refused)
            m_stub.failNext("PATCH", u"/schedules/s1"_qs, 500, R"({"error":"nope"})");
        // The answer can arrive only once the event loop runs, so the choice made next surely
        // falls within the save.
        state->saveInline(u"0 10 * * 1"_qs, u"Weekly report v2"_qs, true, QVariant());
        if (edit)
            state->beginEditing(u"s2"_qs);
        else
            state->requestSelection(u"s2"_qs);
        QVERIFY(!state->showUnsavedAlert());
        // The selection may not move yet: if the save were refused, the editor's schedule would no
        // longer be the one shown.
        QCOMPARE(state->viewModel()->selectedScheduleIDText(), u"s1"_qs);
        QVERIFY(ended.wait(60000));
        QVERIFY(!state->showUnsavedAlert());
        // The remembered choice has to be gone in both outcomes. Left behind after a refusal, it
        // could still take effect at a later time.
        QVERIFY(!state->pendingSelectionID());
        if (refused) {
            QCOMPARE(state->viewModel()->selectedScheduleIDText(), u"s1"_qs);
            QCOMPARE(state->editingScheduleID(), std::optional<QString>(u"s1"_qs));
            QVERIFY(state->editorIsDirty());
        } else {
            QCOMPARE(state->viewModel()->selectedScheduleIDText(), u"s2"_qs);
            QCOMPARE(state->editingScheduleID(),
                     edit ? std::optional<QString>(u"s2"_qs) : std::nullopt);
        }
        // Not held any longer: a dirty editor asks again.
        if (state->editingScheduleID()) {
            // Three of the four rows still have an editor here; after a save that was taken,
            // merely selecting another row leaves none.
            state->setEditorIsDirty(true);
            state->requestSelection(u"s3"_qs);
            QVERIFY(state->showUnsavedAlert());
        }
    }

    // Left while its edit saved, and refused: the refusal is told in the
    // window's notices and the edit waits for the page to show again, whose
    // start opens the schedule's editor with it (handed over once).
    void editRefusedAfterLeavingIsKept()
    {
        seedFour();
        design::ToastManager toasts;
        auto state = page();
        // The notices belong to the window, not to the page. The manager is declared before the
        // page and outlives it, so the refusal still has somewhere to go.
        state->setToast(&toasts);
        state->requestSelection(u"s1"_qs);
        state->beginEditing();
        m_stub.failNext("PATCH", u"/schedules/s1"_qs, 500, R"({"error":"cannot store it"})");
        state->saveInline(u"0 10 * * 1"_qs, u"Weekly report v2"_qs, true, QVariant());
        // Destroys the page before the engine has answered; the save has to finish without it.
        state.reset();
        // The page and its signals are gone, so the notice itself is polled for.
        QTRY_COMPARE_WITH_TIMEOUT(toasts.count(), 1, 20000);
        QCOMPARE(toasts.items().constFirst().message,
                 u"Couldn't save the schedule: cannot store it"_qs);
        // Kept outside the page objects, since the one that saved no longer exists and the next
        // one has yet to be made.
        QVERIFY(SchedulesPageState::keptEdit());

        // Not loaded here, because start() does the loading and only then can open the editor on a
        // schedule from the list.
        auto again = page(false);
        QSignalSpy ended(again.get(), &SchedulesPageState::startEnded);
        again->start();
        QVERIFY(ended.wait(60000));
        QCOMPARE(again->viewModel()->selectedScheduleIDText(), u"s1"_qs);
        QCOMPARE(again->editingScheduleID(), std::optional<QString>(u"s1"_qs));
        // Asking for another schedule returns nothing and leaves the kept edit where it is, as the
        // next call shows.
        QCOMPARE(again->takeKeptEdit(u"s2"_qs), QVariantMap());
        QCOMPARE(again->takeKeptEdit(u"s1"_qs),
                 (QVariantMap {{u"cron"_qs, u"0 10 * * 1"_qs},
                               {u"prompt"_qs, u"Weekly report v2"_qs},
                               {u"stateful"_qs, true}}));
        // Taking the edit removed it. This also leaves the shared store empty for the tests that
        // follow.
        QCOMPARE(again->takeKeptEdit(u"s1"_qs), QVariantMap());
        QVERIFY(!SchedulesPageState::keptEdit());
    }

    void toggleAndDelete()
    {
        seedFour();
        auto state = page();
        state->requestSelection(u"s1"_qs);

        // The switch set to what the schedule has sends nothing.
        const qsizetype before = m_stub.requests().size();
        state->setEnabledFromSwitch(true);
        QCOMPARE(m_stub.requests().size(), before);

        QSignalSpy changed(state->viewModel(), &SchedulesViewModel::schedulesChanged);
        state->setEnabledFromSwitch(false);
        QVERIFY(changed.wait(60000));
        // The switch sends only the one field, so it cannot overwrite a cron text or prompt
        // changed elsewhere.
        QCOMPARE(lastBody(u"PATCH"_qs), (QJsonObject {{u"enabled"_qs, false}}));
        QVERIFY(!state->viewModel()->scheduleWithID(u"s1"_qs)->enabled);

        // A failed toggle: an error, the list as the engine has it.
        QSignalSpy errors(state->viewModel(), &SchedulesViewModel::errorChanged);
        m_stub.failNext("PATCH", u"/schedules/s2"_qs, 500, R"({"error":"nope"})");
        // Works by id and needs no selection: s1 is still the selected schedule.
        state->toggle(u"s2"_qs);
        QVERIFY(errors.wait(60000));
        // The refused change must not linger in the list, so the switch shows what the engine
        // still has.
        QVERIFY(state->viewModel()->scheduleWithID(u"s2"_qs)->enabled);

        // A failed delete: an error, the schedule still listed.
        errors.clear();
        m_stub.failNext("DELETE", u"/schedules/s3"_qs, 500, R"({"error":"nope"})");
        // Deleting takes two steps, the target first and then the confirmation, as with a dialogue
        // in between.
        state->setDeleteTargetText(u"s3"_qs);
        state->confirmDelete();
        QTRY_VERIFY_WITH_TIMEOUT(!lastRequestWithMethod(u"DELETE"_qs).isEmpty(), 10000);
        // The page clears its errors after a while, so the error may be gone by the time of a
        // check; a recorded signal counts as well.
        QTRY_VERIFY_WITH_TIMEOUT(state->viewModel()->error().has_value() || !errors.isEmpty(),
                                 10000);
        // Reads the list again, so the check is against the engine's records and not only the
        // page's copy.
        wait(state->viewModel()->load());
        QVERIFY(state->viewModel()->scheduleWithID(u"s3"_qs));

        // Deleting the edited schedule closes its editor first.
        state->beginEditing(u"s2"_qs);
        state->setDeleteTargetText(u"s2"_qs);
        state->confirmDelete();
        // Checked before the event loop runs: the target and the editor are cleared as soon as the
        // deletion is confirmed, whereas the row leaves the list later.
        QVERIFY(!state->deleteTarget());
        QVERIFY(!state->editingScheduleID());
        QTRY_VERIFY_WITH_TIMEOUT(!state->viewModel()->scheduleWithID(u"s2"_qs), 10000);
        QCOMPARE(lastRequestWithMethod(u"DELETE"_qs)[u"path"].toString(), u"/schedules/s2"_qs);
    }

    // The detail follows the selection and the engine's record: its fields,
    // the meta line model (changed in place, never reset), and the value the
    // inline editor is handed.
    void selectedDetail()
    {
        seedFour();
        auto state = page(false);
        // The same model object serves the page throughout, so one pointer, one tester and the
        // spies below stay valid across selections.
        ScheduleMetaListModel *meta = state->selectedMetaItemsModel();
        const QAbstractItemModelTester tester(
                meta, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Nothing selected before the first load.
        QCOMPARE(state->selectedScheduleForView(), ScheduleDetailState {});
        QCOMPARE(meta->rowCount(), 0);
        wait(state->viewModel()->load());

        state->requestSelection(u"s4"_qs);
        ScheduleDetailState detail = state->selectedScheduleForView();
        QCOMPARE(detail.id(), u"s4"_qs);
        QCOMPARE(detail.prompt(), u"Check the build"_qs);
        QVERIFY(detail.enabled());
        QCOMPARE(detail.runMode, qtTrId("Schedules.FreshRun"));
        // Read through the model's roles and compared with the static function at the same clock
        // time, which ties the model to what metaLine() checks.
        const QStringList enabledLine = modelTexts(*meta);
        QCOMPARE(enabledLine,
                 textsOf(SchedulesPageState::metaItems(*state->selectedSchedule(), {},
                                                       m_clock.now())));
        QCOMPARE(enabledLine.size(), 5);

        // Paused by the engine: the same line model, "Paused" last.
        QSignalSpy resets(meta, &QAbstractItemModel::modelReset);
        QSignalSpy changed(state->viewModel(), &SchedulesViewModel::schedulesChanged);
        state->setEnabledFromSwitch(false);
        QVERIFY(changed.wait(60000));
        QVERIFY(!state->selectedScheduleForView().enabled());
        QCOMPARE(modelTexts(*meta).last(), qtTrId("Schedules.Paused"));
        // The kinds let the view draw text and separators differently. They have to stay right
        // after the rows were updated in place.
        QCOMPARE(meta->index(0, 0).data(ScheduleMetaListModel::KindRole).toString(), u"text"_qs);
        QCOMPARE(meta->index(1, 0).data(ScheduleMetaListModel::KindRole).toString(),
                 u"separator"_qs);
        QCOMPARE(resets.size(), 0);

        // The inline editor reads the record from the value QML passes on.
        ScheduleEditorForm form;
        form.setScheduleFromView(state->selectedScheduleForView());
        // The form has to end up with the full record, not just the fields the detail shows,
        // although it was given only the value.
        QCOMPARE(form.schedule(), state->selectedSchedule());
        QCOMPARE(form.scheduleForView().id(), state->selectedScheduleForView().id());
        // An empty detail clears the form, so it cannot keep editing a schedule that is no longer
        // selected.
        form.setScheduleFromView(ScheduleDetailState {});
        QVERIFY(!form.schedule());

        state->requestSelection(u"s3"_qs);
        QCOMPARE(state->selectedScheduleForView().id(), u"s3"_qs);
        QCOMPARE(modelTexts(*meta).last(), qtTrId("Schedules.Paused"));
    }

    void editedScheduleVanishes()
    {
        seedFour();
        auto state = page();
        state->beginEditing(u"s3"_qs);
        state->setEditorIsDirty(true);
        // The new list holds s1 alone, so the schedule being edited is gone from the engine.
        seed({scheduleJson(u"s1"_qs, u"0 8 * * 1"_qs, u"Weekly report"_qs)});
        wait(state->viewModel()->load());
        // The editor closes without the unsaved changes question, since there is no schedule left
        // to save them to.
        QVERIFY(!state->editingScheduleID());
        QVERIFY(!state->editorIsDirty());
        // Which schedule is selected instead, if one is, is left open here.
        QVERIFY(state->viewModel()->selectedScheduleIDText() != u"s3"_qs);
    }

    // No toast manager is set on this page, so it has to clear both messages by itself after a
    // time; the check polls for that.
    void messagesClearedWithoutToasts()
    {
        seedFour();
        auto state = page();
        state->viewModel()->setSaveMessage(u"Schedule created"_qs);
        state->viewModel()->setError(u"boom"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!state->viewModel()->saveMessage() && !state->viewModel()->error(),
                                 20000);
    }

    void closedWhileDeleting()
    {
        seedFour();
        auto state = page();
        state->setDeleteTargetText(u"s1"_qs);
        state->confirmDelete();
        // Goes at once after the confirmation, before the event loop could deliver an answer.
        state.reset();
        // The task outlives the page and the engine drops the schedule.
        QTRY_VERIFY_WITH_TIMEOUT(!lastRequestWithMethod(u"DELETE"_qs).isEmpty(), 10000);
        auto after = page();
        // The comma expression loads afresh and then looks for the schedule, and it is repeated on
        // each try. The outer parentheses keep the macro from splitting it into two arguments.
        QTRY_VERIFY_WITH_TIMEOUT(
                (wait(after->viewModel()->load()), !after->viewModel()->scheduleWithID(u"s1"_qs)),
                10000);
    }

    // ---- Content states, sessions, chats.

    void contentStates()
    {
        auto gate = std::make_shared<platform::AsyncGate>();
        SchedulesPageState::Environment env;
        env.client = m_client;
        env.clock = &m_clock;
        // Holds start() back until the gate opens and then reports that the engine did not become
        // ready. The list is expected to load even so.
        env.readiness = [gate](double) -> QCoro::Task<bool> {
            co_await *gate;
            co_return false;
        };
        seedFour();
        SchedulesPageState state(std::move(env));
        const QAbstractItemModelTester tester(
                state.rowsModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy ended(&state, &SchedulesPageState::startEnded);
        state.start();
        // Waiting for the engine: not loading, nothing listed.
        QCOMPARE(state.contentState(), 2);
        gate->open();
        // A load under way counts as 0, so the polling goes on until the page both shows its list,
        // state 1, and has finished loading.
        QTRY_COMPARE_WITH_TIMEOUT(state.viewModel()->isLoading() ? 0 : state.contentState(), 1,
                                  20000);
        // The signal may have come during the polling above, and then waiting for another one
        // would run into the timeout.
        QVERIFY(ended.size() == 1 || ended.wait(60000));
        // A search that hides everything keeps the split view.
        state.setSearchText(u"no such thing"_qs);
        // The state depends on the schedules there are, not on those the search leaves visible;
        // otherwise the search field could vanish while in use.
        QCOMPARE(state.contentState(), 1);
        QVERIFY(state.rowList().isEmpty());
        QCOMPARE(state.rowsModel()->rowCount(), 0);
    }

    // A list the engine cannot give says so, in the engine's words, with Try
    // Again: not the empty state's offer of a first schedule. Try Again reads
    // it once the engine can give it; a failure while schedules show keeps
    // them.
    void listThatCannotBeReadSaysSo()
    {
        auto state = page(false);
        m_stub.failNext("GET", u"/schedules"_qs, 500, R"({"error":"disk on fire"})");
        wait(state->viewModel()->load());
        // 3 is the failed load. It applies only while there is no list to show; the later failure
        // in this test leaves the state at 1.
        QCOMPARE(state->contentState(), 3);
        QCOMPARE(state->viewModel()->loadFailureText(),
                 u"Failed to load schedules: disk on fire"_qs);
        seedFour();
        QSignalSpy states(state.get(), &SchedulesPageState::contentStateChanged);
        state->retryLoad();
        QTRY_COMPARE_WITH_TIMEOUT(state->contentState(), 1, 20000);
        QVERIFY(!states.isEmpty());
        // A successful load has to remove the old failure text as well, not only change the state.
        QCOMPARE(state->viewModel()->loadFailureText(), QString());
        m_stub.failNext("GET", u"/schedules"_qs, 500, R"({"error":"disk on fire"})");
        wait(state->viewModel()->load());
        QCOMPARE(state->contentState(), 1);
        // Emptied by the person, the list offers a first schedule again.
        seed({});
        wait(state->viewModel()->load());
        QCOMPARE(state->contentState(), 2);
    }

    void newCloudAddressRestartsStart()
    {
        seedFour();
        auto state = page(false);
        QSignalSpy ended(state.get(), &SchedulesPageState::startEnded);
        state->start();
        QVERIFY(ended.wait(60000));
        // Setting a different address makes the start sequence run once more without a second call
        // to start().
        state->setCloudKey(u"https://cloud.example"_qs);
        QVERIFY(ended.wait(60000));
        // Exactly two ends: the change caused one further run, not several.
        QCOMPARE(ended.size(), 2);
    }

    void relatedSessions()
    {
        seedFour();
        for (int i = 0; i < 3; ++i)
            m_stub.controlCall("POST", u"/control/sessions"_qs,
                               compact({{u"id"_qs, QString(u"run-%1"_qs).arg(i)},
                                        {u"title"_qs, QString(u"Run %1"_qs).arg(i)},
                                        {u"agent"_qs, u"writer"_qs},
                                        {u"schedule_id"_qs, u"s1"_qs},
                                        {u"msg_count"_qs, 2},
                                        {u"created_at"_qs, u"2026-02-01T09:00:00Z"_qs}}));
        auto state = page();
        state->start();
        state->requestSelection(u"s1"_qs);
        // Selecting the schedule is what brings its sessions in. 3 is the state with rows to show,
        // and 0, checked at the end, the unavailable one.
        QTRY_COMPARE_WITH_TIMEOUT(state->sessionsState(), 3, 10000);
        ScheduleSessionListModel *rows = state->sessionRowsModel();
        const QAbstractItemModelTester tester(
                rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto at = [rows](int row, ScheduleSessionListModel::Role role) {
            return rows->index(row).data(role).toString();
        };
        QCOMPARE(rows->rowCount(), 3);
        QVERIFY2(at(0, ScheduleSessionListModel::LastRunRole).contains(u"2026"_qs),
                 qPrintable(at(0, ScheduleSessionListModel::LastRunRole)));

        // Row 1 is opened and later compared by its own id and title, so the test does not depend
        // on how three sessions with the same creation time are ordered.
        state->openSession(at(1, ScheduleSessionListModel::SessionIDRole));
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened[0].intent, TaskWindowRequest::Intent::resumeSession);
        QCOMPARE(m_opened[0].sessionID, at(1, ScheduleSessionListModel::SessionIDRole));
        QCOMPARE(m_opened[0].sessionTitle, at(1, ScheduleSessionListModel::TitleRole));

        // Another run: its row comes in, the others stay as they were.
        QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
        m_stub.controlCall("POST", u"/control/sessions"_qs,
                           compact({{u"id"_qs, u"run-3"_qs},
                                    {u"title"_qs, u"Run 3"_qs},
                                    {u"agent"_qs, u"writer"_qs},
                                    {u"schedule_id"_qs, u"s1"_qs},
                                    {u"msg_count"_qs, 2},
                                    {u"created_at"_qs, u"2026-02-02T09:00:00Z"_qs}}));
        wait(state->viewModel()->loadSessions());
        QCOMPARE(rows->rowCount(), 4);
        // One insertion with no change or reset means a view keeps its existing rows, and with
        // them its scroll position.
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(changed.size(), 0);
        QCOMPARE(resets.size(), 0);
        // The scope comes from the session's agent, although the schedule s1 itself names none.
        QCOMPARE(m_opened[0].sessionScope, SessionScope::fromAgent(u"writer"_qs));

        // Without the filter: the unavailable state.
        m_stub.controlCall("POST", u"/control/capabilities"_qs,
                           compact({{u"schedule_session_filter_v1"_qs, false}}));
        // The page learns of the missing capability with its next load, not at the moment it is
        // switched off.
        wait(state->viewModel()->load());
        QCOMPARE(state->sessionsState(), 0);
    }

    void createInChat()
    {
        seedFour();
        auto state = page();
        state->setSearchText(u"report"_qs);
        // The request for a new chat goes through the application-wide notifications, so the spy
        // listens there and not on the page.
        QSignalSpy posted(&platform::AppNotifications::shared(),
                          &platform::AppNotifications::vdNewSession);
        state->createInChat();
        QCOMPARE(posted.size(), 1);
        const auto payload = posted[0][0].value<NewSessionPayload>();
        // The example is offered only as a placeholder. With no prompt and no automatic sending,
        // nothing reaches an agent until the person writes something.
        QCOMPARE(payload.placeholder,
                 std::optional<QString>(SuggestionPrompts::scheduleExamples().first().resolved()));
        QVERIFY(!payload.prompt);
        QVERIFY(!payload.autoSend);
        QVERIFY(!state->isAddingNew());
        // Going to the chat leaves the page as it was: no creation sheet opens and the search
        // stays.
        QCOMPARE(state->searchText(), u"report"_qs);
    }
};

// Creates a QCoreApplication only, so the tests run without a display. The moc output is included
// below because the Q_OBJECT class is defined in a source file rather than a header.
QTEST_GUILESS_MAIN(TestSchedulesPage)
#include "tst_schedules_page.moc"
