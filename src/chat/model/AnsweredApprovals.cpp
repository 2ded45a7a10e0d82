#include "chat/model/AnsweredApprovals.h"

#include "platform/Defaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

namespace vantor {

namespace {

Q_LOGGING_CATEGORY(lcAnsweredApprovals, "vantor.chat.approvals")

const QString kKey = QStringLiteral("answeredApprovals");

QList<AnsweredApproval> readAll(const platform::Defaults &defaults)
{
    QList<AnsweredApproval> out;
    const std::optional<QString> text = defaults.string(kKey);
    if (!text || text->isEmpty())
        return out;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (!document.isArray()) {
        qCWarning(lcAnsweredApprovals) << "answered approvals do not read:" << error.errorString();
        return out;
    }
    for (const QJsonValue &value : document.array()) {
        const QJsonObject object = value.toObject();
        AnsweredApproval approval;
        approval.sessionID = object.value(u"session").toString();
        approval.requestID = object.value(u"request").toString();
        approval.tool = object.value(u"tool").toString();
        approval.args = object.value(u"args").toString();
        approval.decision = object.value(u"decision").toString();
        approval.toolUseID = object.value(u"toolUse").toString();
        if (approval.sessionID.isEmpty() || approval.requestID.isEmpty()
            || approval.decision.isEmpty()) {
            qCWarning(lcAnsweredApprovals) << "skipped an answered approval without its ids";
            continue;
        }
        out.append(approval);
    }
    return out;
}

void writeAll(platform::Defaults &defaults, QList<AnsweredApproval> approvals)
{
    if (approvals.size() > answeredApprovalLimit)
        approvals.remove(0, approvals.size() - answeredApprovalLimit);
    QJsonArray array;
    for (const AnsweredApproval &approval : std::as_const(approvals)) {
        QJsonObject object {{QStringLiteral("session"), approval.sessionID},
                            {QStringLiteral("request"), approval.requestID},
                            {QStringLiteral("tool"), approval.tool},
                            {QStringLiteral("args"), approval.args},
                            {QStringLiteral("decision"), approval.decision}};
        if (!approval.toolUseID.isEmpty())
            object.insert(u"toolUse", approval.toolUseID);
        array.append(object);
    }
    defaults.setValue(kKey, QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
    // A restart right after the answer must still find it.
    defaults.sync();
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
    all.removeIf([&](const AnsweredApproval &known) {
        return known.sessionID == approval.sessionID && known.requestID == approval.requestID
                && known.toolUseID.isEmpty();
    });
    all.append(approval);
    writeAll(defaults, std::move(all));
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
        if (it != bindings.constEnd() && approval.toolUseID.isEmpty() && !it->isEmpty()) {
            approval.toolUseID = *it;
            changed = true;
        }
    }
    if (changed)
        writeAll(defaults, std::move(all));
}

} // namespace vantor
