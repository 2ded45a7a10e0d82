// The voice heads-up panel: the controller's writes, panel creation, sizing
// and top-right placement, the hide path and the hint texts over a fake
// surface; then the real window on a desktop with a window manager: placed
// top right, never taking focus, its buttons shown by the rules and acting
// on the controller.

#include "app/shell/AppSetup.h"
#include "support/ChildProcess.h"
#include "voice/call/ZopVoiceHud.h"
#include "voice/hud/ZopVoicePopupPanel.h"

#include <QGuiApplication>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRasterWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <limits>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_IslandPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_VoicePlugin)

using namespace vantor;
using namespace vantor::voice;

namespace {

constexpr int kWindowTimeoutMs = 30000;

struct FakePanel final : ZopVoicePanelSurface
{
    QSizeF fitting {0, 0};
    QRect geometry;
    bool visible = false;
    int fronts = 0;
    int outs = 0;
    int moves = 0;
    int resizes = 0;

    QSizeF fittingSize() const override { return fitting; }
    QRect frame() const override { return geometry; }
    void setContentSize(const QSize &size) override
    {
        ++resizes;
        geometry.setSize(size);
    }
    void setOrigin(const QPoint &origin) override
    {
        ++moves;
        geometry.moveTopLeft(origin);
    }
    bool isVisible() const override { return visible; }
    void orderFront() override
    {
        ++fronts;
        visible = true;
    }
    void orderOut() override
    {
        ++outs;
        visible = false;
    }
};

// What the panel's buttons call.
class FakeVoiceController : public QObject
{
    Q_OBJECT
public:
    int endCalls = 0;
    QList<bool> micOffRequests;
    Q_INVOKABLE void requestEndCall() { ++endCalls; }
    Q_INVOKABLE void setMicOff(bool off) { micOffRequests.append(off); }
};

// The parts of the voice interface state the panel reads.
class FakeUIState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString triggerLabel MEMBER triggerLabel NOTIFY changed)
    Q_PROPERTY(bool bargeIn MEMBER bargeIn NOTIFY changed)
public:
    QString triggerLabel;
    bool bargeIn = true;
Q_SIGNALS:
    void changed();
};

QQuickItem *child(QQuickWindow *window, const char *name)
{
    return window->findChild<QQuickItem *>(QString::fromLatin1(name));
}

} // namespace

