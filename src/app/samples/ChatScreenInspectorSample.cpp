/*
 * Plays one scripted chat turn so that the task inspector has a plan, a picture, an approval and
 * two files to show. The coroutine writes the files to a temporary folder, starts a small loopback
 * server for the picture, posts the turn's events to the control port and only then sends the
 * message that goes with them. After a pause it opens the inspector and, if asked, one item in it.
 * The server, the caches and the folder are tied to the window, so they outlast the coroutine.
 */
#include "app/samples/ChatScreenInspectorSample.h"

#include "app/samples/ChatScreenSample.h"
#include "app/samples/SampleStandInEngine.h"
#include "chat/inspector/ResourceImageCaches.h"
#include "chat/inspector/ResourcesInspectorModel.h"
#include "chat/model/DaemonChatViewModel.h"
#include "chat/screen/DaemonChatView.h"
#include "chat/screen/TaskInspectorHost.h"

#include <QBuffer>
#include <QCoroTimer>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QSaveFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <chrono>

namespace vantor::app {

namespace {

// Shared by the session, plan, deliverable and done events, so that they all name one session.
const QString kInspectorSession = QStringLiteral("inspector-sample");

// A bar chart, as the agent's reply links it.
QByteArray chartPng()
{
    QImage image(480, 300, QImage::Format_ARGB32);
    image.fill(QColor(248, 249, 252));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const int values[] = {120, 180, 150, 230, 260};
    // Values are used directly as pixel heights. The last bar, 260, starts at x = 50 + 4 * 80 =
    // 370 with its top at y = 10, and every bar ends at y = 270, just above the axis line.
    for (int i = 0; i < 5; ++i) {
        painter.setBrush(QColor(79, 110, 247));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(50 + i * 80, 270 - values[i], 48, values[i]), 6, 6);
    }
    painter.setPen(QColor(120, 125, 140));
    painter.drawLine(30, 271, 450, 271);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer writes into the array it was given, so that array holds the finished PNG after
    // the save.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Serves the chart to every GET on a loopback port of its own.
class ChartServer : public QTcpServer
{
public:
    // The picture is encoded once here, and each reply sends the same bytes.
    explicit ChartServer(QObject *parent)
        : QTcpServer(parent)
        , m_png(chartPng())
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so the queue is drained each
            // time.
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: "
                                  + QByteArray::number(m_png.size())
                                  + "\r\nConnection: close\r\n\r\n" + m_png);
                    // Closes only after the pending bytes have been written, so the picture is not
                    // cut short.
                    socket->disconnectFromHost();
                });
                // A socket frees itself once its connection ends; until then it is a child of the
                // server and would go with it.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // Port 0 lets the system pick a free port, which is read back later to build the picture's
        // address. Listening on loopback keeps other machines out.
        listen(QHostAddress::LocalHost, 0);
    }

private:
    QByteArray m_png;
};

// Commit runs only if every byte was written. On a failure before that the result is false and a
// file already at the path keeps its old content.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QJsonObject sampleEvent(const QString &name, const QJsonObject &data)
{
    return {{QStringLiteral("event"), name}, {QStringLiteral("data"), data}};
}

// Differs from sampleEvent only in the key that carries the name: the plan and the deliverables go
// out under "publish", the other steps under "event".
QJsonObject published(const QString &name, const QJsonObject &data)
{
    return {{QStringLiteral("publish"), name}, {QStringLiteral("data"), data}};
}

QJsonObject step(const QString &content, const QString &status)
{
    return {{QStringLiteral("content"), content}, {QStringLiteral("status"), status}};
}

// The file name is the last part of the path, so a path ending in "/signups.xlsx" gives
// "signups.xlsx".
QJsonObject deliverable(const QString &id, const QString &path, const QString &mime)
{
    return {{QStringLiteral("sessionId"), kInspectorSession},
            {QStringLiteral("id"), id},
            {QStringLiteral("path"), path},
            {QStringLiteral("filename"), QFileInfo(path).fileName()},
            {QStringLiteral("mime"), mime},
            {QStringLiteral("agent"), QStringLiteral("main")}};
}

