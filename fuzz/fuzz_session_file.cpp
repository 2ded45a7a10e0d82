// The reader of the engine's session files on disk.
#include "FuzzInput.h"

#include "engine/history/SessionFile.h"

#include <atomic>
#include <exception>
#include <optional>
#include <vector>

// The outline that opening a session reads must refuse exactly the files
// that the full decoding refuses, and give the same messages in full.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = vantor::fuzz::bytes(data, size);
    std::optional<vantor::SessionFile> file;
    try {
        file = vantor::SessionFile::decode(bytes);
    } catch (const std::exception &) {
        // A file that does not read fails as a whole; that is the contract.
    }
    std::optional<vantor::SessionFileOutline> outline;
    qsizetype count = 0;
    qsizetype handed = 0;
    std::atomic<qsizetype> read {0};
    bool inOrder = true;
    // Each message is read once, on whichever thread, before it is handed over.
    std::vector<std::atomic<int>> reads;
    vantor::SessionFileOutline::MessageSink sink;
    sink.begin = [&](qsizetype messages) {
        count = messages;
        reads = std::vector<std::atomic<int>>(size_t(messages));
    };
    sink.read = [&](qsizetype index, const vantor::RawMessage &) {
        if (index < 0 || index >= count)
            __builtin_trap();
        ++read;
        ++reads[size_t(index)];
    };
    sink.each = [&](qsizetype index, const vantor::MessageMeta *) {
        inOrder = inOrder && index == handed++ && reads[size_t(index)] == 1;
    };
    try {
        outline = vantor::SessionFileOutline::decode(bytes, sink);
    } catch (const std::exception &) {
    }
    if (file.has_value() != outline.has_value())
        __builtin_trap();
    if (!file)
        return 0;
    if (!inOrder || handed != file->messages.size() || read != handed
        || count != file->messages.size() || outline->messageCount() != file->messages.size())
        __builtin_trap();
    QList<qsizetype> all;
    for (qsizetype i = 0; i < file->messages.size(); ++i)
        all.append(i);
    const QHash<qsizetype, vantor::RawMessage> full = outline->messages(all);
    for (qsizetype i = 0; i < file->messages.size(); ++i)
        if (full.value(i) != file->messages[i])
            __builtin_trap();
    if (outline->file().messageMeta != file->messageMeta)
        __builtin_trap();
    return 0;
}