class TestZopVoicePopup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { app::installTranslations(*QCoreApplication::instance(), {u"en"_qs}); }

    void controllerPlacesAndShows()
    {
        FakePanel *panel = nullptr;
        std::optional<QRect> area = QRect(0, 0, 1920, 1080);
        int made = 0;
        ZopVoicePopupController popup(
                [&](ZopVoicePopupState &) {
                    ++made;
                    auto fake = std::make_unique<FakePanel>();
                    panel = fake.get();
                    return fake;
                },
                [&] { return area; });

        // Not laid out yet: the panel keeps 200 x 60, placed top right.
        popup.show(ZopVoiceState::speaking, false, false, 0.2);
        QCOMPARE(made, 1);
        QVERIFY(panel);
        QCOMPARE(panel->geometry, QRect(1704, 16, 200, 60));
        QCOMPARE(panel->fronts, 1);
        QVERIFY(popup.isShown());
        QCOMPARE(popup.state().voice(), ZopVoiceState::speaking);
        QCOMPARE(popup.state().level(), 0.2);

        // The same values again: nothing notified, nothing moved, not shown
        // a second time.
        QSignalSpy voice(&popup.state(), &ZopVoicePopupState::voiceChanged);
        QSignalSpy level(&popup.state(), &ZopVoicePopupState::levelChanged);
        QSignalSpy micOff(&popup.state(), &ZopVoicePopupState::micOffChanged);
        QSignalSpy task(&popup.state(), &ZopVoicePopupState::taskPendingChanged);
        const int moves = panel->moves;
        popup.show(ZopVoiceState::speaking, false, false, 0.2);
        QCOMPARE(voice.count() + level.count() + micOff.count() + task.count(), 0);
        QCOMPARE(panel->moves, moves);
        QCOMPARE(panel->fronts, 1);

        // Laid out: sized to the content, placed again; hidden, it is shown again.
        panel->fitting = QSizeF(180.4, 130);
        panel->visible = false;
        popup.show(ZopVoiceState::listening, true, false, 0.2);
        QCOMPARE(panel->geometry, QRect(1920 - 181 - 16, 16, 181, 130));
        QCOMPARE(panel->fronts, 2);
        QCOMPARE(voice.count(), 1);
        QCOMPARE(micOff.count(), 1);
        QCOMPARE(level.count(), 0);
        QCOMPARE(made, 1);

        // A level that is not a number is always a change.
        popup.show(ZopVoiceState::listening, true, false, std::numeric_limits<double>::quiet_NaN());
        popup.show(ZopVoiceState::listening, true, false, std::numeric_limits<double>::quiet_NaN());
        QCOMPARE(level.count(), 2);

        // Hiding orders it out; the state stays for the next show.
        popup.hide();
        QCOMPARE(panel->outs, 1);
        QVERIFY(!popup.isShown());
        QVERIFY(popup.state().micOff());

        // Without a screen it is shown where it was.
        area.reset();
        const QRect before = panel->geometry;
        popup.show(ZopVoiceState::thinking, false, true, 0);
        QCOMPARE(panel->geometry, before);
        QVERIFY(panel->visible);
    }

    void controllerWithoutPanel()
    {
        // No factory (no display): the state is kept and reported shown.
        ZopVoicePopupController popup({}, [] { return std::optional<QRect>(); });
        popup.show(ZopVoiceState::thinking, false, true, 0);
        QVERIFY(popup.isShown());
        QVERIFY(!popup.panel());
        popup.hide();
        QVERIFY(!popup.isShown());
        // A factory that cannot make the view: tried again at the next show.
        int tries = 0;
        popup.setPanelFactory([&](ZopVoicePopupState &) {
            ++tries;
            return std::unique_ptr<ZopVoicePanelSurface>();
        });
        popup.show(ZopVoiceState::thinking, false, true, 0);
        popup.show(ZopVoiceState::thinking, false, true, 0);
        QCOMPARE(tries, 2);
    }

    void hints_data()
    {
        QTest::addColumn<bool>("micOff");
        QTest::addColumn<bool>("taskPending");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("hint");
        QTest::newRow("off, labelled")
                << true << false << "Double-tap right Alt"
                << QStringLiteral("Mic off · Double-tap right Alt to restore");
        QTest::newRow("off, task, no label")
                << true << true << "" << QStringLiteral("Mic off · click to restore");
        QTest::newRow("task, labelled")
                << false << true << "Ctrl+K"
                << QStringLiteral("Ctrl+K to turn the mic off · Esc to end the call");
        QTest::newRow("task, no label")
                << false << true << ""
                << QStringLiteral("Click the mic to turn it off · Esc to end the call");
        QTest::newRow("nothing") << false << false << "Ctrl+K" << QString();
    }

    void hints()
    {
        QFETCH(bool, micOff);
        QFETCH(bool, taskPending);
        QFETCH(QString, label);
        QFETCH(QString, hint);
        QCOMPARE(ZopVoicePopupState::hintText(micOff, taskPending, label), hint);
    }

    void realPanel()
    {
        // An ordinary window in front, which keeps the focus.
        QRasterWindow front;
        front.resize(400, 300);
        front.show();
        // Asked for, as a click on it would: on a loaded machine the window
        // manager does not always focus a new window by itself, and can take
        // longer than the default 5 s.
        front.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&front, kWindowTimeoutMs));
        const QString activeBefore = test::outputOf(u"xdotool"_qs, {u"getactivewindow"_qs});

        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_qs);
        FakeUIState ui;
        FakeVoiceController controller;
        ZopVoicePopupPanel *made = nullptr;
        ZopVoicePopupController popup([&](ZopVoicePopupState &state) {
            auto panel = ZopVoicePopupPanel::create(engine, state, &ui, &controller);
            made = panel.get();
            return std::unique_ptr<ZopVoicePanelSurface>(std::move(panel));
        });
        popup.show(ZopVoiceState::listening, false, false, 0);
        QVERIFY(made);
        QQuickWindow *window = made->window();
        QVERIFY(QTest::qWaitForWindowExposed(window, kWindowTimeoutMs));
        QVERIFY(window->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
        QVERIFY(window->flags().testFlag(Qt::WindowStaysOnTopHint));

        // Sized to its content at the next show, 16 points from the top right.
        popup.show(ZopVoiceState::listening, false, false, 0);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QTRY_COMPARE_WITH_TIMEOUT(window->geometry().topRight(),
                                  QPoint(area.right() - 16, area.top() + 16), 20000);
        QVERIFY(window->width() > 100 && window->height() > 100);
        QTest::qWait(200);
        QCOMPARE(test::outputOf(u"xdotool"_qs, {u"getactivewindow"_qs}), activeBefore);
        QVERIFY(QGuiApplication::focusWindow() != window);

        // Microphone on, no task, no hover: only the heart; the end-call
        // button keeps its place, invisible.
        QQuickItem *endCall = child(window, "voicePopupEndCall");
        QQuickItem *mic = child(window, "voicePopupMic");
        QQuickItem *paused = child(window, "voicePopupMicPaused");
        QQuickItem *hint = child(window, "voicePopupHint");
        QVERIFY(endCall && mic && paused && hint);
        QVERIFY(endCall->isVisible());
        QCOMPARE(endCall->opacity(), 0.0);
        QVERIFY(!mic->isVisible());
        QVERIFY(!paused->isVisible());
        QVERIFY(!hint->isVisible());

        // Speaking with barge-in off: the paused microphone; a pending task
        // brings the microphone button instead.
        ui.bargeIn = false;
        Q_EMIT ui.changed();
        popup.show(ZopVoiceState::speaking, false, false, 0.1);
        QTRY_VERIFY_WITH_TIMEOUT(paused->isVisible(), 20000);
        popup.show(ZopVoiceState::speaking, false, true, 0.1);
        QTRY_VERIFY_WITH_TIMEOUT(mic->isVisible(), 20000);
        QVERIFY(!paused->isVisible());
        QCOMPARE(mic->opacity(), 0.0);

        // Microphone off without a label: the button shows without hover,
        // with its hint; clicking it asks to turn the microphone back on.
        popup.show(ZopVoiceState::listening, true, false, 0);
        QTRY_COMPARE_WITH_TIMEOUT(mic->opacity(), 1.0, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(hint->isVisible(), 20000);
        // The window takes the hint whole at once, not at the next show.
        const auto hintFits = [&] {
            const QPointF corner =
                    hint->mapToItem(window->contentItem(), QPointF(hint->width(), hint->height()));
            return corner.x() <= window->width() && corner.y() <= window->height();
        };
        QTRY_VERIFY_WITH_TIMEOUT(hintFits(), 20000);
        QCOMPARE(child(window, "voicePopupHintText")->property("text").toString(),
                 QStringLiteral("Mic off · click to restore"));
        popup.show(ZopVoiceState::listening, true, false, 0);
        const QPoint micCentre = mic->mapToGlobal(QPointF(10, 10)).toPoint();
        test::outputOf(u"xdotool"_qs,
                       {u"mousemove"_qs, QString::number(micCentre.x()),
                        QString::number(micCentre.y()), u"click"_qs, u"1"_qs});
        QTRY_COMPARE_WITH_TIMEOUT(controller.micOffRequests, QList<bool> {false}, 20000);
        // Hovered, the end-call button shows and ends the call; the click
        // never activated the panel.
        QTRY_COMPARE_WITH_TIMEOUT(endCall->opacity(), 1.0, 20000);
        const QPoint endCentre = endCall->mapToGlobal(QPointF(10, 10)).toPoint();
        test::outputOf(u"xdotool"_qs,
                       {u"mousemove"_qs, QString::number(endCentre.x()),
                        QString::number(endCentre.y()), u"click"_qs, u"1"_qs});
        QTRY_COMPARE_WITH_TIMEOUT(controller.endCalls, 1, 20000);
        QCOMPARE(test::outputOf(u"xdotool"_qs, {u"getactivewindow"_qs}), activeBefore);

        popup.hide();
        QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 20000);
    }
};

QTEST_MAIN(TestZopVoicePopup)
#include "tst_zop_voice_popup.moc"
