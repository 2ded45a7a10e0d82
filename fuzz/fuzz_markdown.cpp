// The markdown block parser and the inline styling of a reply.
#include "FuzzInput.h"

#include "design/markdown/MarkdownBlock.h"
#include "design/markdown/ParsedMarkdown.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = vantor::fuzz::text(data, size);
    const QList<vantor::MarkdownBlock> blocks = vantor::MarkdownBlockParser::parse(text);
    // The styled parse reads each block's text where it lies in the whole
    // text; the block list's copies, styled, give the same blocks.
    if (vantor::ParsedMarkdown::parse(text).blocks != vantor::ParsedMarkdownBlock::convert(blocks))
        __builtin_trap();
    return 0;
}
