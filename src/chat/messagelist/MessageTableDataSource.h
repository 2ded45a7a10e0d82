#pragma once

#include "core/Message.h"
#include "design/markdown/ParsedMarkdown.h"
#include "design/markdown/SourcesParser.h"

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace vantor {

// What the native message table shows: the conversation's messages, oldest
// first, with each message's parsed markdown and citations and the state of
// its approvals. An adopter emits `messagesChanged` after every change of
// `messages` and `approvalsChanged` when an approval may have been answered;
// the table then asks again. GUI thread only.
class MessageTableDataSource : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Adopted by a view model")

public:
    using QObject::QObject;

    virtual QList<Message> messages() const = 0;
    // None until the message's markdown has been parsed.
    virtual const ParsedMarkdown *renderedContent(const QString &messageID) const = 0;
    virtual QList<ParsedCitation> citations(const QString &messageID) const = 0;
    virtual bool isApprovalResolved(const QString &requestID) const = 0;

Q_SIGNALS:
    void messagesChanged();
    void approvalsChanged();
};

} // namespace vantor
