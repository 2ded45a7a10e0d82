#include "core/CompactCount.h"

#include <clocale>
#include <cstdio>

#include <locale.h>

namespace vantor {

QString formatCompactCount(qint64 count)
{
    if (count < 1000)
        return QString::number(count);
    if (count < 1000000)
        return formatDecimal("%.0fK", double(count) / 1000.0);
    return formatDecimal("%.1fM", double(count) / 1000000.0);
}

QString formatDecimal(const char *format, double value)
{
    // The "C" locale of this thread for the one call: exact halves round
    // to even and the separator is a full stop.
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    const locale_t previous = uselocale(cLocale);
    char text[128];
    std::snprintf(text, sizeof text, format, value);
    uselocale(previous);
    return QString::fromLatin1(text);
}

} // namespace vantor
