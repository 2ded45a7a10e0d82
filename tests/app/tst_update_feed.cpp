// The update feed's release entry and the archive check: what reads, what
// is refused, and a tampered or foreign-signed archive.
#include "UpdateSigningKey.h"
#include "app/updates/UpdateFeed.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using vantor::app::UpdateError;
using vantor::app::UpdateFeedEntry;

namespace {

// Builds a complete entry whose digest and signature are both taken from the same archive bytes,
// so a test can start from a feed that reads and then spoil one field. The digest travels as hex,
// 64 characters for the 32 bytes of SHA-256, and the signature as base64. The build is a JSON
// number; "71" as text is one of the refused cases.
QJsonObject feedFor(const QByteArray &archive, const vantor::test::UpdateSigningKey &key)
{
    return {{u"version"_qs, u"0.5.0"_qs},
            {u"build"_qs, 71},
            {u"url"_qs, u"https://releases.example.org/vantor-0.5.0.tar.gz"_qs},
            {u"sha256"_qs,
             QString::fromLatin1(
                     QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex())},
            {u"signature"_qs, QString::fromLatin1(key.sign(archive).toBase64())}};
}

QByteArray feedBytes(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Turns the outcome of verifyArchive into a number that QCOMPARE can check: 0 when it returns, the
// error's code when it throws an UpdateError. Any other exception is not caught here and ends the
// test.
int verifyCode(const UpdateFeedEntry &entry, const QByteArray &archive, const QByteArray &key)
{
    try {
        entry.verifyArchive(archive, key);
        return 0;
    } catch (const UpdateError &error) {
        return error.code();
    }
}

} // namespace

class TestUpdateFeed : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsAndVerifies()
    {
        const vantor::test::UpdateSigningKey key;
        const QByteArray archive("vantor archive bytes");
        const UpdateFeedEntry entry = UpdateFeedEntry::parse(feedBytes(feedFor(archive, key)));
        QCOMPARE(entry.version, u"0.5.0"_qs);
        QCOMPARE(entry.build, 71);
        QCOMPARE(verifyCode(entry, archive, key.publicKey), 0);
        // Tampered archive: the digest fails first.
        QCOMPARE(verifyCode(entry, archive + 'x', key.publicKey), UpdateFeedEntry::digestMismatch);
        // Someone else's key (or a malformed one): the signature fails.
        const vantor::test::UpdateSigningKey other;
        // The archive is untouched, so its digest matches and the refusal has to come from the
        // signature step. The five-byte key below gives the same code: a key that cannot be used
        // is reported like one that does not fit.
        QCOMPARE(verifyCode(entry, archive, other.publicKey), UpdateFeedEntry::badSignature);
        QCOMPARE(verifyCode(entry, archive, QByteArray(5, 'k')), UpdateFeedEntry::badSignature);
        // A digest recomputed over a tampered archive does not help it.
        const QByteArray tampered = archive + 'x';
        // Works on a copy whose digest is made to match the tampered bytes. The digest step now
        // passes, but the signature still belongs to the original archive, so the result moves
        // from digestMismatch to badSignature.
        UpdateFeedEntry forged = entry;
        forged.sha256 = QCryptographicHash::hash(tampered, QCryptographicHash::Sha256);
        QCOMPARE(verifyCode(forged, tampered, key.publicKey), UpdateFeedEntry::badSignature);
    }

    // Each row names one field and the value that replaces it in an otherwise good feed. A
    // default-built QJsonValue is null, which refuses() takes as "leave the field out".
    void refuses_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("no version") << u"version"_qs << QJsonValue();
        QTest::newRow("build as text") << u"build"_qs << QJsonValue(u"71"_qs);
        QTest::newRow("fractional build") << u"build"_qs << QJsonValue(7.5);
        QTest::newRow("zero build") << u"build"_qs << QJsonValue(0);
        QTest::newRow("plain http") << u"url"_qs << QJsonValue(u"http://example.org/a.tar.gz"_qs);
        QTest::newRow("file address") << u"url"_qs << QJsonValue(u"file:///tmp/a.tar.gz"_qs);
        QTest::newRow("short digest") << u"sha256"_qs << QJsonValue(u"abcd"_qs);
        // Has the right length for a SHA-256 digest but the wrong characters, while the row before
        // has hex characters and the wrong length. Between them they pin both conditions.
        QTest::newRow("digest not hex") << u"sha256"_qs << QJsonValue(QString(64, u'z'));
        QTest::newRow("signature not base64") << u"signature"_qs << QJsonValue(u"!!!"_qs);
        // Proper base64 that decodes to ten bytes, so the length is what gets refused, not the
        // encoding.
        QTest::newRow("short signature")
                << u"signature"_qs
                << QJsonValue(QString::fromLatin1(QByteArray(10, 'a').toBase64()));
    }
    void refuses()
    {
        QFETCH(QString, field);
        QFETCH(QJsonValue, value);
        const vantor::test::UpdateSigningKey key;
        QJsonObject feed = feedFor("x", key);
        if (value.isNull())
            feed.remove(field);
        else
            feed.insert(field, value);
        try {
            UpdateFeedEntry::parse(feedBytes(feed));
            QFAIL("read a malformed feed");
        } catch (const UpdateError &error) {
            QCOMPARE(error.code(), UpdateFeedEntry::malformedFeed);
            // A feed that cannot be read must stay distinct from a check that found nothing newer.
            QVERIFY(!error.isNoUpdateFound());
        }
    }

    void loopbackHttpIsAllowed()
    {
        const vantor::test::UpdateSigningKey key;
        QJsonObject feed = feedFor("x", key);
        // Changing the address after signing is fine: the signature covers the archive bytes, not
        // the feed. Plain http to another host is refused above, so the loopback address is what
        // makes this one pass.
        feed.insert(u"url"_qs, u"http://127.0.0.1:7612/a.tar.gz"_qs);
        QCOMPARE(UpdateFeedEntry::parse(feedBytes(feed)).url.port(), 7612);
    }

    void notJson()
    {
        // Three different failures: no bytes at all, JSON cut off in the middle, and valid JSON
        // whose top level is an array instead of an object.
        for (const QByteArray &bytes : {QByteArray(), QByteArray("[1,2"), QByteArray("[]")}) {
            try {
                UpdateFeedEntry::parse(bytes);
                QFAIL("read a malformed feed");
            } catch (const UpdateError &error) {
                QCOMPARE(error.code(), UpdateFeedEntry::malformedFeed);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestUpdateFeed)
#include "tst_update_feed.moc"
