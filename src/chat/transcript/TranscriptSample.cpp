/*
 * Builds a fixed conversation and shows it in a window of its own, with no engine behind it.
 * fixture() draws a picture to disk and assembles five messages, load() puts them and the
 * providers into a host, and showWindow() creates the host, loads it and then starts the QML view.
 * The messages are therefore in the model before the page exists. The host belongs to the window,
 * and both go when the window is hidden or closed.
 */
#include "chat/transcript/TranscriptSample.h"

#include "chat/transcript/TranscriptHost.h"
#include "design/theme/Theme.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QQuickView>
#include <QScreen>

namespace vantor::TranscriptSample {

namespace {

// A constant in UTC, so the messages carry the same times on each run; the other times are offsets
// from it.
const QDateTime kStart = QDateTime(QDate(2026, 3, 12), QTime(9, 41), Qt::UTC);

// A whiteboard photo: sticky notes and arrows on a light board.
QString drawWhiteboard(const QString &folder)
{
    QImage image(960, 640, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient board(0, 0, 960, 640);
    board.setColorAt(0, QColor(0xf7, 0xf6, 0xf2));
    board.setColorAt(1, QColor(0xe8, 0xe6, 0xdf));
    // A new QImage holds undefined pixels, so the fill has to cover the whole picture before
    // anything else is drawn.
    painter.fillRect(image.rect(), board);
    const QColor notes[] = {QColor(0xff, 0xe0, 0x82), QColor(0xa5, 0xd8, 0xff),
                            QColor(0xb2, 0xf2, 0xbb), QColor(0xff, 0xc9, 0xc9)};
    const QString labels[] = {QStringLiteral("Export"), QStringLiteral("Convert"),
                              QStringLiteral("Verify"), QStringLiteral("Cut over")};
    QFont font(QStringLiteral("DejaVu Sans"), 26, QFont::Bold);
    painter.setFont(font);
    // Notes are 170 wide and 220 apart, leaving gaps of 50; the last one spans 730 to 900 of the
    // 960 pixels. Odd ones sit 40 lower.
    for (int i = 0; i < 4; ++i) {
        const QRectF note(70 + i * 220, 220 + (i % 2) * 40, 170, 150);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 30));
        // The shadow is the same shape moved by (4, 6); it has to be drawn before the note that
        // covers most of it.
        painter.drawRoundedRect(note.translated(4, 6), 6, 6);
        painter.setBrush(notes[i]);
        painter.drawRoundedRect(note, 6, 6);
        painter.setPen(QColor(0x33, 0x33, 0x33));
        painter.drawText(note, Qt::AlignCenter, labels[i]);
        // Three arrows join four notes, so the last note starts none.
        if (i < 3) {
            QPen arrow(QColor(0x44, 0x44, 0x55), 5, Qt::SolidLine, Qt::RoundCap);
            painter.setPen(arrow);
            // For the first note the centre is (155, 295), so the arrow runs from (250, 295), 10
            // past the note's right edge, to (290, 335), the middle of the second note's left
            // edge. The sign flips for odd notes because their neighbour sits higher. A change to
            // the spacing above has to be carried over here.
            const QPointF from = note.center() + QPointF(95, 0);
            const QPointF to = from + QPointF(40, (i % 2) ? -40 : 40);
            painter.drawLine(from, to);
        }
    }
    painter.setPen(QColor(0x2b, 0x4a, 0x8a));
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 34, QFont::Bold));
    painter.drawText(QRectF(60, 60, 840, 80), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Billing DB migration — Q2"));
    // The painter has to let go of the image before it is written out.
    painter.end();
    // Saving an image does not create folders, so missing ones are made first.
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/whiteboard.png");
    image.save(path, "PNG");
    return path;
}

User agent()
{
    return User {QStringLiteral("atlas"), QStringLiteral("Atlas"), std::nullopt, true};
}

} // namespace

