/*
 * Feeds the composer's controls with made-up agents, projects and sent attachments, and answers
 * the agents' picture requests itself. The constructor starts a local TCP server, and agents()
 * builds picture URLs from the port it got, so loading such a URL comes back to answer(), which
 * draws the PNG on the spot. The picker getters convert the same QVariant lists that QML can read
 * into rows, so both views show the same data. The models are members that are handed out by
 * pointer, and so live as long as the sample.
 */
#include "chat/composer/ComposerControlsSample.h"

#include "chat/avatars/AgentAvatarImages.h"
#include "chat/composer/ComposerSampleFixtures.h"
#include "platform/Thumbnails.h"

#include <QHostAddress>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTcpSocket>

namespace vantor {

namespace {
// Start and end colours of the gradients; avatarPicture() wraps its number around this list.
const QList<std::pair<QColor, QColor>> pictureColours {
        {QColor(0x3b, 0x82, 0xf6), QColor(0x93, 0x33, 0xea)},
        {QColor(0xf5, 0x9e, 0x0b), QColor(0xef, 0x44, 0x44)},
        {QColor(0x10, 0xb9, 0x81), QColor(0x06, 0x6b, 0x8f)},
        {QColor(0xec, 0x48, 0x99), QColor(0xf9, 0x73, 0x16)},
};
// The most of a request that answer() looks at while it waits for the end of the head.
constexpr int maxRequestBytes = 8192;
} // namespace

ComposerControlsSample::ComposerControlsSample(QObject *parent)
    : QObject(parent)
{
    // Handed to QML: the sample keeps it.
    QQmlEngine::setObjectOwnership(&m_sentAttachments, QQmlEngine::CppOwnership);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections, so the queue is drained each time.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        }
    });
    // Port 0 lets the system pick a free port, so agents() has to ask the server for the number.
    m_server.listen(QHostAddress::LocalHost, 0);
}

QByteArray ComposerControlsSample::avatarPicture(int n)
{
    // Any number gives a picture: with four pairs, 5 takes the second one and -1 the same as 1.
    const auto &[from, to] = pictureColours.at(qAbs(n) % pictureColours.size());
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 256, 256);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    // A simple face: a light head and shoulders.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 215));
    painter.drawEllipse(QPointF(128, 104), 46, 46);
    // The ellipse reaches down to y = 330, past the 256 pixel edge, so only its upper part shows
    // as shoulders.
    painter.drawEllipse(QPointF(128, 250), 90, 80);
    painter.end();
    return ThumbnailGenerator::pngData(image).value_or(QByteArray());
}