// Builds the steps in playing order: session start, plan, reply text, approval, two deliverables,
// done. The paths must be the ones the files were written to.
QJsonArray inspectorTurn(const QString &chartURL, const QString &report, const QString &sheet)
{
    QJsonArray steps;
    steps.append(sampleEvent(QStringLiteral("session_started"),
                             {{QStringLiteral("session_id"), kInspectorSession}}));
    const QJsonArray plan {
            step(QStringLiteral("Read the survey answers"), QStringLiteral("completed")),
            step(QStringLiteral("Chart the monthly signups"), QStringLiteral("complete")),
            step(QStringLiteral("Write the report"), QStringLiteral("in_progress")),
            step(QStringLiteral("Export the figures to a sheet"), QStringLiteral("pending"))};
    steps.append(sampleEvent(QStringLiteral("tool"),
                             {{QStringLiteral("tool"), QStringLiteral("set_work_plan")},
                              {QStringLiteral("status"), QStringLiteral("completed")},
                              {QStringLiteral("tool_use_id"), QStringLiteral("plan-1")}}));
    // The update time is worked out when the script is built, two minutes back: at 10:02:00 UTC it
    // reads 10:00:00.
    steps.append(published(QStringLiteral("work_plan.updated"),
                           {{QStringLiteral("session_id"), kInspectorSession},
                            {QStringLiteral("plan_id"), QStringLiteral("survey-plan")},
                            {QStringLiteral("revision"), 1},
                            {QStringLiteral("lifecycle"), QStringLiteral("active")},
                            {QStringLiteral("explanation"),
                             QStringLiteral("The sheet waits for the approval to write it.")},
                            {QStringLiteral("updated_at"),
                             QDateTime::currentDateTimeUtc().addSecs(-120).toString(Qt::ISODate)},
                            {QStringLiteral("steps"), plan}}));
    const QString reply =
            QStringLiteral(
                    "Signups grew every month of the quarter; the chart shows the trend:\n\n"
                    "![Monthly signups](%1)\n\n"
                    "The full write-up is in the report, and the figures are in the sheet.\n\n"
                    "## Sources\n"
                    "[1] Survey results 2026 (https://research.example.org/survey-2026)\n"
                    "[2] Signup dashboard (https://metrics.example.com/signups)\n")
                    .arg(chartURL);
    steps.append(sampleEvent(QStringLiteral("delta"), {{QStringLiteral("text"), reply}}));
    // The arguments are JSON carried as text, not a nested object, and name the same path as the
    // sheet deliverable below.
    steps.append(
            sampleEvent(QStringLiteral("approval"),
                        {{QStringLiteral("request_id"), QStringLiteral("sheet-write")},
                         {QStringLiteral("tool"), QStringLiteral("file_write")},
                         {QStringLiteral("args"), QStringLiteral("{\"path\":\"%1\"}").arg(sheet)},
                         {QStringLiteral("flags"), QJsonArray()}}));
    // The id "report" is also what the preview case at the end opens, so the two must change
    // together.
    steps.append(published(
            QStringLiteral("deliverable"),
            deliverable(QStringLiteral("report"), report, QStringLiteral("text/markdown"))));
    steps.append(published(
            QStringLiteral("deliverable"),
            deliverable(
                    QStringLiteral("sheet"), sheet,
                    QStringLiteral(
                            "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"))));
    // Repeats the whole reply already sent as the delta; both use one variable, so the texts
    // cannot drift apart.
    steps.append(sampleEvent(QStringLiteral("done"),
                             {{QStringLiteral("reply"), reply},
                              {QStringLiteral("session_id"), kInspectorSession},
                              {QStringLiteral("agent"), QStringLiteral("main")}}));
    return steps;
}

// Gives the first descendant of the type, or null if the window is gone or has none. The guarded
// pointer turns null if the object is deleted during a later wait.
template<typename T>
QPointer<T> findInInspectorWindow(const QPointer<QObject> &window)
{
    return window ? QPointer<T>(window->findChild<T *>()) : QPointer<T>();
}

} // namespace

