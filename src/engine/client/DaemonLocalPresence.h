#pragma once

#include <QString>

namespace vantor::DaemonLocalPresence {

// The environment variable that carries the token to the engine.
inline constexpr char environmentVariable[] = "VANTOR_LOCAL_PRESENCE_TOKEN";
// The request header that carries it on the engine's "/local/" routes.
inline constexpr char headerName[] = "X-Vantor-Local-Presence";

// The process's token, made once on first use: a non-blank
// VANTOR_LOCAL_PRESENCE_TOKEN as it is (untrimmed), otherwise two fresh
// upper-case UUIDs joined by "-". The variable is removed from the
// application's own environment either way; the supervisor puts the token
// into the engine's environment alone. Made early (the supervisor does so on
// creation), before any child process starts.
QString token();

// One computation of the rule above, without the once-per-process guard.
QString makeToken();

} // namespace vantor::DaemonLocalPresence
