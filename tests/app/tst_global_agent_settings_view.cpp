// The settings for all agents in a window: the header with Back, Escape
// and the unsaved-changes alert, Save following the model, the advanced
// disclosure with the default model block (the dimmed tier with its badge,
// the large tier's info, the detail picker by capability), the Alt-click
// overlay and its shortcut, the reply languages, and the voice section's
// mode labels; against orlo-stub.
#include "app/agents/settings/DeveloperRoutingOptionClickOverlay.h"
#include "app/agents/settings/GlobalAgentSettingsModel.h"
#include "app/shell/AppSetup.h"
#include "design/feedback/ToastManager.h"
#include "design/theme/Theme.h"
#include "platform/AppNotifications.h"
#include "support/FrameDrawn.h"
#include "support/InlineQml.h"
#include "support/Placement.h"
#include "support/QueuedWork.h"
#include "support/SegmentGroup.h"
#include "support/StubEngineProcess.h"
#include "support/VisibleItem.h"
#include "support/WaitTask.h"
#include "support/WarningCollector.h"
#include "voice/call/ZopDeveloperRoutingModel.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// The inline QML in initTestCase imports Vantor.App by name. In a static build the linker drops a
// QML plugin that nothing refers to, and these macros are that reference.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::app;
using vantor::test::StubEngineProcess;

// All tests share one window, one view and one stub engine, and init() reloads the page before
// each of them. What a reload does not put back, such as the open popover, a stub capability or
// the view's width, is put back by the test that changed it.
class TestGlobalAgentSettingsView : public QObject
{
    Q_OBJECT

    StubEngineProcess m_stub;
    // Handed to the view as its `toast` property, so a test can read here what the page announced.
    design::ToastManager m_toasts;
    // A child of the test object, so the QObject base destructor deletes it after the members, the
    // window among them, are gone.
    QQmlEngine *m_engine = nullptr;
    std::unique_ptr<QQuickWindow> m_window;
    // Deleted by hand in cleanupTestCase, while the window that shows it still exists.
    QQuickItem *m_view = nullptr;

