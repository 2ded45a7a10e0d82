/*
 * Judges what a user types into the sign-up form, without keeping any state. One pass over the
 * text counts grapheme clusters and notes which classes occur; the length and strength rules both
 * build on that pass. The submit check then joins them with the e-mail, name and confirmation
 * rules and stops at the first that fails.
 */
#include "app/signin/SignUpRules.h"

#include "app/signin/SignInControls.h"

#include <QTextBoundaryFinder>

namespace vantor::app {

namespace {

struct Classes
{
    qsizetype characters = 0;
    bool letter = false;
    bool digit = false;
    bool symbol = false;
};

Classes classify(const QString &text)
{
    Classes classes;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = finder.toNextBoundary();
        // toNextBoundary() returns -1 when there is no further boundary; taking the rest of the
        // text then makes sure the loop ends.
        if (end <= start)
            end = text.size();
        ++classes.characters;
        // Converting the whole cluster joins surrogate pairs. "e" followed by U+0301 is one
        // character, classed as a letter by its "e".
        const char32_t first = QStringView(text).mid(start, end - start).toUcs4().value(0);
        if (QChar::isLetter(first))
            classes.letter = true;
        else if (QChar::isNumber(first))
            classes.digit = true;
        else if (!QChar::isSpace(first))
            classes.symbol = true;
        start = end;
    }
    return classes;
}

} // namespace

qsizetype userCharacterCount(const QString &text)
{
    return classify(text).characters;
}

// The checks run in order, so "1234567" is tooShort rather than missingLetter. "abcdefgh" is
// missingDigit, "abcdefg!" is ok, and "abcdefghij1!" with its 12 characters is strong. SignUpRules
// casts the result to int for its own enum, so both enums must keep the same order.
PasswordStrength passwordStrength(const QString &password)
{
    if (password.isEmpty())
        return PasswordStrength::empty;
    const Classes classes = classify(password);
    if (classes.characters < kMinPasswordCharacters)
        return PasswordStrength::tooShort;
    if (!classes.letter)
        return PasswordStrength::missingLetter;
    if (classes.symbol) {
        return classes.digit && classes.characters >= kStrongPasswordCharacters
                ? PasswordStrength::strong
                : PasswordStrength::ok;
    }
    // Without a symbol, length does not help: ok is the highest result.
    return classes.digit ? PasswordStrength::ok : PasswordStrength::missingDigit;
}

bool passwordsMatch(const QString &password, const QString &confirmation)
{
    // U+00E9 and "e" with U+0301 look alike but differ in code units; decomposing both makes them
    // equal.
    return password.normalized(QString::NormalizationForm_D)
            == confirmation.normalized(QString::NormalizationForm_D);
}

bool canSubmitSignUp(const QString &email, const QString &fullName, const QString &password,
                     const QString &confirmation)
{
    if (!isValidEmail(email))
        return false;
    qsizetype first = 0;
    // One past the last kept character. For a name of one space and one tab, first reaches 2,
    // equals last, and the name counts as blank.
    qsizetype last = fullName.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (first < last && blank(fullName.at(first)))
        ++first;
    while (last > first && blank(fullName.at(last - 1)))
        --last;
    if (first == last)
        return false;
    // passwordStrength() has no upper limit, so a password of 73 characters can be strong and
    // still be refused here.
    if (userCharacterCount(password) > kMaxPasswordCharacters)
        return false;
    const PasswordStrength strength = passwordStrength(password);
    if (strength != PasswordStrength::ok && strength != PasswordStrength::strong)
        return false;
    return passwordsMatch(password, confirmation);
}

} // namespace vantor::app