// Runs on each readyRead until the request's head is complete, then sends one response and closes
// the connection.
void ComposerControlsSample::answer(QTcpSocket *socket)
{
    // Peeking leaves the bytes buffered, so a head that arrives in pieces is seen from its start
    // at the next call.
    const QByteArray request = socket->peek(maxRequestBytes);
    if (!request.contains("\r\n\r\n") && request.size() < maxRequestBytes)
        return; // the head is not complete yet
    socket->readAll();
    const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
    const QByteArray path = line.size() >= 2 ? line[1] : QByteArray();
    QByteArray body;
    QByteArray status = "404 Not Found";
    QByteArray type = "text/plain";
    if (path.startsWith("/avatars/") && path.endsWith(".png")) {
        bool ok = false;
        // 9 is the length of "/avatars/" and 13 adds that of ".png": "/avatars/12.png" has 15
        // characters, which leaves the 2 of "12". A name that is no number, such as "missing",
        // clears ok and keeps the 404.
        const int n = path.mid(9, path.size() - 13).toInt(&ok);
        if (ok && n >= 0 && n < 100) {
            body = avatarPicture(n);
            status = "200 OK";
            type = "image/png";
        }
    }
    socket->write("HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: "
                  + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    // Qt writes out what is still queued before it closes; the disconnected signal then deletes
    // the socket.
    socket->disconnectFromHost();
}

QVariantList ComposerControlsSample::agents()
{
    const QString base = QStringLiteral("http://127.0.0.1:%1/avatars/").arg(m_server.serverPort());
    using AgentItem = DaemonChatViewModelTypes::AgentItem;
    const auto agent = [](const QString &id, const QString &display,
                          std::optional<QString> avatar) {
        AgentItem item;
        item.id = id;
        item.name = id;
        item.displayName = display;
        item.avatar = std::move(avatar);
        return AgentAvatarImages::agentToVariant(item);
    };
    // The default agent comes first, so avatarAgent(0) is the default's and the named agents start
    // at 1.
    return {AgentAvatarImages::agentToVariant(AgentItem::defaultAgent()),
            agent(u"researcher"_qs, u"Researcher"_qs, base + u"0.png"),
            agent(u"writer"_qs, u"Writer"_qs, base + u"1.png"),
            agent(u"planner"_qs, u"Planner"_qs, u"vantor-heart://3"_qs),
            agent(u"reviewer"_qs, u"Code reviewer"_qs, base + u"2.png"),
            // Answers 404: shows the generated face.
            agent(u"broken"_qs, u"Travel desk"_qs, base + u"missing.png"),
            agent(u"analyst"_qs, u"Data analyst"_qs, std::nullopt)};
}

AvatarAgent ComposerControlsSample::avatarAgent(int index)
{
    const QVariantList listed = agents();
    if (index < 0 || index >= listed.size())
        return {};
    return AvatarAgent::of(AgentAvatarImages::agentFromVariant(listed[index]));
}

// Each read fills the one model again from agents() and returns the same pointer.
ComposerAgentListModel *ComposerControlsSample::agentRows()
{
    QList<DaemonChatViewModelTypes::AgentItem> items;
    for (const QVariant &agent : agents()) {
        // An entry that does not convert back to an agent is left out.
        if (const auto item = AgentAvatarImages::agentFromVariant(agent))
            items.append(*item);
    }
    m_agentRows.setAgents(items);
    return &m_agentRows;
}

ComposerProjectListModel *ComposerControlsSample::projectRows()
{
    QList<ProjectEntity> entities;
    for (const QVariant &value : projects()) {
        const QVariantMap map = value.toMap();
        ProjectEntity project;
        project.id = map.value(u"id"_qs).toString();
        project.name = map.value(u"name"_qs).toString();
        project.description = map.value(u"description"_qs).toString();
        project.color = map.value(u"color"_qs).toString();
        entities.append(project);
    }
    m_projectRows.setProjects(entities);
    return &m_projectRows;
}

QVariantList ComposerControlsSample::projects() const
{
    const auto project = [](const QString &id, const QString &name, const QString &description) {
        return QVariantMap {{u"id"_qs, id},
                            {u"name"_qs, name},
                            {u"description"_qs, description},
                            {u"color"_qs, u"blue"_qs}};
    };
    return {project(u"p1"_qs, u"Website relaunch"_qs,
                    u"New pages and copy for the spring launch"_qs),
            project(u"p2"_qs, u"Quarterly report"_qs, QString()),
            project(u"p3"_qs, u"Customer interviews and research synthesis 2026"_qs,
                    u"Notes, recordings and the findings deck"_qs)};
}

SentAttachmentListModel *ComposerControlsSample::sentAttachments()
{
    // Filled on the first read only, unlike the picker rows: later reads skip the decoding and
    // scaling below.
    if (m_sentAttachments.rowCount() > 0)
        return &m_sentAttachments;
    const ComposerSampleFixtures fixtures;
    const QString pdfPath = fixtures.samplePdf().toLocalFile();
    const QImage picture = QImage::fromData(fixtures.samplePicture());
    const QByteArray thumbnail =
            ThumbnailGenerator::pngData(
                    picture.scaled(240, 240, Qt::KeepAspectRatio, Qt::SmoothTransformation))
                    .value_or(QByteArray());
    const auto attachment = [](const QString &id, const QString &name, qint64 size,
                               const QString &path, const std::optional<QString> &thumbnailData) {
        Attachment sent;
        sent.id = id;
        sent.filename = name;
        sent.byteSize = size;
        // Without a path the optional stays unset instead of holding an empty string.
        if (!path.isEmpty())
            sent.filePath = path;
        sent.thumbnailData = thumbnailData;
        return sent;
    };
    // The entries differ in what they carry: a1 has a thumbnail but no path, a2 a path but no
    // thumbnail, and a3, a4 and a6 have neither.
    m_sentAttachments.setAttachments(
            {attachment(u"a1"_qs, u"Sunset.png"_qs, 48213, QString(),
                        QString::fromLatin1(thumbnail.toBase64())),
             attachment(u"a2"_qs, u"Quarterly report.pdf"_qs, ComposerSampleFixtures::pdfSize,
                        pdfPath, std::nullopt),
             attachment(u"a3"_qs, u"budget-2026.xlsx"_qs, 18432, QString(), std::nullopt),
             attachment(u"a4"_qs, u"main.rs"_qs, 2211, QString(), std::nullopt),
             // Not base64: shown as a pill, not as an endless spinner.
             attachment(u"a5"_qs, u"scan.jpg"_qs, 1048576, QString(), u"not*base64"_qs),
             attachment(u"a6"_qs, u"archive.zip"_qs, 5242880, QString(), std::nullopt)});
    return &m_sentAttachments;
}

} // namespace vantor
