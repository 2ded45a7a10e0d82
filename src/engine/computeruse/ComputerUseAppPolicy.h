#pragma once

#include "core/Json.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The engine's per-application policy of computer use, as the app-policy
// routes answer it: the whole policy after every read or change. Read here
// by shape and type only; the strict member-set and order rules belong to
// the policy's own reader.

namespace vantor {

enum class ComputerUseAppPolicyDecision { Ask, Blocked };
QString wireText(ComputerUseAppPolicyDecision decision);

struct ComputerUseAppPolicyEntry
{
    QString bundleID;
    QString decision; // "ask" or "blocked", as sent
    QString source;   // "user" or "built_in", as sent

    static ComputerUseAppPolicyEntry fromJson(const json::Reader &object);
    bool operator==(const ComputerUseAppPolicyEntry &) const = default;
};

struct ComputerUseAppPolicySnapshot
{
    qint64 schemaVersion = 0;
    quint64 revision = 0;
    QList<ComputerUseAppPolicyEntry> entries;

    static ComputerUseAppPolicySnapshot fromJson(const json::Reader &object);
    bool operator==(const ComputerUseAppPolicySnapshot &) const = default;
};

// The bodies of PUT and DELETE "/local/computer-use/app-policy".
QByteArray appPolicyUpdateBody(const QString &bundleID, ComputerUseAppPolicyDecision decision);
QByteArray appPolicyRevokeBody(const QString &bundleID);

} // namespace vantor
