// The engine's keyring values: any text either comes back unchanged (no
// prefix), decodes to non-empty text, or gives nothing; a decoded value
// encoded again the engine's way decodes to itself.
#include "FuzzInput.h"

#include "core/GoKeyringValueCodec.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace vantor;
    const QString value = fuzz::text(data, size);
    const std::optional<QString> decoded = GoKeyringValueCodec::decode(value);
    if (!value.startsWith(GoKeyringValueCodec::prefix)) {
        if (decoded != value)
            std::abort();
        return 0;
    }
    if (!decoded)
        return 0;
    if (decoded->isEmpty())
        std::abort();
    const QString again = GoKeyringValueCodec::prefix.toString()
            + QString::fromLatin1(decoded->toUtf8().toBase64());
    if (GoKeyringValueCodec::decode(again) != decoded)
        std::abort();
    return 0;
}
