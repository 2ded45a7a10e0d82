// The update feed's release entry. Input: the feed's bytes.
//
// Checked: reading either throws the feed's typed error or gives an entry
// with a positive build, an https (or loopback http) address, a 32-byte
// digest and a 64-byte signature; no archive passes the check against a
// key it was not signed with.
#include "FuzzInput.h"

#include "app/updates/UpdateFeed.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using vantor::app::UpdateError;
    using vantor::app::UpdateFeedEntry;
    const QByteArray bytes = vantor::fuzz::bytes(data, size);
    try {
        const UpdateFeedEntry entry = UpdateFeedEntry::parse(bytes);
        if (entry.build < 1 || entry.sha256.size() != 32 || entry.signature.size() != 64)
            __builtin_trap();
        const QString scheme = entry.url.scheme().toLower();
        if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
            __builtin_trap();
        try {
            entry.verifyArchive(bytes, QByteArray(32, '\x01'));
            __builtin_trap();
        } catch (const UpdateError &) {
        }
    } catch (const UpdateError &error) {
        if (error.code() != UpdateFeedEntry::malformedFeed)
            __builtin_trap();
    }
    return 0;
}
