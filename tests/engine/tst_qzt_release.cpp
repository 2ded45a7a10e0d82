// The helper release: version pin, install receipt, file digests and the
// downloader against a release server on loopback.
#include "ReleaseServer.h"

#include "engine/helper/QztDownloader.h"
#include "engine/helper/QztVersionPin.h"
#include "engine/helper/SHA256Verifier.h"
#include "platform/AtomicFile.h"
#include "platform/Defaults.h"

#include <QCoroTask>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include "support/QueuedWork.h"
#include "support/WaitTask.h"

using namespace vantor;
using vantor::test::wait;
using vantor::test::failureOf;

namespace {

// Exactly 64 lower-case hexadecimal characters. The pin rows derive their variants from it by
// cutting, lengthening or upper-casing, so it has to keep that length and contain letters, or the
// upper-case row would prove nothing.
const QString kDigest =
        QStringLiteral("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");

// A file that can't be opened reads as empty, so comparing with an empty body doesn't prove that
// the file exists. downloadAnswers() settles that by listing the directory as well.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// JSON written with single quotes, to keep the test free of escapes.
QByteArray quoted(const char *text)
{
    // Each single quote is replaced, so the text can't hold an apostrophe inside a value.
    return QByteArray(text).replace('\'', '"');
}

// Makes a repeatable body whose bytes run 7, 138, 18 and so on. As 251 is prime, the sequence
// repeats only after 251 bytes, so lost, repeated or swapped blocks are likely to change the
// content or its digest.
QByteArray pattern(qsizetype size)
{
    // Leaving the bytes uninitialized is fine because the loop writes each of them. Size 0 skips
    // the loop and gives an empty array.
    QByteArray data(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        data[i] = char((i * 131 + 7) % 251);
    return data;
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". The tests share no state: each makes its own server, downloader and temporary
// directory where it needs them, so their order doesn't matter.
class QztReleaseTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pinParse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("version"); // empty: the parse fails
        QTest::addColumn<QString>("sha256");
        QTest::addColumn<QString>("missingField"); // empty with no version: invalid digest

        const QString upper = kDigest.toUpper();
        QTest::newRow("clean") << QString(u"VERSION=1.2.3\nSHA256=" + kDigest) << "v1.2.3"
                               << kDigest << QString();
        // Blanks are trimmed at both ends of a line, tabs included, and a line with an unknown key
        // is skipped instead of failing the parse.
        QTest::newRow("crlf, blanks, comments, unrelated lines")
                << QString(u"# pinned\r\n\t VERSION=1.2.3  \r\n\r\nOTHER=x\r\n  SHA256=" + kDigest
                           + u"\t\r\n")
                << "v1.2.3" << kDigest << QString();
        QTest::newRow("value surrounded by blanks")
                << QString(u"VERSION=  1.2.3 \nSHA256=" + kDigest) << "v1.2.3" << kDigest
                << QString();
        // The "v" is added only where the value doesn't already start with a lower-case one:
        // "1.2.3" becomes "v1.2.3", "v2.0" stays, and "V2.0" in the next row becomes "vV2.0".
        QTest::newRow("leading v kept once")
                << QString(u"VERSION=v2.0\nSHA256=" + kDigest) << "v2.0" << kDigest << QString();
        QTest::newRow("upper-case V gains a v")
                << QString(u"VERSION=V2.0\nSHA256=" + kDigest) << "vV2.0" << kDigest << QString();
        // U+2028 and U+2029 end a line just as a newline does, and the no-break space U+00A0 is
        // trimmed like a plain blank.
        QTest::newRow("other line breaks and spaces")
                << QString(u"VERSION=1.0\u2028\u00a0SHA256=" + kDigest + u"\u2029") << "v1.0"
                << kDigest << QString();
        QTest::newRow("later key wins") << QString(u"VERSION=1\nVERSION=2\nSHA256=" + kDigest)
                                        << "v2" << kDigest << QString();
        // A hash sign starts a comment only at the start of a line. Further along it belongs to
        // the value, inner blanks included.
        QTest::newRow("hash after a value is part of it")
                << QString(u"VERSION=1.0 # stable\nSHA256=" + kDigest) << "v1.0 # stable" << kDigest
                << QString();
        QTest::newRow("upper-case digest lower-cased")
                << QString(u"VERSION=1\nSHA256=" + upper) << "v1" << kDigest << QString();
        QTest::newRow("blank version") << QString(u"VERSION=   \nSHA256=" + kDigest) << QString()
                                       << QString() << "VERSION";
        // Both keys are absent here, yet VERSION is the one reported: it is checked before the
        // digest.
        QTest::newRow("empty text") << QString() << QString() << QString() << "VERSION";
        QTest::newRow("nothing at all")
                << "# only a comment" << QString() << QString() << "VERSION";
        QTest::newRow("lower-case key ignored")
                << QString(u"version=1\nSHA256=" + kDigest) << QString() << QString() << "VERSION";
        QTest::newRow("blank before equals ignored")
                << QString(u"VERSION =1\nSHA256=" + kDigest) << QString() << QString() << "VERSION";
        QTest::newRow("no digest") << "VERSION=1" << QString() << QString() << "SHA256";
        // A digest that is present but malformed is a different error from an absent one, so the
        // last column stays empty here and in the two rows below.
        QTest::newRow("63 characters") << QString(u"VERSION=1\nSHA256=" + kDigest.left(63))
                                       << QString() << QString() << QString();
        QTest::newRow("65 characters") << QString(u"VERSION=1\nSHA256=" + kDigest + u'0')
                                       << QString() << QString() << QString();
        // One "g" plus the 63 characters left by mid(1) is 64 again, so only the check of the
        // characters can refuse this value, not the length check.
        QTest::newRow("not hexadecimal") << QString(u"VERSION=1\nSHA256=g" + kDigest.mid(1))
                                         << QString() << QString() << QString();
    }

    void pinParse()
    {
        QFETCH(QString, text);
        QFETCH(QString, version);
        QFETCH(QString, sha256);
        QFETCH(QString, missingField);

        if (!version.isEmpty()) {
            QCOMPARE(QZTPin::parse(text), (QZTPin {version, sha256}));
            return;
        }
        try {
            QZTPin::parse(text);
            QFAIL("the pin parsed");
        } catch (const QZTPin::ParseError &error) {
            // An empty name stands for the invalid digest; otherwise the error must also name the
            // right field.
            if (missingField.isEmpty())
                QCOMPARE(error, QZTPin::ParseError::invalidSHA256());
            else
                QCOMPARE(error, QZTPin::ParseError::missingField(missingField));
        }
    }

    void pinLoad()
    {
        // The build's own pin is compiled in and well-formed.
        const QZTPin pin = QZTPin::load();
        // Only the shape is checked, not the values, so moving the pin to another release doesn't
        // touch this test.
        QVERIFY(pin.version.startsWith(u'v'));
        QCOMPARE(pin.sha256.size(), 64);

        // A resource that can't be read is reported as a missing field with a name of its own, so
        // callers meet the same error type as for a bad text.
        try {
            QZTPin::load(QStringLiteral(":/no/such/QZT_VERSION"));
            QFAIL("a missing resource loaded");
        } catch (const QZTPin::ParseError &error) {
            QCOMPARE(error,
                     QZTPin::ParseError::missingField(QStringLiteral("QZT_VERSION resource")));
        }

        // A pin that is not UTF-8 text, also when only its end is cut off
        // inside a character, is refused as a whole.
        QTemporaryDir dir;
        // The text is a complete, valid pin, so only the appended tail can cause a refusal. 0xFF
        // never occurs in UTF-8, and 0xE3 opens a three-byte character that is never finished. The
        // second tail sits in a comment line, which shows that skipped lines must decode too.
        const QByteArray pinText = "VERSION=v1.0.0\nSHA256=" + QByteArray(64, 'a') + '\n';
        for (const QByteArray &tail : {QByteArray("\xff\n"), QByteArray("#\xe3")}) {
            const QString path = dir.filePath(QStringLiteral("QZT_VERSION"));
            platform::writeFileAtomically(path, pinText + tail);
            QVERIFY_THROWS_EXCEPTION(Error, QZTPin::load(path));
            // Loading the same path without the tail shows that the refusal came from the bad
            // bytes and not from the path or the pin itself.
            platform::writeFileAtomically(path, pinText);
            QCOMPARE(QZTPin::load(path).version, u"v1.0.0"_qs);
        }
    }

    void downloadURL_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("url"); // empty: invalid

        QTest::newRow("plain") << "https://example.test/qzt/"
                               << "v1.2.3"
                               << "https://example.test/qzt/v1.2.3/qzt-v1.2.3-linux-amd64.tar.gz";
        QTest::newRow("base without slash")
                << "https://example.test/qzt"
                << "v1"
                << "https://example.test/qzt/v1/qzt-v1-linux-amd64.tar.gz";
        // Slashes in the version are encoded as %2F, in the folder as well as in the file name.
        // The ".." therefore stays part of one segment and can't climb out of the base path.
        QTest::newRow("version is one segment")
                << "https://example.test/"
                << "v1/../x"
                << "https://example.test/v1%2F..%2Fx/qzt-v1%2F..%2Fx-linux-amd64.tar.gz";
        QTest::newRow("relative base") << "qzt/"
                                       << "v1" << QString();
        QTest::newRow("empty version") << "https://example.test/" << QString() << QString();
    }

