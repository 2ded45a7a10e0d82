#pragma once

#include "core/Message.h"
#include "design/markdown/SourcesParser.h"

#include <QHash>
#include <QList>
#include <QString>

class QQmlEngine;
class QQuickWindow;

namespace vantor {

class TranscriptHost;

// A developer's view of the transcript page, reached by --transcript-sample:
// one fixture conversation with every kind of block the page draws.
namespace TranscriptSample {

struct Fixture
{
    QList<Message> messages;
    QHash<QString, QList<ParsedCitation>> citationsByMessage;
    // Ids of what the page must show.
    QString userMessageID;
    QString replyMessageID;
    QString toolMessageID;
    QString approvalRequestID;
    QString questionRequestID;
};

// The conversation; the user's picture is drawn into `imageFolder`.
Fixture fixture(const QString &imageFolder);

// Wires a host to the fixture (providers, theme) and shows it.
void load(TranscriptHost &host, const Fixture &fixture);

// A window showing the fixture in a MessageWebView made by `engine`;
// deleted when closed.
QQuickWindow *showWindow(QQmlEngine &engine);

} // namespace TranscriptSample

} // namespace vantor
