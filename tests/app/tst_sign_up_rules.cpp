// The sign-up form's password levels and its submit rule.

#include "app/signin/SignUpRules.h"

#include <QTest>

using namespace vantor::app;
using Strength = PasswordStrength;

// Makes the enum known to Qt's metatype system, which carries the typed "expected" column from the
// data table to QFETCH. The macro specialises a global template, so it stays outside the class and
// uses the qualified name.
Q_DECLARE_METATYPE(vantor::app::PasswordStrength)

class TestSignUpRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this with strength() by the _data suffix and runs that slot once per row. The
    // column names must match the QFETCH names.
    void strength_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<Strength>("expected");
        QTest::newRow("empty") << QString() << Strength::empty;
        // Holds a letter, a digit and a symbol, so length is judged before the missing kinds.
        QTest::newRow("seven of anything") << u"ab1!xyz"_qs << Strength::tooShort;
        QTest::newRow("letters only") << u"abcdefgh"_qs << Strength::missingDigit;
        // A space counts towards the length but not as a symbol: with "!" in its place the row
        // would expect ok.
        QTest::newRow("letters and spaces") << u"abcd efgh"_qs << Strength::missingDigit;
        QTest::newRow("digits and a symbol") << u"12345678!"_qs << Strength::missingLetter;
        QTest::newRow("digits only") << u"123456789"_qs << Strength::missingLetter;
        QTest::newRow("letters and a symbol") << u"abcdefg!"_qs << Strength::ok;
        // Twenty characters without a symbol stay at ok; length alone does not make strong.
        QTest::newRow("letters and digits, long") << u"abcdefghij1234567890"_qs << Strength::ok;
        QTest::newRow("all three, eleven") << u"abcdefgh12!"_qs << Strength::ok;
        // 8 letters + 3 digits + 1 symbol = 12, the lowest length for strong; the row above stops
        // at 11.
        QTest::newRow("all three, twelve") << u"abcdefgh123!"_qs << Strength::strong;
        QTest::newRow("accented and Cyrillic letters") << u"éñüжщ1234"_qs << Strength::ok;
        QTest::newRow("Arabic-Indic digits") << u"abcdefgh\u0661\u0662"_qs << Strength::ok;
        // One composed emoji is one character and a symbol: seven of them
        // plus a letter is eight characters.
        QTest::newRow("family emoji counts once")
                << (u"a"_qs + u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_qs.repeated(7))
                << Strength::ok;
        // Fourteen UTF-16 units but seven characters, one short of the eight needed.
        QTest::newRow("combining marks do not add characters")
                << u"e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301"_qs << Strength::tooShort;
    }
    void strength()
    {
        QFETCH(QString, password);
        QFETCH(Strength, expected);
        QCOMPARE(passwordStrength(password), expected);
    }

    void characterCount()
    {
        QCOMPARE(userCharacterCount(u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_qs), 1);
        QCOMPARE(userCharacterCount(u"e\u0301"_qs), 1);
        QCOMPARE(userCharacterCount(u"ab c"_qs), 4);
    }

    void canSubmit_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<bool>("expected");
        const QString strong = u"abcdefgh123!"_qs;
        QTest::newRow("all good") << u"a@b.co"_qs << u"Ann"_qs << strong << strong << true;
        QTest::newRow("bad e-mail") << u"a@b"_qs << u"Ann"_qs << strong << strong << false;
        QTest::newRow("blank name") << u"a@b.co"_qs << u" \t "_qs << strong << strong << false;
        // Spaces and tabs alone are refused above, yet a line break passes, so a check built on
        // QString::trimmed() would fail this row.
        QTest::newRow("name of a line break")
                << u"a@b.co"_qs << u"\n"_qs << strong << strong << true;
        QTest::newRow("weak") << u"a@b.co"_qs << u"Ann"_qs << u"abcdefgh"_qs << u"abcdefgh"_qs
                              << false;
        QTest::newRow("mismatch") << u"a@b.co"_qs << u"Ann"_qs << strong << (strong + u"x"_qs)
                                  << false;
        // The password is good enough by itself, so only the confirmation's case causes the
        // refusal.
        QTest::newRow("case matters")
                << u"a@b.co"_qs << u"Ann"_qs << u"Abcdefg!"_qs << u"abcdefg!"_qs << false;
        // Eight UTF-16 units against nine: the two match only once normalised.
        QTest::newRow("canonically equal")
                << u"a@b.co"_qs << u"Ann"_qs << u"caf\u00e9abc1"_qs << u"cafe\u0301abc1"_qs << true;
        const QString strong72 = u"A1!"_qs + QString(69, u'x');
        QTest::newRow("72 characters") << u"a@b.co"_qs << u"Ann"_qs << strong72 << strong72 << true;
        const QString strong73 = strong72 + u"y"_qs;
        // 3 + 69 + 1 = 73. Both fields match and are strong, so the length limit alone refuses
        // them.
        QTest::newRow("73 characters, strong")
                << u"a@b.co"_qs << u"Ann"_qs << strong73 << strong73 << false;
    }
    void canSubmit()
    {
        QFETCH(QString, email);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(bool, expected);
        QCOMPARE(canSubmitSignUp(email, name, password, confirmation), expected);
    }

    // The upper limit belongs to canSubmitSignUp(); passwordStrength() must not lower its level
    // for it.
    void longStrongPasswordStaysStrong()
    {
        const QString strong73 = u"A1!"_qs + QString(70, u'x');
        QCOMPARE(passwordStrength(strong73), Strength::strong);
    }
};

QTEST_GUILESS_MAIN(TestSignUpRules)
#include "tst_sign_up_rules.moc"
