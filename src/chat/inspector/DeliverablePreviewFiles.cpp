/*
 * Reads a previewed file in two stages, first its raw bytes under a size limit, then strict UTF-8
 * decoding for the text kinds.
 */
#include "chat/inspector/DeliverablePreviewFiles.h"

#include "chat/inspector/ResourceFileKinds.h"

#include <QStringDecoder>

namespace vantor {

namespace DeliverablePreviewFiles {

std::optional<QByteArray> readPreviewData(const QUrl &fileURL, qint64 maxBytes)
{
    if (!fileURL.isLocalFile())
        return std::nullopt;
    // readPlainFile checks the size before reading and refuses a link put
    // in the file's place.
    return readPlainFile(fileURL.toLocalFile(), maxBytes);
}

std::optional<QString> decodePreviewText(const QByteArray &bytes)
{
    // Stateless makes a sequence cut off at the end an error: the bytes 41 C3 give none, not "A".
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion runs on assignment to QString, so hasError() means something only after this
    // line.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<QString> readPreviewText(const QUrl &fileURL)
{
    const std::optional<QByteArray> bytes = readPreviewData(fileURL, maxTextBytes);
    if (!bytes)
        return std::nullopt;
    return decodePreviewText(*bytes);
}

bool isCancellation(int loadStatus, int errorCode)
{
    // QWebEngineLoadingInfo::LoadStoppedStatus is 1.
    return loadStatus == 1 || errorCode == -3;
}

} // namespace DeliverablePreviewFiles

} // namespace vantor
