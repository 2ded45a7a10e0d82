#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// The canonical text of a risk target and the digest the engine computes over
// it. Both sides must produce the same bytes, so the forms are fixed byte for
// byte: no white space, members in a fixed order, strings escaped the one way
// below, numbers in the shortest round-trip form laid out as ECMAScript does.

namespace vantor {

// Precedes the canonical text in the digest input: 35 printable ASCII
// characters and a zero byte, the same bytes the engine uses.
inline constexpr char kRiskTargetDigestTag[] = "vantor.orlo.consequential-risk.tdv1";
static_assert(sizeof(kRiskTargetDigestTag) == 36);

// A JSON string literal: \b \t \n \f \r \" \\ as such; "&", "<", ">", U+2028
// and U+2029 and other controls below U+0020 as \u with four lower-case hex
// digits; everything else, "/" and U+007F included, as its UTF-8 bytes.
QString canonicalJSONString(QStringView text);
// A finite double: the shortest digits that read back exactly, in plain
// notation for 1e-6 <= |x| < 1e21 and exponential otherwise ("1e-7",
// "1e+21"); "-0" for negative zero.
QString canonicalJSONNumber(double value);
// Each byte of a digest as two lower-case hexadecimal digits, in order.
QStringList hexByteStrings(QByteArrayView digest);

namespace detail {
void appendCanonicalString(QByteArray &out, QStringView text);
void appendCanonicalNumber(QByteArray &out, double value);
} // namespace detail

} // namespace vantor
