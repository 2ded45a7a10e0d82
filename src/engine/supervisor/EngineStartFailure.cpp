/*
 * Turns redacted standard error into a rolling list of lines: append() stores the finished ones,
 * lines() adds the unfinished one to a copy.
 */
#include "engine/supervisor/EngineStartFailure.h"

namespace vantor {

void ErrorTail::append(const QByteArray &bytes)
{
    const QByteArray ended = m_redacted.take(bytes);
    qsizetype start = 0;
    while (start < ended.size()) {
        // Every line handed on ends in "\n".
        const qsizetype end = ended.indexOf('\n', start);
        m_lines.append(QString::fromUtf8(ended.sliced(start, end - start)));
        if (m_lines.size() > maxLines)
            m_lines.removeFirst();
        start = end + 1;
    }
}

QStringList ErrorTail::lines() const
{
    QStringList out = m_lines;
    const QByteArray unfinished = m_redacted.pending();
    if (!unfinished.isEmpty()) {
        // The pending text's last byte is left out; the limit applies again, as this may be line
        // twenty-one.
        out.append(QString::fromUtf8(unfinished.chopped(1)));
        if (out.size() > maxLines)
            out.removeFirst();
    }
    return out;
}

} // namespace vantor
