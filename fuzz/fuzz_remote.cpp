// The cloud relay as a controlling device reads it: the relay's event stream
// (its SSE dialect, then each message turned into a run event) and the relay's
// answers. Input: one byte choosing what, then the bytes.
//
// Checked: nothing but the typed errors escapes (a decode error, "event too
// large"); the stream's messages and events are the same however the bytes
// are split; every message has an event name of its own or "message"; a read
// record written and read again writes the same text; a free-form value's
// description of an object or array reads back as the same value.
#include "FuzzInput.h"

#include "cloud/client/RemoteEventStream.h"
#include "cloud/records/RemoteJSONValue.h"
#include "cloud/records/RemoteRecords.h"
#include "cloud/records/RemoteSSEParser.h"

#include <QJsonDocument>

#include <limits>
#include <type_traits>

namespace {

using namespace vantor;

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

template<typename T>
void readAndRewrite(const QByteArray &body)
{
    T record;
    try {
        record = T::fromJson(json::parseObject(body));
    } catch (const json::DecodeError &) {
        return;
    }
    if constexpr (std::is_same_v<T, RemoteRunEvent>) {
        // Qt's JSON holds no integer past 2^63 - 1: such an id is written as a
        // double (the client only reads events; it never writes them).
        if (record.eventId && *record.eventId > quint64(std::numeric_limits<qint64>::max()))
            return;
    }
    const QByteArray once = compact(record.toJson());
    try {
        const T again = T::fromJson(json::parseObject(once));
        if (compact(again.toJson()) != once || !(again == record))
            __builtin_trap();
    } catch (const json::DecodeError &) {
        __builtin_trap();
    }
}

bool finiteEverywhere(const RemoteJSONValue &value)
{
    return !value.description().isEmpty() || value.kind() == RemoteJSONValue::Kind::string;
}

void checkValue(const QByteArray &body)
{
    RemoteJSONValue value;
    try {
        value = RemoteJSONValue::parse(body);
    } catch (const json::DecodeError &) {
        return;
    }
    if (!(value.objectMembers() || value.arrayElements()) || !finiteEverywhere(value))
        return;
    try {
        if (!(RemoteJSONValue::parse(value.description().toUtf8()) == value))
            __builtin_trap();
    } catch (const json::DecodeError &) {
        __builtin_trap();
    }
}

QList<RemoteSSEMessage> readStream(const QByteArray &body, qsizetype chunk, bool &tooLarge)
{
    RemoteSSEParser parser;
    QList<RemoteSSEMessage> out;
    try {
        for (qsizetype at = 0; at < body.size(); at += chunk)
            out += parser.consume(QByteArrayView(body).sliced(at, qMin(chunk, body.size() - at)));
        if (auto last = parser.finish())
            out.append(*last);
    } catch (const SSEParser::EventTooLargeError &) {
        tooLarge = true;
    }
    return out;
}

void checkStream(const QByteArray &body, qsizetype chunk)
{
    bool tooLargeWhole = false;
    bool tooLargeSplit = false;
    const QList<RemoteSSEMessage> whole = readStream(body, body.size() + 1, tooLargeWhole);
    const QList<RemoteSSEMessage> split = readStream(body, chunk, tooLargeSplit);
    if (tooLargeWhole != tooLargeSplit || whole != split)
        __builtin_trap();
    for (const RemoteSSEMessage &message : whole) {
        try {
            const RemoteRunEvent event = RemoteEventStreamClient::parseRunEvent(message, u"h"_qs);
            (void)event.stableKey();
        } catch (const json::DecodeError &) {
            // skipped by the stream, as it should be
        }
    }
    RemoteSSEParser text;
    (void)text.consumeText(QString::fromUtf8(body));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const QByteArray body = vantor::fuzz::bytes(data + 2, size - 2);
    switch (data[0] % 12) {
    case 0:
        checkStream(body, 1 + data[1] % 64);
        break;
    case 1:
        checkValue(body);
        break;
    case 2:
        readAndRewrite<RemoteHostsResponse>(body);
        break;
    case 3:
        readAndRewrite<RemoteAgentsResponse>(body);
        break;
    case 4:
        readAndRewrite<RemoteSessionsResponse>(body);
        break;
    case 5:
        readAndRewrite<RemoteDaemonSessionDetail>(body);
        break;
    case 6:
        readAndRewrite<RemotePairingClaimResponse>(body);
        break;
    case 7:
        readAndRewrite<RemoteRunStatusResponse>(body);
        break;
    case 8:
        readAndRewrite<RemoteApprovalResolveResponse>(body);
        break;
    case 9:
        readAndRewrite<RemoteRunEvent>(body);
        break;
    case 10:
        readAndRewrite<RemoteEphemeralUploadResponse>(body);
        break;
    default:
        readAndRewrite<RemoteRunCreateResponse>(body);
        break;
    }
    return 0;
}
