/*
 * Keeps a two-way mapping between pending and real session ids, so either id of a bound pair leads
 * to the other. Lookups read one of two maps and either fall back to the given id or report
 * absence. Binding and unbinding update both maps first and emit signals afterwards, so directly
 * connected slots see both directions in step.
 */
#include "engine/history/SessionIdentityRegistry.h"

namespace vantor {

SessionIdentityRegistry::SessionIdentityRegistry(QObject *parent)
    : QObject(parent)
{
}

QString SessionIdentityRegistry::resolvedID(const QString &id) const
{
    if (id.isEmpty())
        return id;
    // An id without a binding, including one that is already real, comes back unchanged.
    return m_pendingToReal.value(id, id);
}

std::optional<QString> SessionIdentityRegistry::resolvedIDIfPresent(const QString &id) const
{
    if (id.isEmpty())
        return std::nullopt;
    return resolvedID(id);
}

std::optional<QString> SessionIdentityRegistry::realID(const QString &pendingID) const
{
    // Unlike resolvedID, an unbound id gives nullopt here, so callers can tell "not bound yet"
    // from "bound".
    if (pendingID.isEmpty())
        return std::nullopt;
    const auto it = m_pendingToReal.constFind(pendingID);
    if (it == m_pendingToReal.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<QString> SessionIdentityRegistry::pendingID(const QString &realID) const
{
    const auto it = m_realToPending.constFind(realID);
    if (it == m_realToPending.constEnd())
        return std::nullopt;
    return *it;
}

QString SessionIdentityRegistry::pendingKey(const QString &id) const
{
    if (id.isEmpty())
        return id;
    return m_realToPending.value(id, id);
}

bool SessionIdentityRegistry::isSameSession(const QString &a, const QString &b) const
{
    if (a == b)
        return true;
    // Both sides are reduced to the pending id: with p bound to r, r becomes p and p stays p, so
    // they match.
    return pendingKey(a) == pendingKey(b);
}

bool SessionIdentityRegistry::bind(const QString &pendingID, const QString &realID)
{
    if (pendingID.isEmpty() || realID.isEmpty())
        return false;
    // The first binding wins: once p is bound to r1, binding p to r2 returns false and leaves r1
    // in place.
    if (m_pendingToReal.contains(pendingID))
        return false;
    const auto existing = m_realToPending.constFind(realID);
    if (existing != m_realToPending.constEnd()) {
        // Only the forward entry was missing: restore it without a new version.
        if (*existing == pendingID) {
            m_pendingToReal.insert(pendingID, realID);
            emit mappingChanged();
        }
        return false;
    }
    m_pendingToReal.insert(pendingID, realID);
    m_realToPending.insert(realID, pendingID);
    bumpVersion();
    return true;
}

void SessionIdentityRegistry::unbindReal(const QString &realID)
{
    const auto it = m_realToPending.constFind(realID);
    if (it == m_realToPending.constEnd())
        return;
    // Copied before the erase, which invalidates the iterator; the copy is then the key for the
    // forward entry.
    const QString pending = *it;
    m_realToPending.erase(it);
    m_pendingToReal.remove(pending);
    bumpVersion();
}

namespace {

QString shortID(const QString &id)
{
    // A 9-character id becomes its first 8 characters plus an ellipsis; 8 or fewer stay whole.
    if (id.size() > 8)
        return id.left(8) + QChar(0x2026);
    return id;
}

} // namespace

QString SessionIdentityRegistry::describe(const QString &id) const
{
    if (id.isEmpty())
        return QStringLiteral("<empty>");
    if (const auto real = m_pendingToReal.constFind(id); real != m_pendingToReal.constEnd())
        return QStringLiteral("pending=") + shortID(id) + QChar(0x2192) + QStringLiteral("real=")
                + shortID(*real);
    if (const auto pending = m_realToPending.constFind(id); pending != m_realToPending.constEnd())
        return QStringLiteral("real=") + shortID(id) + QChar(0x2190) + QStringLiteral("pending=")
                + shortID(*pending);
    return QStringLiteral("unbound=") + shortID(id);
}

void SessionIdentityRegistry::bumpVersion()
{
    // Incremented before either signal, so slots that run at once read the new version.
    ++m_version;
    emit mappingChanged();
    emit versionChanged();
}

} // namespace vantor
