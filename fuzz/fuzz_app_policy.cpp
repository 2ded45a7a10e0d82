// The computer-use app policy as the engine answers it: the strict pre-scan
// and the full read. Only the policy's own error or the JSON layer's may
// escape; a policy that reads must satisfy every rule it was checked by.
#include "FuzzInput.h"

#include "engine/computeruse/ComputerUseAppPolicy.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace vantor;
    try {
        const auto snapshot = decodeAppPolicySnapshot(fuzz::bytes(data, size));
        if (snapshot.schemaVersion != 1)
            __builtin_trap();
        for (qsizetype i = 0; i < snapshot.entries.size(); ++i) {
            const auto &entry = snapshot.entries[i];
            if (!isValidAppPolicyBundleID(entry.bundleID)
                || (i > 0 && snapshot.entries[i - 1].bundleID >= entry.bundleID))
                __builtin_trap();
        }
    } catch (const ComputerUseAppPolicyWireError &) {
    } catch (const json::DecodeError &) {
    }
    return 0;
}
