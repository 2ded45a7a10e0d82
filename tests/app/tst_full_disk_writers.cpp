// Every writer of the application's files on a full disk: the write fails,
// the caller hears of it (a thrown error, a false result, a write not
// counted), every file on the disk keeps its bytes and none appears; once
// there is room again the same write goes through.

#include "calendar/store/CalendarStore.h"
#include "core/DraftStorage.h"
#include "design/images/ImageDiskCache.h"
#include "engine/helper/QztDownloader.h"
#include "engine/helper/QztInstaller.h"
#include "engine/history/SessionFile.h"
#include "engine/supervisor/PidfileReader.h"
#include "meeting/jobs/MeetingTranscriptionJobStore.h"
#include "platform/AtomicFile.h"
#include "platform/Defaults.h"

#include "support/FullDisk.h"
#include "support/WaitTask.h"

#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QTest>
#include <QTimeZone>

#include <memory>

using namespace vantor;
using vantor::test::FullDisk;

namespace {

// What a writer stores, by the caller's own interface.
class Writer
{
public:
    virtual ~Writer() = default;
    // Stores a first version in `folder` (while there is room).
    virtual void writeFirst(const QString &folder) = 0;
    // Stores the next version: true when the caller took it as stored,
    // false when the failure reached the caller.
    virtual bool writeNext() = 0;
    // Free bytes the full disk keeps, for writers that make a helper file of
    // their own before the real one.
    virtual qint64 roomLeft() const { return 0; }

protected:
    int m_version = 0;
};

class DraftsWriter final : public Writer
{
public:
    void writeFirst(const QString &folder) override
    {
        DraftStorage::Configuration config;
        config.fileURL = QUrl::fromLocalFile(folder + u"/drafts.json");
        config.debounce = 3600; // only the explicit flushes write
        m_store = std::make_unique<DraftStorage>(config);
        for (int i = 0; i < 20; ++i)
            m_store->setDraft(QStringLiteral("draft number %1").arg(i),
                              QStringLiteral("session:%1").arg(i));
        m_store->flushNow();
    }
    bool writeNext() override
    {
        const quint64 before = m_store->writeCount();
        m_store->setDraft(QStringLiteral("changed %1").arg(++m_version), u"session:0"_qs);
        m_store->flushNow();
        return m_store->writeCount() == before + 1;
    }

private:
    std::unique_ptr<DraftStorage> m_store;
};

class CalendarWriter final : public Writer
{
public:
    void writeFirst(const QString &folder) override
    {
        m_store = std::make_unique<calendar::CalendarStore>(folder + u"/calendars");
        QVERIFY(writeNext());
    }
    bool writeNext() override
    {
        calendar::StoreEvent event;
        event.calendarIdentifier = calendar::CalendarStore::defaultCalendarID.toString();
        event.title = QStringLiteral("Meeting %1").arg(++m_version);
        event.startDate = QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc());
        event.endDate = event.startDate.addSecs(3600);
        try {
            m_store->save(event, calendar::StoreSpan::thisEvent);
            return true;
        } catch (const calendar::CalendarStoreError &) {
            return false;
        }
    }

private:
    std::unique_ptr<calendar::CalendarStore> m_store;
};

class MeetingJobWriter final : public Writer
{
public:
    void writeFirst(const QString &folder) override
    {
        meeting::MeetingTranscriptionJobStore::Environment environment;
        environment.rootDirectory = folder + u"/meetings";
        environment.availableCapacity = [](const QString &) {
            return std::optional<qint64>(qint64(100) << 30);
        };
        m_store = std::make_unique<meeting::MeetingTranscriptionJobStore>(environment);
        m_id = m_store->createJob().id;
    }
    bool writeNext() override
    {
        const meeting::MeetingJobRecord before = m_store->records().value(m_id);
        try {
            m_store->markReleasingCapture(m_id);
            return true;
        } catch (const std::exception &) {
            // A failed write changes the record neither on disk nor here.
            return m_store->records().value(m_id) != before;
        }
    }

private:
    std::unique_ptr<meeting::MeetingTranscriptionJobStore> m_store;
    QString m_id;
};

class ReceiptWriter final : public Writer
{
public:
    void writeFirst(const QString &folder) override
    {
        m_installer = std::make_unique<QztInstaller>(
                QZTPin {u"v1.0.0"_qs, QString(64, u'a')}, folder + u"/helpers", QUrl(), nullptr,
                [] { return QDateTime::currentDateTimeUtc(); });
        QVERIFY(writeNext());
    }
    bool writeNext() override
    {
        const InstallReceipt receipt {QStringLiteral("v1.0.%1").arg(++m_version), QString(64, u'b'),
                                      QDateTime(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc())};
        try {
            m_installer->writeReceipt(receipt);
            return m_installer->installedReceipt() == receipt;
        } catch (const platform::FileWriteError &) {
            return false;
        }
    }

private:
    std::unique_ptr<QztInstaller> m_installer;
};

// The helper's release archive, streamed to its place as it arrives (from a
// local file here: other schemes than HTTP carry no status to check).
class HelperDownloadWriter final : public Writer
{
public:
    void writeFirst(const QString &folder) override
    {
        QVERIFY(m_sources.isValid());
        m_destination = folder + u"/helpers/qzt.dmg";
        QVERIFY(QDir().mkpath(folder + u"/helpers"));
        QVERIFY(writeNext());
    }
    bool writeNext() override
    {
        const QString source = m_sources.filePath(QStringLiteral("release-%1").arg(++m_version));
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(QByteArray(60 * 1024, char('a' + m_version))) != 60 * 1024)
            return false;
        file.close();
        try {
            test::wait(
                    m_downloader.download(QUrl::fromLocalFile(source), m_destination, {}, nullptr));
            return true;
        } catch (const platform::FileWriteError &) {
            return false;
        }
    }