    void downloadURL()
    {
        QFETCH(QString, base);
        QFETCH(QString, version);
        QFETCH(QString, url);

        // The platform is passed in explicitly, so the expected addresses hold on whatever machine
        // runs the test.
        const QUrl made = QZTPin::downloadURL(version, QUrl(base), QStringLiteral("linux-amd64"));
        if (url.isEmpty())
            QVERIFY(!made.isValid());
        else
            QCOMPARE(made.toString(QUrl::FullyEncoded), url);
    }

    void releaseBaseURLSetting()
    {
        QTemporaryDir dir;
        platform::Defaults defaults(dir.filePath(QStringLiteral("defaults.ini")));
        // Nothing is stored yet, so the built-in address applies.
        QCOMPARE(QZTPin::releaseBaseURL(defaults), QZTPin::defaultReleaseBaseURL());
        QVERIFY(QZTPin::defaultReleaseBaseURL().path().endsWith(u'/'));

        // Plain http is accepted, and "/mirror" comes back as "/mirror/". Without the final slash,
        // resolving a relative name against the base would replace "mirror" instead of going below
        // it.
        defaults.setValue(QZTPin::kReleaseBaseURLKey,
                          QStringLiteral("http://127.0.0.1:8080/mirror"));
        QCOMPARE(QZTPin::releaseBaseURL(defaults),
                 QUrl(QStringLiteral("http://127.0.0.1:8080/mirror/")));

        // A stored address with the file scheme is not an error: the setting is passed over and
        // the default is used.
        defaults.setValue(QZTPin::kReleaseBaseURLKey, QStringLiteral("file:///etc/"));
        QCOMPARE(QZTPin::releaseBaseURL(defaults), QZTPin::defaultReleaseBaseURL());
    }

