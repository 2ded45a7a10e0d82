#pragma once

#include <QString>

#include <exception>

namespace vantor {

struct ShareTaskState;

// Why sharing a session failed, as the share sheet and the chat model tell
// the user. Equal when the cases and the carried texts are equal.
class SessionShareError
{
public:
    enum class Case {
        transient,
        unknown,
        cloudNotConfigured,
        authFailed,
        notFound,
        tooLarge,
        daemonOffline,
        daemonRestart
    };

    static SessionShareError transient(QString text) { return {Case::transient, std::move(text)}; }
    static SessionShareError unknown(QString text) { return {Case::unknown, std::move(text)}; }
    static SessionShareError of(Case errorCase) { return {errorCase, {}}; }

    // A failed engine call: by the engine's status, or by a refused, lost or
    // timed-out connection; anything else is unknown with its description.
    // Never daemonRestart.
    static SessionShareError from(const std::exception_ptr &error);
    static SessionShareError from(const std::exception &error);
    // A failure the engine reported for a share task, by the words of its
    // error (cloud set-up, authorization, size, missing session, in that
    // order); anything else transient with the words, or unknown without any.
    // Never daemonOffline or daemonRestart.
    static SessionShareError fromTaskState(const ShareTaskState &state);

    Case errorCase() const { return m_case; }
    // The carried text of transient and unknown; empty otherwise.
    const QString &text() const { return m_text; }
    // The user's text in the current language.
    QString localizedMessage() const;

    bool operator==(const SessionShareError &) const = default;

private:
    SessionShareError(Case errorCase, QString text)
        : m_case(errorCase)
        , m_text(std::move(text))
    {
    }

    Case m_case;
    QString m_text;
};

} // namespace vantor
