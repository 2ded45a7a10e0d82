#include "platform/Paths.h"
#include "platform/SingleInstance.h"
#include "support/FreePort.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using vantor::platform::SingleInstance;

namespace {

// How long a child program may take to start and answer. Generous: a
// sanitizer build takes seconds just to load one.
constexpr int childBound = 30000;

QString helper()
{
    return QCoreApplication::applicationDirPath() + u"/single_instance_helper"_qs;
}

QStringList urlsOf(const QByteArray &message)
{
    QStringList urls;
    for (const QJsonValue &v :
         QJsonDocument::fromJson(message).object().value(u"urls"_qs).toArray())
        urls.append(v.toString());
    return urls;
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The application this test starts is the real one, which takes over an
    // engine it finds on its port and stops it when it quits: on the default
    // port that would be the engine of a person using the application while
    // the tests run. Its own port has no engine on it.
    void initTestCase()
    {
        qputenv("VANTOR_ENGINE_PORT", QByteArray::number(vantor::test::closedPort()));
    }

    void secondInstanceHandsOverItsDeepLinks_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("received");
        QTest::newRow("one link") << QStringList {u"quillmar://dashboard"_qs}
                                  << QStringList {u"quillmar://dashboard"_qs};
        QTest::newRow("other schemes and options are not handed over")
                << QStringList {u"--verbose"_qs, u"https://example.com/x"_qs,
                                u"quillmar://session/abc?x=1"_qs}
                << QStringList {u"quillmar://session/abc?x=1"_qs};
        QTest::newRow("the browser's return from sign-in")
                << QStringList {u"quillmar://oauth/done"_qs}
                << QStringList {u"quillmar://oauth/done"_qs};
        QTest::newRow("no link still reaches the running instance")
                << QStringList {} << QStringList {};
    }

