#include "platform/AtomicFile.h"
#include "platform/Defaults.h"
#include "platform/SettingsIni.h"

#include "support/FullDisk.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace vantor::platform;
using vantor::test::FullDisk;

namespace {

const QByteArray oldBytes = QByteArrayLiteral("{\"old\":\"intact\"}\n"); // 17 bytes

QByteArray contents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<missing>");
    return file.readAll();
}

// The entries of a folder other than the filler of a full disk: no temporary
// file may stay behind a failed write.
QStringList entries(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    names.removeAll(QStringLiteral(".filler"));
    return names;
}

// The largest file the process may write, in bytes: a real failure of
// write() (EFBIG) that needs no privileges, where the buffered flush of a
// save file used to fail unnoticed just as it did on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        // Past the limit the kernel sends SIGXFSZ, which would end the test.
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit {bytes, m_saved.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }

private:
    rlimit m_saved {};
    void (*m_savedHandler)(int) = nullptr;
};

QMap<QString, QVariant> storedSettings(const QString &path)
{
    return parseSettingsIni(contents(path)).values;
}

// About 800 bytes of settings, as an application keeps them.
void storeTwentySettings(Defaults &defaults)
{
    for (int i = 0; i < 20; ++i)
        defaults.setValue(QStringLiteral("setting.number%1").arg(i),
                          QStringLiteral("value of setting %1 ").arg(i).repeated(2));
}

} // namespace

