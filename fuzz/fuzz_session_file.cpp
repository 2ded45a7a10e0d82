// The reader of the engine's session files on disk.
#include "FuzzInput.h"

#include "engine/history/SessionFile.h"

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
    bool inOrder = true;
    // Each message's outline, handed over once, in file order.
    QList<vantor::OutlinedMessage> outlined;
    vantor::SessionFileOutline::MessageSink sink;
    sink.begin = [&](qsizetype messages) { count = messages; };
    sink.each = [&](qsizetype index, vantor::OutlinedMessage &&message,
                    const vantor::MessageMeta *) {
        if (index < 0 || index >= count)
            __builtin_trap();
        inOrder = inOrder && index == handed++;
        outlined.append(std::move(message));
    };
    try {
        outline = vantor::SessionFileOutline::decode(bytes, sink);
    } catch (const std::exception &) {
    }
    if (file.has_value() != outline.has_value())
        __builtin_trap();
    if (!file)
        return 0;
    if (!inOrder || handed != file->messages.size() || count != file->messages.size()
        || outline->messageCount() != file->messages.size())
        __builtin_trap();
    // The outline says of each message what its full reading says.
    for (qsizetype i = 0; i < file->messages.size(); ++i) {
        const vantor::RawMessage &message = file->messages[i];
        if (outlined[i].role != message.role || outlined[i].text != message.content.displayText()
            || outlined[i].assistant != (message.role == u"assistant")
            || outlined[i].user != (message.role == u"user"))
            __builtin_trap();
    }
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
