#include "engine/client/PerformanceTrace.h"

#include "core/Json.h"

#include <initializer_list>

namespace vantor::DadezizPerfTraceFormatter {

QString line(const DadezizPerfTraceEvent &event)
{
    QString detail = event.detail;
    detail.replace(u"\r\n"_qs, u" "_qs);
    detail.replace(u'\n', u' ');
    detail.replace(u'\r', u' ');

    // A timestamp that cannot be written, or text that is not valid UTF-16
    // (a lone surrogate), would give a line no reader can take.
    const bool validText = [&] {
        for (const QString *text : std::initializer_list<const QString *> {
                     &event.traceID, &event.sessionKey, &event.phase, &detail}) {
            const QString &t = *text;
            for (qsizetype i = 0; i < t.size(); ++i) {
                if (t[i].isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate())
                    ++i;
                else if (t[i].isSurrogate())
                    return false;
            }
        }
        return true;
    }();
    if (!event.timestamp.isValid() || !validText)
        return u"{\"error\":\"dadeziz_perf_trace_encode_failed\"}\n"_qs;

    // Keys in ascending order: detail, elapsed_ms, phase, session_key,
    // timestamp, trace_id.
    QString out = u"{\"detail\":"_qs;
    json::appendJsonString(out, detail);
    out += u",\"elapsed_ms\":"_qs + QString::number(event.elapsedMilliseconds);
    out += u",\"phase\":"_qs;
    json::appendJsonString(out, event.phase);
    out += u",\"session_key\":"_qs;
    json::appendJsonString(out, event.sessionKey);
    out += u",\"timestamp\":"_qs;
    json::appendJsonString(out, event.timestamp.toUTC().toString(u"yyyy-MM-dd'T'HH:mm:ss'Z'"_qs));
    out += u",\"trace_id\":"_qs;
    json::appendJsonString(out, event.traceID);
    out += u"}\n"_qs;
    return out;
}

} // namespace vantor::DadezizPerfTraceFormatter
