#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// What a scanner or a paste delivers when pairing a controlling device with
// this computer: the pairing link "vantor://remote-pair?code=NNNNNN" or the
// bare six-digit code. Stateless; any thread.
namespace vantor::RemotePairingPayloadParser {

// The pairing code the payload holds, or nothing when it holds no
// acceptable code. Never fails.
std::optional<QString> parse(const QString &payload);

// Exactly six bytes in UTF-8, each an ASCII digit: digits of other scripts
// and full-width digits do not count.
bool isSixDigitCode(QStringView text);

} // namespace vantor::RemotePairingPayloadParser
