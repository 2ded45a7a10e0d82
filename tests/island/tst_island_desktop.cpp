// The island on a desktop with a window manager (openbox), driven with real
// input (xdotool): the pill at the top centre stays above and on every
// desktop; the pointer arriving over it opens it and leaving closes it;
// clicks on its transparent margin reach the window below; an approval
// opens it with the pointer away, and Allow posts the decision to the
// stand-in engine; a click elsewhere afterwards closes it; and through all
// of it the active window never changes. Without a compositor the window is
// cut to the island. Given the keyboard, the island honours the
// application's Quit (Ctrl+Q).

#include "design/theme/Theme.h"
#include "island/panel/IslandController.h"
#include "island/panel/IslandPanelWindow.h"
#include "island/store/IslandStateStore.h"
#include "platform/Defaults.h"
#include "support/ChildProcess.h"
#include "support/StubEngineProcess.h"
#include "support/VisibleItem.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRasterWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_IslandPlugin)

using namespace vantor;
using namespace vantor::island;
using Phase = IslandPresence::Phase;

namespace {

QString activeWindow()
{
    return test::outputOf(u"xdotool"_qs, {u"getactivewindow"_qs});
}

// xdotool's input goes through the X server like a person's.
void pointerTo(QPoint point)
{
    test::outputOf(u"xdotool"_qs,
                   {u"mousemove"_qs, QString::number(point.x()), QString::number(point.y())});
}

void clickAt(QPoint point)
{
    test::outputOf(u"xdotool"_qs,
                   {u"mousemove"_qs, QString::number(point.x()), QString::number(point.y()),
                    u"click"_qs, u"1"_qs});
}

// An ordinary application window under the island; it records where it
// was clicked.
class DeskWindow final : public QRasterWindow
{
public:
    QList<QPoint> presses;

protected:
    void paintEvent(QPaintEvent *) override { }
    void mousePressEvent(QMouseEvent *event) override
    {
        presses.append(event->globalPosition().toPoint());
    }
};

QPoint centreOf(QQuickWindow *window, const char *objectName)
{
    QQuickItem *item = test::visibleItem(window, QLatin1String(objectName));
    if (!item)
        return {};
    return item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// Whether the island is at its size and place: it grows with an animation,
// and its window follows the size the island asks for.
bool islandSettled(IslandPanelWindow *panel)
{
    QQuickItem *island = test::visibleItem(panel->window(), u"islandView"_qs);
    return island && island->width() == island->property("islandWidth").toReal()
            && island->height() == island->property("panelHeight").toReal()
            && panel->window()->geometry() == panel->frame();
}

// Where to click a control of the island, once a click there counts: the
// island is settled, the control is laid out where it shows (the same place
// after the window has drawn another frame: a busy machine lays out and
// draws slowly, and the control moves until then), the place is inside what
// the island takes clicks on, and the guard against a click aimed at what
// showed before a request arrived is over. Null until then.
QPoint placeToClick(IslandPanelWindow *panel, const IslandController &controller,
                    const char *objectName)
{
    QQuickWindow *window = panel->window();
    if (!islandSettled(panel) || controller.isWithinArrivalGuard())
        return {};
    const QPoint before = centreOf(window, objectName);
    QSignalSpy drawn(window, &QQuickWindow::frameSwapped);
    window->update();
    if (before.isNull() || !drawn.wait(20000) || !islandSettled(panel))
        return {};
    const QPoint place = centreOf(window, objectName);
    return place == before && controller.isPointerInside(place) ? place : QPoint();
}

// With VANTOR_ISLAND_SHOTS set to a folder, the island as it looks now.
void shoot(QQuickWindow *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("VANTOR_ISLAND_SHOTS");
    if (folder.isEmpty())
        return;
    QTest::qWait(700);
    const QString look = design::Theme::shared().isDark() ? u"-dark"_qs : u"-light"_qs;
    window->grabWindow().save(folder + u'/' + name + look + u".png"_qs);
}

// A voice call the test drives.
class TestVoice final : public IslandVoiceCall
{
public:
    IslandCallPhase callPhase = IslandCallPhase::idle;
    bool enabled = true;
    QList<bool> micOffCalls;
    int ends = 0;
    int starts = 0;
    std::function<void()> changed;
    bool isCallActive() const override { return callPhase != IslandCallPhase::idle; }
    std::optional<QString> triggerLabel() const override { return u"Double-tap left Alt"_qs; }
    void setMicOff(bool off) override { micOffCalls.append(off); }
    bool isEnabled() const override { return enabled; }
    IslandCallPhase phase() const override { return callPhase; }
    QString callTitle() const override { return u"Talk to Writer"_qs; }
    void requestStartCall() override { ++starts; }
    void requestEndCall() override { ++ends; }
    void observeChanges(std::function<void()> callback) override { changed = std::move(callback); }
};

// The JSON body the stand-in received.
QJsonObject bodyOf(const QJsonObject &request)
{
    return QJsonDocument::fromJson(request.value(u"body"_qs).toString().toUtf8()).object();
}

} // namespace

class TestIslandDesktop : public QObject
{
    Q_OBJECT

