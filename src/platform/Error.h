#pragma once

#include <QNetworkReply>
#include <QString>

#include <exception>

namespace vantor {

// What kind of failure an error is, as its type knows it: the words a
// person reads are chosen from this, never from the error's message.
struct ErrorClass
{
    enum class Kind {
        // The message is all there is.
        unknown,
        // The engine answered with an HTTP status (`status`).
        engineStatus,
        // The cloud answered with an HTTP status (`status`).
        cloudStatus,
        // The network layer failed (`network`).
        network,
        // The engine's queue is full: the agent is busy.
        engineBusy,
        // Nothing answers on the engine's port.
        engineNotRunning,
        // What came (an answer, a file, a record) does not read as what it
        // must be: a value missing, of another type or damaged.
        unreadable,
    };
    Kind kind = Kind::unknown;
    int status = 0;
    QNetworkReply::NetworkError network = QNetworkReply::NoError;
    // A network failure that waited out its time limit.
    bool timedOut = false;

    friend bool operator==(const ErrorClass &, const ErrorClass &) = default;
};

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
    // Unknown unless the subclass knows better.
    virtual ErrorClass errorClass() const { return {}; }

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

// A network failure as a person reads it: the failures a person meets
// (nothing listening, no answer in time, no such host, called off) in the
// person's language; the HTTP client's own words, which are English, for
// the others.
inline QString networkFailureText(QNetworkReply::NetworkError error, bool timedOut,
                                  const QString &clientText)
{
    if (timedOut || error == QNetworkReply::TimeoutError)
        //: A network request got no answer in time.
        return qtTrId("Connection timed out");
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        //: Nothing answers where a network request went.
        return qtTrId("Connection refused");
    case QNetworkReply::HostNotFoundError:
        return qtTrId("Host not found");
    case QNetworkReply::OperationCanceledError:
        return qtTrId("Operation canceled");
    default:
        return clientText;
    }
}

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
        //: A failure that says nothing about itself.
        return qtTrId("Unknown error");
    }
}

} // namespace vantor
