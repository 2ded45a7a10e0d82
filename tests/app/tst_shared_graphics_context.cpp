// The graphics context the windows share, reserved before the application
// object and made on a thread of its own after it: in place for the
// windows' contexts, kept by the GUI thread, and safe to leave while it is
// still being made.
#include "app/launch/SharedGraphicsContext.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QThread>

#include <atomic>

namespace {

constexpr const char *EarlyExitVariable = "VANTOR_TEST_SHARED_CONTEXT_EARLY_EXIT";

vantor::app::SharedGraphicsContext *reserved = nullptr;

} // namespace

class TestSharedGraphicsContext : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowsShareTheContextMadeOnItsThread()
    {
        // Made while the context is, as the program's window is.
        QQuickWindow window;
        QVERIFY(reserved->wait());
        QOpenGLContext *context = reserved->context();
        QCOMPARE(QOpenGLContext::globalShareContext(), context);
        QVERIFY(context->isValid());
        QCOMPARE(context->thread(), QThread::currentThread());
        // Waiting again returns at once with the same answer.
        QVERIFY(reserved->wait());

        window.resize(200, 120);
        window.setColor(Qt::darkCyan);
        std::atomic<int> sharing {-1};
        connect(
                &window, &QQuickWindow::beforeRendering, &window,
                [&sharing, context] {
                    QOpenGLContext *current = QOpenGLContext::currentContext();
                    sharing = current && current->shareGroup() == context->shareGroup() ? 1 : 0;
                },
                Qt::DirectConnection);
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(sharing.load() != -1, 20000);
        QCOMPARE(sharing.load(), 1);
    }

    // A second instance hands its links over and returns before the window
    // exists: the application object goes while the context may still be
    // made.
    void leavingWhileTheContextIsMadeEndsCleanly()
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(EarlyExitVariable), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }
};

int main(int argc, char **argv)
{
    // Reserved before the application object, as the program does.
    vantor::app::SharedGraphicsContext shared;
    reserved = &shared;
    if (qEnvironmentVariableIsSet(EarlyExitVariable)) {
        QGuiApplication app(argc, argv);
        shared.start();
        return QOpenGLContext::globalShareContext() == shared.context() ? 0 : 1;
    }
    QGuiApplication app(argc, argv);
    shared.start();
    TestSharedGraphicsContext test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shared_graphics_context.moc"