class TestFullDisk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void atomicWriteKeepsOldFile_data()
    {
        QTest::addColumn<qsizetype>("size");
        // Up to 16 KiB the bytes used to wait in Qt's buffer until commit(),
        // whose failing flush went unnoticed; larger ones are written at once.
        QTest::newRow("100 bytes") << qsizetype(100);
        QTest::newRow("8000 bytes") << qsizetype(8000);
        QTest::newRow("16000 bytes") << qsizetype(16000);
        QTest::newRow("20000 bytes") << qsizetype(20000);
        QTest::newRow("larger than the disk") << qsizetype(1024 * 1024);
    }

    void atomicWriteKeepsOldFile()
    {
        QFETCH(qsizetype, size);
        FullDisk disk;
        const QString path = disk.filePath(QStringLiteral("state.json"));
        writeFileAtomically(path, oldBytes);
        disk.fill();

        QVERIFY_THROWS_EXCEPTION(FileWriteError, writeFileAtomically(path, QByteArray(size, 'n')));
        const std::optional<QString> failure = tryWriteFileAtomically(path, QByteArray(size, 'n'));
        QVERIFY(failure.has_value());
        QVERIFY2(failure->contains(u"No space left on device"), qPrintable(*failure));
        QCOMPARE(contents(path), oldBytes);
        QCOMPARE(entries(disk.path()), QStringList {u"state.json"_qs});

        // Once there is room the same write goes through.
        disk.release();
        writeFileAtomically(path, QByteArray(qMin<qsizetype>(size, 20000), 'n'));
        QCOMPARE(contents(path), QByteArray(qMin<qsizetype>(size, 20000), 'n'));
    }

    void atomicWriteKeepsOldFileAtSizeLimit_data() { atomicWriteKeepsOldFile_data(); }

    void atomicWriteKeepsOldFileAtSizeLimit()
    {
        QFETCH(qsizetype, size);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"state.json"_qs);
        writeFileAtomically(path, oldBytes);
        std::optional<QString> failure;
        {
            FileSizeLimit limit(64);
            failure = tryWriteFileAtomically(path, QByteArray(size, 'n'));
        }
        QVERIFY(failure.has_value());
        QCOMPARE(contents(path), oldBytes);
        QCOMPARE(entries(dir.path()), QStringList {u"state.json"_qs});
    }

    // A file written in pieces: whichever piece no longer fits, the old file
    // stays; so it does when the write is abandoned.
    void streamedWriteKeepsOldFile()
    {
        FullDisk disk(128 * 1024);
        const QString path = disk.filePath(u"helper.dmg"_qs);
        writeFileAtomically(path, oldBytes);
        {
            AtomicFileWriter file(path);
            file.write(QByteArray(1000, 'a'));
            file.cancel();
        }
        {
            AtomicFileWriter file(path);
            file.write(QByteArray(1000, 'a'));
            // Destroyed without commit().
        }
        QCOMPARE(contents(path), oldBytes);

        AtomicFileWriter file(path);
        file.write(QByteArray(1000, 'a'));
        disk.fill();
        bool failed = false;
        try {
            for (int i = 0; i < 1000; ++i)
                file.write(QByteArray(4096, 'b'));
            file.commit();
        } catch (const FileWriteError &error) {
            failed = true;
            QCOMPARE(error.path(), path);
            QCOMPARE(error.reason(), u"No space left on device"_qs);
        }
        QVERIFY(failed);
        QCOMPARE(contents(path), oldBytes);
        QCOMPARE(entries(disk.path()), QStringList {u"helper.dmg"_qs});
        // A failed writer stays failed; it never commits half a file.
        QVERIFY_THROWS_EXCEPTION(FileWriteError, file.commit());
        disk.release();
        QVERIFY_THROWS_EXCEPTION(FileWriteError, file.commit());
        QCOMPARE(contents(path), oldBytes);
    }

    void defaultsKeepStoredSettings_data()
    {
        QTest::addColumn<qint64>("leaveFree");
        QTest::addColumn<QString>("reason");
        // The lock file beside the settings cannot be made.
        QTest::newRow("no room at all") << qint64(0) << u".*"_qs;
        // The lock file fits, the settings do not: the failure of the write
        // itself has to be seen.
        QTest::newRow("room for the lock file only")
                << qint64(4096) << u"No space left on device"_qs;
    }

    // The settings file keeps every stored setting while the disk is full;
    // sync() says so, and the change is written once there is room.
    void defaultsKeepStoredSettings()
    {
        QFETCH(qint64, leaveFree);
        QFETCH(QString, reason);
        FullDisk disk;
        const QString path = disk.filePath(u"defaults.ini"_qs);
        {
            Defaults defaults(path);
            storeTwentySettings(defaults);
            QVERIFY(defaults.sync());
        }
        const QByteArray stored = contents(path);
        QVERIFY(stored.size() > 700);

        Defaults defaults(path);
        disk.fill(leaveFree);
        defaults.setValue(u"projects.lastOpened"_qs, u"~/work"_qs);
        QTest::ignoreMessage(
                QtWarningMsg,
                QRegularExpression(u"defaults: cannot write settings .*reason="_qs + reason));
        QVERIFY(!defaults.sync());
        QCOMPARE(contents(path), stored);
        QCOMPARE(entries(disk.path()), QStringList {u"defaults.ini"_qs});
        // Still failing: reported again, not taken for written.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"defaults: cannot write settings"_qs));
        QVERIFY(!defaults.sync());
        QCOMPARE(defaults.string(u"projects.lastOpened"_qs), std::optional<QString>(u"~/work"_qs));

        disk.release();
        QVERIFY(defaults.sync());
        const QMap<QString, QVariant> written = storedSettings(path);
        QCOMPARE(written.size(), 21);
        QCOMPARE(written.value(u"projects.lastOpened"_qs), QVariant(u"~/work"_qs));
        QCOMPARE(written.value(u"setting.number7"_qs),
                 QVariant(u"value of setting 7 value of setting 7 "_qs));
        // A sync after the failures that writes nothing new is no failure.
        QVERIFY(defaults.sync());
    }

    // Changes are written by the event loop on their own. On a full disk the
    // failure is told once for a run of failed writes, with its reason; each
    // later change tries again (the file keeping its old bytes meanwhile),
    // the first that goes through writes every change since and ends the
    // run, and the next failure is told again.
    void defaultsTellAFailedWriteOncePerRun_data()
    {
        QTest::addColumn<qint64>("leaveFree");
        QTest::newRow("no room at all") << qint64(0);
        QTest::newRow("room for the lock file only") << qint64(4096);
    }

    void defaultsTellAFailedWriteOncePerRun()
    {
        QFETCH(qint64, leaveFree);
        FullDisk disk;
        const QString path = disk.filePath(u"defaults.ini"_qs);
        Defaults defaults(path);
        storeTwentySettings(defaults);
        QVERIFY(defaults.sync());
        const QByteArray stored = contents(path);
        QList<Defaults::WriteFailure> told;
        int writtenAgain = 0;
        connect(&defaults, &Defaults::writeFailed, this,
                [&told](const Defaults::WriteFailure &failure) { told.append(failure); });
        connect(&defaults, &Defaults::writtenAgain, this, [&writtenAgain] { ++writtenAgain; });
        const auto change = [&defaults](const QString &key, bool fails) {
            if (fails)
                QTest::ignoreMessage(QtWarningMsg,
                                     QRegularExpression(u"defaults: cannot write settings"_qs));
            defaults.setValue(key, u"on"_qs);
            // The write QSettings asks for once the loop turns.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        };

        disk.fill(leaveFree);
        change(u"first"_qs, true);
        QCOMPARE(told.size(), 1);
        QCOMPARE(told[0].code, ENOSPC);
        QCOMPARE(told[0].reason, u"No space left on device"_qs);
        QVERIFY(defaults.isWriteFailing());
        change(u"second"_qs, true);
        QCOMPARE(told.size(), 1);
        QCOMPARE(contents(path), stored);
        QCOMPARE(entries(disk.path()), QStringList {u"defaults.ini"_qs});
        QCOMPARE(writtenAgain, 0);

        disk.release();
        change(u"third"_qs, false);
        QCOMPARE(writtenAgain, 1);
        QVERIFY(!defaults.isWriteFailing());
        const QMap<QString, QVariant> written = storedSettings(path);
        QCOMPARE(written.size(), 23);
        for (const QString &key : {u"first"_qs, u"second"_qs, u"third"_qs})
            QCOMPARE(written.value(key), QVariant(u"on"_qs));

        disk.fill(leaveFree);
        change(u"fourth"_qs, true);
        QCOMPARE(told.size(), 2);
        QCOMPARE(writtenAgain, 1);
        disk.release();
        change(u"fifth"_qs, false);
        QCOMPARE(writtenAgain, 2);
        QCOMPARE(storedSettings(path).size(), 25);
    }

    void defaultsKeepStoredSettingsAtSizeLimit()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"defaults.ini"_qs);
        {
            Defaults defaults(path);
            storeTwentySettings(defaults);
            QVERIFY(defaults.sync());
        }
        const QByteArray stored = contents(path);
        Defaults defaults(path);
        defaults.setValue(u"projects.lastOpened"_qs, u"~/work"_qs);
        {
            // Room for the lock file, not for the settings.
            FileSizeLimit limit(512);
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(u"defaults: cannot write settings .*"
                                                    "reason=File too large"_qs));
            QVERIFY(!defaults.sync());
        }
        QCOMPARE(contents(path), stored);
        QVERIFY(defaults.sync());
        QCOMPARE(storedSettings(path).size(), 21);
    }
};

VANTOR_FULL_DISK_TEST_MAIN(TestFullDisk, QCoreApplication)

#include "tst_full_disk.moc"
