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

// What stands for a secret value cut from a text.
inline constexpr QStringView redactedValueMarker = u"[redacted]";

// `text` fit for a log or a window: its links as redactURLs gives them, and
// the value of every credential it spells out replaced by "[redacted]": the
// word after "Bearer" or "Basic", and the value after ":" or "=" of a name
// that ends in token, secret, password, passwd, api key, access key, private
// key, authorization or cookie, in any case and with "_", "-"
// or "." inside ("ZOP_CONTROL_TOKEN=…", "\"access_token\": \"…\"",
// "X-Api-Key: …"). Names that only begin with such a word stay
// ("max_tokens=5"). Redacting the result again changes nothing.
QString redactSecrets(const QString &text);

// What stands for a masked part of a text shown on screen.
inline constexpr QStringView maskedValueMarker = u"••••";

// `text` fit to be shown on screen (a saved address, a text from outside),
// where the person needs to recognise it: every link keeps its scheme, host,
// port, path and the names of its query, while its password (or a user
// information without one, which may be a token), every query value and its
// fragment are masked ("https://me:••••@host/x?token=••••&q=••••"); the value
// of every credential the text spells out is masked where redactSecrets cuts
// it ("Bearer ••••", "API_KEY=••••"). Links are found as redactURLs finds
// them, so one that no parser accepts is masked as well. Masking the result
// again changes nothing. What is shown is masked; what is kept and sent stays
// as it is.
QString maskSecrets(const QString &text);

// From now on every message the process logs through Qt passes through
// redactSecrets before it reaches the handler installed before this one:
// error texts of the engine, the cloud and the network often quote the links
// they failed on, signed uploads and tokens in their queries among them.
void redactSecretsInLog();

} // namespace vantor::platform