// An empty "open" stops after the turn. "preview", "artifacts" and "image" each pick something to
// show, and any other text just toggles the inspector. The arguments are taken by value, so the
// coroutine keeps its own copies across its waits.
QCoro::Task<> playInspectorSample(QPointer<DaemonChatViewModel> model, int controlPort,
                                  QPointer<QObject> window, QString open)
{
    using namespace std::chrono_literals;
    QPointer<DaemonChatView> view = findInInspectorWindow<DaemonChatView>(window);
    if (!view || !window)
        co_return;
    // The application's picture caches, as the main window gives them.
    auto *images = new ResourceThumbnailCache(window);
    auto *files = new DeliverableThumbnailCache(window);
    view->setResourceCaches(images, files);
    auto *server = new ChartServer(window);
    // A QTemporaryDir is no QObject and cannot have the window as parent, so the destroyed signal
    // deletes it, which also removes the files inside.
    auto *folder = new QTemporaryDir();
    QObject::connect(window, &QObject::destroyed, [folder] { delete folder; });
    // Canonical paths: the model takes deliverables only by those.
    const QString root = QDir(folder->path()).canonicalPath();
    const QString report = root + QStringLiteral("/signup-report.md");
    const QString sheet = root + QStringLiteral("/signups.xlsx");
    writeFile(report,
              "# Signup report\n\nSignups rose **38 %** over the quarter.\n\n"
              "| Month | Signups |\n|---|---|\n| July | 1,204 |\n| August | 1,377 |\n"
              "| September | 1,662 |\n\n## What drove it\n\n- The shorter onboarding flow\n"
              "- Two partner newsletters in August\n\n> The survey had 412 answers.\n");
    writeFile(sheet, QByteArray("PK\x03\x04", 4) + QByteArray(256, '\0'));

    QCoro::Task<> selecting = selectMainAgentAndSend(model, QString());
    co_await std::move(selecting);
    // The model may have been deleted during the wait; the guarded pointer is null then.
    if (!model)
        co_return;
    model->setSupportsConversationContextActions(true);
    // Lives in the coroutine's frame, so it stays valid while the post below is awaited.
    QNetworkAccessManager network;
    const QString chartURL =
            QStringLiteral("http://127.0.0.1:%1/signups.png").arg(server->serverPort());
    const QJsonObject script {{QStringLiteral("steps"), inspectorTurn(chartURL, report, sheet)}};
    // The script is posted and awaited before the message goes out, so that the turn finds its
    // steps ready.
    QCoro::Task<> scripting = postSampleControl(network, controlPort,
                                                QStringLiteral("/control/turns/script"), script);
    co_await std::move(scripting);
    if (!model)
        co_return;
    auto sending = model->turnRunner()->sendMessage(QStringLiteral("Write up the signup survey"));
    co_await std::move(sending);
    // A fixed pause, not a signal, gives the events time to arrive before the inspector is shown.
    co_await QCoro::sleepFor(800ms);
    if (!view || open.isEmpty())
        co_return;
    view->toggleInspector();
    co_await QCoro::sleepFor(400ms);
    if (!view || !window)
        co_return;
    if (open == u"preview")
        view->previewResource(QStringLiteral("report"));
    // Looked up only now, after the toggle and the pause. The preview case above goes through the
    // view and does not need it.
    const QPointer<TaskInspectorHost> host = findInInspectorWindow<TaskInspectorHost>(window);
    if (!host)
        co_return;
    ResourcesInspectorModel *inspector = host->inspector();
    if (open == u"artifacts")
        inspector->setSelectedSection(InspectorSection::artifacts);
    if (open == u"image") {
        // The picture has no id set in the script, so the first resource of kind image is taken.
        // If there is none, nothing more is opened.
        for (const SessionResource &r : inspector->resources()) {
            if (r.kind == SessionResource::Kind::image) {
                inspector->openResource(r.id);
                break;
            }
        }
    }
}

} // namespace vantor::app
