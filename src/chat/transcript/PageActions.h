#pragma once

#include "chat/transcript/WebPayloads.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <optional>

class QNetworkAccessManager;

namespace vantor::PageActions {

// What the transcript page posts to "bridge": an object whose text "action"
// names one of the actions below. Anything else is dropped silently.

inline constexpr qint64 remoteImageLimit = 52428800; // bytes
// What the download may hold unread at a time.
inline constexpr qint64 remoteImageReadAhead = 1048576; // bytes
inline constexpr int remoteImageTimeoutMs = 30000;

// The action names the application accepts, exactly and with case.
bool isKnownAction(QStringView action);

struct PageMessage
{
    QString action;
    QJsonObject body;
};
// None when the body is not an object or its "action" is missing or not text.
std::optional<PageMessage> readPageMessage(const QJsonValue &body);

// A text member; none when missing or of another type.
std::optional<QString> text(const QJsonObject &body, QStringView key);
// A number member as an integer, a fraction truncated toward zero; none when
// missing, of another type or outside the 64-bit range.
std::optional<qint64> integer(const QJsonObject &body, QStringView key);
std::optional<bool> boolean(const QJsonObject &body, QStringView key);

// "anchorId", "messageId", "selectedText", "startOffset", "endOffset" and an
// optional text "reply"; none when a required member is missing or mistyped.
std::optional<MessageTextAnchor> anchorFromPageMessage(const QJsonObject &body);

struct QuestionAnswer
{
    QString id;
    QStringList values;
    bool operator==(const QuestionAnswer &) const = default;
};
// Elements without a text "id" are dropped; "values" other than a list of
// texts reads as empty (non-text entries are skipped).
QList<QuestionAnswer> questionAnswers(const QJsonObject &body);

// The decisions an approval card offers.
bool isApprovalDecision(QStringView decision);

// "report" -> "report.html"; "report.HTML" -> "report.HTML.html".
QString artifactFileName(const QString &filename);

// True for a text whose scheme is exactly "http" or "https" (lower case) and
// which parses as a URL with a host.
bool isWebLink(const QString &text);

// The bytes of a "data:" URL (Base64 after the first comma, characters
// outside the alphabet ignored); none without a comma or on a failed decode.
std::optional<QByteArray> dataUrlBytes(QStringView source);

// Downloads an http or https image: 30 s time-out, a 2xx status, at most
// remoteImageLimit bytes by the declared length and by the bytes received
// (the transfer stops as soon as either is exceeded). Sends no cookies and no
// credentials and keeps none. Any failure gives none.
QCoro::Task<std::optional<QByteArray>> fetchRemoteImageData(QNetworkAccessManager *network,
                                                            QUrl url);

} // namespace vantor::PageActions