    void secondInstanceHandsOverItsDeepLinks()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, received);
        QTemporaryDir folder;
        SingleInstance primary(folder.path());
        QCOMPARE(primary.start(), SingleInstance::Role::primary);
        QSignalSpy messages(&primary, &SingleInstance::messageReceived);

        QProcess second;
        second.start(helper(), QStringList {folder.path(), u"send"_qs} + arguments);
        QVERIFY(messages.wait(childBound));
        QVERIFY(second.waitForFinished(childBound));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(urlsOf(messages.at(0).at(0).toByteArray()), received);
    }

    // The running application itself: a second start with a link exits at
    // once and the first one opens the link. The first removes what writes
    // killed in an earlier run left beside the settings and the drafts; the
    // second leaves the running one's files alone.
    void applicationHandsOverBetweenTwoProcesses()
    {
        const QString app = qEnvironmentVariable("VANTOR_APP_BIN");
        QVERIFY(!app.isEmpty());
        using vantor::platform::Paths;
        const QStringList leftovers {Paths::appConfigDir() + u"/defaults.ini.qWeRtY"_qs,
                                     Paths::appDataDir() + u"/drafts.json.AsDfGh"_qs};
        const auto place = [](const QString &path) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write("partial") == 7;
        };
        for (const QString &path : leftovers)
            QVERIFY(place(path));
        const QString unrelated = Paths::appDataDir() + u"/other.json.ZxCvBn"_qs;
        QVERIFY(place(unrelated));

        QProcess first;
        first.setProcessChannelMode(QProcess::SeparateChannels);
        first.start(app, QStringList {});
        QVERIFY(first.waitForStarted());
        const QString socket = SingleInstance::runtimeFolder() + u"/instance.sock"_qs;
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket), childBound);
        for (const QString &path : leftovers)
            QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(path), childBound);
        QVERIFY(QFile::exists(unrelated));

        for (const QString &path : leftovers)
            QVERIFY(place(path));
        QProcess second;
        second.start(app, QStringList {u"quillmar://dashboard"_qs});
        QVERIFY(second.waitForFinished(childBound));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QVERIFY2(second.exitCode() == 0, second.readAllStandardError().constData());
        for (const QString &path : leftovers)
            QVERIFY2(QFile::exists(path), qPrintable(path));

        QByteArray log;
        QTRY_VERIFY_WITH_TIMEOUT(
                (log += first.readAllStandardError()).contains("deep link host=dashboard"),
                childBound);
        // The sign-in page's last step, as the desktop's scheme handler
        // starts it: the running instance comes forward and stays as it was.
        QProcess third;
        third.start(app, QStringList {u"quillmar://oauth/done"_qs});
        QVERIFY(third.waitForFinished(childBound));
        QCOMPARE(third.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(
                (log += first.readAllStandardError()).contains("deep link host=oauth"), childBound);
        QCOMPARE(first.state(), QProcess::Running);
        first.terminate();
        QVERIFY(first.waitForFinished(childBound));
    }

    // The desktop entry makes the application the handler of "quillmar:"
    // links and hands it the link, so the browser's "quillmar://oauth/done"
    // reaches the running instance through a second start.
    void desktopEntryHandlesTheScheme()
    {
        QFile entry(qEnvironmentVariable("VANTOR_DESKTOP_ENTRY"));
        QVERIFY2(entry.open(QIODevice::ReadOnly), qPrintable(entry.fileName()));
        const QStringList lines = QString::fromUtf8(entry.readAll()).split(u'\n');
        QString exec;
        QStringList types;
        for (const QString &line : lines) {
            if (line.startsWith(u"Exec="))
                exec = line.mid(5);
            if (line.startsWith(u"MimeType="))
                types = line.mid(9).split(u';', Qt::SkipEmptyParts);
        }
        QVERIFY(types.contains(u"x-scheme-handler/quillmar"_qs));
        QVERIFY2(exec.split(u' ').contains(u"%u"_qs), qPrintable(exec));
    }

    // An instance killed without cleaning up leaves its lock and socket
    // behind; the next start takes over instead of handing to nobody.
    void crashedInstanceIsReplaced()
    {
        QTemporaryDir folder;
        QProcess crashed;
        crashed.start(helper(), QStringList {folder.path(), u"primary"_qs});
        QVERIFY(crashed.waitForReadyRead(childBound));
        QCOMPARE(crashed.readAllStandardOutput().trimmed(), QByteArray("primary"));
        SingleInstance whileRunning(folder.path());
        QCOMPARE(whileRunning.start(), SingleInstance::Role::secondary);

        crashed.kill();
        QVERIFY(crashed.waitForFinished(childBound));
        QVERIFY(QFile::exists(folder.path() + u"/instance.lock"_qs));

        SingleInstance next(folder.path());
        QCOMPARE(next.start(), SingleInstance::Role::primary);
        QSignalSpy messages(&next, &SingleInstance::messageReceived);
        QProcess second;
        second.start(helper(),
                     QStringList {folder.path(), u"send"_qs, u"quillmar://session/after-crash"_qs});
        QVERIFY(messages.wait(childBound));
        QVERIFY(second.waitForFinished(childBound));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(urlsOf(messages.at(0).at(0).toByteArray()),
                 QStringList {u"quillmar://session/after-crash"_qs});
    }

    void oversizedMessageIsRefused()
    {
        QTemporaryDir folder;
        SingleInstance primary(folder.path());
        QCOMPARE(primary.start(), SingleInstance::Role::primary);
        QSignalSpy messages(&primary, &SingleInstance::messageReceived);
        QLocalSocket client;
        QSignalSpy closed(&client, &QLocalSocket::disconnected);
        client.connectToServer(primary.socketPath());
        QVERIFY(client.waitForConnected(2000));
        char head[4];
        qToBigEndian<qint32>(SingleInstance::maxMessageBytes + 1, head);
        client.write(head, 4);
        client.flush();
        QVERIFY(closed.wait(60000));
        QCOMPARE(messages.count(), 0);
    }

    void runtimeFolderIsPrivate()
    {
        const QString folder = SingleInstance::runtimeFolder();
        QVERIFY(folder.startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR")));
        QCOMPARE(QFile::permissions(folder) & 0x0077, QFileDevice::Permissions());
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
