// The computer-use app policy as the engine answers it: the strict pre-scan
// and the full read. Only the policy's own error or the JSON layer's may
// escape; a policy that reads must satisfy every rule it was checked by, and
// must read exactly as the pre-scan of the bytes followed by the reader
// member by member reads it (the engine's own form is taken straight from
// the parsed document, and a parsed document is pre-scanned on its parsed
// form).
#include "FuzzInput.h"

#include "engine/computeruse/ComputerUseAppPolicy.h"
#include "engine/computeruse/StrictJSONScanner.h"
#include "../tests/support/AppPolicyReference.h"

namespace {

using namespace vantor;

// A read's whole result: the snapshot, or the error's type and text.
struct Outcome
{
    std::optional<ComputerUseAppPolicySnapshot> snapshot;
    int errorType = 0;
    QString message;
    bool operator==(const Outcome &) const = default;
};

template<typename Decode>
Outcome outcomeOf(QByteArrayView bytes, Decode &&decode)
{
    try {
        return {decode(bytes), 0, {}};
    } catch (const ComputerUseAppPolicyWireError &error) {
        return {std::nullopt, 1, error.message()};
    } catch (const json::DecodeError &error) {
        return {std::nullopt, 2, error.message()};
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::bytes(data, size);
    const Outcome outcome = outcomeOf(bytes, decodeAppPolicySnapshot);
    if (!(outcome == outcomeOf(bytes, vantor::test::referenceAppPolicyDecode)))
        __builtin_trap();
    if (!outcome.snapshot)
        return 0;
    const auto &snapshot = *outcome.snapshot;
    if (snapshot.schemaVersion != 1)
        __builtin_trap();
    for (qsizetype i = 0; i < snapshot.entries.size(); ++i) {
        const auto &entry = snapshot.entries[i];
        if (!isValidAppPolicyBundleID(entry.bundleID)
            || (i > 0 && snapshot.entries[i - 1].bundleID >= entry.bundleID))
            __builtin_trap();
    }
    return 0;
}
