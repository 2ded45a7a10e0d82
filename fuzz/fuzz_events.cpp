// The strict JSON reader behind the turn stream's and the global stream's
// event decoders. Input: the event name, a line feed, then the data.
#include "FuzzInput.h"

#include "engine/client/DaemonClient.h"
#include "engine/streams/EventStreamClient.h"
#include "engine/streams/StreamEvent.h"

#include <QDateTime>

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = vantor::fuzz::text(data, size);
    const qsizetype newline = input.indexOf(u'\n');
    const QString name = newline < 0 ? input : input.left(newline);
    const QString payload = newline < 0 ? QString() : input.mid(newline + 1);
    static const QDateTime now = QDateTime::fromSecsSinceEpoch(1750000000, Qt::UTC);
    try {
        (void)vantor::DaemonClient::decodeStreamEvent(name, payload);
    } catch (const std::exception &) {
    }
    try {
        (void)vantor::EventStreamClient::decodeEvent(name, payload, now);
    } catch (const std::exception &) {
    }
    return 0;
}