private:
    QTemporaryDir m_sources;
    QString m_destination;
    DefaultDMGDownloader m_downloader;
};

class PidfileWriter final : public Writer
{
public:
    void writeFirst(const QString &folder) override
    {
        m_path = folder + u"/engine/daemon.pid";
        QVERIFY(writeNext());
    }
    bool writeNext() override
    {
        try {
            PidfileReader::write(4000 + ++m_version, m_path);
            return true;
        } catch (const platform::FileWriteError &) {
            return false;
        }
    }

private:
    QString m_path;
};

class ImageCacheWriter final : public Writer
{
public:
    void writeFirst(const QString &folder) override
    {
        m_cache = design::ImageDiskCache::open(folder + u"/images", 10 << 20);
        QVERIFY(m_cache);
        QVERIFY(writeNext());
    }
    bool writeNext() override
    {
        return m_cache->store(QUrl(u"https://example.com/avatar.png"_qs),
                              QByteArray(3000, char('a' + ++m_version)));
    }

private:
    std::unique_ptr<design::ImageDiskCache> m_cache;
};

// A session's images, written where the transcript can show them. Named by
// content: a failed write must leave no file that a later call would take
// for the finished image.
class SessionImageWriter final : public Writer
{
public:
    ~SessionImageWriter() override { qputenv("XDG_CACHE_HOME", m_savedCache); }
    void writeFirst(const QString &folder) override
    {
        m_savedCache = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(folder + u"/cache"));
        QVERIFY(writeNext());
    }
    bool writeNext() override
    {
        return writeTemporaryImage(QByteArray(5000, char('a' + ++m_version)), u"png"_qs,
                                   u"image/png"_qs)
                .has_value();
    }

private:
    QByteArray m_savedCache;
};

class SettingsWriter final : public Writer
{
public:
    void writeFirst(const QString &folder) override
    {
        m_defaults = std::make_unique<platform::Defaults>(folder + u"/config/defaults.ini");
        for (int i = 0; i < 20; ++i)
            m_defaults->setValue(QStringLiteral("setting%1").arg(i), QString(30, u's'));
        QVERIFY(m_defaults->sync());
    }
    bool writeNext() override
    {
        m_defaults->setValue(u"setting0"_qs, QStringLiteral("changed %1").arg(++m_version));
        return m_defaults->sync();
    }
    // Room for the lock file QSettings makes first, so that the failing
    // write is the settings' own.
    qint64 roomLeft() const override { return 4096; }

private:
    std::unique_ptr<platform::Defaults> m_defaults;
};

std::unique_ptr<Writer> makeWriter(const QString &name)
{
    if (name == u"drafts")
        return std::make_unique<DraftsWriter>();
    if (name == u"calendar")
        return std::make_unique<CalendarWriter>();
    if (name == u"meeting job")
        return std::make_unique<MeetingJobWriter>();
    if (name == u"helper receipt")
        return std::make_unique<ReceiptWriter>();
    if (name == u"helper download")
        return std::make_unique<HelperDownloadWriter>();
    if (name == u"pid file")
        return std::make_unique<PidfileWriter>();
    if (name == u"image cache")
        return std::make_unique<ImageCacheWriter>();
    if (name == u"session image")
        return std::make_unique<SessionImageWriter>();
    if (name == u"settings")
        return std::make_unique<SettingsWriter>();
    return nullptr;
}

// Every file below `folder` with its bytes, the full disk's filler aside.
QMap<QString, QByteArray> filesBelow(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileName() == u".filler")
            continue;
        QFile file(path);
        files.insert(path.mid(folder.size() + 1),
                     file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
    }
    return files;
}

} // namespace

class TestFullDiskWriters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keepsOldFilesAndReportsFailure_data()
    {
        QTest::addColumn<QString>("writer");
        for (const char *name :
             {"drafts", "calendar", "meeting job", "helper receipt", "helper download", "pid file",
              "image cache", "session image", "settings"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void keepsOldFilesAndReportsFailure()
    {
        QFETCH(QString, writer);
        FullDisk disk;
        const std::unique_ptr<Writer> subject = makeWriter(writer);
        QVERIFY(subject);
        subject->writeFirst(disk.path());
        if (QTest::currentTestFailed())
            return;
        const QMap<QString, QByteArray> before = filesBelow(disk.path());
        QVERIFY(!before.isEmpty());

        disk.fill(subject->roomLeft());
        QVERIFY2(!subject->writeNext(), "a write on a full disk was taken for stored");
        QCOMPARE(filesBelow(disk.path()), before);
        // Trying again changes nothing either.
        QVERIFY(!subject->writeNext());
        QCOMPARE(filesBelow(disk.path()), before);

        disk.release();
        QVERIFY(subject->writeNext());
        QVERIFY(filesBelow(disk.path()) != before);
    }
};

VANTOR_FULL_DISK_TEST_MAIN(TestFullDiskWriters, QGuiApplication)

#include "tst_full_disk_writers.moc"
