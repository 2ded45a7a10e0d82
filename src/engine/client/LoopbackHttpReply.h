#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPair>
#include <QPointer>

#include <chrono>
#include <deque>
#include <optional>

class QTcpSocket;
class QTimer;

namespace vantor::engine {

// One HTTP/1.1 exchange with the engine on the loopback interface, over a
// socket of its own. Qt's HTTP client can report a chunked answer that the
// server cut off as a clean end; a turn cut mid-stream must never look
// finished. This reply checks the framing itself: a chunked body is complete
// only with its zero-size chunk, a body with a length only after that many
// bytes. A connection that closes before then ends the reply with
// RemoteHostClosedError, after every byte that did arrive was made readable.
//
// To its readers it is an ordinary QNetworkReply: the head arrives as
// metaDataChanged (status in HttpStatusCodeAttribute, the headers as raw
// headers), the body as readyRead and downloadProgress, the end as finished.
// Unlike Qt's reply an HTTP status of 400 or more is not an error of the
// reply: readers look at the status.
//
// One request per connection ("Connection: close"), never through a proxy,
// no cookies, no cache, no compression, and no redirect is followed: a 3xx
// answer is handed back as it is. `idleTimeout` ends an exchange that moves no
// byte for that long (TimeoutError); `totalTimeout` ends it at that age
// (OperationCanceledError with TransferSession::kTotalTimeoutProperty set).
class LoopbackHttpReply : public QNetworkReply
{
    Q_OBJECT

public:
    // Bounds on what the engine may send before the body.
    static constexpr qsizetype kMaxHeadBytes = 64 * 1024;
    static constexpr qsizetype kMaxChunkLineBytes = 1024;
    static constexpr qint64 kSocketBufferBytes = 256 * 1024;

    LoopbackHttpReply(const QNetworkRequest &request, const QByteArray &verb,
                      const std::optional<QByteArray> &body, std::chrono::milliseconds idleTimeout,
                      std::chrono::milliseconds totalTimeout, QObject *parent = nullptr);
    ~LoopbackHttpReply() override;

    // Whether `url` is plain HTTP to a loopback address, the only kind this
    // reply talks to.
    static bool servesUrl(const QUrl &url);

    void abort() override;
    void close() override;
    qint64 bytesAvailable() const override;
    void setReadBufferSize(qint64 size) override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;

private:
    enum class Stage { Head, ChunkSize, ChunkData, ChunkEnd, Trailers, Length, UntilClose, Done };

    void start();
    void onSocketError();
    void onDisconnected();
    // Reads what the socket holds while the readers' buffer has room, and
    // decodes it; notices the end of the input.
    void pump();
    void schedulePump();
    // Decodes m_input; false once the reply ended.
    void decode();
    // Each decodes what it can; false when it needs more input or the
    // reply ended.
    bool decodeHead();
    bool headComplete();
    bool decodeChunkSize();
    bool decodeChunkEnd();
    bool decodeTrailers();
    bool decodeBody();
    // The next line (without its line end) when it arrived whole; false while
    // it has not, or when it is longer than `maxBytes` (the reply then fails
    // with `tooLong`).
    bool nextLine(qsizetype maxBytes, QByteArray &line, const char *tooLong);
    // Emits what decoding found (the head, new body bytes); false when the
    // reply ended or was deleted meanwhile.
    bool announce();
    // Ends the input: a body that may end with the connection ends cleanly,
    // any other is cut off.
    void inputEnded();
    void restartIdleTimer();
    void succeed();
    void fail(NetworkError code, const QString &text);
    void failProtocol(const char *what);
    void stopTransport();
    bool roomForBody() const;

    QByteArray m_requestBytes;
    bool m_requestInvalid = false;
    QPointer<QTcpSocket> m_socket;
    QTimer *m_idleTimer = nullptr;
    QTimer *m_totalTimer = nullptr;
    QByteArray m_verb;
    QByteArray m_input;
    qsizetype m_inputPos = 0;
    Stage m_stage = Stage::Head;
    // The head being read.
    qsizetype m_headBytes = 0;
    int m_status = 0;
    QByteArray m_reason;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    qint64 m_remaining = 0; // in the current chunk, or of the declared length
    qint64 m_received = 0;  // body bytes so far
    qint64 m_declared = -1; // Content-Length, when given
    std::deque<QByteArray> m_body;
    qsizetype m_bodyFront = 0; // read position in m_body.front()
    qint64 m_bodySize = 0;
    qint64 m_readBufferLimit = 0;
    bool m_peerClosed = false;
    bool m_pumpQueued = false;
    bool m_headPending = false;
    bool m_bodyPending = false;
    bool m_ended = false;
};

} // namespace vantor::engine
