#pragma once

#include "platform/Error.h"
#include "voice/call/ZopProtocol.h"

#include <QCoroTask>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <deque>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace vantor::voice {

// The voice process answered a command with a status outside 200-299, or
// with something that is not HTTP.
class ZopControlError : public vantor::Error
{
public:
    enum class Kind { badStatus };
    explicit ZopControlError(Kind kind = Kind::badStatus)
        : Error(QStringLiteral("The voice process refused the request."))
        , m_kind(kind)
    {
    }
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// A command never reached an answer: no listener, the idle limit, a dropped
// connection. Carries what the network layer reported.
class ZopTransportError : public vantor::Error
{
public:
    ZopTransportError(QNetworkReply::NetworkError error, QString message)
        : Error(std::move(message))
        , m_error(error)
    {
    }
    QNetworkReply::NetworkError networkError() const { return m_error; }

private:
    QNetworkReply::NetworkError m_error;
};

// The voice process's events, as one stream per GET "/events". It keeps the
// newest `limit` undelivered events (older ones are dropped when the consumer
// falls behind) and never fails: its end is the only signal, and `outcome`
// says whether the process answered with a 2xx status at all, so that an idle
// stream that ran out is not mistaken for a process that is not ready.
class ZopEventStream : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype defaultLimit = 256;
    // A line longer than this is dropped whole: the stream's memory stays
    // bounded whatever the process sends.
    static constexpr qsizetype maxLineBytes = 1 << 20;

    enum class Outcome {
        running,
        // The process answered with a 2xx status; the stream then ended (body
        // end, idle limit, dropped connection).
        connectedThenEnded,
        // No connection, or an answer other than 2xx.
        failed,
        // The consumer stopped reading.
        cancelled,
    };

    ~ZopEventStream() override;

    // The next event; nothing once the stream has ended and every buffered
    // event was read.
    QCoro::Task<std::optional<ZopEvent>> next();
    std::optional<ZopEvent> tryNext();
    qsizetype bufferedCount() const { return qsizetype(m_buffer.size()); }
    bool isFinished() const { return m_outcome != Outcome::running; }
    Outcome outcome() const { return m_outcome; }
    // The HTTP status of the answer; 0 when none arrived.
    int status() const { return m_status; }
    // Ends the request; buffered events are dropped.
    void cancel();

Q_SIGNALS:
    // Events arrived or the stream ended.
    void changed();
    void finished();

private:
    friend class ZopControlClient;
    ZopEventStream(std::shared_ptr<QNetworkAccessManager> network, QNetworkRequest request,
                   qsizetype limit);
    void onReadyRead();
    void onFinished();
    void consume(QByteArrayView bytes);
    void line(QByteArrayView text);
    void push(ZopEvent event);
    void end(Outcome outcome);
    void notifyLater();

    std::shared_ptr<QNetworkAccessManager> m_network;
    QPointer<QNetworkReply> m_reply;
    qsizetype m_limit;
    std::deque<ZopEvent> m_buffer;
    QByteArray m_line;
    bool m_lineTooLong = false;
    bool m_afterCR = false;
    Outcome m_outcome = Outcome::running;
    int m_status = 0;
    bool m_notifyQueued = false;
};

// Idle limits of the control client: a command's answer, and the event
// stream's bytes (keep-alive comments count).
struct ZopControlLimits
{
    int commandIdleMs = 8000;
    int eventsIdleMs = 60000;
    // A command whose answer trickles in never outlasts this.
    int commandTotalMs = 30000;
};

// The application's side of the voice process's control API on
// 127.0.0.1:<port>. Every request carries "Authorization: Bearer <token>"
// when the token is not empty, and none at all when it is.
class ZopControlClient
{
public:
    // Idle limits: a command's answer, and the event stream's bytes.
    using Limits = ZopControlLimits;

    ZopControlClient(int port, QString token, Limits limits = Limits {});
    ~ZopControlClient();

    const QUrl &baseURL() const { return m_baseURL; }

    QCoro::Task<> startCall(std::optional<ZopStartCallContext> context = std::nullopt);
    QCoro::Task<> endCall();
    QCoro::Task<> interruptCall();
    QCoro::Task<> setMic(bool off);
    // POST to the command's route; 2xx completes it, another status throws
    // ZopControlError, no answer throws ZopTransportError.
    QCoro::Task<> send(ZopCommand command,
                       std::optional<ZopStartCallContext> context = std::nullopt);

    // Opens GET "/events". The stream lives on its own: dropping the client
    // leaves it running; dropping or cancelling the stream ends the request.
    std::unique_ptr<ZopEventStream> events(qsizetype limit = ZopEventStream::defaultLimit) const;

private:
    QNetworkRequest request(const QString &path, int idleMs) const;
    QCoro::Task<> post(QString path, QByteArray body);

    QUrl m_baseURL;
    QByteArray m_authorization;
    Limits m_limits;
    std::shared_ptr<QNetworkAccessManager> m_network;
};

} // namespace vantor::voice
