/*
 * Turns optional text into a session scope, hashes scopes in step with their equality, and builds
 * the message of a failed scope lookup from its case and session id.
 */
#include "engine/history/SessionScope.h"

namespace vantor {

SessionScope SessionScope::parse(const std::optional<QString> &text)
{
    if (!text)
        return unknown();
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty() || trimmed.compare(u"default", Qt::CaseInsensitive) == 0)
        return defaultScope();
    return named(trimmed);
}

size_t qHash(const SessionScope &scope, size_t seed)
{
    seed = ::qHash(static_cast<int>(scope.kind()), seed);
    // Equality ignores the name of a scope that is not named, so the hash leaves it out too; equal
    // scopes must hash alike.
    if (scope.isNamed())
        seed = ::qHash(scope.agentName(), seed);
    return seed;
}

namespace {

QString describe(SessionScopeResolutionError::Case kind, const QString &id)
{
    switch (kind) {
    case SessionScopeResolutionError::Case::invalidSessionID:
        return QStringLiteral("Invalid session ID: ") + id;
    case SessionScopeResolutionError::Case::notFound:
        return QStringLiteral("Could not find session ") + id
                + QStringLiteral(" in any agent scope.");
    case SessionScopeResolutionError::Case::ambiguous:
        return QStringLiteral("Session ") + id
                + QStringLiteral(" exists in more than one agent scope.");
    }
    return {};
}

} // namespace

// The base is initialised first, so describe reads sessionID before the last initialiser moves it
// out.
SessionScopeResolutionError::SessionScopeResolutionError(Case kind, QString sessionID)
    : Error(describe(kind, sessionID))
    , m_case(kind)
    , m_sessionID(std::move(sessionID))
{
}

} // namespace vantor
