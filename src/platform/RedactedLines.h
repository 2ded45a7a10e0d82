#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace vantor::platform {

// `text` as redactSecrets gives it, for a text cut off at its end (a line
// kept only to some length): a link still open where the text was cut (the
// last word holding "://") goes whole, since its user information or query
// may have been cut before the redaction could recognise it.
QString redactSecretsOfCutText(const QString &text);

// The output of a program written to a log or shown as it arrives, in
// pieces, with its secrets cut (redactSecrets): a line is handed on once its
// end has come. A line longer than `maxLineBytes` is handed on at that
// length, ended with `cutMarker`, and the rest of it is dropped up to its
// end, so an output that never ends a line holds a bounded amount of memory.
// Bytes that are no UTF-8 come out as replacement characters.
class RedactedLines
{
public:
    static constexpr qsizetype defaultMaxLineBytes = 16 * 1024;
    // What ends a line cut at its length in a log.
    static constexpr char logCutMarker[] = " \xe2\x80\xa6[cut]";

    explicit RedactedLines(qsizetype maxLineBytes = defaultMaxLineBytes,
                           QByteArrayView cutMarker = logCutMarker);

    // The lines `bytes` ends (with what came before them), each redacted
    // and ended with "\n"; empty while no line has ended.
    QByteArray take(QByteArrayView bytes);
    // What is left of an unfinished line, redacted and ended with "\n";
    // empty when nothing is left. For the program's end.
    QByteArray finish();
    // What finish would give, leaving the unfinished line in place.
    QByteArray pending() const;

private:
    QByteArray redacted(QByteArrayView line, bool cut) const;

    qsizetype m_maxLineBytes;
    QByteArray m_cutMarker;
    QByteArray m_partial;
    // The line went past its length: what follows, up to its end, goes.
    bool m_skipping = false;
};

} // namespace vantor::platform