Fixture fixture(const QString &imageFolder)
{
    Fixture f;
    // Set before the messages are built: messages and requests below take their ids from these
    // fields, so a caller can look for the same ids in the page.
    f.userMessageID = QStringLiteral("sample-1");
    f.replyMessageID = QStringLiteral("sample-2");
    f.toolMessageID = QStringLiteral("sample-3");
    f.approvalRequestID = QStringLiteral("approval-7");
    f.questionRequestID = QStringLiteral("question-3");

    // Drawn first, because the attachment below reads its size from the finished file.
    const QString imagePath = drawWhiteboard(imageFolder);
    Message user;
    user.id = f.userMessageID;
    user.channelID = QStringLiteral("session-sample");
    user.author = User {QStringLiteral("local"), QStringLiteral("You"), std::nullopt, true};
    user.content = QStringLiteral(
            "Here's the whiteboard from this morning. Can you turn it into a migration plan "
            "for the billing database?");
    user.timestamp = kStart;
    Attachment picture;
    picture.id = QStringLiteral("att-whiteboard");
    picture.kind = Attachment::Kind::image;
    picture.filename = QStringLiteral("whiteboard.png");
    picture.mimeType = QStringLiteral("image/png");
    picture.byteSize = QFileInfo(imagePath).size();
    picture.filePath = imagePath;
    user.attachments = QList<Attachment> {picture};

    Message reply;
    reply.id = f.replyMessageID;
    reply.channelID = user.channelID;
    reply.author = agent();
    reply.timestamp = kStart.addSecs(40);
    reply.content = QStringLiteral(
            "## Migration plan\n\n"
            "Four stages, each one reversible: **export** a consistent snapshot, **convert** "
            "amounts to integer cents, **verify** counts and totals [1], then **cut over** in "
            "the Sunday window [2].\n\n"
            "```bash\n"
            "pg_dump --snapshot=\"$SNAPSHOT\" -t invoices -t payments billing > billing.sql\n"
            "psql billing_v2 < billing.sql\n"
            "```");
    // Numbers 1 and 2 answer the markers [1] and [2] in the text above, and the key is the id
    // under which the citations are looked up.
    f.citationsByMessage.insert(
            reply.id,
            {ParsedCitation {1, QStringLiteral("Consistent snapshots with pg_dump"),
                             QUrl(QStringLiteral(
                                     "https://www.postgresql.org/docs/current/app-pgdump.html"))},
             ParsedCitation {
                     2, QStringLiteral("Maintenance windows — platform handbook"),
                     QUrl(QStringLiteral("https://handbook.example.com/ops/maintenance"))}});

    Message tools;
    tools.id = f.toolMessageID;
    tools.channelID = user.channelID;
    tools.author = agent();
    tools.timestamp = kStart.addSecs(55);
    ToolBlockSnapshot block;
    block.id = QStringLiteral("block-1");
    // The block starts at 50 seconds, after the reply at 40 and before its own message at 55,
    // which keeps the story in order.
    block.startedAt = kStart.addSecs(50);
    // One completed and one running entry, so that both states appear in the same block.
    block.tools = {
            ToolEntrySnapshot {QStringLiteral("t1"), QStringLiteral("file_read"),
                               ToolRunStatus::completed, 0.4, false,
                               QStringLiteral("migrations/0042_billing.sql"), std::nullopt,
                               std::nullopt},
            ToolEntrySnapshot {QStringLiteral("t2"), QStringLiteral("bash"), ToolRunStatus::running,
                               std::nullopt, false, QStringLiteral("pg_dump --schema-only billing"),
                               std::nullopt, std::nullopt},
    };
    tools.toolBlock = block;

    Message approval;
    approval.id = QStringLiteral("sample-4");
    approval.channelID = user.channelID;
    approval.author = agent();
    approval.timestamp = kStart.addSecs(70);
    AgentAction approvalAction;
    approvalAction.type = AgentAction::ActionType::approval;
    approvalAction.label = QStringLiteral("Approval needed");
    approvalAction.approval = ApprovalInfo {f.approvalRequestID,
                                            QStringLiteral("bash"),
                                            QStringLiteral("psql billing_v2 < billing.sql"),
                                            {}};
    approval.agentAction = approvalAction;

    Message question;
    question.id = QStringLiteral("sample-5");
    question.channelID = user.channelID;
    question.author = agent();
    question.timestamp = kStart.addSecs(80);
    AgentAction questionAction;
    questionAction.type = AgentAction::ActionType::question;
    questionAction.label = QStringLiteral("Question");
    QuestionInfo info;
    info.requestID = f.questionRequestID;
    // The values are matched to members by position, so a change to the order of members in
    // Question or QuestionOption has to be repeated here.
    info.questions = {Question {
            QStringLiteral("window"),
            QStringLiteral("Cut-over"),
            QStringLiteral("When should the cut-over happen?"),
            false,
            true,
            {QuestionOption {QStringLiteral("Sunday 02:00"),
                             QStringLiteral("The regular maintenance window"), std::nullopt, true},
             QuestionOption {QStringLiteral("Tonight"),
                             QStringLiteral("Sooner, with a short announced downtime"),
                             std::nullopt, false}}}};
    questionAction.question = info;
    question.agentAction = questionAction;

    // Oldest first, as showMessages() expects; the offsets rise through 0, 40, 55, 70 and 80
    // seconds.
    f.messages = {user, reply, tools, approval, question};
    return f;
}

