#pragma once

#include "core/Json.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace vantor {

// A strict, validating walk over one JSON text. It builds no values; it
// rejects what a document reader would silently resolve: a member name used
// twice in one object, anything but white space after the value, raw control
// bytes in strings and, when asked, a fraction or exponent where an integer is
// meant. It can also collect the exact text of every value of one member name,
// at any depth. Every failure is ComputerUseRiskConfirmationWireError's
// invalidJSON with one fixed text.
class StrictJSONScanner
{
public:
    // Nesting deeper than this fails ("JSON nested too deeply") instead of
    // exhausting the stack.
    static constexpr int kMaxDepth = 512;

    // `integersOnly`: every number must be an integer unless its value path
    // (member names and "[]" joined by ".", e.g. "target.quartz_point.x") is
    // in `fractionalPaths`. Returns the collected values of
    // `capturedMemberName` in the order in which they end.
    // `negativeZeroes`, when given, receives the offsets of the tokens "-0"
    // at fractional paths: a document reader takes them for the integer 0 and
    // loses the sign that ECMAScript keeps.
    static QList<QByteArray> scanDocument(QByteArrayView bytes, bool integersOnly,
                                          const QSet<QString> &fractionalPaths = {},
                                          const std::optional<QString> &capturedMemberName = {},
                                          QList<qsizetype> *negativeZeroes = nullptr);

    // The app policy's pre-scan: the same walk, but bare tokens are left to
    // the full read that follows, member names are compared in their composed
    // (NFC) form, and every failure is ComputerUseAppPolicyWireError's
    // invalidJSON.
    static void scanAppPolicyDocument(QByteArrayView bytes);
    // The same pre-scan of `bytes` once the strict reader has parsed them
    // into `parsed`, with the same outcome. Such a document can fail only by
    // a repeated member name or by nesting past kMaxDepth, so one of scalars
    // and arrays of flat records (every policy) is checked on the parsed
    // form; any other is walked byte by byte.
    static void scanAppPolicyDocument(QByteArrayView bytes, const json::Reader &parsed);

    // The integer and number grammars of one token (RFC 8259 numbers; the
    // integer form without fraction or exponent). Digits are not limited.
    static bool isJSONInteger(QByteArrayView token);
    static bool isJSONNumber(QByteArrayView token);
};

} // namespace vantor
