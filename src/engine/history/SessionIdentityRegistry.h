#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

namespace vantor {

// The two-way map between the local ids of conversations the user has just
// started and the session ids the engine gave them. Main thread only.
class SessionIdentityRegistry : public QObject
{
    Q_OBJECT
    // Raised by one with every binding added and every binding removed.
    Q_PROPERTY(qint64 version READ version NOTIFY versionChanged)

public:
    explicit SessionIdentityRegistry(QObject *parent = nullptr);

    qint64 version() const { return m_version; }

    // Empty id -> itself; else the real id bound to it as a pending id, or itself.
    QString resolvedID(const QString &id) const;
    // Empty id -> absent; else as resolvedID.
    std::optional<QString> resolvedIDIfPresent(const QString &id) const;
    std::optional<QString> realID(const QString &pendingID) const;
    std::optional<QString> pendingID(const QString &realID) const;
    // The canonical key of a conversation in the pending-id space.
    QString pendingKey(const QString &id) const;
    bool isSameSession(const QString &a, const QString &b) const;

    // True when a new binding was made.
    bool bind(const QString &pendingID, const QString &realID);
    void unbindReal(const QString &realID);

    // One-line diagnostic of an id's state.
    QString describe(const QString &id) const;

    const QHash<QString, QString> &pendingToReal() const { return m_pendingToReal; }
    const QHash<QString, QString> &realToPending() const { return m_realToPending; }

signals:
    void versionChanged();
    // Either map changed.
    void mappingChanged();

private:
    void bumpVersion();

    QHash<QString, QString> m_pendingToReal;
    QHash<QString, QString> m_realToPending;
    qint64 m_version = 0;
};

} // namespace vantor
