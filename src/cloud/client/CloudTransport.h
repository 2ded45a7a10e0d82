#pragma once

#include "platform/TransferSession.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QSslConfiguration>
#include <QUrl>

#include <chrono>
#include <optional>

class QIODevice;
class QNetworkReply;

namespace vantor::cloud {

using HeaderList = QList<std::pair<QByteArray, QByteArray>>;

// The response head of a cloud answer.
struct Response
{
    QUrl url;
    // False when the transport gave no HTTP response.
    bool isHttp = false;
    int statusCode = 0;
    HeaderList headers;

    // The first header of that name, compared without regard to case.
    std::optional<QByteArray> header(const QByteArray &name) const;
};

struct Answer
{
    QByteArray body;
    Response response;
};

// How a request treats a redirect answer.
enum class Redirects {
    sameOrigin, // followed only to the same scheme, host and port
    none,       // never followed: the redirect answer itself is the answer
};

// One prepared exchange.
struct Request
{
    QByteArray verb;
    QUrl url;
    std::optional<QByteArray> body;
    // A body streamed from this device (open, alive until the exchange ends)
    // instead of `body`; `uploadSize` bytes go out as "Content-Length".
    QIODevice *upload = nullptr;
    qint64 uploadSize = 0;
    HeaderList headers;
    // No bytes for this long ends the exchange.
    std::chrono::milliseconds timeout {60000};
    Redirects redirects = Redirects::sameOrigin;
    // Ask for a fresh answer, whatever a cache holds.
    bool reloadIgnoringCache = false;
};

// An answer body larger than this ends the exchange.
inline constexpr qint64 kMaxAnswerBytes = 32 * 1024 * 1024;

// The TLS settings of every cloud request: the system's trusted authorities,
// plus those of the file named by VANTOR_CLOUD_TEST_CA when it is set (tests
// trust their stand-in's certificate through it, and only through it). Read
// once; TLS errors are never ignored.
const QSslConfiguration &tlsConfiguration();

// Sends `request` on `session` and waits for the whole answer. Throws
// CloudTransportError when no answer arrived, and MorvaneClientError
// (httpError, status 0) before anything is sent for an address that is not
// http or https or a header that holds a line break. Never looks at the
// status.
QCoro::Task<Answer> exchange(TransferSession &session, Request request);

// The streaming form of exchange: the same checks, TLS and redirect rules,
// but the reply is handed back at once, to be read on readyRead. `timeout`
// is its idle limit; the answer bound does not apply. The caller owns it.
QNetworkReply *openStream(TransferSession &session, const Request &request);

} // namespace vantor::cloud
