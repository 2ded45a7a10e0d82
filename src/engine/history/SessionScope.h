#pragma once

#include "platform/Error.h"

#include <QHash>
#include <QString>

#include <optional>

namespace vantor {

// The agent folder of the engine's home a session lives in.
class SessionScope
{
public:
    enum class Case { named, default_, unknown };

    static SessionScope named(QString agentName) { return {Case::named, std::move(agentName)}; }
    static SessionScope defaultScope() { return {Case::default_, {}}; }
    static SessionScope unknown() { return {Case::unknown, {}}; }

    // Absent -> unknown; blank or "default" in any letter case -> default;
    // anything else -> named with the trimmed text, its case kept.
    static SessionScope parse(const std::optional<QString> &text);
    // The usual way an engine "agent" field becomes a scope.
    static SessionScope fromAgent(const std::optional<QString> &agent) { return parse(agent); }

    Case kind() const { return m_case; }
    bool isNamed() const { return m_case == Case::named; }
    // The agent name of a named scope; empty otherwise.
    const QString &agentName() const { return m_name; }

    bool operator==(const SessionScope &other) const
    {
        return m_case == other.m_case && (m_case != Case::named || m_name == other.m_name);
    }

private:
    SessionScope(Case kind, QString name)
        : m_case(kind)
        , m_name(std::move(name))
    {
    }

    Case m_case;
    QString m_name;
};

size_t qHash(const SessionScope &scope, size_t seed = 0);

// Looking a session up by id among the engine's agent folders failed.
class SessionScopeResolutionError : public Error
{
public:
    enum class Case { invalidSessionID, notFound, ambiguous };

    SessionScopeResolutionError(Case kind, QString sessionID);

    Case kind() const { return m_case; }
    const QString &sessionID() const { return m_sessionID; }

    bool operator==(const SessionScopeResolutionError &other) const
    {
        return m_case == other.m_case && m_sessionID == other.m_sessionID;
    }

private:
    Case m_case;
    QString m_sessionID;
};

} // namespace vantor
