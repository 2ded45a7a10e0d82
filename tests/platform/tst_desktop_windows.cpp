// The desktop's client windows as the quick bar lists them, on a desktop
// with a window manager: each window by its title, the process of one that
// does not name it (an X Toolkit program's) read from the X server.

#include "platform/DesktopWindows.h"
#include "support/ChildProcess.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QRasterWindow>
#include <QTest>

using namespace vantor;

namespace {

std::optional<platform::DesktopApplication> listed(std::uint32_t window)
{
    for (const platform::DesktopApplication &app : platform::desktopWindows())
        if (app.window == window)
            return app;
    return std::nullopt;
}

} // namespace

class TestDesktopWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowsByTitleAndProcess()
    {
        QRasterWindow first;
        first.setTitle(u"Quarterly notes — Editor"_qs);
        first.resize(300, 200);
        first.show();
        QRasterWindow second;
        second.setTitle(u"Budget"_qs);
        second.resize(300, 200);
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first, 20000));
        QVERIFY(QTest::qWaitForWindowExposed(&second, 20000));
        const auto firstID = std::uint32_t(first.winId());
        const auto secondID = std::uint32_t(second.winId());
        // One process's two windows are two entries, each with its title.
        QTRY_VERIFY_WITH_TIMEOUT(listed(firstID) && listed(secondID), 60000);
        QCOMPARE(listed(firstID)->title, u"Quarterly notes — Editor"_qs);
        QCOMPARE(listed(secondID)->title, u"Budget"_qs);
        const qint32 own = qint32(QCoreApplication::applicationPid());
        QCOMPARE(listed(firstID)->pid, own);

        // A window that names no process still has its own, from the X
        // server's record of its client.
        test::outputOf(u"xprop"_qs,
                       {u"-id"_qs, QString::number(secondID), u"-remove"_qs, u"_NET_WM_PID"_qs});
        QTRY_VERIFY_WITH_TIMEOUT(
                !test::outputOf(u"xprop"_qs,
                                {u"-id"_qs, QString::number(secondID), u"_NET_WM_PID"_qs})
                         .contains(u"= "_qs),
                20000);
        QCOMPARE(listed(secondID)->pid, own);
    }
};

QTEST_MAIN(TestDesktopWindows)
#include "tst_desktop_windows.moc"
