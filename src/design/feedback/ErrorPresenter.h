#pragma once

#include <QList>
#include <QNetworkReply>
#include <QString>

#include <exception>
#include <optional>

namespace vantor::design {

// The one follow-up a presented error suggests. The presenter names and
// labels the actions; it performs none of them.
enum class RecoveryAction {
    retry,
    signInAgain,
    viewPlans,
    buyCredits,
    openSystemSettings,
    restartApp,
    selectFolder,
    showDetails,
};

QList<RecoveryAction> allRecoveryActions();
QString rawValue(RecoveryAction action);
std::optional<RecoveryAction> recoveryActionFromRawValue(QStringView raw);
// "Errors.Action." and the case name with a capital first letter.
QString localizedKey(RecoveryAction action);
// The button title in the current language.
QString localizedTitle(RecoveryAction action);

struct PresentedError
{
    QString title;
    std::optional<QString> detail;
    std::optional<RecoveryAction> action;
    // The raw text whenever `title` is a translated message; empty when the
    // title already is the raw text.
    QString originalText;
    // Lower-case dotted class of the error ("network.timeout"), or "unknown".
    QString classKey;

    friend bool operator==(const PresentedError &, const PresentedError &) = default;
};

// Turns an error into a short message in the user's language, at most one
// recovery action and a stable class key. Carries its own message table in
// English, Simplified Chinese and Japanese, so every caller gets the same
// wording whatever translations the application has loaded.
class ErrorPresenter
{
public:
    ErrorPresenter() = delete;

    static PresentedError present(const QString &rawText);
    // By the error's class (vantor::Error::errorClass: the engine's or the
    // cloud's status, the network error, a busy or absent engine); an error
    // that knows no class of its own is presented by its message.
    static PresentedError present(const std::exception &error);
    // A network failure as the HTTP client reports it, with its message.
    static PresentedError present(QNetworkReply::NetworkError code, const QString &message);
    // A failure caught as it travels through a coroutine; an exception that
    // is no std::exception reads as an unknown failure.
    static PresentedError present(const std::exception_ptr &failure);
    // A failure a caller shows inside a text of its own ("Failed to load
    // skills: " and the failure's message): the words still come from the
    // failure's class, and `originalText` is the caller's text. When the
    // class chooses no words, the title is the caller's text, without the
    // status prefix an engine or cloud error carries.
    static PresentedError present(const QString &text, const std::exception &failure);
    static PresentedError present(const QString &text, const std::exception_ptr &failure);

    // "en", "zh-Hans" or "ja", from the first preferred language, read anew
    // on every call.
    static QString currentLanguage();
    // The same choice for a given language tag ("zh-Hant-TW" -> "zh-Hans").
    static QString languageFor(const QString &languageTag);
    // The message for `key` in the current language (English when the
    // language lacks it; the key itself when the table lacks it).
    static QString localized(const QString &key);
    static QString localized(const QString &key, const QString &language);
    static QString localizedTitle(RecoveryAction action, const QString &language);
    // Every message key of the table, in table order.
    static QStringList messageKeys();
};

} // namespace vantor::design
