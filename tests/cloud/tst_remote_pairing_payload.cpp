// The pairing link parser: the link or the bare code, exact scheme and host,
// the first "code" item only, percent-decoded values, ASCII digits only.

#include "cloud/records/RemotePairingPayloadParser.h"

#include <QTest>

using namespace vantor;

namespace {

// Stands for an empty result in the "code" column. It is no six-digit text, so it cannot be
// mistaken for an accepted code.
const QString none = QStringLiteral("<none>");

} // namespace

class TestRemotePairingPayload : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("code");

        // The code is text, not a number: as an integer it would lose the zero and become 12345.
        QTest::newRow("link, leading zero") << "vantor://remote-pair?code=012345"
                                            << "012345";
        QTest::newRow("link in white space") << " \n vantor://remote-pair?code=012345\r\n\t"
                                             << "012345";
        QTest::newRow("bare code") << "123456"
                                   << "123456";
        QTest::newRow("bare code in white space") << " \n012345\n"
                                                  << "012345";
        // U+00A0 and U+3000 count as white space too, so trimming is not limited to ASCII.
        QTest::newRow("bare in no-break spaces")
                << QStringLiteral("\u00a0123456\u3000") << "123456";
        QTest::newRow("five digits") << "12345" << none;
        QTest::newRow("seven digits") << "1234567" << none;
        QTest::newRow("a letter") << "12a456" << none;
        QTest::newRow("inner space") << "123 456" << none;
        QTest::newRow("empty") << "" << none;
        QTest::newRow("link, five-digit code") << "vantor://remote-pair?code=12345" << none;
        QTest::newRow("link, no code item") << "vantor://remote-pair?x=123456" << none;
        QTest::newRow("link, no query") << "vantor://remote-pair" << none;
        QTest::newRow("link, code without value") << "vantor://remote-pair?code" << none;
        // Other items are skipped until the first one named "code".
        QTest::newRow("another item first") << "vantor://remote-pair?x=1&code=654321"
                                            << "654321";
        QTest::newRow("two codes, first valid") << "vantor://remote-pair?code=111111&code=222222"
                                                << "111111";
        // The first "code" item decides. Its "11" is too short, and the valid 222222 after it is
        // not tried.
        QTest::newRow("two codes, first invalid")
                << "vantor://remote-pair?code=11&code=222222" << none;
        // QUrl lower-cases scheme and host while parsing, so a check on its values alone would let
        // this row and "host case" through.
        QTest::newRow("scheme upper case") << "VANTOR://remote-pair?code=123456" << none;
        QTest::newRow("scheme other") << "vantorx://remote-pair?code=123456" << none;
        QTest::newRow("host case") << "vantor://Remote-Pair?code=123456" << none;
        QTest::newRow("host longer") << "vantor://remote-pairing?code=123456" << none;
        // Without the two slashes there is no host, and "remote-pair" is merely a path.
        QTest::newRow("no host") << "vantor:remote-pair?code=123456" << none;
        // Port, path, user info and fragment do not affect the result.
        QTest::newRow("path and port") << "vantor://remote-pair:9/x?code=123456"
                                       << "123456";
        QTest::newRow("user info") << "vantor://me@remote-pair?code=123456"
                                   << "123456";
        QTest::newRow("fragment") << "vantor://remote-pair?code=123456#top"
                                  << "123456";
        // %31 to %36 are the ASCII digits 1 to 6, and %63 in the next row is the letter c. Names
        // and values are both decoded before they are compared.
        QTest::newRow("escaped digits") << "vantor://remote-pair:9/x?code=%31%32%33%34%35%36"
                                        << "123456";
        QTest::newRow("escaped name") << "vantor://remote-pair?%63ode=123456"
                                      << "123456";
        // A malformed escape spoils the whole link, even in an item that is not the code.
        QTest::newRow("broken escape") << "vantor://remote-pair?x=%zz&code=123456" << none;
        // The plus stays a plus. "+12345" has six characters, but the first is not a digit.
        QTest::newRow("plus is not a space") << "vantor://remote-pair?code=+12345" << none;
        QTest::newRow("space in link") << "vantor://remote-pair?code=123 456" << none;
        // Decoding gives " 123456", which is not trimmed again and so has seven characters.
        QTest::newRow("escaped space") << "vantor://remote-pair?code=%20123456" << none;
        // Unicode classes these as decimal digits, so QChar::isDigit() would accept them. The
        // parser must compare with '0' to '9'.
        QTest::newRow("arabic-indic digits")
                << QStringLiteral("\u0661\u0662\u0663\u0664\u0665\u0666") << none;
        QTest::newRow("full-width digits")
                << QStringLiteral("\uff11\uff12\uff13\uff14\uff15\uff16") << none;
        // %EF%BC%91 is the UTF-8 form of U+FF11, so the digits are checked after decoding as well.
        QTest::newRow("full-width in link") << QStringLiteral(
                "vantor://remote-pair?code=%EF%BC%91%EF%BC%92%EF%BC%93%EF%BC%94%EF%BC%95%EF%BC%96")
                                            << none;
        QTest::newRow("other link") << "https://remote-pair/?code=123456" << none;
    }

    void parse()
    {
        QFETCH(QString, payload);
        QFETCH(QString, code);
        const std::optional<QString> parsed = RemotePairingPayloadParser::parse(payload);
        // An empty optional becomes the marker, so a rejection and a wrong code both show up as a
        // readable difference.
        QCOMPARE(parsed.value_or(none), code);
    }

    void isSixDigitCode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("digits") << "000000" << true;
        QTest::newRow("five") << "00000" << false;
        QTest::newRow("seven") << "0000000" << false;
        // The slash (0x2F) and the colon (0x3A) are the direct neighbours of '0' and '9', so these
        // rows catch a range check that is off by one at either end.
        QTest::newRow("slash below zero") << "00000/" << false;
        QTest::newRow("colon above nine") << "00000:" << false;
        // Five characters but six UTF-8 bytes, 4 + 2, so a length counted in bytes would let it
        // pass.
        QTest::newRow("two-byte character") << QStringLiteral("0000\u00e9") << false;
        QTest::newRow("full-width")
                << QStringLiteral("\uff10\uff10\uff10\uff10\uff10\uff10") << false;
    }

    void isSixDigitCode()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(RemotePairingPayloadParser::isSixDigitCode(text), expected);
    }
};

QTEST_GUILESS_MAIN(TestRemotePairingPayload)
#include "tst_remote_pairing_payload.moc"
