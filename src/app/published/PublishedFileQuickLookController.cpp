/*
 * Shows one local file at a time in a preview window and fills in its content as that becomes
 * ready. show() clears the old content, announces the loading state and starts loadContent(),
 * which reads type, size and text in a worker pool and then asks for a picture or an icon. The
 * results are published together in one contentChanged. A generation number, raised by show() and
 * close(), ties each load to the file it was started for, so a late result is dropped.
 */
#include "app/published/PublishedFileQuickLookController.h"

#include "app/published/PublishedFilesPageState.h"
#include "platform/Thumbnails.h"
#include "platform/WebBrowser.h"
#include "platform/WorkerPool.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPointer>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>

namespace vantor::app {

namespace {

struct QuickLookFileFacts
{
    QString mimeName;
    qint64 size = 0;
    // None for a type that is not text, a file that cannot be opened and bytes that are not valid
    // UTF-8. An empty file of a text type gives an empty string, which still counts as text.
    std::optional<QString> text;
};

// Off the main thread: the type, the size and, for text, its first MiB when
// that is valid UTF-8 (a character cut at the end is dropped, not refused).
QuickLookFileFacts readQuickLookFacts(const QString &path)
{
    QuickLookFileFacts facts;
    const QFileInfo info(path);
    facts.size = info.size();
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(path);
    facts.mimeName = mime.name();
    const bool textual = mime.inherits(QStringLiteral("text/plain"))
            || mime.name().startsWith(u"text/") || mime.name() == u"application/json";
    if (!textual)
        return facts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return facts;
    QByteArray bytes = file.read(PublishedFileQuickLookController::textByteLimit);
    const bool cut = !file.atEnd();
    if (cut) {
        // Back off a split character at the cut.
        qsizetype end = bytes.size();
        // Up to 4 continuation bytes (10xxxxxx) are skipped to find the lead byte. With the cut
        // inside "€" (E2 82 AC) after E2 82, back is 1, the byte before it is E2, and both go. An
        // ASCII ending leaves back at 0 and nothing is removed.
        qsizetype back = 0;
        while (back < 4 && end - back - 1 >= 0 && (uchar(bytes.at(end - back - 1)) & 0xC0) == 0x80)
            ++back;
        if (end - back - 1 >= 0 && uchar(bytes.at(end - back - 1)) >= 0xC0)
            bytes.truncate(end - back - 1);
    }
    // Stateless makes an incomplete sequence at the end an error instead of something kept for a
    // next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion to QString is what runs the decoder, so it must come before hasError().
    QString decoded = decoder.decode(bytes);
    if (!decoder.hasError())
        facts.text = std::move(decoded);
    return facts;
}

} // namespace

PublishedFileQuickLookController::PublishedFileQuickLookController(QObject *parent)
    : QObject(parent)
{
}

QString PublishedFileQuickLookController::fileName() const
{
    return m_previewURL.isEmpty() ? QString() : QFileInfo(m_previewURL.toLocalFile()).fileName();
}

void PublishedFileQuickLookController::show(const QUrl &fileURL)
{
    m_previewURL = fileURL;
    m_kind = QStringLiteral("loading");
    m_imageSource.clear();
    m_text.clear();
    m_tableRows.setTable({});
    m_sizeText.clear();
    m_iconSource.clear();
    Q_EMIT previewChanged();
    Q_EMIT contentChanged();
    Q_EMIT raiseRequested();
    // The raised number makes a load still running for the earlier file fail its check. The
    // returned task can be dropped: the coroutine runs on by itself.
    loadContent(fileURL, ++m_generation);
}

std::optional<QList<QStringList>> PublishedFileQuickLookController::tableOf(const QString &text,
                                                                            bool tab)
{
    const QChar separator = tab ? u'\t' : u',';
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    bool rowFull = false;
    const auto endCell = [&] {
        if (row.size() < tableColumnLimit)
            row.append(cell);
        cell.clear();
    };
    const auto endRow = [&] {
        endCell();
        // A blank line arrives here as one empty cell and is left out.
        if (!(row.size() == 1 && row.first().isEmpty()))
            rows.append(row);
        row.clear();
        rowFull = rows.size() >= tableRowLimit;
    };
    for (qsizetype i = 0; i < text.size() && !rowFull; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Inside quotes a doubled quote adds one quote and a lone one ends the quoting: "a
            // ""b"", c",d gives the two cells a "b", c and d.
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                cell += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == u'"' && cell.isEmpty()) {
            quoted = true;
        } else if (c == separator) {
            endCell();
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            endRow();
        } else {
            cell += c;
        }
    }
    if (!rowFull && (!cell.isEmpty() || !row.isEmpty()))
        endRow();
    if (rows.isEmpty() || rows.first().size() < 2)
        return std::nullopt;
    return rows;
}

