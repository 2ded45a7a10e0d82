#include "core/CompactCount.h"

#include <cstdio>

namespace vantor {

QString formatCompactCount(qint64 count)
{
    if (count < 1000)
        return QString::number(count);
    char text[64];
    if (count < 1000000)
        std::snprintf(text, sizeof text, "%.0fK", double(count) / 1000.0);
    else
        std::snprintf(text, sizeof text, "%.1fM", double(count) / 1000000.0);
    return QString::fromLatin1(text);
}

} // namespace vantor
