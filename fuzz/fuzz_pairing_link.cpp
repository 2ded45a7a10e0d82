// The pairing link parser over what a scanner or a paste may deliver.
//
// Checked: it never crashes; a code it returns is six ASCII digits, and that
// code read as a payload of its own is itself.
#include "FuzzInput.h"

#include "cloud/records/RemotePairingPayloadParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace vantor;
    const std::optional<QString> code = RemotePairingPayloadParser::parse(fuzz::text(data, size));
    if (code) {
        if (!RemotePairingPayloadParser::isSixDigitCode(*code) || code->toUtf8().size() != 6)
            __builtin_trap();
        if (RemotePairingPayloadParser::parse(*code) != code)
            __builtin_trap();
    }
    return 0;
}
