#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace vantor {

// The engine keeps some of its own secret items either as plain text or as
// "go-keyring-base64:" followed by the standard base64 of the value's UTF-8
// bytes. Reading them through decode gives plain text for both forms. The
// application never writes the encoded form.
namespace GoKeyringValueCodec {

inline constexpr QStringView prefix = u"go-keyring-base64:";

// A value without the prefix (exact, case-sensitive, nothing trimmed) comes
// back unchanged. After the prefix: strict base64 (RFC 4648 alphabet with
// "=" padding; any other character, white space or a missing pad fails),
// then strict UTF-8; a failure or an empty result gives nothing. Pure.
std::optional<QString> decode(const QString &value);

} // namespace GoKeyringValueCodec

} // namespace vantor
