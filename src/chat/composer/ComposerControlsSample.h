#pragma once

#include "chat/composer/ComposerAgentListModel.h"
#include "chat/composer/ComposerProjectListModel.h"
#include "chat/composer/SentAttachmentListModel.h"

#include <QObject>
#include <QQmlEngine>
#include <QTcpServer>
#include <QTcpSocket>
#include <QVariant>

namespace vantor {

// Sample inputs of the composer's controls for the composer sample page and
// the design gallery: agents whose pictures come from a small image server
// on the loopback address (one of them answers 404), projects, and sent
// attachments (pictures, documents, a thumbnail that is no picture).
class ComposerControlsSample : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Models the sample keeps, filled when read.
    Q_PROPERTY(vantor::SentAttachmentListModel *sentAttachments READ sentAttachments CONSTANT)
    Q_PROPERTY(vantor::ComposerAgentListModel *agentRows READ agentRows CONSTANT)
    Q_PROPERTY(vantor::ComposerAgentListModel *noAgentRows READ noAgentRows CONSTANT)
    Q_PROPERTY(vantor::ComposerProjectListModel *projectRows READ projectRows CONSTANT)

public:
    explicit ComposerControlsSample(QObject *parent = nullptr);

    // The PNG the server answers for /avatars/<n>.png.
    static QByteArray avatarPicture(int n);

    Q_INVOKABLE QVariantList agents();
    // The avatar of the agent at `index` above; unset past the end.
    Q_INVOKABLE vantor::AvatarAgent avatarAgent(int index);
    // The agent picker's rows: of the agents above, or of no agents at all
    // (the default row alone).
    ComposerAgentListModel *agentRows();
    ComposerAgentListModel *noAgentRows() { return &m_noAgentRows; }
    Q_INVOKABLE QVariantList projects() const;
    // The project picker's rows of the projects above.
    ComposerProjectListModel *projectRows();
    SentAttachmentListModel *sentAttachments();

private:
    void answer(QTcpSocket *socket);
    QTcpServer m_server;
    SentAttachmentListModel m_sentAttachments;
    ComposerAgentListModel m_agentRows;
    ComposerAgentListModel m_noAgentRows;
    ComposerProjectListModel m_projectRows;
};

} // namespace vantor
