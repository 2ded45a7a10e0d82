#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace vantor {

// An agent's work plan condensed for display: its state, how many steps are
// done out of how many, and the rule by which a newer plan replaces it.
struct WorkPlanPresentation
{
    enum class Lifecycle { active, completed, stopped };
    enum class StepMark { completed, inProgress, pending };
    // Declared for the views that colour the card; nothing here maps to it.
    enum class Tone { active, success, warning };

    Lifecycle lifecycle = Lifecycle::active;
    qint64 completed = 0;
    qint64 total = 0;

    // From the plan's lifecycle text and its steps' status texts, in order.
    WorkPlanPresentation(const QString &lifecycleText, const QStringList &stepStatuses);
    WorkPlanPresentation(Lifecycle lifecycle, qint64 completed, qint64 total);

    // "completed" and "stopped" exactly; any other text is active.
    static Lifecycle lifecycleFor(const QString &text);
    // "completed" and "in_progress" exactly; any other text is pending.
    static StepMark stepMarkFor(const QString &text);

    // completed / total within [0, 1]; 0 for a plan without steps.
    double progressFraction() const;
    // A completed plan's card starts collapsed.
    bool isExpandedByDefault() const;

    // Whether an incoming plan replaces the one on show (none on show: yes;
    // the same plan: only a strictly newer revision; another plan: yes).
    static bool acceptsRevision(quint64 incomingRevision, const QString &incomingPlanID,
                                std::optional<quint64> currentRevision,
                                const std::optional<QString> &currentPlanID);

    bool operator==(const WorkPlanPresentation &) const = default;
};

// The session keys one in-flight turn stream answers for: the key it was sent
// under, and the real session's key once a pending session gets one.
class InFlightSessionKeySet
{
public:
    explicit InFlightSessionKeySet(const QString &key)
        : m_keys {key}
    {
    }

    const QSet<QString> &keys() const { return m_keys; }
    void insert(const QString &key) { m_keys.insert(key); }
    void formUnion(const QSet<QString> &otherKeys) { m_keys.unite(otherKeys); }

    // `keys` with `key` added when one is given.
    static QSet<QString> adding(const std::optional<QString> &key, QSet<QString> keys)
    {
        if (key)
            keys.insert(*key);
        return keys;
    }

    bool operator==(const InFlightSessionKeySet &) const = default;

private:
    QSet<QString> m_keys;
};

} // namespace vantor
