// The parser of a reply's trailing sources section into citations.
#include "FuzzInput.h"

#include "design/markdown/SourcesParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    (void)vantor::SourcesParser::parse(vantor::fuzz::text(data, size));
    return 0;
}
