// The quick bar's card in its window, offscreen: the rows and their sizes,
// the send guard and the Escape hint, the chips with the resize callback, the
// error row and its dismissal, the region button and the logo's breathing;
// a text longer than the field scrolls by whole characters; Tab goes through
// the input row, the pickers' buttons open their menus from the keys, and the
// row's push buttons act from them.

#include "app/quickpanel/QuickBarDropdownController.h"
#include "app/quickpanel/QuickBarPanelWindow.h"
#include "app/quickpanel/QuickPanelViewModel.h"
#include "design/accessibility/DimmedAccessibility.h"
#include "design/theme/Theme.h"
#include "support/VisibleItem.h"
#include "support/WarningCollector.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::app;
using vantor::test::WarningCollector;

namespace {

class IdleEngine final : public QuickPanelEngine
{
public:
    QCoro::Task<QList<DaemonAgent>> listAgents() override { co_return {}; }
    QCoro::Task<QList<DaemonSession>> listSessions(std::optional<QString>) override
    {
        co_return {};
    }
    QCoro::Task<QByteArray> captureWindow(qint32, QString, std::optional<QString>) override
    {
        co_return {};
    }
    QCoro::Task<> requestPermission(QString) override { co_return; }
};

const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a");

} // namespace

class TestQuickPanelView : public QObject
{
    Q_OBJECT

    QQmlEngine m_engine;
    platform::ManualClock m_clock;
    std::unique_ptr<QuickPanelViewModel> m_model;
    std::unique_ptr<QuickBarPanelSurface> m_panel;
    QQuickWindow *m_window = nullptr;
    QList<TaskWindowRequest> m_opened;
    int m_resized = 0;
    int m_regions = 0;

