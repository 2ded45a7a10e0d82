// The schedules page's views: the glyph's measures, the prompt bubble's
// preview, hover fill and expansion, the list row's trailing control,
// background and menu; and the whole page against orlo-stub by keys and
// clicks (rows, arrows, chips, detail, delete alert). No QML warning.

#include "app/schedules/ScheduleEditorForm.h"
#include "app/schedules/SchedulesPageState.h"
#include "app/shell/AppSetup.h"
#include "design/accessibility/FocusKeeper.h"

#include "support/ClipChecks.h"
#include "support/QueuedWork.h"
#include "support/StubEngineProcess.h"
#include "support/VisibleItem.h"
#include "support/WarningCollector.h"
#include <QAccessible>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <algorithm>
#include <functional>

// Runs the schedules QML views, one at a time, in a single window shared by all tests.
// initTestCase() starts the stub and makes the engine and window; show() then creates the view
// under test, find() looks up its items by object name, and cleanup() deletes it and fails the
// test if a warning was collected. The small views are fed plain properties. The whole-page tests
// first seed the stub through controlCall() and then load SchedulesView.qml, so their checks wait
// in QTRY loops for answers and layout. The stub keeps its state between tests: each page test
// seeds its own schedules before show(), and the row counts it waits for rely on that seed
// replacing the previous one.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::app;

namespace {

// The labels of an editor form's agent menu, in its order.
QStringList agentLabels(const ScheduleEditorForm &form)
{
    QStringList labels;
    for (const ScheduleAgentEntry &entry : form.agentEntries())
        labels.append(entry.label);
    return labels;
}

} // namespace

// The private slots run in the order they are declared, and refusedSaveKeepsTheKeyboardInView()
// has to stay last because the focus keeper it installs remains on the shared window. The other
// tests expect a window without one.
class TestSchedulesViews : public QObject
{
    Q_OBJECT

    QQmlEngine *m_engine = nullptr;
    // A member is destroyed before the children of the QObject base, so the window and the items
    // in it go before m_engine, which is a child of this object.
    std::unique_ptr<QQuickWindow> m_window;
    // The view of the current test, null between tests. show() sets it and cleanup() deletes it;
    // the helpers that search from it need it set.
    QQuickItem *m_view = nullptr;
    // Handed only to the prompt bubble, which wants a page state. The whole-page tests use the
    // state the view itself holds, read from its "page" property.
    SchedulesPageState *m_page = nullptr;

    // Searches depth first, the item itself before its children, and returns the first match or
    // null. Hidden items are found too, so a test can check that something exists and is not
    // visible. Only the tree under the given item is seen; what may be shown elsewhere in the
    // window is looked up with visibleItem() from the window instead.
    static QQuickItem *findIn(QQuickItem *from, QLatin1StringView name)
    {
        if (from->objectName() == name)
            return from;
        for (QQuickItem *child : from->childItems())
            if (QQuickItem *found = findIn(child, name))
                return found;
        return nullptr;
    }
    QQuickItem *find(const char *name) const { return findIn(m_view, QLatin1StringView(name)); }

    void show(const QString &file, const QVariantMap &properties, QSizeF size = {400, 400})
    {
        QQmlComponent component(m_engine, QUrl(u"qrc:/Vantor/App/schedules/"_qs + file));
        // The properties are set while the object is being created, so a view's required
        // properties are satisfied and its first bindings already see the test's values.
        m_view = qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties));
        QVERIFY2(m_view, qPrintable(component.errorString()));
        // Two parents for two purposes: the visual parent puts the view in the window's scene, the
        // QObject parent owns it should cleanup() not get to delete it.
        m_view->setParentItem(m_window->contentItem());
        m_view->setParent(m_window->contentItem());
        m_view->setSize(size);
        // Gives the event loop time for layout and a first frame, so that the positions the mouse
        // helpers compute are the settled ones.
        QTest::qWait(50);
    }

    void hover(QQuickItem *item)
    {
        QTest::mouseMove(m_window.get(), vantor::test::centreOf(item));
        // Hover handling and the bindings that follow from it run in the event loop, so the
        // properties are read only after this short wait.
        QTest::qWait(50);
    }
    void leave()
    {
        // With the window at 1100 by 720 this is the point 1098, 718, outside even the largest
        // view shown at that size, 1000 by 680. Nothing in the view stays hovered.
        QTest::mouseMove(m_window.get(), QPoint(m_window->width() - 2, m_window->height() - 2));
        QTest::qWait(50);
    }

    // One process serves every test, so agents, sessions and recorded requests of an earlier test
    // are still there in a later one. A check on them has to allow for that.
    vantor::test::StubEngineProcess m_stub;

    // The press goes through the window at the item's centre, not to the item directly, so an item
    // that lies under another one does not receive it. The centre is taken at the time of the
    // call, which matters for items that move.
    void clickOn(QQuickItem *item)
    {
        QVERIFY(item);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, vantor::test::centreOf(item));
    }