void load(TranscriptHost &host, const Fixture &fixture)
{
    MessageWebViewModel &model = host.model();
    // The provider keeps its own copy, since the fixture may be gone when the page asks: in
    // showWindow() it is a local variable. An id without citations yields an empty list.
    const auto citations = fixture.citationsByMessage;
    model.citationsProvider = [citations](const QString &id) { return citations.value(id); };
    model.canRetryProvider = [](const QString &) { return true; };
    model.canBranchProvider = [](const QString &) { return true; };
    // A fresh host has shown no generation yet, so 1 counts as a new conversation. Loading another
    // fixture into the same host uses 1 again and is planned as a change to the present one.
    host.showMessages(fixture.messages, 1);
}

QQuickWindow *showWindow(QQmlEngine &engine)
{
    // The engine is borrowed, not owned: it has to outlive the window.
    auto *window = new QQuickView(&engine, nullptr);
    // As a child of the window, the host lives exactly as long as the view that uses its model.
    auto *host = new TranscriptHost(platform::Clock::system(), window);
    window->setTitle(QStringLiteral("Vantor Dadeziz — Transcript sample"));
    window->setResizeMode(QQuickView::SizeRootObjectToView);
    // As tall as the screen allows: the whole sample in one view.
    const QRect screen = window->screen() ? window->screen()->availableGeometry() : QRect();
    // A screen 1080 high gives 1080, one 2000 high gives 1400; with no known screen the height is
    // 1000.
    window->resize(1200, screen.isValid() ? qMin(screen.height(), 1400) : 1000);
    const Fixture sample =
            fixture(platform::Paths::tempDir() + QStringLiteral("/transcript-sample"));
    load(*host, sample);
    // The sample opens at its first message.
    QObject::connect(host, &TranscriptHost::ready, host, [host] {
        // Looked up at the time of the signal, as the model can be without a coordinator.
        if (host->model().coordinator)
            host->model().coordinator->evaluateJavaScript(QStringLiteral("window.scrollTo(0, 0)"));
    });
    // Initial properties are applied while the root object is created, so they have to be set
    // before the source.
    window->setInitialProperties(
            {{QStringLiteral("webViewModel"), QVariant::fromValue(&host->model())}});
    window->setSource(QUrl(QStringLiteral("qrc:/Vantor/Chat/transcript/MessageWebView.qml")));
    QObject::connect(window, &QWindow::visibleChanged, window, [window](bool visible) {
        if (!visible)
            window->deleteLater();
    });
    window->show();
    return window;
}

} // namespace vantor::TranscriptSample