    void receiptRoundTrip()
    {
        // The time has to be a whole second, since the JSON holds no fraction and the receipt read
        // back must equal this one.
        const InstallReceipt receipt {QStringLiteral("v1.2.3"), kDigest,
                                      QDateTime::fromSecsSinceEpoch(1750000000, Qt::UTC)};
        const QByteArray json = receipt.toJson();
        QCOMPARE(InstallReceipt::fromJson(json), receipt);
        // Indented, keys sorted, the date in whole seconds.
        QVERIFY(json.indexOf("installedAt") < json.indexOf("sha256"));
        QVERIFY(json.indexOf("sha256") < json.indexOf("version"));
        QVERIFY(json.contains("\n    \"sha256\""));
        // 1750000000 seconds after the epoch, written in UTC with a "Z".
        QVERIFY(json.contains("2025-06-15T15:06:40Z"));
    }

    // Each of the first five rows departs from a valid receipt in one point. The short digest 'a'
    // is not the reason for a refusal: receiptIgnoresExtraKeys() gets a receipt with the same
    // value accepted.
    void receiptRejects_data()
    {
        QTest::addColumn<QByteArray>("json");

        QTest::newRow("fractional seconds")
                << quoted("{'installedAt':'2025-06-15T15:06:40.5Z','sha256':'a','version':'v1'}");
        // A valid ISO 8601 time, but only the "Z" form is taken, even though the offset names a
        // definite moment.
        QTest::newRow("zone offset") << quoted(
                "{'installedAt':'2025-06-15T15:06:40+01:00','sha256':'a','version':'v1'}");
        QTest::newRow("missing sha256")
                << quoted("{'installedAt':'2025-06-15T15:06:40Z','version':'v1'}");
        QTest::newRow("number for a string")
                << quoted("{'installedAt':'2025-06-15T15:06:40Z','sha256':1,'version':'v1'}");
        QTest::newRow("impossible date")
                << quoted("{'installedAt':'2025-13-45T15:06:40Z','sha256':'a','version':'v1'}");
        // Well-formed JSON, but not an object.
        QTest::newRow("array") << QByteArray("[]");
        QTest::newRow("not json") << QByteArray("{");
    }

