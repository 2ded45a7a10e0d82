#include "engine/supervisor/EngineStartFailure.h"

namespace vantor {

void ErrorTail::append(const QByteArray &bytes)
{
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) {
            // An unfinished line keeps only what could be shown of it.
            m_partial += bytes.mid(start, qMax<qsizetype>(0, maxLineLength - m_partial.size()));
            return;
        }
        m_partial += bytes.mid(
                start, qMax<qsizetype>(0, qMin(end - start, maxLineLength - m_partial.size())));
        push(std::exchange(m_partial, {}));
        start = end + 1;
    }
}

void ErrorTail::push(QByteArray line)
{
    if (line.endsWith('\r'))
        line.chop(1);
    m_lines.append(std::move(line));
    if (m_lines.size() > maxLines)
        m_lines.removeFirst();
}

QStringList ErrorTail::lines() const
{
    QStringList out;
    for (const QByteArray &line : m_lines)
        out.append(QString::fromUtf8(line));
    if (!m_partial.isEmpty())
        out.append(QString::fromUtf8(m_partial));
    while (out.size() > maxLines)
        out.removeFirst();
    return out;
}

} // namespace vantor
