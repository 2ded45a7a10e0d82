// Session files in the engine's format for the chat model's history tests:
// alternating user and assistant messages, one stored message per raw entry,
// so the message at position i has the raw index i.
#pragma once

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <functional>

namespace vantor::chattest {

// The text of stored message `i`: "m<i>".
inline QString storedText(qint64 i)
{
    return u"m" + QString::number(i);
}

// Writes <home>/sessions/<id>.json (or the agent's folder) with `count`
// messages; `text` overrides the content of message i. Returns the path.
inline QString writeSessionFile(const QString &home, const QString &agent, const QString &id,
                                qint64 count,
                                const std::function<QString(qint64)> &text = storedText)
{
    QJsonArray messages;
    QJsonArray meta;
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    for (qint64 i = 0; i < count; ++i) {
        const bool user = i % 2 == 0;
        QJsonValue content = text(i);
        if (!user)
            content = QJsonArray {QJsonObject {{u"type"_qs, u"text"_qs}, {u"text"_qs, text(i)}}};
        messages.append(QJsonObject {{u"role"_qs, user ? u"user"_qs : u"assistant"_qs},
                                     {u"content"_qs, content}});
        meta.append(QJsonObject {{u"timestamp"_qs, start.addSecs(i).toString(Qt::ISODate)}});
    }
    const QJsonObject file {{u"id"_qs, id},
                            {u"title"_qs, u"Stored"_qs},
                            {u"messages"_qs, messages},
                            {u"message_meta"_qs, meta},
                            {u"created_at"_qs, start.toString(Qt::ISODate)},
                            {u"updated_at"_qs, start.addSecs(count).toString(Qt::ISODate)}};
    const QString folder = agent.isEmpty() ? QString(home + u"/sessions")
                                           : QString(home + u"/agents/" + agent + u"/sessions");
    QDir().mkpath(folder);
    const QString path = folder + u'/' + id + u".json";
    QFile out(path);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(QJsonDocument(file).toJson(QJsonDocument::Compact));
    return path;
}

} // namespace vantor::chattest
