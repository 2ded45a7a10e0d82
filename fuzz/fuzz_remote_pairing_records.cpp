// The remote pairing answers as DaemonClient reads them. Input: one byte
// choosing the record (a code, the paired list, a revoke), then the body.
//
// Checked: a body that does not read fails with a typed error only; a record
// that reads writes a text that reads back into an equal record and writes
// the same text again.
#include "FuzzInput.h"

#include "engine/client/DaemonClient.h"
#include "engine/records/RemotePairingRecords.h"

#include <QJsonDocument>

namespace {

using namespace vantor;

template<typename T>
void roundTrip(const QByteArray &body)
{
    std::optional<T> record;
    try {
        record = engine::decodeBody<T>(body);
    } catch (const vantor::Error &) {
        return;
    }
    const QByteArray once = QJsonDocument(record->toJson()).toJson(QJsonDocument::Compact);
    try {
        const T again = engine::decodeBody<T>(once);
        if (QJsonDocument(again.toJson()).toJson(QJsonDocument::Compact) != once)
            __builtin_trap(); // written and read again, it changed
    } catch (const vantor::Error &) {
        __builtin_trap(); // what the record wrote, it cannot read
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray body = vantor::fuzz::bytes(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0:
        roundTrip<RemotePairingCodeResponse>(body);
        break;
    case 1:
        roundTrip<RemotePairingsResponse>(body);
        break;
    default:
        roundTrip<RemoteRevokeResponse>(body);
        break;
    }
    return 0;
}
