#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace vantor::app {

// The shape an e-mail address must have before a form may be sent: trimmed,
// exactly one "@", a non-empty local part, and a domain that contains "." and
// neither starts nor ends with it. Nothing else is checked.
bool isValidEmail(const QString &text);

// The general error line of the sign-in screen for a form error, localized:
// rate limit, network, server and the key-store codes have texts of their
// own; any other code shows the engine's message, else a generic text.
QString signInErrorText(const QString &code, const QString &message);
// The same for the forgot-password screen (rate limit and network only).
QString forgotPasswordErrorText(const QString &code, const QString &message);
// The same for the sign-up screen: the server text also for "email_disabled".
QString signUpErrorText(const QString &code, const QString &message);
// The five sign-up codes shown at their field (the e-mail or the password),
// never in the general line.
bool isSignUpFieldError(const QString &code);

// The rules above for the screens.
class SignInRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE bool isValidEmail(const QString &text) const { return app::isValidEmail(text); }
    Q_INVOKABLE QString signInErrorText(const QString &code, const QString &message) const
    {
        return app::signInErrorText(code, message);
    }
    Q_INVOKABLE QString forgotPasswordErrorText(const QString &code, const QString &message) const
    {
        return app::forgotPasswordErrorText(code, message);
    }
    Q_INVOKABLE QString signUpErrorText(const QString &code, const QString &message) const
    {
        return app::signUpErrorText(code, message);
    }
    Q_INVOKABLE bool isSignUpFieldError(const QString &code) const
    {
        return app::isSignUpFieldError(code);
    }
};

// Follows the Caps Lock key while a sign-in form is on screen. start() reads
// the keyboard's indicator, then every key event the application receives
// updates it: a Caps Lock key reads the indicator again, any other key
// carries the lock state in its modifiers. Where nothing can be read there is
// no warning. The monitor only looks: events go on as usual.
class CapsLockMonitor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isOn READ isOn NOTIFY isOnChanged)
    Q_PROPERTY(bool following READ isFollowing NOTIFY followingChanged)

public:
    // Reads the current state; nothing when it cannot be read.
    using Reader = std::function<std::optional<bool>()>;

    explicit CapsLockMonitor(QObject *parent = nullptr);
    ~CapsLockMonitor() override;

    bool isOn() const { return m_isOn; }
    bool isFollowing() const { return m_following; }

    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();

    // Tests (and a system that keeps the state elsewhere) read it so; every
    // monitor made afterwards starts with it. Null restores the keyboard's.
    static void setDefaultReader(Reader reader);
    void setReader(Reader reader) { m_reader = std::move(reader); }

    void setOn(bool on);

Q_SIGNALS:
    void isOnChanged();
    void followingChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void readNow();

    Reader m_reader;
    bool m_isOn = false;
    bool m_following = false;
};

} // namespace vantor::app