    QQuickItem *item(const char *name)
    {
        return test::itemNamed(m_window->contentItem(), QString::fromLatin1(name));
    }
    QQuickItem *view() { return item("quickPanelView"); }
    bool sendEnabled() { return item("quickPanelSendButton")->property("enabledForSend").toBool(); }
    QString hint() { return item("quickPanelEscHintText")->property("text").toString(); }

private Q_SLOTS:
    void initTestCase()
    {
        // The offscreen platform cannot raise windows and says so.
        WarningCollector::install(
                [](QtMsgType type, const QMessageLogContext &, const QString &text) {
                    return (type == QtWarningMsg || type == QtCriticalMsg)
                            && !text.contains(u"does not support raise"_qs)
                            && !text.contains(u"does not support requestActivate"_qs);
                });
        design::installDimmedAccessibility();
        m_engine.addImportPath(u"qrc:/"_qs);
        QuickPanelViewModel::Environment env;
        env.engine = std::make_shared<IdleEngine>();
        env.runningApplications = [] {
            return QList<platform::DesktopApplication> {{41, u"Atlas"_qs, QString(), QImage(), 1}};
        };
        env.openTaskWindow = [this](const TaskWindowRequest &r) { m_opened.append(r); };
        m_model = std::make_unique<QuickPanelViewModel>(env);
        m_model->onContentResize = [this] { ++m_resized; };
        m_model->onBeginRegionCapture = [this] { ++m_regions; };
        m_panel = QuickBarPanelWindow::create(*m_model, &m_engine);
        QVERIFY(m_panel);
        m_window = static_cast<QuickBarPanelWindow *>(m_panel.get())->window();
        m_model->setBarVisible(true);
        m_panel->setContentSize({680, 200});
        m_panel->makeKeyAndOrderFront();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));

        // The pickers' dropdowns go against this bar.
        QuickBarDropdownController::Environment dropdowns;
        dropdowns.clock = &m_clock;
        dropdowns.bar = [this] { return m_panel.get(); };
        dropdowns.screens = [] {
            return QList<QuickBarScreen> {{u"main"_qs, {0, 0, 1440, 900}, {0, 25, 1440, 850}}};
        };
        QuickBarDropdownController::shared().setEnvironment(dropdowns);
    }
    void cleanupTestCase()
    {
        QuickBarDropdownController::shared().close();
        QuickBarDropdownController::shared().setEnvironment({});
        m_panel.reset();
        QVERIFY2(WarningCollector::isEmpty(), qPrintable(WarningCollector::text()));
        WarningCollector::uninstall();
    }

    void layoutAndTheSendGuard()
    {
        // Only the input row: 80 high, 680 wide, whatever the text.
        QCOMPARE(view()->width(), 680.0);
        QCOMPARE(*m_panel->fittingHeight(), 80.0);
        QVERIFY(!item("quickPanelChipRow")->isVisible());
        QVERIFY(!item("quickPanelErrorRow")->isVisible());
        QCOMPARE(hint(), u"quickbar.exit"_qs);
        QVERIFY(!sendEnabled());
        QVERIFY(item("quickPanelAppMenu") && item("quickPanelAgentMenu"));

        // Two spaces: nothing to send, but Escape would clear them.
        QQuickItem *field = item("quickPanelField");
        QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), 20000);
        QTest::keyClick(m_window, Qt::Key_Space);
        QTest::keyClick(m_window, Qt::Key_Space);
        QCOMPARE(m_model->text(), u"  "_qs);
        QVERIFY(!sendEnabled());
        QCOMPARE(hint(), u"quickbar.esc.clear"_qs);
        QTest::keyClick(m_window, Qt::Key_Return);
        QVERIFY(m_opened.isEmpty());
        // Escape goes to the controller's handler, not the view: the view
        // itself leaves the text.
        m_model->handleEscape();
        QCOMPARE(hint(), u"quickbar.exit"_qs);

        // A very long text keeps the card one line high.
        m_model->setText(QString(2000, u'w'));
        QCOMPARE(*m_panel->fittingHeight(), 80.0);
        QVERIFY(sendEnabled());
        QTest::keyClick(m_window, Qt::Key_Return);
        QCOMPARE(m_opened.size(), 1);
        m_model->prepare(std::nullopt);

        // The send button submits too.
        m_model->setText(u"hello"_qs);
        QTest::mouseClick(m_window, Qt::LeftButton, {},
                          test::centreOf(item("quickPanelSendButton")));
        QCOMPARE(m_opened.size(), 2);
        m_model->prepare(std::nullopt);
    }

    void chipsAndTheResizeCallback()
    {
        m_resized = 0;
        AttachmentState &attachments = *m_model->attachmentState();
        attachments.addImage(png, u"one.png"_qs, u"image/png"_qs);
        QCOMPARE(m_resized, 1);
        QVERIFY(item("quickPanelChipRow")->isVisible());
        QVERIFY(*m_panel->fittingHeight() > 80 + 16);
        // An attachment alone can be sent; the hint offers to clear it.
        QVERIFY(sendEnabled());
        QCOMPARE(hint(), u"quickbar.esc.clear"_qs);
        attachments.addImage(png, u"two.png"_qs, u"image/png"_qs);
        attachments.addImage(png, u"three.png"_qs, u"image/png"_qs);
        QCOMPARE(m_resized, 3);
        QTRY_VERIFY_WITH_TIMEOUT(item("quickPanelChip2"), 20000);
        // Removal through a chip's control.
        QMetaObject::invokeMethod(item("quickPanelChip0"), "removeRequested");
        QCOMPARE(attachments.count(), 2);
        QCOMPARE(m_resized, 4);
        attachments.removeAll();
        QCOMPARE(m_resized, 5);
        QVERIFY(!item("quickPanelChipRow")->isVisible());
        QCOMPARE(*m_panel->fittingHeight(), 80.0);
        // Without a callback a count change does nothing.
        m_model->onContentResize = nullptr;
        attachments.addImage(png, u"one.png"_qs, u"image/png"_qs);
        attachments.removeAll();
        m_model->onContentResize = [this] { ++m_resized; };
    }

    void errorRow()
    {
        m_model->setErrorMessage(u"The window could not be captured."_qs);
        QVERIFY(item("quickPanelErrorRow")->isVisible());
        QVERIFY(*m_panel->fittingHeight() > 80 + 12);
        QTest::mouseClick(m_window, Qt::LeftButton, {},
                          test::centreOf(item("quickPanelErrorDismiss")));
        QVERIFY(!m_model->errorMessage());
        QVERIFY(!item("quickPanelErrorRow")->isVisible());
        QCOMPARE(*m_panel->fittingHeight(), 80.0);
    }

    void regionButton()
    {
        QTest::mouseClick(m_window, Qt::LeftButton, {},
                          test::centreOf(item("quickPanelRegionButton")));
        QCOMPARE(m_regions, 1);
        m_model->onBeginRegionCapture = nullptr;
        QTest::mouseClick(m_window, Qt::LeftButton, {},
                          test::centreOf(item("quickPanelRegionButton")));
        QCOMPARE(m_regions, 1);
    }

    void logoBreathesWhileVisible()
    {
        QQuickItem *logo = item("quickPanelLogo");
        m_model->setBarVisible(false);
        QTRY_COMPARE_WITH_TIMEOUT(logo->property("pulse").toDouble(), 0.94, 10000);
        m_model->setBarVisible(true);
        QTRY_VERIFY_WITH_TIMEOUT(logo->property("pulse").toDouble() > 0.99, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(logo->property("pulse").toDouble() < 0.95, 10000);
        // Hidden: it settles and stays.
        m_model->setBarVisible(false);
        QTRY_COMPARE_WITH_TIMEOUT(logo->property("pulse").toDouble(), 0.94, 10000);
        QTest::qWait(300);
        QCOMPARE(logo->property("pulse").toDouble(), 0.94);
    }

    // Wherever the caret goes in a text longer than the field, the field's
    // leading edge falls at the start of a character (no half letter) and
    // the caret stays in view.
    void longTextScrollsByWholeCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("latin") << u"Summarize the quarterly report for me and draft the mail"_qs;
        QTest::newRow("japanese")
                << u"四半期レポートを要約して、チームへのメールの下書きを作成してください"_qs;
        QTest::newRow("mixed")
                << u"Write 3 bullet points, 要点を三つ、then a short closing line"_qs;
    }

    void longTextScrollsByWholeCharacters()
    {
        QFETCH(QString, text);
        QQuickItem *box = item("quickPanelFieldBox");
        QQuickItem *field = item("quickPanelField");
        QVERIFY(box && field);
        m_model->setText(text);
        QTRY_COMPARE_WITH_TIMEOUT(field->property("text").toString(), text, 20000);
        QVERIFY(field->property("contentWidth").toDouble() > box->width());
        const auto check = [&](int position) {
            field->setProperty("cursorPosition", position);
            // Where the field's places lie in the box that shows it.
            const auto inBox = [&](const QRectF &r) { return field->mapRectToItem(box, r); };
            double nearest = 1e9;
            for (int k = 0; k <= text.size(); ++k) {
                QRectF at;
                QMetaObject::invokeMethod(field, "positionToRectangle", Q_RETURN_ARG(QRectF, at),
                                          Q_ARG(int, k));
                nearest = std::min(nearest, qAbs(inBox(at).x()));
            }
            QVERIFY2(nearest < 0.5,
                     qPrintable(u"caret %1: the leading edge is %2 px from a "
                                u"character's start"_qs.arg(position)
                                        .arg(nearest)));
            const QRectF caret = inBox(field->property("cursorRectangle").toRectF());
            QVERIFY(caret.x() >= -0.5);
            QVERIFY(caret.right() <= box->width() + 0.5);
        };
        check(int(text.size()));
        check(0);
        check(int(text.size()) / 2);
        check(int(text.size()) - 3);
        m_model->setText(QString());
        QTRY_COMPARE_WITH_TIMEOUT(field->x(), 0.0, 20000);
    }

    // Tab goes through the input row in the order it shows, round and
    // round: the region screenshot, the application picker, the field, the
    // agent picker and Send. The pickers are buttons that open a menu, the
    // other two push buttons; each is named as it shows and ringed in the
    // bar's accent while it has the keyboard. With nothing to send, Send is
    // dimmed and Tab passes it by.
    void tabGoesThroughTheRow()
    {
        QQuickItem *field = item("quickPanelField");
        QQuickItem *region = item("quickPanelRegionButton");
        QQuickItem *apps = item("quickPanelAppMenu");
        QQuickItem *agents = item("quickPanelAgentMenu");
        QQuickItem *send = item("quickPanelSendButton");
        const QString menu = u"menu"_qs;
        const QString button = u"button"_qs;
        const struct
        {
            QString text;
            Qt::KeyboardModifiers modifiers;
            QQuickItem *lands;
            QString kind;
            QString name;
        } steps[] = {
                {{}, Qt::NoModifier, agents, menu, qtTrId("quickbar.defaultAgent")},
                {{}, Qt::ShiftModifier, field, {}, {}},
                {{}, Qt::ShiftModifier, apps, menu, qtTrId("quickbar.picker.tooltip")},
                {{}, Qt::NoModifier, field, {}, {}},
                {{}, Qt::ShiftModifier, apps, menu, qtTrId("quickbar.picker.tooltip")},
                {{}, Qt::ShiftModifier, region, button, qtTrId("quickbar.dragToScreenshot")},
                // Round past the dimmed Send.
                {{}, Qt::ShiftModifier, agents, menu, qtTrId("quickbar.defaultAgent")},
                {{}, Qt::NoModifier, region, button, qtTrId("quickbar.dragToScreenshot")},
                {{}, Qt::NoModifier, apps, menu, qtTrId("quickbar.picker.tooltip")},
                {{}, Qt::NoModifier, field, {}, {}},
                // Something to send: Send is on the way.
                {u"hello"_qs, Qt::NoModifier, agents, menu, qtTrId("quickbar.defaultAgent")},
                {u"hello"_qs, Qt::NoModifier, send, button, qtTrId("Send")},
                {u"hello"_qs, Qt::NoModifier, region, button, qtTrId("quickbar.dragToScreenshot")},
                {u"hello"_qs, Qt::ShiftModifier, send, button, qtTrId("Send")},
                {u"hello"_qs, Qt::ShiftModifier, agents, menu, qtTrId("quickbar.defaultAgent")},
                {u"hello"_qs, Qt::ShiftModifier, field, {}, {}},
        };
        field->forceActiveFocus();
        for (const auto &step : steps) {
            m_model->setText(step.text);
            QTest::keyClick(m_window, Qt::Key_Tab, step.modifiers);
            QCOMPARE(m_window->activeFocusItem(), step.lands);
            if (step.lands == field)
                continue;
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(step.lands);
            QVERIFY(face);
            QCOMPARE(face->text(QAccessible::Name), step.name);
            QVERIFY(face->state().focusable && face->state().focused);
            QVERIFY(!face->state().disabled);
            if (step.kind == menu) {
                QCOMPARE(face->role(), QAccessible::ButtonMenu);
                QVERIFY(face->state().expandable && !face->state().expanded);
            } else {
                QCOMPARE(face->role(), QAccessible::Button);
            }
            QVERIFY(face->actionInterface()
                    && face->actionInterface()->actionNames().contains(
                            QAccessibleActionInterface::pressAction()));
            // The bar's ring, over the control's own, in the dark scheme's
            // accent whatever the application's appearance.
            QQuickItem *ring = nullptr;
            for (QQuickItem *child : step.lands->childItems())
                if (QByteArray(child->metaObject()->className()).startsWith("VdFocusRing"))
                    ring = child;
            QVERIFY(ring && ring->isVisible());
            QCOMPARE(ring->property("border").value<QObject *>()->property("color").value<QColor>(),
                     design::Theme::shared().tokenColor(u"vdAccent"_qs, true));
        }
        m_model->setText(QString());
        // Dimmed, Send says so.
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(send);
        QVERIFY(face->state().disabled && !face->state().focusable);
    }

    // Space or Return on the row's push buttons does what a click does:
    // the region screenshot starts, Send sends what the field holds, and
    // the error's dismissal takes the error away, the keyboard going back
    // to the field.
    void theButtonsActFromTheKeys_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        for (const auto &[key, name] :
             {std::pair {int(Qt::Key_Space), "Space"}, std::pair {int(Qt::Key_Return), "Return"}}) {
            QTest::addRow("region screenshot, %s", name) << u"quickPanelRegionButton"_qs << key;
            QTest::addRow("send, %s", name) << u"quickPanelSendButton"_qs << key;
            QTest::addRow("error dismissal, %s", name) << u"quickPanelErrorDismiss"_qs << key;
        }
    }
    void theButtonsActFromTheKeys()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        m_regions = 0;
        m_model->onBeginRegionCapture = [this] { ++m_regions; };
        m_opened.clear();
        m_model->setText(u"hello"_qs);
        m_model->setErrorMessage(u"The window could not be captured."_qs);
        QQuickItem *control = item(button.toLatin1().constData());
        QVERIFY(control && control->isVisible());
        control->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key(key));
        const bool region = button == u"quickPanelRegionButton"_qs;
        const bool send = button == u"quickPanelSendButton"_qs;
        const bool dismissal = button == u"quickPanelErrorDismiss"_qs;
        QCOMPARE(m_regions, region ? 1 : 0);
        QCOMPARE(m_opened.size(), send ? 1 : 0);
        if (send)
            QCOMPARE(m_opened.constFirst().newSessionInput->payload.prompt, u"hello"_qs);
        QCOMPARE(m_model->errorMessage().has_value(), !dismissal);
        if (dismissal)
            QCOMPARE(m_window->activeFocusItem(), item("quickPanelField"));
        // Nothing left to send (Escape cleared it): the keyboard is back in
        // the field.
        m_model->setText(QString());
        if (send)
            QCOMPARE(m_window->activeFocusItem(), item("quickPanelField"));
        m_model->setErrorMessage(std::nullopt);
        m_model->prepare(std::nullopt);
        item("quickPanelField")->forceActiveFocus();
    }

    // Space or Return on a picker opens its menu, the first or the chosen
    // row holding the keyboard; Escape closes it back to the button.
    void thePickersOpenFromTheKeys_data()
    {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("first");
        QTest::newRow("applications, Space") << u"quickPanelAppMenu"_qs << u"app"_qs
                                             << int(Qt::Key_Space) << u"appDropdownApp0"_qs;
        QTest::newRow("applications, Return") << u"quickPanelAppMenu"_qs << u"app"_qs
                                              << int(Qt::Key_Return) << u"appDropdownApp0"_qs;
        QTest::newRow("agents, Space") << u"quickPanelAgentMenu"_qs << u"agent"_qs
                                       << int(Qt::Key_Space) << u"agentDropdownDefault"_qs;
        QTest::newRow("agents, Return") << u"quickPanelAgentMenu"_qs << u"agent"_qs
                                        << int(Qt::Key_Return) << u"agentDropdownDefault"_qs;
    }
    void thePickersOpenFromTheKeys()
    {
        QFETCH(QString, picker);
        QFETCH(QString, id);
        QFETCH(int, key);
        QFETCH(QString, first);
        QuickBarDropdownController &dropdowns = QuickBarDropdownController::shared();
        m_model->refreshRunningApps();
        m_clock.advance(QuickBarDropdownController::reopenGuardMs);
        QQuickItem *trigger = item(picker.toLatin1().constData());
        trigger->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key(key));
        QCOMPARE(dropdowns.openID(), std::optional<QString>(id));
        QVERIFY(QAccessible::queryAccessibleInterface(trigger)->state().expanded);
        QQuickWindow *dropdown = nullptr;
        for (QWindow *window : QGuiApplication::topLevelWindows())
            if (auto *quick = qobject_cast<QQuickWindow *>(window))
                if (quick->isVisible()
                    && test::itemNamed(quick->contentItem(), u"quickBarDropdownContainer"_qs))
                    dropdown = quick;
        QVERIFY(dropdown);
        QTRY_VERIFY_WITH_TIMEOUT(dropdown->activeFocusItem()
                                         && dropdown->activeFocusItem()->objectName() == first,
                                 20000);
        QTest::keyClick(dropdown, Qt::Key_Escape);
        QVERIFY(!dropdowns.openID());
        QTRY_COMPARE_WITH_TIMEOUT(m_window->activeFocusItem(), trigger, 20000);
        QVERIFY(!QAccessible::queryAccessibleInterface(trigger)->state().expanded);
        item("quickPanelField")->forceActiveFocus();
    }

    // The bar shows again with the caret in the field, though a picker's
    // button had the keyboard when it went.
    void eachShowingStartsInTheField()
    {
        QQuickItem *field = item("quickPanelField");
        item("quickPanelAgentMenu")->forceActiveFocus(Qt::TabFocusReason);
        m_model->setBarVisible(false);
        m_model->setBarVisible(true);
        QCOMPARE(m_window->activeFocusItem(), field);
    }

    void focusRequestReturnsTheCaret()
    {
        QQuickItem *field = item("quickPanelField");
        view()->forceActiveFocus();
        QVERIFY(!field->hasActiveFocus());
        m_model->selectSession(DaemonSession {u"s1"_qs});
        QVERIFY(field->hasActiveFocus());
    }
};

QTEST_MAIN(TestQuickPanelView)
#include "tst_quick_panel_view.moc"
