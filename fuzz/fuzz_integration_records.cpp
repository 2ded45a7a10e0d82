// The integrations broker's answers as the engine client reads them. Input:
// one byte choosing the record (a connection list, one connection, a
// connect answer) or, from 0xC0, a refused connect with parameters whose
// status the next two bytes give; then the body.
//
// Checked: a body that does not read fails with the reader's typed error
// only; a record read back from its own text is the same record; a refusal
// never throws while it is made, keeps its status, and always describes
// itself.
#include "FuzzInput.h"

#include "engine/client/DaemonClient.h"
#include "engine/records/IntegrationRecords.h"

#include <QJsonDocument>

namespace {

using namespace vantor;

template<typename T>
void roundTrip(const T &record)
{
    const QByteArray once = QJsonDocument(record.toJson()).toJson(QJsonDocument::Compact);
    try {
        if (!(engine::decodeBody<T>(once) == record))
            __builtin_trap(); // written and read again, it changed
    } catch (const vantor::Error &) {
        __builtin_trap(); // what the record wrote, it cannot read
    }
}

void answer(uint8_t choice, const QByteArray &body)
{
    try {
        switch (choice % 3) {
        case 0:
            for (const IntegrationConnection &connection : decodeIntegrationConnections(body))
                roundTrip(connection);
            break;
        case 1:
            roundTrip(engine::decodeBody<IntegrationConnection>(body));
            break;
        default:
            roundTrip(engine::decodeBody<IntegrationConnectResponse>(body));
            break;
        }
    } catch (const vantor::Error &) {
        // the route fails with the reader's typed error
    }
}

void refusal(int status, const QByteArray &body)
{
    const IntegrationConnectError error = IntegrationConnectError::fromAnswer(status, body);
    if (error.status() != status || error.errorDescription().isEmpty())
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vantor::fuzz::answerOrRefusal(data, size, answer, refusal);
    return 0;
}