private Q_SLOTS:
    // The order counts: the stub must run before its port is known, the port must be in the
    // environment before a view creates its page, and the warning collector is installed before
    // the engine so that nothing the engine reports is missed.
    void initTestCase()
    {
        QVERIFY(m_stub.start());
        // The page's own model talks to the engine on this port.
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_stub.port()));
        // Fixes the language to English before any QML is loaded. Most expected texts go through
        // qtTrId() and would follow another language, but the save error is compared with a
        // literal English sentence.
        installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        vantor::test::WarningCollector::install();
        m_engine = new QQmlEngine(this);
        // Lets imports resolve to the modules carried in the resources, where show() also takes
        // the view files from.
        m_engine->addImportPath(u"qrc:/"_qs);
        m_page = new SchedulesPageState(this);
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(1100, 720);
        m_window->show();
        // Mouse events and layout need a window that is really shown, so nothing may run before it
        // is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanupTestCase() { vantor::test::WarningCollector::uninstall(); }
    // Runs before every data row as well as every plain test, so a warning is charged to the row
    // that caused it.
    void init() { vantor::test::WarningCollector::clear(); }
    void cleanup()
    {
        // The pointer leaves while the view still exists, so the next view does not start out
        // hovered.
        leave();
        // Deleted before the warnings are checked, so that those raised by bindings during
        // teardown count as well. The pointer is then cleared: a test that fails before its own
        // show() would otherwise have the old view deleted a second time.
        delete m_view;
        m_view = nullptr;
        QVERIFY2(vantor::test::WarningCollector::isEmpty(),
                 qPrintable(vantor::test::WarningCollector::text()));
    }

    void glyphMeasures_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("icon");
        QTest::addColumn<double>("stroke");
        // The icon is 0.52 of the size and the stroke 0.075 of the icon, held between 1 and 2.4.
        // For 36 that gives 18.72 and 1.404. For 20 the stroke would be 0.78 and is raised to 1;
        // for 70 it would be 2.73 and is lowered to 2.4.
        QTest::newRow("list row") << 36.0 << 18.72 << 1.404;
        QTest::newRow("detail header") << 54.0 << 28.08 << 2.106;
        QTest::newRow("small: at least 1") << 20.0 << 10.4 << 1.0;
        QTest::newRow("large: at most 2.4") << 70.0 << 36.4 << 2.4;
    }

    void glyphMeasures()
    {
        QFETCH(double, size);
        QFETCH(double, icon);
        QFETCH(double, stroke);
        show(u"ScheduleGlyph.qml"_qs, {{u"size"_qs, size}, {u"isEnabled"_qs, true}});
        // A fuzzy comparison, because products such as 36 times 0.52 need not come out as exactly
        // the double written in the table.
        QVERIFY(qFuzzyCompare(m_view->property("iconSize").toDouble(), icon));
        QVERIFY(qFuzzyCompare(m_view->property("strokeWidth").toDouble(), stroke));
        // The dot overhangs without enlarging the layout box.
        QCOMPARE(m_view->implicitWidth(), size);
        QQuickItem *dot = find("scheduleGlyphDot");
        QVERIFY(dot && dot->isVisible());
        // The dot's right edge lies beyond the glyph's size, while the implicit width checked
        // above is still the size alone. A layout that counted the dot would shift the text beside
        // the glyph.
        QVERIFY(dot->x() + dot->width() > size);
    }

    void glyphDotOnlyWithStatus()
    {
        // Without isEnabled the glyph has no status to show. The dot's item is still there, only
        // hidden, which is why the result of find() can be used directly.
        show(u"ScheduleGlyph.qml"_qs, {{u"size"_qs, 54.0}});
        QVERIFY(!find("scheduleGlyphDot")->isVisible());
    }

    void bubble_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("hasButton");
        QTest::addColumn<double>("hoverFill");
        // The limit itself still counts as short: 500 characters are shown whole and the 501st
        // brings the cut and the button. The stronger hover fill goes with the button.
        QTest::newRow("500: whole, no button, 11 %") << 500 << false << 0.11;
        QTest::newRow("501: cut, button, 16 %") << 501 << true << 0.16;
    }

    void bubble()
    {
        QFETCH(int, length);
        QFETCH(bool, hasButton);
        QFETCH(double, hoverFill);
        QString prompt;
        // Adds five characters a turn and then cuts to the exact length. 500 is 100 whole words
        // and ends in a space; 501 takes 101 turns, 505 characters, and is cut back so that it
        // ends in a "w".
        while (prompt.size() < length)
            prompt += u"word "_qs;
        prompt.truncate(length);
        // The state is passed as a plain QObject pointer inside the variant, a type QML can assign
        // to an object property.
        show(u"SchedulePromptBubble.qml"_qs,
             {{u"prompt"_qs, prompt},
              {u"previewLimit"_qs, 500},
              {u"pageState"_qs, QVariant::fromValue(static_cast<QObject *>(m_page))}},
             {700, 600});
        QQuickItem *preview = find("schedulePromptPreview");
        QQuickItem *button = find("schedulePromptExpand");
        QCOMPARE(button->isVisible(), hasButton);
        const QString shown = preview->property("text").toString();
        if (hasButton) {
            // The cut is by characters and not at a word: the first 500, here with their closing
            // space, followed by the ellipsis character. Trimming the text before adding the
            // ellipsis would fail this.
            QCOMPARE(shown, prompt.left(500) + QChar(0x2026));
            QCOMPARE(preview->property("maximumLineCount").toInt(), 8);
        } else {
            QCOMPARE(shown, prompt);
        }
        hover(find("schedulePromptBubble"));
        QVERIFY(qFuzzyCompare(m_view->property("fillOpacity").toDouble(), hoverFill));
        // The short prompt has nothing to expand, so its row ends with the hover check.
        if (!hasButton)
            return;
        QCOMPARE(button->property("label").toString(), qtTrId("Schedules.ExpandPrompt"));
        QCOMPARE(button->property("chevron").toString(), u"chevron.down"_qs);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, vantor::test::centreOf(button));
        QVERIFY(m_view->property("isExpanded").toBool());
        QQuickItem *expanded = find("schedulePromptExpanded");
        QVERIFY(expanded->isVisible());
        // The expanded text becomes visible before it has grown, so the height is waited for.
        // Checking the upper bound at height 0 would prove nothing.
        QTRY_VERIFY_WITH_TIMEOUT(expanded->height() > 0, 20000);
        // The 0.2 s expansion ends inside the limit.
        QTest::qWait(300);
        QVERIFY(expanded->height() <= 240);
        QCOMPARE(button->property("chevron").toString(), u"chevron.up"_qs);
        // The button has moved down with the expansion, so its centre is worked out again for the
        // second click.
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, vantor::test::centreOf(button));
        QVERIFY(!m_view->property("isExpanded").toBool());
    }

    void rowTrailingControl_data()
    {
        QTest::addColumn<QString>("syncStatus");
        QTest::addColumn<bool>("repairIdle");
        // The bool says whether the repair sign shows while the row is not hovered. The comparison
        // with "failed" is exact, so "Failed" with a capital counts like "synced".
        QTest::newRow("failed: the triangle, the pencil when hovered") << "failed" << true;
        QTest::newRow("Failed: neither") << "Failed" << false;
        QTest::newRow("synced: neither") << "synced" << false;
    }

    void rowTrailingControl()
    {
        QFETCH(QString, syncStatus);
        QFETCH(bool, repairIdle);
        // The row takes a ready needsRepair flag, not the status, so the status is turned into the
        // flag here. The timing is a cron expression with two hours, which the row must show as it
        // stands.
        const QVariantMap row {
                {u"scheduleId"_qs, u"s1"_qs},     {u"scheduleEnabled"_qs, false},
                {u"title"_qs, u"Report"_qs},      {u"timing"_qs, u"0 9,17 * * *"_qs},
                {u"agentLabel"_qs, u"Writer"_qs}, {u"needsRepair"_qs, syncStatus == u"failed"},
                {u"isSelected"_qs, false}};
        show(u"ScheduleListRow.qml"_qs, row, {400, 70});
        QCOMPARE(find("scheduleRowRepair")->isVisible(), repairIdle);
        QVERIFY(!find("scheduleRowEdit")->isVisible());
        // Compared with qFuzzyIsNull() because qFuzzyCompare() is relative and does not work
        // against zero.
        QVERIFY(qFuzzyIsNull(m_view->property("backgroundOpacity").toDouble()));
        // Hovering the title hovers the whole row. The pencil then takes the trailing place, so a
        // row in need of repair hides its triangle for as long as the pointer is over it.
        hover(find("scheduleRowTitle"));
        QVERIFY(!find("scheduleRowRepair")->isVisible());
        QVERIFY(find("scheduleRowEdit")->isVisible());
        QVERIFY(qFuzzyCompare(m_view->property("backgroundOpacity").toDouble(), 0.05));
        QVERIFY(find("scheduleRowTiming")
                        ->property("text")
                        .toString()
                        .contains(u"0 9,17 * * *"_qs));
    }

    void rowSelectedAndMenu()
    {
        const QVariantMap row {{u"scheduleId"_qs, u"s1"_qs}, {u"scheduleEnabled"_qs, false},
                               {u"title"_qs, u"Report"_qs},  {u"timing"_qs, u"Daily"_qs},
                               {u"agentLabel"_qs, u"A"_qs},  {u"needsRepair"_qs, false},
                               {u"isSelected"_qs, true}};
        show(u"ScheduleListRow.qml"_qs, row, {400, 70});
        hover(find("scheduleRowTitle"));
        // Selected wins over hovered.
        QVERIFY(qFuzzyCompare(m_view->property("backgroundOpacity").toDouble(), 0.10));
        // The menu is looked up among the row's QObject children and not its child items, and
        // recognised by having an "entries" property.
        QObject *menu = nullptr;
        for (QObject *child : m_view->children())
            if (child->property("entries").isValid())
                menu = child;
        QVERIFY(menu);
        const QVariantList entries = menu->property("entries").toList();
        QStringList actions;
        for (const QVariant &entry : entries)
            actions.append(entry.toMap().value(u"action"_qs).toString());
        // The order is part of the check, and the indexes below depend on it: 1 is the toggle and
        // 3 is delete, after the separator at 2.
        QCOMPARE(actions, (QStringList {"edit", "toggle", "separator", "delete"}));
        // The row was given scheduleEnabled false, so its toggle offers to resume, with the play
        // icon.
        QCOMPARE(entries[1].toMap().value(u"title"_qs).toString(), qtTrId("Resume"));
        QCOMPARE(entries[1].toMap().value(u"iconName"_qs).toString(), u"play"_qs);
        QVERIFY(entries[3].toMap().value(u"destructive"_qs).toBool());
    }

    // At the narrowest the page gets (the window at its minimum): the
    // header's texts read whole beside the glyph, with the switch and
    // Delete under them; the sessions' message fits its box, the detail
    // scrolling to it. Edit from a row's menu puts the keyboard in the
    // form, and Escape gives it back to the row. A paused row says so.
    void narrowCardAndKeyboardEditing()
    {
        // Builds a schedule as the engine would send it. The last character of the id becomes the
        // second of the creation time, "n1" giving 00:00:01, so the times differ and follow the
        // seed order. Ids therefore have to end in a digit.
        auto schedule = [](const QString &id, const QString &prompt, bool enabled) {
            return QJsonObject {{u"id"_qs, id},
                                {u"agent"_qs, u"default"_qs},
                                {u"cron"_qs, u"30 7 * * *"_qs},
                                {u"prompt"_qs, prompt},
                                {u"enabled"_qs, enabled},
                                {u"sync_status"_qs, u"synced"_qs},
                                {u"created_at"_qs, u"2026-01-01T00:00:0%1Z"_qs.arg(id.right(1))}};
        };
        // The sentence with its space is 59 characters, so ten of them make 590, long enough for
        // the page to offer the expand button used at the end of this test.
        const QString longPrompt =
                u"Feed the cat, note how much she ate, and list what to buy. "_qs.repeated(10);
        const QJsonArray seeded {schedule(u"n1"_qs, u"Water the plants"_qs, true),
                                 schedule(u"n2"_qs, longPrompt, false)};
        // Posted before the view is created, so that the page's first load already finds both
        // schedules.
        m_stub.controlCall("POST", u"/control/schedules"_qs,
                           QJsonDocument(QJsonObject {{u"schedules"_qs, seeded}})
                                   .toJson(QJsonDocument::Compact));
        show(u"SchedulesView.qml"_qs, {{u"title"_qs, u"Schedules"_qs}}, {600, 420});
        auto *page = m_view->property("page").value<SchedulesPageState *>();
        QVERIFY(page);
        QQuickItem *list = find("schedulesList");
        QTRY_COMPARE_WITH_TIMEOUT(list->property("count").toInt(), 2, 10000);
        page->requestSelection(u"n1"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(find("scheduleDetail")->isVisible(), 20000);
        // The message measured further down is checked without a retry, so the sessions have to
        // settle first.
        QTRY_COMPARE_WITH_TIMEOUT(page->sessionsState(), 4, 20000);

        QQuickItem *status = find("scheduleDetailStatus");
        QQuickItem *toggle = find("scheduleDetailSwitch");
        QQuickItem *remove = find("scheduleDetailDelete");
        QVERIFY(status && toggle && remove);
        QQuickItem *texts = status->parentItem();
        // The visible texts under `from`, only those cut short when asked.
        const auto textsIn = [](QQuickItem *from, bool onlyTruncated) {
            QStringList found;
            QList<QQuickItem *> pending {from};
            // Walks the tree level by level. Having a "truncated" property is what marks an item
            // as a text here, so other items are passed over while their children are still
            // visited.
            while (!pending.isEmpty()) {
                QQuickItem *item = pending.takeFirst();
                if (item->isVisible() && item->property("truncated").isValid()
                    && (!onlyTruncated || item->property("truncated").toBool()))
                    found.append(item->property("text").toString());
                pending.append(item->childItems());
            }
            return found;
        };
        const auto truncatedTexts = [&textsIn](QQuickItem *from) { return textsIn(from, true); };
        // The meta line is there, up to its next run.
        QTRY_VERIFY_WITH_TIMEOUT(
                textsIn(texts, false).join(u" "_qs).contains(qtTrId("Schedules.NextRun").left(4)),
                5000);
        // Whether a text is cut is known only after layout, and the meta line can still change as
        // data arrives, so the check is retried. On failure it prints the texts that were cut.
        QTRY_VERIFY2_WITH_TIMEOUT(truncatedTexts(texts).isEmpty(),
                                  qPrintable(truncatedTexts(texts).join(u", "_qs)), 5000);
        // The texts and the controls have different parents, so both are mapped to scene
        // coordinates before they are compared.
        const QRectF textsBox = texts->mapRectToScene(texts->boundingRect());
        for (QQuickItem *control : {toggle, remove})
            QVERIFY(!textsBox.intersects(control->mapRectToScene(control->boundingRect())));

        QQuickItem *box = find("relatedSessionsBox");
        QQuickItem *message = find("relatedSessionsMessage");
        QVERIFY(box && message && message->isVisible());
        // Mapped into the box's own coordinates, where the box starts at 0, 0. A message taller
        // than the box sticks out at the bottom and fails the containment.
        const QRectF inBox = message->mapRectToItem(box, message->boundingRect());
        QVERIFY2(
                QRectF(0, 0, box->width(), box->height()).contains(inBox),
                qPrintable(u"message %1 in a box of %2"_qs.arg(inBox.height()).arg(box->height())));

        const auto rowAt = [list](int index) {
            // itemAtIndex() gives an item only for rows the list has created and null for the
            // others, hence the check of both rows before they are used.
            QQuickItem *row = nullptr;
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row),
                                      Q_ARG(int, index));
            return row;
        };
        QVERIFY(rowAt(0) && rowAt(1));
        QVERIFY(!rowAt(0)->property("accessibleDescription")
                         .toString()
                         .contains(qtTrId("Schedules.Paused")));
        QVERIFY(rowAt(1)->property("accessibleDescription")
                        .toString()
                        .contains(qtTrId("Schedules.Paused")));

        // A run's session, reached by the keys: its ring shows whole.
        m_stub.controlCall(
                "POST", u"/control/sessions"_qs,
                QJsonDocument(QJsonObject {{u"id"_qs, u"run-1"_qs},
                                           {u"title"_qs, u"Watering report"_qs},
                                           {u"msg_count"_qs, 2},
                                           {u"agent"_qs, u"default"_qs},
                                           {u"schedule_id"_qs, u"n1"_qs},
                                           {u"created_at"_qs, u"2027-01-01T07:30:00Z"_qs}})
                        .toJson(QJsonDocument::Compact));
        // The session was added after the page had loaded the list for n1, so the page is told to
        // ask again.
        page->refreshSessions();
        QQuickItem *session = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
                (session = vantor::test::visibleItem(m_window.get(), u"scheduleSessionRow"_qs)),
                20000);
        // The tab reason marks the focus as coming from the keyboard, which is what the focus ring
        // is shown for.
        session->forceActiveFocus(Qt::TabFocusReason);
        QQuickItem *ring = nullptr;
        // QML types get a generated suffix on their class name, so only the start of the name is
        // compared.
        for (QQuickItem *child : session->childItems())
            if (QByteArray(child->metaObject()->className()).startsWith("VdFocusRing"))
                ring = child;
        QVERIFY(ring);
        QTRY_VERIFY_WITH_TIMEOUT(ring->isVisible(), 5000);
        // An empty list means that no side of the ring is clipped. The ring is measured rather
        // than the row, since a row can be wholly visible while the ring around it is cut.
        QVERIFY2(vantor::test::sidesCutOff(ring, ring->boundingRect()).isEmpty(),
                 qPrintable(vantor::test::sidesCutOff(ring, ring->boundingRect()).join(u", "_qs)));

        rowAt(0)->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window.get(), Qt::Key_Menu);
        QQuickItem *edit = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
                (edit = vantor::test::visibleItem(m_window.get(), u"scheduleMenu-edit"_qs)), 5000);
        // Return is pressed only once the entry has the keyboard; sent earlier, it would go to
        // whatever item still held it.
        QTRY_VERIFY_WITH_TIMEOUT(edit->hasActiveFocus(), 5000);
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QQuickItem *editor = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
                (editor = vantor::test::visibleItem(m_window.get(), u"scheduleInlineEditor"_qs)),
                5000);
        QQuickItem *cron = vantor::test::itemNamed(editor, u"scheduleEditorCron"_qs);
        QVERIFY(cron);
        QTRY_VERIFY_WITH_TIMEOUT(cron->hasActiveFocus(), 5000);
        // The menu has gone and what its closing queued has run: nothing
        // gave the keyboard back to the row.
        QTRY_VERIFY_WITH_TIMEOUT(!edit->isVisible(), 5000);
        vantor::test::runQueuedWork();
        QVERIFY(cron->hasActiveFocus());
        // The field lies in a region read as the editor's title, which is
        // not read as focused while the field has the keyboard.
        bool inNamedRegion = false;
        // Climbs from the field's parent and stops at the first pane named like the editor. Not
        // every item has an accessible interface, so a null face simply means going one level up.
        for (QQuickItem *up = cron->parentItem(); up && !inNamedRegion; up = up->parentItem()) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(up);
            inNamedRegion = face && face->role() == QAccessible::Pane
                    && face->text(QAccessible::Name) == qtTrId("Edit Schedule");
            if (inNamedRegion)
                QVERIFY(!face->state().focused);
        }
        QVERIFY(inNamedRegion);
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(find("scheduleDetail")->isVisible(), 5000);
        // The row had the keyboard when its menu was opened, so that is where closing the editor
        // must return it, not merely to the page.
        QTRY_VERIFY_WITH_TIMEOUT(rowAt(0)->hasActiveFocus(), 5000);

        // A long prompt opened from the keys: its button stays in view as
        // the detail grows under it.
        page->requestSelection(u"n2"_qs);
        QQuickItem *expand = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
                (expand = vantor::test::visibleItem(m_window.get(), u"schedulePromptExpand"_qs)),
                5000);
        // The button's control is the clickable over its capsule.
        QQuickItem *press = expand->childItems().last();
        press->forceActiveFocus(Qt::TabFocusReason);
        // Focus alone has to scroll the button into view. Waiting for that here keeps the later
        // check about the growth of the detail and not about this first scroll.
        QTRY_VERIFY_WITH_TIMEOUT(
                vantor::test::sidesCutOff(expand, expand->boundingRect()).isEmpty(), 5000);
        QTest::keyClick(m_window.get(), Qt::Key_Space);
        QQuickItem *whole = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
                (whole = vantor::test::visibleItem(m_window.get(), u"schedulePromptExpanded"_qs)),
                5000);
        // Opened all the way: as tall as its text allows.
        QTRY_COMPARE_WITH_TIMEOUT(whole->height(), 240.0, 5000);
        QVERIFY(press->hasActiveFocus());
        QTRY_VERIFY2_WITH_TIMEOUT(
                vantor::test::sidesCutOff(expand, expand->boundingRect()).isEmpty(),
                qPrintable(
                        vantor::test::sidesCutOff(expand, expand->boundingRect()).join(u", "_qs)),
                5000);
    }

    // The unsaved-changes alert gives the keyboard back to where the person
    // was: Cancel to the editor's field a click on another row left it in,
    // or to the row pressed from the keys; Discard to the row now selected,
    // whose arrows go on moving the selection.
    void unsavedAlertGivesTheKeyboardBack_data()
    {
        QTest::addColumn<bool>("byKeys");
        QTest::addColumn<bool>("discard");
        QTest::addColumn<QString>("keyboardOn");
        // After a click the field still has the keyboard, so Cancel leads back to it. With the
        // keys the row had to be focused first, so Cancel leads back to the row. Discard ends on
        // the row in both cases.
        QTest::newRow("click, Cancel") << false << false << u"field"_qs;
        QTest::newRow("click, Discard") << false << true << u"row"_qs;
        QTest::newRow("Space on a row, Cancel") << true << false << u"row"_qs;
        QTest::newRow("Space on a row, Discard") << true << true << u"row"_qs;
    }
    void unsavedAlertGivesTheKeyboardBack()
    {
        QFETCH(bool, byKeys);
        QFETCH(bool, discard);
        QFETCH(QString, keyboardOn);
        auto schedule = [](const QString &id, const QString &prompt) {
            return QJsonObject {{u"id"_qs, id},
                                {u"agent"_qs, u"default"_qs},
                                {u"cron"_qs, u"30 7 * * *"_qs},
                                {u"prompt"_qs, prompt},
                                {u"enabled"_qs, true},
                                {u"sync_status"_qs, u"synced"_qs},
                                {u"created_at"_qs, u"2026-01-01T00:00:0%1Z"_qs.arg(id.right(1))}};
        };
        const QJsonArray seeded {schedule(u"u1"_qs, u"Water the plants"_qs),
                                 schedule(u"u2"_qs, u"Feed the cat"_qs)};
        m_stub.controlCall("POST", u"/control/schedules"_qs,
                           QJsonDocument(QJsonObject {{u"schedules"_qs, seeded}})
                                   .toJson(QJsonDocument::Compact));
        show(u"SchedulesView.qml"_qs, {{u"title"_qs, u"Schedules"_qs}}, {1000, 680});
        auto *page = m_view->property("page").value<SchedulesPageState *>();
        QVERIFY(page);
        QQuickItem *list = find("schedulesList");
        QTRY_COMPARE_WITH_TIMEOUT(list->property("count").toInt(), 2, 10000);
        // Finds a row by its schedule's id, so the test does not depend on the list's order. Rows
        // the list has not created are skipped, and null is returned when none matches.
        const auto rowOf = [list](const QString &id) -> QQuickItem * {
            for (int index = 0; index < list->property("count").toInt(); ++index) {
                QQuickItem *row = nullptr;
                QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row),
                                          Q_ARG(int, index));
                if (row && row->property("scheduleId").toString() == id)
                    return row;
            }
            return nullptr;
        };
        page->requestSelection(u"u1"_qs);
        page->beginEditing();
        QQuickItem *editor = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
                (editor = vantor::test::visibleItem(m_window.get(), u"scheduleInlineEditor"_qs)),
                20000);
        QQuickItem *prompt = vantor::test::itemNamed(editor, u"scheduleEditorPrompt"_qs);
        QVERIFY(prompt);
        clickOn(prompt);
        QTRY_VERIFY_WITH_TIMEOUT(prompt->hasActiveFocus(), 5000);
        // Moves to the end of the text, so the keys typed next append to it: "Water the plants"
        // becomes "Water the plants now". Real key presses are used so that the edit reaches the
        // form the way typing does, which is what makes the editor dirty.
        QTest::keyClick(m_window.get(), Qt::Key_End, Qt::ControlModifier);
        for (const char typed : QByteArrayView(" now"))
            QTest::keyClick(m_window.get(), typed);
        QTRY_VERIFY_WITH_TIMEOUT(page->editorIsDirty(), 5000);

        QQuickItem *other = rowOf(u"u2"_qs);
        QVERIFY(other);
        if (byKeys) {
            // Focusing the row takes the keyboard out of the prompt field before the alert
            // appears. This is the difference between the two ways of asking for the other
            // schedule.
            other->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(m_window.get(), Qt::Key_Space);
        } else {
            clickOn(other);
        }
        QQuickItem *answer = nullptr;
        const char *answerName =
                discard ? "scheduleUnsavedAlertConfirm" : "scheduleUnsavedAlertCancel";
        QTRY_VERIFY_WITH_TIMEOUT((answer = vantor::test::visibleItem(
                                          m_window.get(), QString::fromLatin1(answerName))),
                                 5000);
        QTRY_VERIFY_WITH_TIMEOUT(page->showUnsavedAlert(), 5000);
        clickOn(answer);
        QTRY_VERIFY_WITH_TIMEOUT(!answer->isVisible(), 5000);
        // Closing the alert may queue work that moves the keyboard. It is run here so that the
        // checks see the final state and not one that is about to change.
        vantor::test::runQueuedWork();

        // Cancel leaves u1 selected with its editor open and still dirty; Discard closes the
        // editor and lets the selection go on to u2.
        QCOMPARE(page->viewModel()->selectedScheduleIDText(), discard ? u"u2"_qs : u"u1"_qs);
        QCOMPARE(vantor::test::visibleItem(m_window.get(), u"scheduleInlineEditor"_qs) != nullptr,
                 !discard);
        // Names the item and all its ancestors, innermost first, with the class name where an
        // object name is missing. It is used only to make a failure readable.
        const auto describe = [](QQuickItem *item) {
            QStringList path;
            for (QQuickItem *at = item; at; at = at->parentItem())
                path.append(at->objectName().isEmpty()
                                    ? QString::fromLatin1(at->metaObject()->className())
                                    : at->objectName());
            return item ? path.join(u" < "_qs) : u"nothing"_qs;
        };
        const QHash<QString, QQuickItem *> expected {{u"field"_qs, prompt}, {u"row"_qs, other}};
        QQuickItem *want = expected.value(keyboardOn);
        QTRY_VERIFY2_WITH_TIMEOUT(
                m_window->activeFocusItem() == want,
                qPrintable(u"the keyboard is on %1"_qs.arg(describe(m_window->activeFocusItem()))),
                5000);
        if (!discard)
            QVERIFY(page->editorIsDirty());
        if (discard) {
            // The selected row is u2, so one step up must reach u1. It shows that the row with the
            // keyboard really drives the selection.
            QTest::keyClick(m_window.get(), Qt::Key_Up);
            QCOMPARE(page->viewModel()->selectedScheduleIDText(), u"u1"_qs);
        }
    }

    // The detail's meta line wraps in a narrow card, and a separator stands
    // only between two pieces of one line: none ends a line or starts one.
    // The new-schedule sheet of a low window stays inside it, rounded as
    // every sheet.
    void metaLineAndSheetInALowWindow_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("wide") << QSizeF(1000, 680);
        QTest::newRow("narrow and low") << QSizeF(600, 470);
    }
    void metaLineAndSheetInALowWindow()
    {
        QFETCH(QSizeF, size);
        // Paused and failed at once, so the meta line has all four of its pieces. The agent's long
        // display name, posted below, helps to make the line wrap in the narrow case.
        const QJsonObject paused {{u"id"_qs, u"m1"_qs},
                                  {u"agent"_qs, u"writer"_qs},
                                  {u"cron"_qs, u"0 8 * * *"_qs},
                                  {u"prompt"_qs, u"Summarise the news"_qs},
                                  {u"enabled"_qs, false},
                                  {u"sync_status"_qs, u"failed"_qs},
                                  {u"created_at"_qs, u"2026-01-01T00:00:01Z"_qs}};
        m_stub.controlCall("POST", u"/control/schedules"_qs,
                           QJsonDocument(QJsonObject {{u"schedules"_qs, QJsonArray {paused}}})
                                   .toJson(QJsonDocument::Compact));
        m_stub.controlCall("POST", u"/control/agents"_qs,
                           QJsonDocument(QJsonObject {{u"name"_qs, u"writer"_qs},
                                                      {u"display_name"_qs,
                                                       u"The writer of the morning papers"_qs}})
                                   .toJson(QJsonDocument::Compact));
        show(u"SchedulesView.qml"_qs, {{u"title"_qs, u"Schedules"_qs}}, size);
        auto *page = m_view->property("page").value<SchedulesPageState *>();
        QVERIFY(page);
        page->requestSelection(u"m1"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(find("scheduleDetail") && find("scheduleDetail")->isVisible(),
                                 20000);
        QQuickItem *meta = find("scheduleDetailMeta");
        QVERIFY(meta);
        // Every text drawn on the line, in the line's coordinates.
        struct Drawn
        {
            // The box is in the meta line's coordinates, so that texts nested at different depths
            // can be compared; separator is true for a text that is exactly the middle dot.
            QRectF box;
            bool separator;
        };
        const auto drawn = [meta] {
            QList<Drawn> texts;
            // A std::function, because the lambda has to call itself. Hidden branches are left
            // out, so a separator that is hidden at a line break is not counted as drawn.
            std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
                if (!item->isVisible())
                    return;
                const QString text = item->property("text").toString();
                if (item->inherits("QQuickText") && !text.isEmpty())
                    texts.append(
                            {item->mapRectToItem(meta, QRectF(0, 0, item->width(), item->height())),
                             text == u"·"_qs});
                for (QQuickItem *child : item->childItems())
                    walk(child);
            };
            walk(meta);
            return texts;
        };
        // Timing, agent, Paused and the repair warning, with a separator
        // between each two on one line; each break of the line takes the
        // place of one separator.
        const auto problems = [&] {
            // Returns an empty string when the line is right and otherwise a description, so that
            // the retried comparison prints what is wrong. The texts are read afresh on each call,
            // since the wrapping may still be changing.
            const QList<Drawn> texts = drawn();
            const auto onLine = [](const Drawn &a, const Drawn &b) {
                // Texts of slightly different height can share a line, so their vertical centres
                // are compared, with less than 2 pixels between them.
                return qAbs(a.box.center().y() - b.box.center().y()) < 2;
            };
            int pieces = 0;
            int separators = 0;
            int lines = 0;
            for (const Drawn &each : texts) {
                // Tells whether a piece, not a separator, stands on the same line before or after
                // this text. Half a pixel of overlap is allowed for rounding.
                const auto beside = [&](bool before) {
                    return std::any_of(texts.cbegin(), texts.cend(), [&](const Drawn &other) {
                        return !other.separator && onLine(other, each)
                                && (before ? other.box.right() <= each.box.left() + 0.5
                                           : other.box.left() >= each.box.right() - 0.5);
                    });
                };
                if (!each.separator) {
                    ++pieces;
                    // A piece with nothing to its left starts a line, so counting such pieces
                    // counts the lines.
                    lines += beside(true) ? 0 : 1;
                } else if (++separators; !beside(true) || !beside(false)) {
                    return u"a separator at %1, %2 ends or starts a line"_qs.arg(each.box.x())
                            .arg(each.box.y());
                }
            }
            // Four pieces on one line have three separators: 3 + 1 is 4. Wrapped once they have
            // two separators on two lines, again 4. Any other sum means a separator too many or
            // one missing inside a line.
            if (pieces != 4 || separators + lines != 4)
                return u"%1 pieces, %2 separators on %3 lines"_qs.arg(pieces)
                        .arg(separators)
                        .arg(lines);
            return QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(problems(), QString(), 20000);

        page->createManually();
        QQuickItem *editor = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
                (editor = vantor::test::visibleItem(m_window.get(), u"scheduleNewEditor"_qs)),
                20000);
        // Searched as a QObject through the object tree and not with the item helpers, since the
        // sheet itself need not be an item.
        auto *sheet = m_window->contentItem()->findChild<QObject *>(u"scheduleNewSheet"_qs);
        QVERIFY(sheet);
        // The sheet is measured only after it has finished opening; during the transition its
        // geometry need not be final.
        QTRY_VERIFY_WITH_TIMEOUT(sheet->property("opened").toBool(), 20000);
        QQuickItem *box = editor->parentItem()->parentItem();
        QVERIFY(box);
        const QRectF inWindow = box->mapRectToScene(QRectF(0, 0, box->width(), box->height()));
        // At least 12 pixels must stay free above and below, with half a pixel for rounding. In a
        // window 720 high the sheet has to lie between 11.5 and 708.5.
        QVERIFY2(
                inWindow.top() >= 12 - 0.5 && inWindow.bottom() <= m_window->height() - 12 + 0.5,
                qPrintable(
                        u"the sheet spans %1 to %2"_qs.arg(inWindow.top()).arg(inWindow.bottom())));
        // Nothing square over its rounded background.
        for (QQuickItem *child : editor->childItems()) {
            // Only a rectangle that is visible, not fully transparent, without a radius and at
            // least as large as the editor can hide the rounded corners. Smaller or rounded fills
            // are allowed.
            const bool covers = child->inherits("QQuickRectangle") && child->isVisible()
                    && child->property("color").value<QColor>().alpha() > 0
                    && child->property("radius").toReal() == 0 && child->width() >= editor->width()
                    && child->height() >= editor->height();
            QVERIFY2(!covers, "a square fill covers the sheet's corners");
        }
        // The sheet is closed and waited for, so that cleanup() does not delete the view while it
        // is still open.
        page->setProperty("isAddingNew", false);
        QTRY_VERIFY_WITH_TIMEOUT(!sheet->property("visible").toBool(), 20000);
    }

    void pageAgainstTheStandIn()
    {
        auto schedule = [](const QString &id, const QString &cron, const QString &prompt,
                           bool enabled) {
            return QJsonObject {
                    {u"id"_qs, id},
                    {u"agent"_qs, QString()},
                    {u"cron"_qs, cron},
                    {u"prompt"_qs, prompt},
                    {u"enabled"_qs, enabled},
                    {u"sync_status"_qs, u"synced"_qs},
                    {u"created_at"_qs, QString(u"2026-01-01T00:00:0%1Z"_qs).arg(id.right(1))}};
        };
        const QJsonArray seeded {schedule(u"s1"_qs, u"0 9 * * *"_qs, u"Morning digest"_qs, true),
                                 schedule(u"s2"_qs, u"0 8 * * 1"_qs, u"Weekly report"_qs, true),
                                 schedule(u"s3"_qs, u"30 17 * * 1-5"_qs, u"Build check"_qs, false)};
        m_stub.controlCall("POST", u"/control/schedules"_qs,
                           QJsonDocument(QJsonObject {{u"schedules"_qs, seeded}})
                                   .toJson(QJsonDocument::Compact));
        // metaLineAndSheetInALowWindow() posts the same agent name with a longer display name. The
        // check for "Writer" in the agent menu needs this name to be the one in force.
        m_stub.controlCall("POST", u"/control/agents"_qs,
                           QJsonDocument(QJsonObject {{u"name"_qs, u"writer"_qs},
                                                      {u"display_name"_qs, u"Writer"_qs}})
                                   .toJson(QJsonDocument::Compact));
        show(u"SchedulesView.qml"_qs, {{u"title"_qs, u"Schedules"_qs}}, {1000, 680});
        auto *page = m_view->property("page").value<SchedulesPageState *>();
        QVERIFY(page);
        QQuickItem *list = find("schedulesList");
        QTRY_COMPARE_WITH_TIMEOUT(list->property("count").toInt(), 3, 10000);
        QVERIFY(find("schedulesSplit")->isVisible());

        // The arrows step through the list.
        page->viewModel()->setSelectedScheduleIDText(QString());
        m_view->forceActiveFocus();
        QTest::keyClick(m_window.get(), Qt::Key_Up);
        QCOMPARE(page->viewModel()->selectedScheduleIDText(), u"s3"_qs);
        QTest::keyClick(m_window.get(), Qt::Key_Up);
        QCOMPARE(page->viewModel()->selectedScheduleIDText(), u"s2"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(find("scheduleDetail")->isVisible(), 20000);
        QCOMPARE(find("scheduleDetailStatus")->property("text").toString(),
                 qtTrId("Schedules.Active"));
        // With the keyboard on a row, the arrows still move the selection,
        // and the keyboard goes to the row selected.
        {
            const auto rowAt = [list](int index) {
                QQuickItem *row = nullptr;
                QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row),
                                          Q_ARG(int, index));
                return row;
            };
            QVERIFY(rowAt(0) && rowAt(1) && rowAt(2));
            rowAt(1)->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(m_window.get(), Qt::Key_Down);
            QCOMPARE(page->viewModel()->selectedScheduleIDText(), u"s3"_qs);
            QTRY_VERIFY_WITH_TIMEOUT(rowAt(2)->hasActiveFocus(), 20000);
            QTest::keyClick(m_window.get(), Qt::Key_Up);
            QCOMPARE(page->viewModel()->selectedScheduleIDText(), u"s2"_qs);
            QTRY_VERIFY_WITH_TIMEOUT(rowAt(1)->hasActiveFocus(), 20000);
            // The keyboard goes back to the view, so the steps that follow do not depend on a row
            // having it.
            m_view->forceActiveFocus();
        }

        // The inline editor reads the selected schedule and the engine's agents.
        page->beginEditing();
        QQuickItem *inlineEditor = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((inlineEditor = vantor::test::visibleItem(
                                          m_window.get(), u"scheduleInlineEditor"_qs)),
                                 20000);
        auto *inlineForm = inlineEditor->property("form").value<ScheduleEditorForm *>();
        QVERIFY(inlineForm);
        // An editor opened on a schedule has one in its form; the form of the new-schedule sheet
        // further down must have none.
        QVERIFY(inlineForm->schedule());
        QCOMPARE(inlineForm->schedule()->id, u"s2"_qs);
        // The menu is expected to start with the default entry and then list the model's agents in
        // their order, each by display name or, where that is missing, by name.
        QStringList offered {qtTrId("(default)")};
        for (const DaemonAgent &agent : page->viewModel()->agents())
            offered.append(agent.displayName.value_or(agent.name));
        QVERIFY(offered.contains(u"Writer"_qs));
        QCOMPARE(agentLabels(*inlineForm), offered);
        page->cancelInline();
        QTRY_VERIFY_WITH_TIMEOUT(find("scheduleDetail")->isVisible(), 20000);

        // The Paused chip narrows the list.
        clickOn(find("scheduleFilterChip2"));
        // Only s3 was seeded as not enabled, so one row remains. The first chip then brings back
        // all three.
        QTRY_COMPARE_WITH_TIMEOUT(list->property("count").toInt(), 1, 20000);
        clickOn(find("scheduleFilterChip0"));
        QTRY_COMPARE_WITH_TIMEOUT(list->property("count").toInt(), 3, 20000);

        // Delete through the alert.
        clickOn(find("scheduleDetailDelete"));
        // The detail still belongs to s2, although the Paused filter had just left that row out.
        // Pressing Delete only names the target; nothing is removed until the alert is confirmed.
        QCOMPARE(page->deleteTargetText(), u"s2"_qs);
        QQuickItem *confirm = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((confirm = vantor::test::visibleItem(
                                          m_window.get(), u"scheduleDeleteAlertConfirm"_qs)),
                                 20000);
        clickOn(confirm);
        QTRY_COMPARE_WITH_TIMEOUT(list->property("count").toInt(), 2, 10000);
        QVERIFY(!page->viewModel()->scheduleWithID(u"s2"_qs));
        // The row after it is selected once the list has let it go (a turn
        // later on a busy machine).
        QTRY_COMPARE_WITH_TIMEOUT(page->viewModel()->selectedScheduleIDText(), u"s3"_qs, 20000);

        // Create manually: the sheet's form after its first template, Create.
        const QString selectedBeforeCreate = page->viewModel()->selectedScheduleIDText();
        QVERIFY(!selectedBeforeCreate.isEmpty());
        page->createManually();
        QQuickItem *editor = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
                (editor = vantor::test::visibleItem(m_window.get(), u"scheduleNewEditor"_qs)),
                20000);
        auto *form = editor->property("form").value<ScheduleEditorForm *>();
        QVERIFY(form);
        QVERIFY(!form->schedule());
        QCOMPARE(agentLabels(*form), offered);
        QVERIFY(QMetaObject::invokeMethod(form, "applyTemplate", Q_ARG(int, 0)));
        // submit() is called by name through the meta-object system. The return value only says
        // that the method was found and called, so the outcome is checked separately.
        QVERIFY(QMetaObject::invokeMethod(editor, "submit"));
        // Up until the engine took it, then closed.
        QVERIFY(page->isAddingNew());
        QTRY_VERIFY_WITH_TIMEOUT(!page->isAddingNew(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(list->property("count").toInt(), 3, 20000);
        // The schedule made is selected, and the detail shows it; the
        // keyboard goes to its row.
        const QString made = page->viewModel()->selectedScheduleIDText();
        QVERIFY(made != selectedBeforeCreate && made != u"s1"_qs && !made.isEmpty());
        QCOMPARE(page->selectedSchedule()->id, made);
        // Climbs from the item with the keyboard to the nearest one with a scheduleId, so it also
        // works when the focus is on something inside a row. Empty when the keyboard is not in a
        // row.
        const auto keyboardRowID = [this] {
            for (QQuickItem *at = m_window->activeFocusItem(); at; at = at->parentItem())
                if (at->property("scheduleId").isValid())
                    return at->property("scheduleId").toString();
            return QString();
        };
        // Neither of the two left from the seeded three (s2 was deleted).
        QTRY_VERIFY2_WITH_TIMEOUT(
                keyboardRowID() == made,
                qPrintable(u"the keyboard is on the row of %1"_qs.arg(keyboardRowID())), 20000);
        const QJsonArray posts = m_stub.requests(u"/schedules"_qs);
        // Each POST overwrites the one before, so the body kept is that of the last in the list.
        // Reads of the same path are recorded too and are passed over by the method check.
        QJsonObject body;
        for (const QJsonValue &request : posts)
            if (request.toObject()[u"method"].toString() == u"POST")
                body = QJsonDocument::fromJson(request.toObject()[u"body"].toString().toUtf8())
                               .object();
        QCOMPARE(body[u"created_from_source"].toString(), u"webview"_qs);

        // A create the engine cannot keep: the sheet stays up with what was
        // typed and says why, in the engine's words; Cancel closes it and the
        // next sheet starts without the old failure.
        page->createManually();
        QTRY_VERIFY_WITH_TIMEOUT(
                (editor = vantor::test::visibleItem(m_window.get(), u"scheduleNewEditor"_qs)),
                20000);
        // The form is read again from the editor just found and not reused from the sheet that
        // closed after the first create.
        form = editor->property("form").value<ScheduleEditorForm *>();
        QVERIFY(QMetaObject::invokeMethod(form, "applyTemplate", Q_ARG(int, 0)));
        form->setPrompt(u"Water the plants"_qs);
        // Armed right before the submit, so that it is this create that meets the failure. The
        // body's error text is what the sheet must repeat after its own words.
        m_stub.failNext("POST", u"/schedules"_qs, 500, R"({"error":"cannot store the schedule"})");
        const int listed = list->property("count").toInt();
        QVERIFY(QMetaObject::invokeMethod(editor, "submit"));
        QQuickItem *saveError = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((saveError = vantor::test::visibleItem(
                                          m_window.get(), u"scheduleEditorSaveError"_qs)),
                                 20000);
        QCOMPARE(saveError->property("text").toString(),
                 u"Couldn't create the schedule: cannot store the schedule"_qs);
        QVERIFY(page->isAddingNew());
        QCOMPARE(form->prompt(), u"Water the plants"_qs);
        // The form must be usable again after the refusal, so that the person can correct it or
        // try once more.
        QVERIFY(editor->isEnabled());
        QCOMPARE(list->property("count").toInt(), listed);
        // The model's error went to the sheet; the page clears it a turn later.
        QTRY_VERIFY_WITH_TIMEOUT(!page->viewModel()->error(), 5000);
        page->setAddingNew(false);
        QCOMPARE(page->createError(), QString());
    }

    // A save the engine refuses, pressed from the keys in a low window: the
    // keyboard stays on the button pressed (the form is dimmed while it
    // saves, and the window's focus keeper takes the keyboard out of it),
    // and the button and the reason the sheet gives are in view. Last: the
    // keeper stays with the window.
    void refusedSaveKeepsTheKeyboardInView_data()
    {
        QTest::addColumn<bool>("inlineEdit");
        QTest::newRow("the new-schedule sheet") << false;
        QTest::newRow("the inline editor") << true;
    }
    void refusedSaveKeepsTheKeyboardInView()
    {
        QFETCH(bool, inlineEdit);
        vantor::design::keepFocusShowing(m_window.get());
        // The test is about where the keyboard is, so the window has to be the active one before
        // focus is moved.
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        const QJsonObject kept {{u"id"_qs, u"r1"_qs},
                                {u"agent"_qs, u"default"_qs},
                                {u"cron"_qs, u"30 7 * * *"_qs},
                                {u"prompt"_qs, u"Feed the cat"_qs},
                                {u"enabled"_qs, true},
                                {u"sync_status"_qs, u"synced"_qs},
                                {u"created_at"_qs, u"2026-01-01T00:00:01Z"_qs}};
        m_stub.controlCall("POST", u"/control/schedules"_qs,
                           QJsonDocument(QJsonObject {{u"schedules"_qs, QJsonArray {kept}}})
                                   .toJson(QJsonDocument::Compact));
        // The window as low as the application's lets it be.
        const QSize before = m_window->size();
        // Restores the size on every way out, including a failed check that returns early. The
        // next row and the shared window's other users count on the original size.
        const auto restore = qScopeGuard([&] { m_window->resize(before); });
        m_window->resize(900, 500);
        // The content item follows the window's new size a little later. The view is shown only
        // then, so its first layout already has the low window.
        QTRY_COMPARE_WITH_TIMEOUT(m_window->contentItem()->height(), 500.0, 5000);
        show(u"SchedulesView.qml"_qs, {{u"title"_qs, u"Schedules"_qs}}, {900, 500});
        auto *page = m_view->property("page").value<SchedulesPageState *>();
        QVERIFY(page);
        QTRY_COMPARE_WITH_TIMEOUT(find("schedulesList")->property("count").toInt(), 1, 10000);
        QQuickItem *editor = nullptr;
        if (inlineEdit) {
            page->requestSelection(u"r1"_qs);
            page->beginEditing();
            QTRY_VERIFY_WITH_TIMEOUT((editor = vantor::test::visibleItem(
                                              m_window.get(), u"scheduleInlineEditor"_qs)),
                                     20000);
        } else {
            page->createManually();
            QTRY_VERIFY_WITH_TIMEOUT(
                    (editor = vantor::test::visibleItem(m_window.get(), u"scheduleNewEditor"_qs)),
                    20000);
            auto *sheet = m_window->contentItem()->findChild<QObject *>(u"scheduleNewSheet"_qs);
            QVERIFY(sheet);
            QTRY_VERIFY_WITH_TIMEOUT(sheet->property("opened").toBool(), 20000);
        }
        auto *form = editor->property("form").value<ScheduleEditorForm *>();
        QVERIFY(form);
        // The sheet's form starts without a schedule, so a template fills it first. The inline
        // form already holds r1, and for both the new prompt below is the change to be saved.
        if (!inlineEdit)
            QVERIFY(QMetaObject::invokeMethod(form, "applyTemplate", Q_ARG(int, 0)));
        form->setPrompt(u"Feed the cat twice"_qs);
        QQuickItem *save = nullptr;
        // The button is looked up on each try and must be enabled, because a disabled one would
        // not take the keyboard or the press.
        QTRY_VERIFY_WITH_TIMEOUT((save = vantor::test::itemNamed(editor, u"scheduleEditorSave"_qs))
                                         && save->isEnabled(),
                                 5000);
        save->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY_WITH_TIMEOUT(save->hasActiveFocus(), 5000);
        // Saving an edit is a PATCH on the schedule's own path and creating one a POST on the
        // collection, so the failure is set for the request this row will send.
        m_stub.failNext(inlineEdit ? "PATCH" : "POST",
                        inlineEdit ? u"/schedules/r1"_qs : u"/schedules"_qs, 500,
                        R"({"error":"cannot store the schedule"})");
        QTest::keyClick(m_window.get(), Qt::Key_Space);
        // The start of the save is waited for before its end. Waiting only for "not saving" would
        // succeed at once, before the request had gone out.
        QTRY_VERIFY_WITH_TIMEOUT(page->viewModel()->isSaving(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!page->viewModel()->isSaving(), 20000);
        QCOMPARE(form->prompt(), u"Feed the cat twice"_qs);

        const auto describe = [](QQuickItem *item) {
            QStringList path;
            for (QQuickItem *at = item; at; at = at->parentItem())
                path.append(at->objectName().isEmpty()
                                    ? QString::fromLatin1(at->metaObject()->className())
                                    : at->objectName());
            return item ? path.join(u" < "_qs) : u"nothing"_qs;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(
                m_window->activeFocusItem() == save,
                qPrintable(u"the keyboard is on %1"_qs.arg(describe(m_window->activeFocusItem()))),
                5000);
        // Inside what the part of the form that scrolls shows (when it lies
        // in it: the sheet's buttons stay below it), and inside the window.
        const auto inView = [this](QQuickItem *item) {
            // Climbs to the nearest scrolling ancestor. It is null for an item outside one, such
            // as the sheet's buttons, and then only the window's bounds apply.
            QQuickItem *view = item->parentItem();
            while (view && !view->inherits("QQuickFlickable"))
                view = view->parentItem();
            const QRectF whole(0, 0, item->width(), item->height());
            const QRectF inWindow = item->mapRectToScene(whole);
            // The lambda is called on the spot, and only when there is a scrolling ancestor, so
            // the null view is never used inside it.
            const bool inScrolled = !view || [&] {
                const QRectF box = item->mapRectToItem(view, whole);
                return box.top() >= -0.5 && box.bottom() <= view->height() + 0.5;
            }();
            return inScrolled && inWindow.top() >= -0.5
                    && inWindow.bottom() <= m_window->height() + 0.5;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(inView(save), "the button pressed is out of view", 5000);
        // Only the sheet shows its reason inside the editor here, so the checks on the reason are
        // limited to it.
        if (!inlineEdit) {
            QQuickItem *reason = vantor::test::itemNamed(editor, u"scheduleEditorSaveError"_qs);
            QVERIFY(reason);
            QTRY_VERIFY_WITH_TIMEOUT(reason->isVisible(), 5000);
            QTRY_VERIFY2_WITH_TIMEOUT(inView(reason), "the refusal's reason is out of view", 5000);
            // And the form, grown by the reason, is still inside the window.
            const QRectF inWindow =
                    editor->mapRectToScene(QRectF(0, 0, editor->width(), editor->height()));
            QVERIFY2(inWindow.bottom() <= m_window->height() + 0.5,
                     qPrintable(u"the form ends at %1"_qs.arg(inWindow.bottom())));
            // Checked again now that the reason is visible: the form has grown since the first
            // check, and the growth could have pushed the button out.
            QVERIFY2(inView(save), "the button pressed is out of view");
            page->setAddingNew(false);
        } else {
            page->cancelInline();
        }
    }
};

// The moc output is included below because the class with Q_OBJECT is declared in this source file
// and not in a header.
QTEST_MAIN(TestSchedulesViews)
#include "tst_schedules_views.moc"
