// A transcript page that records every call the chat screen makes, in order,
// as short lines: "load <target> <anchor> <generation>", "append <id>",
// "update <id>", "prepend <first id>..<last id> <target>", "js <script>",
// "selection", "theme", "repaint", "retry", "bottom", "streamed ..." (below);
// "-" stands for none.
#pragma once

#include "chat/screen/TranscriptPage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace vantor::chattest {

class RecordingTranscriptPage final : public TranscriptPage
{
public:
    bool attached = true;
    bool ready = true;
    QStringList log;

    // The log since the last call, which empties it.
    QStringList take() { return std::exchange(log, {}); }

    bool isAttached() const override { return attached; }
    bool isReady() const override { return attached && ready; }
    void loadAllMessages(const std::optional<QString> &scrollTargetID,
                         const std::optional<QString> &anchorUserMessageID,
                         std::optional<qint64> renderGeneration) override
    {
        log.append(QStringLiteral("load %1 %2 %3")
                           .arg(scrollTargetID.value_or(QStringLiteral("-")),
                                anchorUserMessageID.value_or(QStringLiteral("-")),
                                renderGeneration ? QString::number(*renderGeneration)
                                                 : QStringLiteral("-")));
    }
    void appendMessage(const QString &payloadJSON) override
    {
        log.append(QStringLiteral("append ") + payloadID(payloadJSON));
    }
    void updateMessage(const QString &messageID, const QString &payloadJSON) override
    {
        log.append(QStringLiteral("update ") + messageID
                   + (payloadID(payloadJSON) == messageID ? QString() : QStringLiteral(" (!)")));
    }
    void prependMessages(const QList<Message> &messages,
                         const std::optional<QString> &targetID) override
    {
        const QString span = messages.isEmpty()
                ? QStringLiteral("none")
                : messages.constFirst().id + QStringLiteral("..") + messages.constLast().id;
        log.append(
                QStringLiteral("prepend %1 %2").arg(span, targetID.value_or(QStringLiteral("-"))));
    }
    void callJS(const QString &script) override { log.append(QStringLiteral("js ") + script); }
    // Only changes of the streamed text: "streamed <length> <author name>",
    // "streamed end".
    void showStreamedText(const QString &text, const std::function<Message()> &row) override
    {
        if (text.size() == streamedLength)
            return;
        streamedLength = text.size();
        log.append(
                text.isEmpty()
                        ? QStringLiteral("streamed end")
                        : QStringLiteral("streamed %1 %2").arg(text.size()).arg(row().author.name));
    }
    qsizetype streamedLength = 0;
    void syncSelectionState() override { log.append(QStringLiteral("selection")); }
    void injectTheme() override { log.append(QStringLiteral("theme")); }
    void repaintViewport() override { log.append(QStringLiteral("repaint")); }
    void retryDocument() override { log.append(QStringLiteral("retry")); }
    void forceScrollToBottom() override { log.append(QStringLiteral("bottom")); }

private:
    static QString payloadID(const QString &payloadJSON)
    {
        return QJsonDocument::fromJson(payloadJSON.toUtf8()).object().value(u"id").toString();
    }
};

} // namespace vantor::chattest
