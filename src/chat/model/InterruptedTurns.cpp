#include "chat/model/InterruptedTurns.h"

#include "platform/Defaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QUuid>

namespace vantor {

namespace {

Q_LOGGING_CATEGORY(lcInterruptedTurns, "vantor.chat.interrupted")

const QString kInterruptedTurnsKey = QStringLiteral("interruptedTurns");

QList<InterruptedTurn> readInterruptedTurns(const platform::Defaults &defaults)
{
    QList<InterruptedTurn> out;
    const std::optional<QString> text = defaults.string(kInterruptedTurnsKey);
    if (!text || text->isEmpty())
        return out;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (!document.isArray()) {
        qCWarning(lcInterruptedTurns) << "interrupted turns do not read:" << error.errorString();
        return out;
    }
    for (const QJsonValue &value : document.array()) {
        const QJsonObject object = value.toObject();
        InterruptedTurn turn;
        turn.id = object.value(u"id").toString();
        turn.sessionID = object.value(u"session").toString();
        turn.text = object.value(u"text").toString();
        turn.markID = object.value(u"mark").toString();
        if (turn.id.isEmpty() || turn.sessionID.isEmpty()) {
            qCWarning(lcInterruptedTurns) << "skipped an interrupted turn without its ids";
            continue;
        }
        out.append(turn);
    }
    return out;
}

void writeInterruptedTurns(platform::Defaults &defaults, QList<InterruptedTurn> turns)
{
    if (turns.size() > interruptedTurnLimit)
        turns.remove(0, turns.size() - interruptedTurnLimit);
    QJsonArray array;
    for (const InterruptedTurn &turn : std::as_const(turns)) {
        QJsonObject object {{QStringLiteral("id"), turn.id},
                            {QStringLiteral("session"), turn.sessionID},
                            {QStringLiteral("text"), turn.text}};
        if (!turn.markID.isEmpty())
            object.insert(u"mark", turn.markID);
        array.append(object);
    }
    defaults.setValue(kInterruptedTurnsKey, QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
    // A restart right after the failure must still find it.
    defaults.sync();
}

} // namespace

QList<InterruptedTurn> interruptedTurnsOfSession(const platform::Defaults &defaults,
                                                 const QString &sessionID)
{
    QList<InterruptedTurn> all = readInterruptedTurns(defaults);
    all.removeIf([&](const InterruptedTurn &turn) { return turn.sessionID != sessionID; });
    return all;
}

void recordInterruptedTurn(platform::Defaults &defaults, const QString &sessionID,
                           const QString &text)
{
    if (sessionID.isEmpty())
        return;
    QList<InterruptedTurn> all = readInterruptedTurns(defaults);
    all.append({QUuid::createUuid().toString(QUuid::WithoutBraces), sessionID, text.trimmed(), {}});
    writeInterruptedTurns(defaults, std::move(all));
}

void bindInterruptedTurns(platform::Defaults &defaults, const QHash<QString, QString> &bindings)
{
    if (bindings.isEmpty())
        return;
    QList<InterruptedTurn> all = readInterruptedTurns(defaults);
    bool changed = false;
    for (InterruptedTurn &turn : all) {
        const auto it = bindings.constFind(turn.id);
        if (it != bindings.constEnd() && turn.markID.isEmpty() && !it->isEmpty()) {
            turn.markID = *it;
            changed = true;
        }
    }
    if (changed)
        writeInterruptedTurns(defaults, std::move(all));
}

} // namespace vantor
