#pragma once

#include <QString>

namespace vantor::platform {

// What a shortened link ends in.
inline constexpr QStringView redactedLinkMarker = u"?[redacted]";

// Every link in `text` (a scheme, "://" and what follows up to white space, a
// control character or a character that cannot be part of a link in running
// text; a quote or angle bracket that does not close what opened before the
// link is part of it) that carries user information, a query or a fragment
// loses all three and ends in "?[redacted]" instead; other links and text
// stay as they are. The link is cut by its characters, not by a URL parser,
// so one that no parser accepts ("?token=x&q=a|b", a lone "%", "O'Brien")
// is cut as well.
QString redactURLs(const QString &text);

// From now on every message the process logs through Qt passes through
// redactURLs before it reaches the handler installed before this one: error
// texts of the engine, the cloud and the network often quote the links they
// failed on, signed uploads and tokens in their queries among them.
void redactLinksInLog();

} // namespace vantor::platform