    void receiptRejects()
    {
        QFETCH(QByteArray, json);
        // A refusal is an empty result, not an exception.
        QVERIFY(!InstallReceipt::fromJson(json));
    }

    void receiptIgnoresExtraKeys()
    {
        const auto receipt = InstallReceipt::fromJson(
                quoted("{'installedAt':'2025-06-15T15:06:40Z','sha256':'a','version':'v1','x':1}"));
        QVERIFY(receipt);
        QCOMPARE(receipt->version, QStringLiteral("v1"));
    }

    // The sizes sit around the chunk limit: no data, a file that ends exactly with a chunk, a last
    // chunk of a single byte, and three full chunks with 17 bytes over.
    void digest_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::newRow("empty") << qsizetype(0);
        QTest::newRow("one chunk") << qsizetype(SHA256Verifier::kChunkSize);
        QTest::newRow("one chunk and a byte") << qsizetype(SHA256Verifier::kChunkSize + 1);
        QTest::newRow("several chunks") << qsizetype(3 * SHA256Verifier::kChunkSize + 17);
    }

    void digest()
    {
        QFETCH(qsizetype, size);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data"));
        const QByteArray data = pattern(size);
        platform::writeFileAtomically(path, data);
        // Hashing the whole array in one call gives a reference that doesn't depend on how the
        // verifier splits the file.
        const QString expected = QString::fromLatin1(
                QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
        QCOMPARE(wait(SHA256Verifier::sha256(path)), expected);
        // A match is shown by the absence of an exception. Upper case is passed because the
        // comparison ignores case.
        wait(SHA256Verifier::verify(path, expected.toUpper()));
    }

    void digestErrors()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data"));
        // The file is not written until the next step, so this read has nothing to open.
        QVERIFY_THROWS_EXCEPTION(FileReadError, wait(SHA256Verifier::sha256(path)));

        platform::writeFileAtomically(path, QByteArrayLiteral("abc"));
        const QString actual = wait(SHA256Verifier::sha256(path));
        try {
            // The expected digest is lower-cased but not trimmed, so one blank at each end is
            // enough for a mismatch. The error carries the lower-cased text with its blanks.
            wait(SHA256Verifier::verify(path, u' ' + actual.toUpper() + u' '));
            QFAIL("a padded digest matched");
        } catch (const SHA256Verifier::MismatchError &error) {
            QCOMPARE(error.expected(), QString(u' ' + actual + u' '));
            QCOMPARE(error.actual(), actual);
        }
    }

    void downloadAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("accepted");

        QTest::newRow("200 replaces the destination") << 200 << pattern(300000) << true;
        QTest::newRow("204 gives an empty file") << 204 << QByteArray() << true;
        QTest::newRow("404 is rejected") << 404 << QByteArrayLiteral("missing") << false;
        QTest::newRow("500 is rejected") << 500 << QByteArrayLiteral("oops") << false;
    }

    void downloadAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, accepted);

        ReleaseServer server;
        QVERIFY(server.isListening());
        server.setRoute(QStringLiteral("/releases/file"), {status, body});
        QTemporaryDir dir;
        const QString destination = dir.filePath(QStringLiteral("file"));
        // The old content makes both outcomes visible: an accepted answer must replace it, a
        // rejected one must leave it as it was.
        platform::writeFileAtomically(destination, QByteArrayLiteral("previous"));

        QList<double> reports;
        DefaultDMGDownloader downloader;
        const QUrl url = server.baseURL().resolved(QUrl(QStringLiteral("file")));
        try {
            wait(downloader.download(
                    url, destination, [&reports](double f) { reports.append(f); }, nullptr));
            // Reached only when the download didn't throw, so a row that expects a rejection fails
            // here.
            QVERIFY(accepted);
            QCOMPARE(readFile(destination), body);
            QVERIFY(!reports.isEmpty());
            // The last report is 1.0 even for the 204 answer, which has no bytes to count.
            QCOMPARE(reports.last(), 1.0);
            for (double f : std::as_const(reports))
                QVERIFY(f >= 0 && f <= 1);
        } catch (const DMGDownloadError &error) {
            QVERIFY(!accepted);
            QCOMPARE(error, DMGDownloadError(status));
            QCOMPARE(error.reason(), QString(u"HTTP " + QString::number(status)));
            QCOMPARE(readFile(destination), QByteArrayLiteral("previous"));
            // A rejected status reports no progress at all, not even 0.
            QVERIFY(reports.isEmpty());
        }
        // No partial file is left beside the destination.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList {QStringLiteral("file")});
    }

    void downloadCancelledMidway()
    {
        ReleaseServer server;
        // The body has to be still under way when the first progress above 0 arrives. If it came
        // in at once, the cancellation would have nothing left to interrupt.
        ReleaseServer::Route slow {200, pattern(512 * 1024), 8 * 1024, 20};
        server.setRoute(QStringLiteral("/releases/slow"), slow);
        QTemporaryDir dir;
        const QString destination = dir.filePath(QStringLiteral("slow"));

        CancellationToken cancel;
        QList<double> reports;
        DefaultDMGDownloader downloader;
        QVERIFY_THROWS_EXCEPTION(
                OperationCancelledError,
                wait(downloader.download(
                        server.baseURL().resolved(QUrl(QStringLiteral("slow"))), destination,
                        [&](double f) {
                            reports.append(f);
                            // A report of 0 doesn't cancel, so some of the body has arrived by
                            // then. The token is cancelled from inside the downloader's own
                            // progress callback, which the downloader has to cope with.
                            if (f > 0)
                                cancel.cancel();
                        },
                        &cancel)));
        QVERIFY(!reports.isEmpty());
        // Completion must not be reported once the transfer was cancelled.
        QVERIFY(reports.last() < 1.0);
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    void downloadCancelledBeforeStart()
    {
        ReleaseServer server;
        server.setRoute(QStringLiteral("/releases/file"), {200, QByteArrayLiteral("x")});
        QTemporaryDir dir;
        CancellationToken cancel;
        // Cancelled before download() is called, so the operation must end without contacting the
        // server.
        cancel.cancel();
        DefaultDMGDownloader downloader;
        QVERIFY_THROWS_EXCEPTION(
                OperationCancelledError,
                wait(downloader.download(server.baseURL().resolved(QUrl(QStringLiteral("file"))),
                                         dir.filePath(QStringLiteral("file")), {}, &cancel)));
        // Gives a request that was started after all the chance to reach the server; checked at
        // once, the empty list would prove less.
        test::runQueuedWork();
        QVERIFY(server.requests().isEmpty());
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    void downloadTimesOut_data()
    {
        QTest::addColumn<bool>("stall");
        QTest::newRow("no bytes for too long") << true;
        QTest::newRow("the whole transfer too long") << false;
    }

    void downloadTimesOut()
    {
        QFETCH(bool, stall);
        ReleaseServer server;
        // Both rows use the same route apart from the stall flag. Without a stall the transfer
        // must last longer than 400 ms and yet never pause for 5 s, or the wrong limit would end
        // it.
        ReleaseServer::Route route {200, pattern(64 * 1024), 1024, 50, stall};
        server.setRoute(QStringLiteral("/releases/file"), route);
        QTemporaryDir dir;
        DefaultDMGDownloader::Timeouts timeouts;
        // The limit under test is short and the other far away: 300 ms idle against 60 s in all
        // for the stall, 5 s idle against 400 ms in all for the slow transfer.
        timeouts.idle = std::chrono::milliseconds(stall ? 300 : 5000);
        timeouts.total = std::chrono::milliseconds(stall ? 60000 : 400);
        DefaultDMGDownloader downloader(timeouts);
        // Ended by the limit under test, not the other one (5 s idle, 60 s in
        // all): each has its own message.
        const auto error = failureOf<DownloadTransportError>(
                downloader.download(server.baseURL().resolved(QUrl(QStringLiteral("file"))),
                                    dir.filePath(QStringLiteral("file")), {}, nullptr));
        // Both limits raise the same exception type, so only the message tells which one fired.
        QCOMPARE(error.message(), stall ? u"The download stalled."_qs
                                        : u"The download took too long."_qs);
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    // The server has a good answer ready, so the failure can come only from the destination. The
    // downloader doesn't create the missing folder, and the error is a file error, not a transport
    // error.
    void downloadDestinationFolderMissing()
    {
        ReleaseServer server;
        server.setRoute(QStringLiteral("/releases/file"), {200, QByteArrayLiteral("x")});
        QTemporaryDir dir;
        DefaultDMGDownloader downloader;
        QVERIFY_THROWS_EXCEPTION(
                platform::FileWriteError,
                wait(downloader.download(server.baseURL().resolved(QUrl(QStringLiteral("file"))),
                                         dir.filePath(QStringLiteral("missing/file")), {},
                                         nullptr)));
    }
};

// Creates a QCoreApplication, which gives the sockets and timers an event loop without needing a
// display. The moc file is included below because the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(QztReleaseTest)
#include "tst_qzt_release.moc"
