// A 1 GiB meeting recording goes to storage streamed from the file: the
// process's resident memory grows by far less than the recording's size.

#include "cloud/client/MorvaneClient.h"

#include "support/StubCloudProcess.h"
#include "support/WaitTask.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace vantor;
using test::wait;

namespace {

constexpr qint64 kRecordingBytes = qint64(1) << 30;
#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer keeps every freed block in its quarantine (256 MiB
// by default) before the memory is used again, so a stream through small
// buffers still grows the resident size by that much and more (about
// 360 MiB measured). Half the recording still tells streaming from reading
// it whole.
constexpr qint64 kAllowedGrowth = qint64(512) << 20;
#else
constexpr qint64 kAllowedGrowth = qint64(64) << 20;
#endif

// A line of /proc/self/status in bytes ("VmRSS", "VmHWM").
qint64 statusBytes(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(QByteArray(field + ':')))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

// Starts the peak ("VmHWM") afresh from the current resident size.
bool resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

} // namespace

class TestMeetingUploadMemory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gigabyteRecordingStreamsFromTheFile()
    {
        test::StubCloudProcess stub;
        QVERIFY(stub.start());
        qputenv("VANTOR_CLOUD_TEST_CA", stub.caFile().toUtf8());
        auto auth = std::make_shared<AuthManager>();
        wait(auth->setAPIKey(stub.addAccount(u"rec@example.test"_qs, u"pw"_qs)));
        MorvaneClient cloud(stub.baseUrl(), auth);

        // A sparse file reads as zeros without taking the disk's space.
        QTemporaryDir folder;
        const QString path = folder.filePath(u"recording.m4a"_qs);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(kRecordingBytes));
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCryptographicHash digest(QCryptographicHash::Sha256);
        QVERIFY(digest.addData(&file));
        file.close();
        const QString sha256 = QString::fromLatin1(digest.result().toHex());

        const MeetingTranscriptionUpload upload = wait(cloud.createMeetingTranscription(
                u"big"_qs, u"recording.m4a"_qs, u"audio/mp4"_qs, kRecordingBytes, sha256, {}));
        QVERIFY(resetPeak());
        const qint64 before = statusBytes("VmRSS");
        QElapsedTimer clock;
        clock.start();
        wait(cloud.uploadMeetingAudio(path, upload));
        const qint64 elapsed = clock.elapsed();
        const qint64 growth = statusBytes("VmHWM") - before;
        qInfo("1 GiB upload: resident memory grew by %.1f MiB (from %.1f MiB) in %.1f s",
              double(growth) / (1 << 20), double(before) / (1 << 20), double(elapsed) / 1000);
        QVERIFY2(growth < kAllowedGrowth, qPrintable(QString::number(growth)));

        const QJsonArray stored =
                QJsonDocument::fromJson(stub.controlCall("GET", u"/control/storage"_qs)).array();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().toObject().value(u"bytes").toInteger(), kRecordingBytes);
    }
};

QTEST_GUILESS_MAIN(TestMeetingUploadMemory)
#include "tst_meeting_upload_memory.moc"
