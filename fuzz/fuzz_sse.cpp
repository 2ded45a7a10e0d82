// The server-sent-event reader of every engine stream, fed the input in
// pieces whose sizes come from the input itself, then finished.
#include "FuzzInput.h"

#include "core/SSEParser.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the chunk size, so that line ends and "\r\n"
    // pairs fall on chunk borders too, and on the borders of the blocks a
    // chunk is scanned in.
    const qsizetype chunk = 1 + data[0] % 160;
    const QByteArray body = vantor::fuzz::bytes(data + 1, size - 1);
    vantor::SSEParser::Stream stream;
    QList<vantor::SSEParser::Event> events;
    bool failed = false;
    try {
        for (qsizetype at = 0; at < body.size(); at += chunk)
            stream.feed(QByteArrayView(body.constData() + at, qMin(chunk, body.size() - at)),
                        events);
        stream.finish(events);
    } catch (const std::exception &) {
        // A typed error (an oversized event) ends the stream; that is fine.
        failed = true;
    }
    for (const auto &event : events) {
        if (event.event.isEmpty())
            __builtin_trap(); // an event always has a type
    }
    // However the bytes arrive, they give the same events.
    if (!failed) {
        vantor::SSEParser::Stream whole;
        QList<vantor::SSEParser::Event> wholeEvents;
        try {
            whole.feed(body, wholeEvents);
            whole.finish(wholeEvents);
        } catch (const std::exception &) {
            __builtin_trap(); // refused whole, read in pieces
        }
        if (wholeEvents != events)
            __builtin_trap();
    }
    return 0;
}
