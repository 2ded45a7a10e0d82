// The body of a failed channel registration as the cloud sends it. Input:
// the body's text.
//
// Checked: reading never throws; a body that reads is the same body when
// read again from the same text; the text shown from it is never longer
// than 200 characters and the ellipsis.
#include "FuzzInput.h"

#include "app/connectors/core/APIErrorBody.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = vantor::fuzz::text(data, size);
    const vantor::app::APIErrorBody body = vantor::app::APIErrorBody::fromText(text);
    if (!(vantor::app::APIErrorBody::fromText(text) == body))
        __builtin_trap();
    if (body.serverText(QStringLiteral("default")).size() > 201)
        __builtin_trap();
    return 0;
}