void PublishedFileQuickLookController::close()
{
    if (m_previewURL.isEmpty())
        return;
    m_previewURL.clear();
    // A load still running must not fill in content for a window that shows nothing.
    ++m_generation;
    Q_EMIT previewChanged();
}

void PublishedFileQuickLookController::openWithDefaultApplication() const
{
    if (m_previewURL.isLocalFile())
        platform::WebBrowser::shared().open(m_previewURL);
}

QCoro::Task<> PublishedFileQuickLookController::loadContent(QUrl fileURL, quint64 generation)
{
    // The controller may be destroyed while the coroutine waits, so after a wait its members are
    // reached through self, once that is checked. The parameters are values because a reference
    // could dangle by then.
    QPointer<PublishedFileQuickLookController> self(this);
    const QString path = fileURL.toLocalFile();
    QFuture<QuickLookFileFacts> reading =
            QtConcurrent::run(&platform::workerPool(), [path] { return readQuickLookFacts(path); });
    const QuickLookFileFacts facts = co_await reading;
    if (!self || self->m_generation != generation)
        co_return;

    QString image;
    QString icon;
    if (facts.mimeName.startsWith(u"image/")) {
        QCoro::Task<std::optional<QImage>> decoding =
                ThumbnailGenerator::thumbnailImage(fileURL, imagePixelSize);
        const std::optional<QImage> picture = co_await std::move(decoding);
        if (picture)
            image = ThumbnailGenerator::pngDataAddress(*picture);
    } else if (facts.mimeName == u"application/pdf") {
        QCoro::Task<std::optional<QByteArray>> rendering =
                ThumbnailGenerator::thumbnailData(fileURL, imagePixelSize);
        const std::optional<QByteArray> png = co_await std::move(rendering);
        if (png)
            image = u"data:image/png;base64,"_qs + QString::fromLatin1(png->toBase64());
    }
    // A picture or PDF that gave no image shows its text if it has any, else an icon like other
    // files.
    if (image.isEmpty() && !facts.text) {
        QCoro::Task<std::optional<QByteArray>> iconing =
                ThumbnailGenerator::thumbnailData(fileURL, 128);
        const std::optional<QByteArray> png = co_await std::move(iconing);
        if (png)
            icon = u"data:image/png;base64,"_qs + QString::fromLatin1(png->toBase64());
    }
    // The waits for a thumbnail leave time for another show() or close(), so the check is repeated
    // before anything is written.
    if (!self || self->m_generation != generation)
        co_return;
    self->m_sizeText = PublishedFilesPageState::formatSize(facts.size);
    if (!image.isEmpty()) {
        self->m_kind = QStringLiteral("image");
        self->m_imageSource = image;
    } else if (facts.text) {
        // A table reads as one, as the system's preview shows it; its text
        // stays for the copy.
        const bool tab = facts.mimeName == u"text/tab-separated-values";
        std::optional<QList<QStringList>> table;
        if (tab || facts.mimeName == u"text/csv")
            table = tableOf(*facts.text, tab);
        self->m_kind = table ? QStringLiteral("table") : QStringLiteral("text");
        self->m_text = *facts.text;
        if (table)
            self->m_tableRows.setTable(*table);
    } else {
        self->m_kind = QStringLiteral("file");
        self->m_iconSource = icon;
    }
    Q_EMIT self->contentChanged();
    Q_EMIT self->contentLoaded();
}

} // namespace vantor::app