    test::StubEngineProcess m_stub;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_stub.start());
        QVERIFY2(!test::outputOf(u"xprop"_qs, {u"-root"_qs, u"_NET_SUPPORTING_WM_CHECK"_qs})
                          .contains(u"not found"_qs),
                 "no window manager");
    }

    void islandOnADesktop()
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        DeskWindow desk;
        desk.setGeometry(100, 100, screen.width() - 200, screen.height() - 200);
        desk.show();
        desk.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&desk));
        const QString deskID = QString::number(desk.winId());
        QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), deskID, 20000);

        QTemporaryDir dir;
        platform::Defaults defaults(dir.filePath(u"defaults.ini"_qs));
        IslandStateStore store(defaults, platform::Clock::system(), nullptr, m_stub.port());
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_qs);
        IslandPanelWindow *panel = nullptr;
        IslandController::Environment environment;
        environment.monitorPointer = true;
        environment.makePanel = [&](IslandController &controller) {
            std::unique_ptr<IslandPanelWindow> made = IslandPanelWindow::create(engine, controller);
            panel = made.get();
            return std::unique_ptr<IslandPanelSurface>(std::move(made));
        };
        pointerTo(QPoint(screen.width() / 2, 600));
        IslandController controller(store, environment);
        controller.startObserving();
        controller.refresh();
        QVERIFY(panel);
        QQuickWindow *window = panel->window();
        QVERIFY(QTest::qWaitForWindowExposed(window));

        // The window manager keeps it where the island put it, above the
        // others and on every desktop, and leaves the focus where it was.
        const QRect pill((screen.width() - 360) / 2, 0, 360, 64);
        QTRY_COMPARE_WITH_TIMEOUT(window->geometry(), pill, 20000);
        const QString id = QString::number(window->winId());
        const QString state = test::outputOf(u"xprop"_qs, {u"-id"_qs, id, u"_NET_WM_STATE"_qs});
        QVERIFY2(state.contains(u"_NET_WM_STATE_ABOVE"_qs), qPrintable(state));
        // This window manager has no sticky state: every desktop is the
        // desktop number 0xFFFFFFFF, and the island stays on the next one.
        QVERIFY(test::outputOf(u"xprop"_qs, {u"-id"_qs, id, u"_NET_WM_DESKTOP"_qs})
                        .contains(u"4294967295"_qs));
        test::outputOf(u"xdotool"_qs, {u"set_desktop"_qs, u"1"_qs});
        QTRY_COMPARE_WITH_TIMEOUT(test::outputOf(u"xdotool"_qs, {u"get_desktop"_qs}), u"1"_qs,
                                  20000);
        QVERIFY(test::outputOf(u"xwininfo"_qs, {u"-id"_qs, id}).contains(u"IsViewable"_qs));
        test::outputOf(u"xdotool"_qs, {u"set_desktop"_qs, u"0"_qs});
        QTRY_COMPARE_WITH_TIMEOUT(test::outputOf(u"xdotool"_qs, {u"get_desktop"_qs}), u"0"_qs,
                                  20000);
        QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), deskID, 20000);
        QCOMPARE(activeWindow(), deskID);

        // No compositor runs here, so the window shows only the pill (its
        // transparent margins would be black).
        QTRY_VERIFY2_WITH_TIMEOUT(
                test::outputOf(u"xwininfo"_qs, {u"-shape"_qs, u"-id"_qs, id})
                        .contains(u"Window shape extents:  320x30+20+0"_qs),
                qPrintable(test::outputOf(u"xwininfo"_qs, {u"-shape"_qs, u"-id"_qs, id})), 20000);

        // Onto the pill: it opens; leaving closes it.
        pointerTo(QPoint(screen.width() / 2, 15));
        QTRY_VERIFY_WITH_TIMEOUT(controller.panelVisible(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(window->width(), 520, 20000);
        QCOMPARE(activeWindow(), deskID);
        pointerTo(QPoint(screen.width() / 2, 600));
        QTRY_COMPARE_WITH_TIMEOUT(controller.presence().phase, Phase::collapsed, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(window->geometry(), pill, 20000);

        // The margin beside the pill lets a click through to the window
        // below.
        const QPoint margin(pill.left() + 6, 52);
        QVERIFY(!controller.isPointerInside(margin));
        desk.setGeometry(0, 0, screen.width(), screen.height());
        QTRY_COMPARE_WITH_TIMEOUT(desk.geometry(), QRect(0, 0, screen.width(), screen.height()),
                                  20000);
        // The window manager may still be moving the window when Qt reports
        // its new frame: a click that found nothing there is made again.
        QDeadlineTimer deadline(10000);
        while (desk.presses.isEmpty() && !deadline.hasExpired()) {
            clickAt(margin);
            (void)QTest::qWaitFor([&desk] { return !desk.presses.isEmpty(); }, 1000);
        }
        QVERIFY(!desk.presses.isEmpty());
        QCOMPARE(desk.presses.last(), margin);
        QCOMPARE(activeWindow(), deskID);

        // An approval opens it with the pointer away; Allow posts the
        // decision and the row works on, without the focus moving.
        IslandActivityUpdate update;
        update.sessionID = u"s1"_qs;
        update.title = u"Tidy the folder"_qs;
        store.updateActivity(update);
        IslandApprovalRequest approval;
        approval.sessionID = u"s1"_qs;
        approval.title = u"Tidy the folder"_qs;
        approval.tool = u"bash"_qs;
        approval.detail = u"ls"_qs;
        approval.requestID = u"req-1"_qs;
        store.presentApproval(approval);
        QTRY_VERIFY_WITH_TIMEOUT(controller.panelVisible(), 20000);
        QPoint allow;
        QTRY_VERIFY_WITH_TIMEOUT(!(allow = placeToClick(panel, controller, "allowButton")).isNull(),
                                 20000);
        clickAt(allow);
        QTRY_VERIFY_WITH_TIMEOUT(!m_stub.requests(u"/approval"_qs).isEmpty(), 20000);
        const QJsonObject body = m_stub.lastRequest(u"/approval"_qs);
        QVERIFY2(QJsonDocument(body).toJson().contains("req-1"),
                 QJsonDocument(body).toJson().constData());
        QTRY_COMPARE_WITH_TIMEOUT(store.state().session(u"s1"_qs)->spriteState,
                                  IslandSpriteState::working, 20000);
        QCOMPARE(activeWindow(), deskID);

        // A second request, then a click elsewhere hides it and closes.
        approval.requestID = u"req-2"_qs;
        store.presentApproval(approval);
        QTRY_VERIFY_WITH_TIMEOUT(controller.panelVisible(), 20000);
        // Past the click-away guard, so the click away is not taken for a
        // miss.
        QTRY_VERIFY_WITH_TIMEOUT(!controller.isWithinArrivalGuard(), 20000);
        clickAt(QPoint(200, 700));
        QTRY_COMPARE_WITH_TIMEOUT(controller.presence().phase, Phase::collapsed, 10000);
        QVERIFY(store.dismissedRequestIDs().contains(u"req-2"_qs));
        QCOMPARE(activeWindow(), deskID);
    }

    // The cards under real clicks: Allow Once answered 500 shows the red
    // line and a second click posts again; a focused question shows its
    // kicker and options, and its option posts the full label; Skip
    // declines.
    void cardsWithRealInput()
    {
        m_stub.reset();
        // Pictures read best in words: VANTOR_ISLAND_TRANSLATION names a .qm file.
        QTranslator words;
        if (words.load(qEnvironmentVariable("VANTOR_ISLAND_TRANSLATION")))
            QCoreApplication::installTranslator(&words);
        // VANTOR_ISLAND_SHOTS_DARK: the pictures in the dark appearance.
        if (qEnvironmentVariableIsSet("VANTOR_ISLAND_SHOTS_DARK"))
            design::Theme::shared().setAppearanceOverride(1);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QTemporaryDir dir;
        platform::Defaults defaults(dir.filePath(u"defaults.ini"_qs));
        IslandStateStore store(defaults, platform::Clock::system(), nullptr, m_stub.port());
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_qs);
        IslandPanelWindow *panel = nullptr;
        TestVoice voice;
        IslandController::Environment environment;
        environment.monitorPointer = true;
        environment.voice = &voice;
        environment.makePanel = [&](IslandController &controller) {
            std::unique_ptr<IslandPanelWindow> made = IslandPanelWindow::create(engine, controller);
            panel = made.get();
            return std::unique_ptr<IslandPanelSurface>(std::move(made));
        };
        pointerTo(QPoint(screen.width() / 2, 600));
        IslandController controller(store, environment);
        controller.startObserving();
        controller.refresh();
        QVERIFY(panel);
        QQuickWindow *window = panel->window();
        QVERIFY(QTest::qWaitForWindowExposed(window));

        IslandApprovalRequest approval;
        approval.sessionID = u"s1"_qs;
        approval.title = u"Tidy the folder"_qs;
        approval.tool = u"bash"_qs;
        approval.detail = u"ls"_qs;
        approval.requestID = u"ap-1"_qs;
        approval.authoritative = true;
        m_stub.failNext(u"POST"_qs, u"/approval"_qs, 500, R"({"error":"boom"})");
        store.presentApproval(approval);
        QTRY_VERIFY_WITH_TIMEOUT(controller.panelVisible(), 20000);
        QPoint allow;
        QTRY_VERIFY_WITH_TIMEOUT(!(allow = placeToClick(panel, controller, "allowButton")).isNull(),
                                 20000);
        clickAt(allow);
        QTRY_VERIFY_WITH_TIMEOUT(!store.decisionError(u"ap-1"_qs).isEmpty(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(test::visibleItem(window, u"approvalError"_qs), 20000);
        shoot(window, u"approval-focus"_qs);
        QCOMPARE(m_stub.requests(u"/approval"_qs).size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!(allow = placeToClick(panel, controller, "allowButton")).isNull(),
                                 20000);
        clickAt(allow);
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.requests(u"/approval"_qs).size(), 2, 20000);
        const QJsonObject decided = bodyOf(m_stub.lastRequest(u"/approval"_qs));
        QCOMPARE(decided[u"request_id"_qs].toString(), u"ap-1"_qs);
        QCOMPARE(decided[u"decision"_qs].toString(), u"allow"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(store.state().session(u"s1"_qs)->spriteState,
                                  IslandSpriteState::working, 20000);

        Question question;
        question.id = u"q1"_qs;
        question.header = u"Colour"_qs;
        question.question = u"Which colour?"_qs;
        question.options = {{u"Blue"_qs, QString(), std::nullopt, false},
                            {u"Red"_qs, QString(), std::nullopt, false}};
        IslandInteractionRequest ask;
        ask.sessionID = u"s2"_qs;
        ask.title = u"Paint"_qs;
        ask.interaction = QuestionInfo {u"qu-1"_qs, {question}, std::nullopt};
        ask.authoritative = true;
        store.presentInteraction(ask);
        QQuickItem *kicker = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((kicker = test::visibleItem(window, u"questionKicker"_qs)), 20000);
        QCOMPARE(kicker->property("text").toString(), u"Colour"_qs);
        QVERIFY(test::visibleItem(window, u"questionOption_1"_qs));
        shoot(window, u"focused-question"_qs);
        QPoint blue;
        QTRY_VERIFY_WITH_TIMEOUT(
                !(blue = placeToClick(panel, controller, "questionOption_0")).isNull(), 20000);
        clickAt(blue);
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.requests(u"/question"_qs).size(), 1, 20000);
        const QJsonObject answer = bodyOf(m_stub.lastRequest(u"/question"_qs));
        const QByteArray answered = QJsonDocument(answer).toJson(QJsonDocument::Compact);
        QCOMPARE(answer[u"request_id"_qs].toString(), u"qu-1"_qs);
        QVERIFY2(answered.contains(R"("answers":[{"id":"q1","values":["Blue"]}])"),
                 answered.constData());

        ask.sessionID = u"s3"_qs;
        ask.interaction = QuestionInfo {u"qu-2"_qs, {question}, std::nullopt};
        store.presentInteraction(ask);
        QPoint skip;
        QTRY_VERIFY_WITH_TIMEOUT(!(skip = placeToClick(panel, controller, "skipButton")).isNull(),
                                 20000);
        clickAt(skip);
        QTRY_COMPARE_WITH_TIMEOUT(m_stub.requests(u"/question"_qs).size(), 2, 20000);
        const QJsonObject skipped = bodyOf(m_stub.lastRequest(u"/question"_qs));
        QCOMPARE(skipped[u"request_id"_qs].toString(), u"qu-2"_qs);
        QCOMPARE(skipped[u"action"_qs].toString(), u"decline"_qs);

        // A call: the live row with its hint; the microphone switch sends
        // the opposite of the store's state, hang-up ends the call.
        QTRY_VERIFY_WITH_TIMEOUT(!store.hasPendingInteraction(), 20000);
        store.setPanelPinned(true);
        controller.expandFromPill();
        voice.callPhase = IslandCallPhase::onCall;
        store.setZopVoice(ZopVoiceState::listening, 0.4);
        store.setZopStatus(true, false);
        voice.changed();
        QQuickItem *status = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((status = test::visibleItem(window, u"callStatus"_qs)), 20000);
        QVERIFY(status->property("text").toString().contains(u"zop.micoff.row.hint"_qs)
                || status->property("text").toString().contains(u"Double-tap left Alt"_qs));
        shoot(window, u"list-with-call"_qs);
        QPoint mic;
        QTRY_VERIFY_WITH_TIMEOUT(!(mic = placeToClick(panel, controller, "micButton")).isNull(),
                                 20000);
        clickAt(mic);
        QTRY_COMPARE_WITH_TIMEOUT(voice.micOffCalls, QList<bool> {true}, 20000);
        QPoint hangUp;
        QTRY_VERIFY_WITH_TIMEOUT(
                !(hangUp = placeToClick(panel, controller, "hangUpButton")).isNull(), 20000);
        clickAt(hangUp);
        QTRY_COMPARE_WITH_TIMEOUT(voice.ends, 1, 20000);
        store.setPanelPinned(false);
    }

    // The application's Quit (Ctrl+Q) works while the island has the
    // keyboard, through the application's own quit (the engine's); with
    // the keyboard in another window, the island's binding stays out of it.
    void quitWhileTheIslandHasTheKeyboard()
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        DeskWindow desk;
        desk.setGeometry(100, 100, screen.width() - 200, screen.height() - 200);
        desk.show();
        desk.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&desk));

        QTemporaryDir dir;
        platform::Defaults defaults(dir.filePath(u"defaults.ini"_qs));
        IslandStateStore store(defaults, platform::Clock::system(), nullptr, m_stub.port());
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/"_qs);
        QSignalSpy quits(&engine, &QQmlEngine::quit);
        IslandPanelWindow *panel = nullptr;
        IslandController::Environment environment;
        environment.makePanel = [&](IslandController &controller) {
            std::unique_ptr<IslandPanelWindow> made = IslandPanelWindow::create(engine, controller);
            panel = made.get();
            return std::unique_ptr<IslandPanelSurface>(std::move(made));
        };
        IslandController controller(store, environment);
        controller.startObserving();
        controller.refresh();
        QVERIFY(panel);
        QQuickWindow *window = panel->window();
        QVERIFY(QTest::qWaitForWindowExposed(window));

        // In the other window first: the island does not quit.
        test::outputOf(u"xdotool"_qs, {u"key"_qs, u"ctrl+q"_qs});
        // The island never takes the keyboard of itself; given it, it
        // has it.
        test::outputOf(u"xdotool"_qs, {u"windowfocus"_qs, QString::number(window->winId())});
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::focusWindow(), window, 20000);
        // The keys before the focus came first.
        QVERIFY(quits.isEmpty());
        test::outputOf(u"xdotool"_qs, {u"key"_qs, u"ctrl+q"_qs});
        QTRY_COMPARE_WITH_TIMEOUT(quits.size(), 1, 20000);
    }
};

QTEST_MAIN(TestIslandDesktop)
#include "tst_island_desktop.moc"
