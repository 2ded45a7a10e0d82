#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// How far a new password is from what the sign-up form accepts; only `ok`
// and `strong` may be sent.
enum class PasswordStrength { empty, tooShort, missingLetter, missingDigit, ok, strong };

// The longest password the engine takes, in user-perceived characters.
inline constexpr qsizetype kMaxPasswordCharacters = 72;
inline constexpr qsizetype kMinPasswordCharacters = 8;
inline constexpr qsizetype kStrongPasswordCharacters = 12;

// User-perceived characters (extended grapheme clusters), not code units.
qsizetype userCharacterCount(const QString &text);

// Each character is classed by its first code point: a letter, a number
// (any script's numerals), white space (no class), or else a symbol. A
// symbol stands in for the digit at `ok`; `strong` needs a letter, a digit,
// a symbol and twelve characters.
PasswordStrength passwordStrength(const QString &password);

// The two entries are the same text up to canonical equivalence.
bool passwordsMatch(const QString &password, const QString &confirmation);

// The sign-up form may be sent: a valid e-mail, a name that is not blank
// (spaces and tabs trimmed), at most 72 characters, a strength of `ok` or
// `strong`, and a matching confirmation. The request state plays no part.
bool canSubmitSignUp(const QString &email, const QString &fullName, const QString &password,
                     const QString &confirmation);

// The rules above for the sign-up screen.
class SignUpRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // PasswordStrength as QML reads it.
    enum Strength { Empty, TooShort, MissingLetter, MissingDigit, Ok, Strong };
    Q_ENUM(Strength)

    using QObject::QObject;
    Q_INVOKABLE int passwordStrength(const QString &password) const
    {
        return int(app::passwordStrength(password));
    }
    Q_INVOKABLE bool passwordsMatch(const QString &password, const QString &confirmation) const
    {
        return app::passwordsMatch(password, confirmation);
    }
    Q_INVOKABLE bool canSubmit(const QString &email, const QString &fullName,
                               const QString &password, const QString &confirmation) const
    {
        return canSubmitSignUp(email, fullName, password, confirmation);
    }
};

} // namespace vantor::app
