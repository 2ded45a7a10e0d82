#pragma once

#include <QString>

#include <exception>

namespace vantor {

// Base of every typed error the application throws. Coroutines report their
// failures by throwing a subclass; slots, signal handlers and QML-invoked
// methods catch them and turn them into state or a log line.
class Error : public std::exception
{
public:
    explicit Error(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8())
    {
    }
    const char *what() const noexcept override { return m_utf8.constData(); }
    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A child process that could not be started; the message is the platform's.
class ProcessStartError : public Error
{
public:
    explicit ProcessStartError(QString message)
        : Error(std::move(message))
    {
    }
};

// The text of any caught exception: a typed error's message, else what().
inline QString describeError(const std::exception &error)
{
    if (const auto *typed = dynamic_cast<const Error *>(&error))
        return typed->message();
    return QString::fromUtf8(error.what());
}

// The text of a caught failure held as an exception_ptr; empty for none.
inline QString describeError(const std::exception_ptr &failure)
{
    if (!failure)
        return {};
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        return describeError(e);
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

} // namespace vantor
