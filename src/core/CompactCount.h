#pragma once

#include <QString>

namespace vantor {

// A count in at most a few characters, as the dashboard, the General pane
// and billing show token usage: below 1,000 (negative counts too) the plain
// integer; below 1,000,000 thousands with no decimals and "K" (999,999 reads
// "1000K"); otherwise millions with one decimal and "M". Rounding is the C
// library's, so the text matches printf's "%.0fK" and "%.1fM".
QString formatCompactCount(qint64 count);

// printf's rendering of one double through `format` (one conversion such as
// "%.1fM"), always with "." as the decimal separator: the process locale
// the application sets for the C library does not change it.
QString formatDecimal(const char *format, double value);

} // namespace vantor
