#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace vantor {

// The atlas page's last reported view state, kept for the life of the
// process so that a new atlas page resumes where the last one was left. The
// text is handed back as received; its members are the page's business.
// Main thread only.
class MemoryAtlasSessionState
{
public:
    static MemoryAtlasSessionState &shared();

    const std::optional<QString> &stateJSON() const { return m_stateJSON; }

    // An "atlasState" message's body: kept when it is text holding a JSON
    // object; anything else is ignored and the earlier state stays.
    bool acceptReport(const QVariant &body);

    // The document-start script that gives a new page the state (or null).
    QString documentStartScript() const;

private:
    std::optional<QString> m_stateJSON;
};

} // namespace vantor
