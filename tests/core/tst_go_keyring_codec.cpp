/*
 * Checks a decoder that passes a plain value through unchanged, decodes the Base64 behind a known
 * prefix, and answers with no value when that part is malformed. The rows pair an input with the
 * expected optional, and decode runs once for each. An empty optional means a refused value, while
 * an optional with an empty string means a value that was empty.
 */
#include "core/GoKeyringValueCodec.h"

#include <QTest>

using namespace vantor;

class TestGoKeyringCodec : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decode_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<std::optional<QString>>("expected");
        // toBase64 writes the standard alphabet with padding, so abc, ab and a become YWJj, YWI=
        // and YQ==.
        const auto wrapped = [](const QByteArray &bytes) -> QString {
            return QStringLiteral("go-keyring-base64:") + QString::fromLatin1(bytes.toBase64());
        };
        QTest::newRow("plain") << u"sk-abc"_qs << std::optional(u"sk-abc"_qs);
        QTest::newRow("empty") << QString() << std::optional(QString());
        QTest::newRow("prefix after spaces")
                << u"  go-keyring-base64:YWJj"_qs << std::optional(u"  go-keyring-base64:YWJj"_qs);
        QTest::newRow("prefix upper case")
                << u"GO-KEYRING-BASE64:YWJj"_qs << std::optional(u"GO-KEYRING-BASE64:YWJj"_qs);
        QTest::newRow("ascii") << wrapped("abc") << std::optional(u"abc"_qs);
        QTest::newRow("one pad") << wrapped("ab") << std::optional(u"ab"_qs);
        QTest::newRow("two pads") << wrapped("a") << std::optional(u"a"_qs);
        QTest::newRow("non-ascii") << wrapped(u"キー✓"_qs.toUtf8()) << std::optional(u"キー✓"_qs);
        QTest::newRow("prefix alone") << u"go-keyring-base64:"_qs << std::optional<QString>();
        // QByteArray::fromBase64 skips such characters unless told to stop at errors, and lenient
        // decoding would turn this row into other bytes instead of a refusal.
        QTest::newRow("outside alphabet")
                << u"go-keyring-base64:YW*j"_qs << std::optional<QString>();
        QTest::newRow("url-safe alphabet")
                << u"go-keyring-base64:-_-_"_qs << std::optional<QString>();
        QTest::newRow("padding missing") << u"go-keyring-base64:YWI"_qs << std::optional<QString>();
        QTest::newRow("line break inside")
                << u"go-keyring-base64:YW\nJj"_qs << std::optional<QString>();
        QTest::newRow("trailing space")
                << u"go-keyring-base64:YWJj "_qs << std::optional<QString>();
        // Two complete encodings in a row, a and abc; padding may stand only at the end.
        QTest::newRow("pad in the middle")
                << u"go-keyring-base64:YQ==YWJj"_qs << std::optional<QString>();
        QTest::newRow("three pads") << u"go-keyring-base64:Y==="_qs << std::optional<QString>();
        QTest::newRow("not utf-8")
                << wrapped(QByteArray("\xff\xfe\x80", 3)) << std::optional<QString>();
        // The first two of the three bytes of キ: the Base64 is well-formed, the text is not.
        QTest::newRow("truncated utf-8")
                << wrapped(QByteArray("\xe3\x82", 2)) << std::optional<QString>();
    }

    void decode()
    {
        QFETCH(QString, value);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(GoKeyringValueCodec::decode(value), expected);
    }

    // The marker the Go keyring library writes in front of an encoded value.
    void prefixIsTheGoKeyringMarker()
    {
        QCOMPARE(GoKeyringValueCodec::prefix, u"go-keyring-base64:");
    }
};

QTEST_APPLESS_MAIN(TestGoKeyringCodec)
#include "tst_go_keyring_codec.moc"
