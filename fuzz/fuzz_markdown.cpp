// The markdown block parser and the inline styling of a reply.
#include "FuzzInput.h"

#include "design/markdown/MarkdownBlock.h"
#include "design/markdown/ParsedMarkdown.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = vantor::fuzz::text(data, size);
    (void)vantor::MarkdownBlockParser::parse(text);
    (void)vantor::ParsedMarkdown::parse(text);
    return 0;
}
