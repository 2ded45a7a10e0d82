/*
 * Turns a stream of bytes into whole lines with their secrets cut, keeping the unfinished line
 * between calls. take() gathers up to the limit in m_partial; once a line passes it, the kept part
 * goes out with the marker and m_skipping drops the rest until a "\n" comes. pending() and
 * finish() both give the unfinished rest, but finish() also resets the state for a new stream.
 */
#include "platform/RedactedLines.h"

#include "platform/LogRedaction.h"

namespace vantor::platform {

QString redactSecretsOfCutText(const QString &text)
{
    QString kept = text;
    qsizetype wordStart = kept.size();
    // Walks back to the last white space. Text that ends in a space has an empty last word, so
    // nothing is dropped.
    while (wordStart > 0 && !kept.at(wordStart - 1).isSpace())
        --wordStart;
    if (QStringView(kept).sliced(wordStart).contains(u"://"))
        kept.truncate(wordStart);
    return redactSecrets(kept);
}

RedactedLines::RedactedLines(qsizetype maxLineBytes, QByteArrayView cutMarker)
    : m_maxLineBytes(qMax<qsizetype>(1, maxLineBytes))
    , m_cutMarker(cutMarker.toByteArray())
{
}

QByteArray RedactedLines::redacted(QByteArrayView line, bool cut) const
{
    if (line.endsWith('\r'))
        line.chop(1);
    const QString text = QString::fromUtf8(line);
    QByteArray out = (cut ? redactSecretsOfCutText(text) : redactSecrets(text)).toUtf8();
    if (cut)
        out += m_cutMarker;
    out += '\n';
    return out;
}

QByteArray RedactedLines::take(QByteArrayView bytes)
{
    QByteArray out;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', start);
        const qsizetype stop = end < 0 ? bytes.size() : end;
        if (!m_skipping) {
            const qsizetype room = m_maxLineBytes - m_partial.size();
            const qsizetype piece = stop - start;
            m_partial += bytes.sliced(start, qMin(piece, room));
            // With a limit of 4, "abcd" stays whole; a fifth byte makes the cut.
            if (piece > room) {
                out += redacted(m_partial, true);
                m_partial.clear();
                m_skipping = true;
            }
        }
        if (end < 0)
            break;
        if (!m_skipping)
            out += redacted(m_partial, false);
        m_partial.clear();
        m_skipping = false;
        start = end + 1;
    }
    return out;
}

QByteArray RedactedLines::pending() const
{
    return m_partial.isEmpty() ? QByteArray() : redacted(m_partial, false);
}

QByteArray RedactedLines::finish()
{
    QByteArray out = pending();
    m_partial.clear();
    m_skipping = false;
    return out;
}

} // namespace vantor::platform
