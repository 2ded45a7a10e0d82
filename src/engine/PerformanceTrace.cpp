/*
 * Formats one trace event as a single line of JSON ending in a newline. The detail text is
 * flattened first, then the timestamp and the text fields are checked, and only then is the object
 * written by hand in a fixed key order. An event that fails the check gives a fixed error record
 * instead, so the caller gets one complete line either way.
 */
#include "engine/PerformanceTrace.h"

#include <initializer_list>

namespace vantor::DadezizPerfTraceFormatter {

namespace {

// JSON string with the usual escapes, "/" included.
void appendJsonString(QString &out, const QString &text)
{
    out += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            out += u"\\\"";
            break;
        case u'\\':
            out += u"\\\\";
            break;
        case u'/':
            out += u"\\/";
            break;
        case u'\b':
            out += u"\\b";
            break;
        case u'\f':
            out += u"\\f";
            break;
        case u'\n':
            out += u"\\n";
            break;
        case u'\r':
            out += u"\\r";
            break;
        case u'\t':
            out += u"\\t";
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QChar(u'0'));
            else
                out += c;
        }
    }
    out += u'"';
}

} // namespace

QString line(const DadezizPerfTraceEvent &event)
{
    QString detail = event.detail;
    // The pair goes first so that a Windows line end becomes one space: "a\r\nb" gives "a b",
    // where the two single replacements alone would give two spaces.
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
                // A proper pair is stepped over as a unit. A high surrogate at the very end, or a
                // low one without a high one before it, falls to the next branch and fails the
                // text.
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
    appendJsonString(out, detail);
    out += u",\"elapsed_ms\":"_qs + QString::number(event.elapsedMilliseconds);
    out += u",\"phase\":"_qs;
    appendJsonString(out, event.phase);
    out += u",\"session_key\":"_qs;
    appendJsonString(out, event.sessionKey);
    out += u",\"timestamp\":"_qs;
    // Converted to UTC before the literal Z is added, with fractions of a second dropped:
    // 10:15:30.900 at +02:00 is written as 08:15:30Z.
    appendJsonString(out, event.timestamp.toUTC().toString(u"yyyy-MM-dd'T'HH:mm:ss'Z'"_qs));
    out += u",\"trace_id\":"_qs;
    appendJsonString(out, event.traceID);
    out += u"}\n"_qs;
    return out;
}

} // namespace vantor::DadezizPerfTraceFormatter
