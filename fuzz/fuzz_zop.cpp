// What the voice feature reads from outside: the voice process's event
// lines, the engine's voice configuration section and the owner lock's pid
// file. Input: one byte choosing the reader (0 event line, 1 voice
// configuration, 2 lock file text), then the bytes it reads.
//
// Checked: nothing throws but the configuration's typed error; an event
// line parses the same way twice; a configuration that reads writes a text
// that reads back as the same record and writes the same text again; a pid
// read from the lock file is the number its text holds.
#include "FuzzInput.h"

#include "core/Json.h"
#include "engine/records/ZopConfig.h"
#include "voice/call/ZopInstanceLock.h"
#include "voice/call/ZopProtocol.h"

#include <QJsonDocument>

namespace {

using namespace vantor;

void eventLine(const QByteArray &text)
{
    const auto event = voice::ZopEvent::parse(text);
    if (voice::ZopEvent::parse(text) != event)
        __builtin_trap();
}

void configuration(const QByteArray &text)
{
    std::optional<ZopConfig> config;
    try {
        config = ZopConfig::fromJson(json::parseObject(text));
    } catch (const vantor::Error &) {
        return;
    }
    const QByteArray once = QJsonDocument(config->toJson()).toJson(QJsonDocument::Compact);
    try {
        const ZopConfig back = ZopConfig::fromJson(json::parseObject(once));
        if (!(back == *config))
            __builtin_trap();
        if (QJsonDocument(back.toJson()).toJson(QJsonDocument::Compact) != once)
            __builtin_trap();
    } catch (const vantor::Error &) {
        __builtin_trap(); // what the record wrote, it cannot read
    }
}

void lockFile(const QByteArray &text)
{
    const auto pid = voice::ZopInstanceLock::parseOwnerPID(text);
    if (!pid)
        return;
    const QString trimmed = QString::fromUtf8(text).trimmed();
    bool ok = false;
    const qint64 number = trimmed.toLongLong(&ok, 10);
    if (!ok || number != *pid)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest = vantor::fuzz::bytes(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0:
        eventLine(rest);
        break;
    case 1:
        configuration(rest);
        break;
    default:
        lockFile(rest);
        break;
    }
    return 0;
}
