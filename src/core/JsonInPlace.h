#pragma once

#include "core/Json.h"

namespace vantor::json {

// Spare bytes past the end of a text that the parser may read (never
// change). A text whose array has this much spare capacity is parsed where
// it is, so that a large one is never held twice; any other text is copied
// first, as parseObject does.
inline constexpr qsizetype kParsePadding = 64;
Reader parseObjectInPlace(const QByteArray &bytes);

// While it lives, a parse on this thread of exactly `bytes` (the same data
// and size, as a view or a slice-free copy of the view) reads them where they
// are when the array has kParsePadding spare bytes: a decoder handed a view
// then parses a stream's event without copying it first.
class PaddedText
{
public:
    explicit PaddedText(const QByteArray &bytes);
    ~PaddedText();
    PaddedText(const PaddedText &) = delete;
    PaddedText &operator=(const PaddedText &) = delete;

private:
    const char *m_previousData;
    qsizetype m_previousSize;
};

} // namespace vantor::json
