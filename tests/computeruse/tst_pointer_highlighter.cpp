#include "computeruse/runtime/ComputerUsePointerHighlighter.h"
#include "support/TimeBudget.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Vantor_ComputerUsePlugin)

using namespace vantor;
using K = PointerHighlightKind;
using H = ComputerUsePointerHighlighter;

namespace {

ComputerUseDisplayTopology screenTopology()
{
    const QRect g = QGuiApplication::primaryScreen()->geometry();
    ComputerUseDisplayTopology t;
    t.topologyId = u"topo-1"_qs;
    t.helperBootId = u"boot-1"_qs;
    t.generation = 1;
    t.capturedAt = u"2025-06-15T12:00:00Z"_qs;
    t.mainDisplayId = 7;
    ComputerUseDisplay d;
    d.displayId = 7;
    d.isMain = d.isActive = d.isOnline = true;
    d.quartzBounds = {0, 0, double(g.width()), double(g.height())};
    d.appkitFrame = d.appkitVisibleFrame = {0, 0, double(g.width()), double(g.height())};
    d.pixelWidth = g.width();
    d.pixelHeight = g.height();
    t.displays = {d};
    return t;
}

ComputerUseTopologyState state()
{
    ComputerUseTopologyState s;
    s.update(screenTopology());
    return s;
}

ComputerUseActivity activity(double x, double y, const char *phase = "acting",
                             std::optional<const char *> kind = "click", const char *ts = "t1")
{
    ComputerUseActivity a;
    a.leaseId = u"lease-1"_qs;
    a.sessionId = u"s"_qs;
    a.actionId = u"a1"_qs;
    a.actionPhase = ComputerUseActionPhase::fromRawValue(QString::fromLatin1(phase));
    if (kind)
        a.actionKind = ComputerUseActionKind::fromRawValue(QString::fromLatin1(*kind));
    a.targetAppName = u"Text Editor"_qs;
    a.timestamp = QString::fromLatin1(ts);
    ComputerUseActivityPointer p;
    p.displayId = 7;
    p.topologyId = u"topo-1"_qs;
    p.topologyGeneration = 1;
    p.x = x;
    p.y = y;
    a.pointer = p;
    return a;
}

QString xprop(QWindow *window)
{
    QProcess p;
    p.start(u"xprop"_qs, {u"-id"_qs, QString::number(window->winId())});
    p.waitForFinished(5000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QQuickItem *item(QQuickWindow *window, const char *name)
{
    return window ? window->findChild<QQuickItem *>(QString::fromLatin1(name)) : nullptr;
}

// Motions still alive (cancelled ones go with the next deferred deletes).
int liveMotions(H &highlighter)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int n = 0;
    for (QObject *child : highlighter.children())
        if (!child->inherits("QQmlEngine"))
            ++n;
    return n;
}

} // namespace

class TestPointerHighlighter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QGuiApplication::platformName() == u"xcb", "needs an X server");
    }

    void labelsAndKinds()
    {
        QCOMPARE(H::statusText(activity(1, 1)), u"Click \u00B7 Text Editor"_qs);
        ComputerUseActivity noApp = activity(1, 1, "acting", std::nullopt);
        noApp.targetAppName = u""_qs;
        QCOMPARE(H::statusText(noApp), u"Working \u00B7 Unknown app"_qs);
        QCOMPARE(computerUseActionLabel(ComputerUseActionKind::fromRawValue(u"teleport"_qs)),
                 u"teleport"_qs);
        QCOMPARE(computerUseActionLabel(ComputerUseActionKind::Case::ZoomOrCrop),
                 u"Inspect image"_qs);
        const auto kind = [](const char *phase, std::optional<const char *> action) {
            return H::highlightKind(activity(1, 1, phase, action));
        };
        QCOMPARE(kind("moving", "type_text"), std::optional(K::move));
        QCOMPARE(kind("verifying", "secondary_action"), std::optional(K::click));
        QCOMPARE(kind("input_committed", "drag"), std::optional(K::press));
        QCOMPARE(kind("acting", "move"), std::optional(K::move));
        QCOMPARE(kind("acting", "scroll"), std::nullopt);
        QCOMPARE(kind("acting", std::nullopt), std::nullopt);
        QCOMPARE(kind("observing", "click"), std::nullopt);
        QCOMPARE(kind("dreaming", "click"), std::nullopt);
        QCOMPARE(H::authoritativeKey(activity(1, 1)), u"lease-1|a1|acting||t1"_qs);
    }

    void placement()
    {
        const QRectF screen(0, 0, 1600, 1000);
        QCOMPARE(H::highlightPanelOrigin(screen, {100, 800}), QPointF(68, 768));
        QCOMPARE(H::highlightPanelOrigin(screen, {1, 999}), QPointF(2, 934));
        QCOMPARE(H::statusPanelOrigin(screen, {100, 800}), QPointF(128, 818));
        // Near the right edge it moves to the left; near the top it is
        // pushed down inside the screen.
        QCOMPARE(H::statusPanelOrigin(screen, {1500, 990}), QPointF(1282, 968));
        // A screen smaller than the panel: the minimum edge wins.
        QCOMPARE(H::highlightPanelOrigin(QRectF(0, 0, 40, 40), {20, 20}), QPointF(2, 2));
    }

    void panelsFloatClickThrough()
    {
        H highlighter(H::Environment {[] { return true; }, true});
        highlighter.show(K::click, u"Click \u00B7 Files"_qs, false, {100, 800});
        QQuickWindow *panel = highlighter.highlightPanel();
        QQuickWindow *status = highlighter.statusPanel();
        QVERIFY(panel && status);
        QVERIFY(panel->isVisible() && status->isVisible());
        for (QQuickWindow *w : {panel, status}) {
            const Qt::WindowFlags flags = w->flags();
            QVERIFY(flags.testFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                                    | Qt::WindowDoesNotAcceptFocus
                                    | Qt::WindowTransparentForInput));
            const QString props = xprop(w);
            QVERIFY2(props.contains(u"_NET_WM_WINDOW_TYPE_NOTIFICATION"_qs), qPrintable(props));
            QVERIFY2(props.contains(u"_NET_WM_STATE_ABOVE"_qs), qPrintable(props));
            QVERIFY2(props.contains(u"_NET_WM_STATE_STICKY"_qs), qPrintable(props));
            // Unframed by any window manager, so clicks pass to what is below.
            QProcess info;
            info.start(u"xwininfo"_qs, {u"-id"_qs, QString::number(w->winId())});
            info.waitForFinished(5000);
            QVERIFY(QString::fromUtf8(info.readAllStandardOutput())
                            .contains(u"Override Redirect State: yes"_qs));
        }
        QCOMPARE(panel->size(), QSize(64, 64));
        QCOMPARE(status->size(), QSize(190, 30));
        const QPoint centre = ComputerUseScreenSpace::qtPoint({100, 800}).toPoint();
        QCOMPARE(panel->geometry().center() + QPoint(1, 1), centre);
        QCOMPARE(status->property("text").toString(), u"Click \u00B7 Files"_qs);

        // A tool-call highlight without a label hides the label at once.
        highlighter.show(K::move, std::nullopt, false, {300, 300});
        QVERIFY(!status->isVisible());
        QVERIFY(panel->isVisible());
        // After the pulse and the hold everything is hidden, the arrow faded.
        QTRY_VERIFY_WITH_TIMEOUT(!panel->isVisible(), 10000);
        QCOMPARE(item(panel, "cursorMarker")->opacity(), 0.0);
    }

    void authoritativeGlide()
    {
        H highlighter(H::Environment {[] { return false; }, true});
        QSignalSpy moved(&highlighter, &H::markerMoved);
        const ComputerUseTopologyState topology = state();
        const QRect g = QGuiApplication::primaryScreen()->geometry();

        // The first appears at its point, without a glide.
        highlighter.highlightAuthoritative(activity(200, 300), topology);
        QCOMPARE(moved.count(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!highlighter.hasRunningMotion(), 10000);
        QCOMPARE(moved.count(), 1);
        // The same record again: nothing.
        highlighter.highlightAuthoritative(activity(200, 300), topology);
        QCOMPARE(highlighter.shown().size(), 1);

        // The next glides from there in fourteen steps, with a trail.
        highlighter.highlightAuthoritative(activity(700, 600, "moving", "move", "t2"), topology);
        QCOMPARE(moved.count(), 2);
        QCOMPARE(moved.last().first().toPoint(), QPoint(200, 300) - QPoint(1, 1) + g.topLeft());
        QTRY_COMPARE_WITH_TIMEOUT(moved.count(), 2 + 14, 10000);
        QCOMPARE(moved.last().first().toPoint(), QPoint(700, 600) - QPoint(1, 1) + g.topLeft());
        QVERIFY(highlighter.highlightPanel()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!highlighter.highlightPanel()->isVisible(), 10000);

        // A pointer the topology cannot place, or an action without a kind:
        // no change at all.
        const int shown = int(highlighter.shown().size());
        highlighter.highlightAuthoritative(activity(99999, 1, "acting", "click", "t3"), topology);
        highlighter.highlightAuthoritative(activity(10, 10, "acting", "scroll", "t4"), topology);
        QCOMPARE(highlighter.shown().size(), shown);
        QCOMPARE(highlighter.lastAuthoritativeKey(), std::optional(u"lease-1|a1|moving||t2"_qs));

        // A background record hides everything and forgets the key and the
        // point: the next one is shown again, without a glide.
        ComputerUseActivity background = activity(10, 10, "acting", "click", "t5");
        background.executionLane = ComputerUseExecutionLane::Case::BackgroundSemantic;
        highlighter.highlightAuthoritative(background, topology);
        QVERIFY(!highlighter.lastAuthoritativeKey() && !highlighter.lastAuthoritativePoint());
        moved.clear();
        highlighter.highlightAuthoritative(activity(700, 600, "moving", "move", "t2"), topology);
        QCOMPARE(highlighter.shown().size(), shown + 1);
        QTRY_VERIFY_WITH_TIMEOUT(!highlighter.hasRunningMotion(), 10000);
        QCOMPARE(moved.count(), 1);
    }

    // Fault: a flood of highlights. Each supersedes the last: one panel,
    // one motion at most, and it ends. Taking one holds the thread only
    // briefly (about 1.5 ms here); what the waits between them take is the
    // window system's and the machine's, and is not counted.
    void hundredHighlightsInOneSecond()
    {
        H highlighter(H::Environment {[] { return false; }, true});
        const ComputerUseTopologyState topology = state();
        qint64 takingNs = 0;
        for (int i = 0; i < 100; ++i) {
            const QByteArray ts = QByteArray::number(i);
            QElapsedTimer taking;
            taking.start();
            highlighter.highlightAuthoritative(activity(100 + (i % 10) * 90, 100 + (i % 7) * 80,
                                                        "acting", "click", ts.constData()),
                                               topology);
            takingNs += taking.nsecsElapsed();
            QTest::qWait(8);
        }
        QVERIFY2(takingNs < 600'000'000LL * vantor::test::timeBudgetFactor,
                 qPrintable(QString::number(takingNs / 1'000'000)));
        QCOMPARE(highlighter.shown().size(), 64);
        QVERIFY(liveMotions(highlighter) <= 1);
        QTRY_VERIFY_WITH_TIMEOUT(!highlighter.hasRunningMotion(), 10000);
        QCOMPARE(liveMotions(highlighter), 0);
        QVERIFY(!highlighter.highlightPanel()->isVisible());
        QVERIFY(!highlighter.statusPanel()->isVisible());
    }

    // Fault: a reset during the hold hides both panels at once, and the old
    // motion neither pulses nor hides anything afterwards.
    void resetDuringTheHold()
    {
        H highlighter(H::Environment {[] { return true; }, true});
        highlighter.show(K::move, u"Move pointer \u00B7 Files"_qs, true, {400, 400});
        QTRY_VERIFY_WITH_TIMEOUT(highlighter.highlightPanel()->isVisible(), 20000);
        highlighter.reset();
        QVERIFY(!highlighter.highlightPanel()->isVisible());
        QVERIFY(!highlighter.statusPanel()->isVisible());
        QVERIFY(!highlighter.hasRunningMotion());
        // A new highlight right away outlives the old hold's deadline: its
        // own hold hides it, never sooner (a busy machine only makes the
        // measured time longer).
        QElapsedTimer held;
        held.start();
        highlighter.show(K::click, u"Click \u00B7 Files"_qs, false, {500, 500});
        QVERIFY(highlighter.highlightPanel()->isVisible());
        QVERIFY(highlighter.statusPanel()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!highlighter.highlightPanel()->isVisible(), 20000);
        QVERIFY2(held.elapsed() >= 380, qPrintable(QString::number(held.elapsed())));
        QVERIFY(!highlighter.statusPanel()->isVisible());
    }

    void noScreenPointsStayOnScreen()
    {
        H highlighter(H::Environment {[] { return false; }, true});
        highlighter.show(K::click, std::nullopt, true, {-5000, -5000});
        // Clamped into the primary screen.
        const QRect g = QGuiApplication::primaryScreen()->geometry();
        QVERIFY(g.contains(highlighter.highlightPanel()->geometry()));
        // Such a point never starts a glide.
        QSignalSpy moved(&highlighter, &H::markerMoved);
        highlighter.show(K::click, std::nullopt, true, {300, 300});
        QTRY_VERIFY_WITH_TIMEOUT(!highlighter.hasRunningMotion(), 10000);
        QCOMPARE(moved.count(), 1);
    }
};

QTEST_MAIN(TestPointerHighlighter)
#include "tst_pointer_highlighter.moc"