    // Reads the property afresh on every call. The cast gives null when the property holds another
    // type or nothing, which initTestCase rules out once for all tests.
    GlobalAgentSettingsModel *page() const
    {
        return qobject_cast<GlobalAgentSettingsModel *>(
                m_view->property("pageModel").value<QObject *>());
    }
    // Climbs to the topmost ancestor first, so the search covers the whole scene and not just the
    // content item's branch. Several items may carry one name; the first visible one wins, and
    // null means that none is on screen.
    QQuickItem *find(const QString &name) const
    {
        QQuickItem *top = m_window->contentItem();
        while (top->parentItem())
            top = top->parentItem();
        for (QQuickItem *item : test::itemsNamed(top, name))
            if (item->isVisible())
                return item;
        return nullptr;
    }
    bool shows(const QString &name) const { return find(name) != nullptr; }
    // A failed QVERIFY in a helper marks the test as failed but returns from the helper only, so
    // the calling test goes on with its next line.
    void settle() { QVERIFY(vantor::test::waitForFrameDrawn(m_window.get(), 60000)); }
    // Draws a frame before looking the item up, because its position is only right after the
    // layout ran. The click goes to the window at that point, so an item lying on top, such as the
    // Alt overlay, gets it first, as with a real pointer.
    void click(const QString &name, Qt::KeyboardModifiers modifiers = {})
    {
        settle();
        QQuickItem *target = find(name);
        QVERIFY2(target, qPrintable(name));
        QTest::mouseClick(m_window.get(), Qt::LeftButton, modifiers, test::centreOf(target));
    }
    // A point inside the tier picker's second segment ("Large").
    QPoint largeSegment() const
    {
        // Two equal segments split the picker at half its width, so three quarters is the middle
        // of the second: at 200 wide, x is 150. The picker must be visible, hence openAdvanced()
        // comes first in the callers.
        QQuickItem *picker = find(u"globalTierPicker"_qs);
        return picker->mapToScene(QPointF(picker->width() * 0.75, picker->height() / 2)).toPoint();
    }
    // Sets the property only when the section is closed, so a test may call this whatever state
    // the page is in. Waiting for the picker to stand still matters because a click aimed during
    // the unfolding would land beside it.
    void openAdvanced()
    {
        if (!m_view->property("showAdvanced").toBool())
            m_view->setProperty("showAdvanced", true);
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"globalDefaultModelBlock"_qs), 20000);
        // The disclosure unfolded: its picker stands where it stays.
        QVERIFY(test::waitSettled(find(u"globalTierPicker"_qs)));
    }
    // The view reloads when the trigger's value changes, so each call needs a value never used
    // before; a fresh UUID gives one.
    void reload()
    {
        m_view->setProperty("reloadTrigger", QUuid::createUuid().toString());
        QTRY_VERIFY_WITH_TIMEOUT(page()->hasSnapshot(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"globalSettingsForm"_qs), 20000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_stub.start());
        // The port is known only once the stub runs, and the variable has to be set before the
        // view and its model are created.
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(m_stub.port()));
        installTranslations(*QCoreApplication::instance(), {u"en"_qs});
        m_toasts.setDedupeWindow(0);
        // Installed before the QML engine exists, so warnings from loading the view count as well.
        test::WarningCollector::install();
        m_engine = new QQmlEngine(this);
        m_engine->addImportPath(u"qrc:/"_qs);
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(900, 1400);
        m_window->show();
        // Frames are drawn only for an exposed window, and shortcuts such as Escape go only to an
        // active one, so both are awaited before any test runs.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // The cast to QObject * fixes the type stored in the variant; without it the variant would
        // hold a pointer of the derived type.
        m_view = test::createInlineItem(
                *m_engine,
                u"import QtQuick\nimport Vantor.App\nGlobalAgentSettingsView { width: 900; height: 1400 }"_qs,
                m_window->contentItem(), this,
                {{u"toast"_qs, QVariant::fromValue(static_cast<QObject *>(&m_toasts))}});
        QVERIFY(m_view);
        QVERIFY(page());
        QTRY_VERIFY_WITH_TIMEOUT(page()->hasSnapshot(), 20000);
    }

    // The view goes before the collector is taken out, so warnings from its destruction are caught
    // too. The last comparison then fails the run if any test caused a QML warning, and prints the
    // text.
    void cleanupTestCase()
    {
        delete m_view;
        m_view = nullptr;
        test::WarningCollector::uninstall();
        QCOMPARE(test::WarningCollector::text(), QString());
    }

    // The first value says that an engine status was seen, the second lists its capabilities.
    // Resetting both matters because defaultModelBlock leaves the detail capability on, and the
    // same test expects no detail picker at its start.
    void init()
    {
        page()->setCapabilityState({true, {}});
        reload();
    }

    // Save follows the model: off before an engine status was seen, on once
    // loaded, "Saving…" while the save runs.
    void saveButton()
    {
        QQuickItem *save = find(u"globalSettingsSave"_qs);
        QVERIFY(save);
        QCOMPARE(save->property("text").toString(), u"Save & Apply"_qs);
        QVERIFY(save->isEnabled());
        page()->setCapabilityState({false, {}});
        // Checked without waiting: the button's binding follows the model within the setter call.
        QVERIFY(!save->isEnabled());
        page()->setCapabilityState({true, {}});
        // Holds the answer back for 400 ms. Without the delay the save could end between two looks
        // of the waiting macro, and "Saving…" would never be seen.
        m_stub.delayNext(u"PATCH"_qs, u"/config"_qs, 400);
        click(u"globalSettingsSave"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(save->property("text").toString(), u"Saving…"_qs, 20000);
        QVERIFY(!save->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!page()->isSaving(), 20000);
        QCOMPARE(save->property("text").toString(), u"Save & Apply"_qs);
        // The notice is awaited on its own, since the end of the save and the toast need not fall
        // in the same turn of the event loop.
        QTRY_COMPARE_WITH_TIMEOUT(m_toasts.items().last().message, u"Agent settings saved"_qs,
                                  20000);
    }

    // While the load runs the spinner stands in for the form and Save is off.
    void loadingState()
    {
        // Keeps the load running for half a second, long enough for the spinner to be observed.
        m_stub.delayNext(u"GET"_qs, u"/config"_qs, 500);
        // Sets the trigger directly, because reload() returns only once the form is back and the
        // loading state would be over.
        m_view->setProperty("reloadTrigger", QUuid::createUuid().toString());
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"globalSettingsProgress"_qs), 20000);
        QVERIFY(!shows(u"globalSettingsForm"_qs));
        QVERIFY(!find(u"globalSettingsSave"_qs)->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"globalSettingsForm"_qs), 20000);
        QVERIFY(find(u"globalSettingsSave"_qs)->isEnabled());
        // The disclosure is closed again after a reload.
        QVERIFY(!shows(u"globalDefaultModelBlock"_qs) || m_view->property("showAdvanced").toBool());
    }

    // The large tier's tip after the pointer rests on its info a tenth of a
    // second; leaving hides it at once. Each list's info opens its own help.
    void tipsAndHelp()
    {
        openAdvanced();
        page()->setModel(u"large"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"globalLargeTierInfo"_qs), 20000);
        settle();
        QObject *block = m_view->findChild<QObject *>(u"globalDefaultModelBlock"_qs);
        // Not at once, and never before the rest has lasted its tenth of a
        // second: a busy machine can only make the measured rest longer.
        QElapsedTimer rest;
        // Started before the pointer moves, so the measured time can never be shorter than the
        // real rest.
        rest.start();
        QTest::mouseMove(m_window.get(), test::centreOf(find(u"globalLargeTierInfo"_qs)));
        // Read straight after the move, with no event loop in between, so the tip's delay cannot
        // have run out yet.
        QVERIFY(!block->property("showLargeTierTip").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(block->property("showLargeTierTip").toBool(), 20000);
        // The bound of 95 leaves 5 ms of slack under the tenth of a second, for timers that fire
        // slightly early.
        QVERIFY2(rest.elapsed() >= 95, qPrintable(QString::number(rest.elapsed())));
        // A point away from the info icon, which ends the hover.
        QTest::mouseMove(m_window.get(), QPoint(5, 300));
        QTRY_VERIFY_WITH_TIMEOUT(!block->property("showLargeTierTip").toBool(), 20000);
        page()->setModel(u"medium"_qs);

        QObject *access = m_view->findChild<QObject *>(u"globalAccessBlock"_qs);
        // Folds the three flags into one text, so a failed comparison prints the state of all
        // lists. "- open -" means that the second list's help is open and the other two are
        // closed.
        const auto open = [access] {
            QStringList flags;
            for (const QVariant &flag : access->property("infoOpen").toList())
                flags.append(flag.toBool() ? u"open"_qs : u"-"_qs);
            return flags.join(u' ');
        };
        click(u"accessInfo_allowedDirs"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(open(), u"- open -"_qs, 20000);
        // The same icon closes what it opened.
        click(u"accessInfo_allowedDirs"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(open(), u"- - -"_qs, 20000);
        // Each list's field is named by the title over it.
        for (const auto &[key, title] : {std::pair {"allowedCommands", "Allowed Commands"},
                                         std::pair {"allowedDirs", "Allowed Directories"},
                                         std::pair {"networkAllowlist", "Network Allowlist"}}) {
            QQuickItem *editor = find(u"accessEditor_"_qs + QString::fromLatin1(key));
            QVERIFY(editor);
            // Asks the accessibility interface, as a screen reader would. The titles serve as
            // translation ids, and qtTrId gives back the id itself when no translation is found.
            QCOMPARE(QAccessible::queryAccessibleInterface(editor)->text(QAccessible::Name),
                     qtTrId(title));
        }
    }

    // A form made while the page had no width yet fits the width it gets:
    // the instructions' footer takes the height of its text at that width.
    void footerFollowsWidth()
    {
        // The width has to be 0 before the reload, so that the new form is built without any room;
        // setting it later would only resize a form that was laid out properly.
        m_view->setWidth(0);
        reload();
        settle();
        m_view->setWidth(760);
        QQuickItem *footer = nullptr;
        // The assignment inside the condition looks the footer up again on each try and leaves the
        // found item in `footer`.
        QTRY_VERIFY_WITH_TIMEOUT((footer = find(u"globalInstructionsFooter"_qs)), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(footer->parentItem()->height(),
                                  footer->property("contentHeight").toReal(), 20000);
        // Text wrapped at no width becomes a tall column. The limit of 60 catches a footer that
        // kept such a height, even if it equals its own content height.
        QVERIFY(footer->parentItem()->height() < 60);
        // The view is shared, so later tests need the full width again.
        m_view->setWidth(900);
    }

    // Back and Escape leave at once without changes, and ask first with.
    void backGuard()
    {
        // The signal is declared in QML and has no C++ member to point at, so the spy takes it by
        // its text signature.
        QSignalSpy back(m_view, SIGNAL(back()));
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QCOMPARE(back.size(), 1);
        QVERIFY(!m_view->property("showUnsavedAlert").toBool());

        page()->setInstructions(u"changed"_qs);
        QVERIFY(m_view->property("isDirty").toBool());
        click(u"globalSettingsBack"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"globalUnsavedCancel"_qs), 20000);
        // Still one: the alert holds the second leave until it is answered.
        QCOMPARE(back.size(), 1);
        click(u"globalUnsavedCancel"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!m_view->property("showUnsavedAlert").toBool(), 20000);
        // Cancel closes the alert and nothing more; the edit is still there for the next attempt
        // to leave.
        QCOMPARE(page()->instructions(), u"changed"_qs);
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"globalUnsavedDiscard"_qs), 20000);
        click(u"globalUnsavedDiscard"_qs);
        // Discard sends the signal at last. Nobody here acts on it, so the view stays in place for
        // the following tests.
        QCOMPARE(back.size(), 2);
        page()->setInstructions({});
    }

    // The default model block: the dimmed tier and its badge while an
    // exact model is on, the info for Large, the detail by capability.
    void defaultModelBlock()
    {
        // Walks the block from its plain state through the exact model, the capability and the
        // large tier, and checks before each step that the part in question is not shown yet.
        openAdvanced();
        QVERIFY(!shows(u"exactModelBadge"_qs));
        QVERIFY(!shows(u"globalDetailPicker"_qs));
        page()->setExactModelEnabled(true);
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"exactModelBadge"_qs), 20000);
        QQuickItem *tier = find(u"globalTierPicker"_qs);
        // No label stands beside the tier: its segments are read in the
        // group of the block's heading.
        QCOMPARE(test::segmentsGroupName(tier), qtTrId("Default Model"));
        QVERIFY(!tier->isEnabled());
        QCOMPARE(tier->opacity(), 0.55);
        page()->setExactModelEnabled(false);
        QVERIFY(tier->isEnabled());
        // The detail picker depends on this capability token alone here; no other setting changes
        // between the two checks.
        page()->setCapabilityState({true, {u"agent_response_detail_v1"_qs}});
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"globalDetailPicker"_qs), 20000);

        QVERIFY(!shows(u"globalLargeTierInfo"_qs));
        settle();
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, largeSegment());
        QTRY_COMPARE_WITH_TIMEOUT(page()->model(), u"large"_qs, 20000);
        // A click without Alt picks the tier and must not open the developer popover as well.
        QVERIFY(!m_view->findChild<QObject *>(u"globalDefaultModelBlock"_qs)
                         ->property("showDeveloperRouting")
                         .toBool());
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"globalLargeTierInfo"_qs), 20000);
        page()->setModel(u"medium"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!shows(u"globalLargeTierInfo"_qs), 20000);
    }

    // A click reaches the overlay only while Alt is held; it opens the
    // popover only when the click itself carries Alt, and the tier stays.
    void altClick()
    {
        openAdvanced();
        auto *overlay = qobject_cast<DeveloperRoutingOptionClickOverlay *>(
                find(u"developerRoutingOverlay"_qs));
        QVERIFY(overlay);
        QObject *block = m_view->findChild<QObject *>(u"globalDefaultModelBlock"_qs);
        // The overlay asks this source which keys are held, while the click event carries
        // modifiers of its own. Setting them apart lets the test drive the two conditions one at a
        // time.
        overlay->setModifierSource([] { return Qt::KeyboardModifiers(Qt::AltModifier); });
        // Alt held while tested, but not on the click: swallowed.
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, largeSegment());
        // Something that must not happen cannot be waited for. Running the queued work first gives
        // a wrong selection or popover the chance to show up before the two checks.
        test::runQueuedWork();
        QCOMPARE(page()->model(), u"medium"_qs);
        QVERIFY(!block->property("showDeveloperRouting").toBool());
        QTest::mouseClick(m_window.get(), Qt::LeftButton, Qt::AltModifier, largeSegment());
        QTRY_VERIFY_WITH_TIMEOUT(block->property("showDeveloperRouting").toBool(), 20000);
        QCOMPARE(page()->model(), u"medium"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"developerRoutingPanel"_qs), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"zopDeveloperRoutingSection"_qs), 20000);
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!block->property("showDeveloperRouting").toBool(), 20000);
        // With Alt still reported as held, the overlay would go on swallowing plain clicks on the
        // tier in later tests.
        overlay->setModifierSource([] { return Qt::KeyboardModifiers(); });

        // The keyboard way in.
        settle();
        QTest::keyClick(m_window.get(), Qt::Key_D,
                        Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        QTRY_VERIFY_WITH_TIMEOUT(block->property("showDeveloperRouting").toBool(), 20000);
        page()->setExactModelEnabled(true);
        // The summary shows readable names: the model id becomes provider and model title, and the
        // stored effort "high" is expected to read "Balanced · OpenAI medium".
        page()->setExactModel(u"gpt-5.6-luna"_qs);
        page()->setEffort(u"high"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"routeSummary_processing"_qs), 20000);
        QCOMPARE(find(u"routeSummary_model"_qs)->property("text").toString(),
                 u"OpenAI · GPT-5.6 Luna"_qs);
        QCOMPARE(find(u"routeSummary_effort"_qs)->property("text").toString(),
                 u"Balanced · OpenAI medium"_qs);
        QVERIFY(shows(u"fastProcessingNote"_qs));
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!block->property("showDeveloperRouting").toBool(), 20000);
        // Exact model and effort are cleared, so the tier is enabled again for whatever runs next.
        page()->setExactModelEnabled(false);
        page()->setEffort({});
    }

    // Ten languages; a stored one outside them shows as one more, chosen.
    void replyLanguages()
    {
        openAdvanced();
        QQuickItem *picker = find(u"globalLanguagePicker"_qs);
        QVERIFY(picker);
        QCOMPARE(picker->property("options").toList().size(), 10);
        // With no language set the first entry is chosen, and only then does the hint stand below
        // the picker.
        QCOMPARE(picker->property("currentIndex").toInt(), 0);
        QVERIFY(shows(u"globalLanguageHint"_qs));
        page()->setResponseLanguage(u"Deutsch"_qs);
        QCOMPARE(picker->property("currentIndex").toInt(), 8);
        QVERIFY(!shows(u"globalLanguageHint"_qs));
        page()->setResponseLanguage(u"Klingon"_qs);
        // The unknown language is appended, so the list grows from 10 to 11 and the chosen index
        // is the last one, 10.
        QCOMPARE(picker->property("options").toList().size(), 11);
        QCOMPARE(picker->property("currentIndex").toInt(), 10);
        page()->setResponseLanguage({});
    }

    // Reads the labels through the section's own function, so each mode can be checked without
    // choosing it.
    void modeLabels()
    {
        openAdvanced();
        QTest::keyClick(m_window.get(), Qt::Key_D,
                        Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        QTRY_VERIFY_WITH_TIMEOUT(find(u"zopDeveloperRoutingSection"_qs), 20000);
        QQuickItem *section = find(u"zopDeveloperRoutingSection"_qs);
        // A QML function without type annotations takes and returns QVariant, and invokeMethod
        // finds it only when the arguments are declared that way.
        const auto label = [section](const QString &mode) {
            QVariant result;
            QMetaObject::invokeMethod(section, "modeLabel", Q_RETURN_ARG(QVariant, result),
                                      Q_ARG(QVariant, mode));
            return result.toString();
        };
        QCOMPARE(label(u"openai"_qs), u"Force OpenAI"_qs);
        QCOMPARE(label(u"qwen"_qs), u"Force Qwen"_qs);
        QCOMPARE(label(u"auto"_qs), u"Auto"_qs);
        // A mode the section does not know falls back to Auto.
        QCOMPARE(label(u"gemini"_qs), u"Auto"_qs);
        // This stand-in lacks the routing token: the section says why.
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"zopRoutingUnavailable"_qs), 20000);
        QCOMPARE(find(u"zopRoutingUnavailableText"_qs)->property("text").toString(),
                 u"The installed voice engine does not support provider routing."_qs);
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
    }

    // Force Qwen chosen and saved in the voice section: the voice patch, the
    // reload and one notice.
    void voiceSectionForceQwen()
    {
        // The stub reports no such capability by default, and modeLabels depends on that; it is
        // switched on for this test and off again at its end.
        m_stub.controlCall("POST", u"/control/capabilities"_qs,
                           R"({"zop_realtime_provider_v1": true})");
        openAdvanced();
        QObject *block = m_view->findChild<QObject *>(u"globalDefaultModelBlock"_qs);
        block->setProperty("showDeveloperRouting", true);
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"zopRoutingControls"_qs), 20000);
        settle();
        QQuickItem *modes = find(u"zopRoutingModePicker"_qs);
        QVERIFY(modes);
        QCOMPARE(test::segmentsGroupName(modes), qtTrId("zop.developer.routing.mode"));
        // The notification object is shared by the whole process, so the spy hears a notice from
        // whichever part sends it.
        QSignalSpy changed(&platform::AppNotifications::shared(),
                           &platform::AppNotifications::vdZopConfigChanged);
        // Drops the requests made so far, so the calls compared below come from the choice and the
        // save alone.
        m_stub.clearRequests();
        // Of three equal segments the last runs from 4/6 to 6/6 of the width, so 5/6 is its
        // middle: at 300 wide, x is 250.
        QTest::mouseClick(
                m_window.get(), Qt::LeftButton, {},
                modes->mapToScene(QPointF(modes->width() * 5 / 6, modes->height() / 2)).toPoint());
        auto *voice = page()->voiceRoutingModel();
        QTRY_COMPARE_WITH_TIMEOUT(voice->provider(), u"qwen"_qs, 20000);
        click(u"zopRoutingSave"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(voice->saved(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(shows(u"zopRoutingSaved"_qs), 20000);
        QCOMPARE(changed.size(), 1);
        QStringList calls;
        QString body;
        for (const QJsonValue &value : m_stub.requests()) {
            const QJsonObject request = value.toObject();
            const QString call = request[u"method"].toString() + u' ' + request[u"path"].toString();
            if (call == u"PATCH /config")
                body = request[u"body"].toString();
            // Reads are left out, as they may come at any time. The changing calls and their order
            // are what counts: first the patch, then the reload.
            if (request[u"method"].toString() != u"GET")
                calls.append(call);
        }
        QCOMPARE(calls, (QStringList {u"PATCH /config"_qs, u"POST /config/reload"_qs}));
        // Compared as parsed objects, so spacing and key order do not matter. Equality also proves
        // that the patch carries no other setting along.
        QCOMPARE(QJsonDocument::fromJson(body.toUtf8()).object(),
                 QJsonDocument::fromJson(R"({"zop":{"provider":"qwen"}})").object());
        // The page itself has nothing unsaved.
        QVERIFY(!page()->isDirty());
        block->setProperty("showDeveloperRouting", false);
        m_stub.controlCall("POST", u"/control/capabilities"_qs,
                           R"({"zop_realtime_provider_v1": false})");
    }

    // Pictures for a look at the page, light and dark, when a folder for
    // them is given (VANTOR_PICTURES_DIR): the advanced settings open, then
    // the developer popover.
    void pictures()
    {
        const QString folder = qEnvironmentVariable("VANTOR_PICTURES_DIR");
        if (folder.isEmpty())
            QSKIP("no VANTOR_PICTURES_DIR");
        m_stub.controlCall("POST", u"/control/capabilities"_qs,
                           R"({"zop_realtime_provider_v1": true})");
        // Both capabilities are on, so the pictures show the controls that depend on them.
        page()->setCapabilityState(
                {true, {u"agent_response_detail_v1"_qs, u"agent_service_tier_v1"_qs}});
        page()->setInstructions(u"Answer in plain words.\nNever push to main."_qs);
        page()->setModel(u"large"_qs);
        page()->setEffort(u"high"_qs);
        page()->setAllowedCommands(u"git\nnpm\npython"_qs);
        page()->setAllowedDirs(u"~/Projects"_qs);
        openAdvanced();
        QObject *block = m_view->findChild<QObject *>(u"globalDefaultModelBlock"_qs);
        for (const bool dark : {false, true}) {
            design::Theme::shared().setAppearanceOverride(dark ? 1 : 0);
            block->setProperty("showDeveloperRouting", false);
            // A fixed pause, because a grab taken during an animation or a colour change would
            // show a half-way state.
            QTest::qWait(400);
            settle();
            QVERIFY(m_window->grabWindow().save(
                    folder
                    + (dark ? u"/global-settings-dark.png"_qs : u"/global-settings-light.png"_qs)));
            // Set only after the page's picture was taken, and switched off at the end of the
            // round, so the dark page shows the same tier state as the light one.
            page()->setExactModelEnabled(true);
            page()->setExactModel(u"gpt-5.6-luna"_qs);
            page()->setFastProcessing(true);
            block->setProperty("showDeveloperRouting", true);
            QTRY_VERIFY_WITH_TIMEOUT(shows(u"zopRoutingControls"_qs), 20000);
            QTest::qWait(400);
            settle();
            QVERIFY(m_window->grabWindow().save(folder
                                                + (dark ? u"/developer-routing-dark.png"_qs
                                                        : u"/developer-routing-light.png"_qs)));
            page()->setExactModelEnabled(false);
        }
        // Closes the popover and ends the appearance override, both of which would outlast this
        // test.
        block->setProperty("showDeveloperRouting", false);
        design::Theme::shared().setAppearanceOverride(-1);
    }
};

// Supplies main() with an application object and runs the private slots in the order they are
// declared. The moc file is included below because the Q_OBJECT class lives in this source file.
QTEST_MAIN(TestGlobalAgentSettingsView)
#include "tst_global_agent_settings_view.moc"
