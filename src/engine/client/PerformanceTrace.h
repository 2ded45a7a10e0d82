#pragma once

#include <QDateTime>
#include <QString>

namespace vantor {

// One mark of a traced operation on a session.
struct DadezizPerfTraceEvent
{
    QString traceID;
    QString sessionKey;
    QString phase;
    qint64 elapsedMilliseconds = 0;
    QString detail; // line breaks are removed when written
    QDateTime timestamp;

    bool operator==(const DadezizPerfTraceEvent &) const = default;
};

// A trace file holds one self-contained JSON object per line.
namespace DadezizPerfTraceFormatter {
// The event as one line with sorted keys, ending with exactly one "\n".
QString line(const DadezizPerfTraceEvent &event);
} // namespace DadezizPerfTraceFormatter

} // namespace vantor
