/*
 * Remembers the approvals a person answered and finds them again by session. Each change reads the
 * whole stored list, edits it in memory and writes it back. An entry recorded without a call id
 * can be given one later, once; from then on a new answer to the same request no longer replaces
 * it.
 */
#include "chat/model/AnsweredApprovals.h"

#include "chat/model/DefaultsRecordList.h"
#include "platform/Defaults.h"

#include <QJsonObject>
#include <QLoggingCategory>

namespace vantor {

namespace {

Q_LOGGING_CATEGORY(lcAnsweredApprovals, "vantor.chat.approvals")

const QString kKey = QStringLiteral("answeredApprovals");

QList<AnsweredApproval> readAll(const platform::Defaults &defaults)
{
    QList<AnsweredApproval> out;
    for (const QJsonObject &object : readDefaultsRecords(defaults, kKey, lcAnsweredApprovals())) {
        AnsweredApproval approval;
        approval.sessionID = object.value(u"session").toString();
        approval.requestID = object.value(u"request").toString();
        approval.tool = object.value(u"tool").toString();
        approval.args = object.value(u"args").toString();
        approval.decision = object.value(u"decision").toString();
        approval.toolUseID = object.value(u"toolUse").toString();
        // Values that are missing or not strings read as empty. An entry skipped here is also
        // absent from the list that the next change writes back; tool, args and toolUse may be
        // empty.
        if (approval.sessionID.isEmpty() || approval.requestID.isEmpty()
            || approval.decision.isEmpty()) {
            qCWarning(lcAnsweredApprovals) << "skipped an answered approval without its ids";
            continue;
        }
        out.append(approval);
    }
    return out;
}

void writeAll(platform::Defaults &defaults, const QList<AnsweredApproval> &approvals)
{
    QList<QJsonObject> records;
    for (const AnsweredApproval &approval : approvals) {
        QJsonObject object {{QStringLiteral("session"), approval.sessionID},
                            {QStringLiteral("request"), approval.requestID},
                            {QStringLiteral("tool"), approval.tool},
                            {QStringLiteral("args"), approval.args},
                            {QStringLiteral("decision"), approval.decision}};
        // An entry not yet tied has no such key and reads back with an empty id, which is what the
        // functions below test for.
        if (!approval.toolUseID.isEmpty())
            object.insert(u"toolUse", approval.toolUseID);
        records.append(object);
    }
    writeDefaultsRecords(defaults, kKey, std::move(records), answeredApprovalLimit);
}

} // namespace

QList<AnsweredApproval> answeredApprovalsOfSession(const platform::Defaults &defaults,
                                                   const QString &sessionID)
{
    QList<AnsweredApproval> all = readAll(defaults);
    all.removeIf([&](const AnsweredApproval &approval) { return approval.sessionID != sessionID; });
    return all;
}

void recordAnsweredApproval(platform::Defaults &defaults, const AnsweredApproval &approval)
{
    QList<AnsweredApproval> all = readAll(defaults);
    // Answering request "r1" twice before it is tied leaves one entry, the later; once the first
    // is tied, another answer to "r1" is added beside it. Appending keeps the newest last.
    all.removeIf([&](const AnsweredApproval &known) {
        return known.sessionID == approval.sessionID && known.requestID == approval.requestID
                && known.toolUseID.isEmpty();
    });
    all.append(approval);
    writeAll(defaults, all);
}

void bindAnsweredApprovals(platform::Defaults &defaults, const QString &sessionID,
                           const QHash<QString, QString> &bindings)
{
    if (bindings.isEmpty())
        return;
    QList<AnsweredApproval> all = readAll(defaults);
    bool changed = false;
    for (AnsweredApproval &approval : all) {
        if (approval.sessionID != sessionID)
            continue;
        const auto it = bindings.constFind(approval.requestID);
        // The first binding stands, and an empty call id counts as none. Repeating the same
        // bindings changes no entry, so nothing is written.
        if (it != bindings.constEnd() && approval.toolUseID.isEmpty() && !it->isEmpty()) {
            approval.toolUseID = *it;
            changed = true;
        }
    }
    if (changed)
        writeAll(defaults, all);
}

} // namespace vantor
