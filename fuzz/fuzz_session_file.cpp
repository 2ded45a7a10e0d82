// The reader of the engine's session files on disk.
#include "FuzzInput.h"

#include "engine/history/SessionFile.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        (void)vantor::SessionFile::decode(vantor::fuzz::bytes(data, size));
    } catch (const std::exception &) {
        // A file that does not read fails as a whole; that is the contract.
    }
    return 0;
}
