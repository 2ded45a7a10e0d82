#include "chat/model/InterruptedTurns.h"

#include "chat/model/DefaultsRecordList.h"
#include "platform/Defaults.h"

#include <QJsonObject>
#include <QLoggingCategory>
#include <QUuid>

namespace vantor {

namespace {

Q_LOGGING_CATEGORY(lcInterruptedTurns, "vantor.chat.interrupted")

const QString kInterruptedTurnsKey = QStringLiteral("interruptedTurns");

// A time the record keeps; none when it is missing or does not read.
std::optional<QDateTime> timeOf(const QJsonObject &object, QStringView key)
{
    const QDateTime time = QDateTime::fromString(object.value(key).toString(), Qt::ISODateWithMs);
    return time.isValid() ? std::optional(time) : std::nullopt;
}

QList<InterruptedTurn> readInterruptedTurns(const platform::Defaults &defaults)
{
    QList<InterruptedTurn> out;
    for (const QJsonObject &object :
         readDefaultsRecords(defaults, kInterruptedTurnsKey, lcInterruptedTurns())) {
        InterruptedTurn turn;
        turn.id = object.value(u"id").toString();
        turn.sessionID = object.value(u"session").toString();
        turn.text = object.value(u"text").toString();
        turn.markID = object.value(u"mark").toString();
        turn.sentAt = timeOf(object, u"sent");
        turn.cutAt = timeOf(object, u"cut");
        if (turn.id.isEmpty() || turn.sessionID.isEmpty()) {
            qCWarning(lcInterruptedTurns) << "skipped an interrupted turn without its ids";
            continue;
        }
        out.append(turn);
    }
    return out;
}

void writeInterruptedTurns(platform::Defaults &defaults, const QList<InterruptedTurn> &turns)
{
    QList<QJsonObject> records;
    for (const InterruptedTurn &turn : turns) {
        QJsonObject object {{QStringLiteral("id"), turn.id},
                            {QStringLiteral("session"), turn.sessionID},
                            {QStringLiteral("text"), turn.text}};
        if (!turn.markID.isEmpty())
            object.insert(u"mark", turn.markID);
        if (turn.sentAt)
            object.insert(u"sent", turn.sentAt->toUTC().toString(Qt::ISODateWithMs));
        if (turn.cutAt)
            object.insert(u"cut", turn.cutAt->toUTC().toString(Qt::ISODateWithMs));
        records.append(object);
    }
    writeDefaultsRecords(defaults, kInterruptedTurnsKey, std::move(records), interruptedTurnLimit);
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
                           const QString &text, const std::optional<QDateTime> &sentAt,
                           const std::optional<QDateTime> &cutAt)
{
    if (sessionID.isEmpty())
        return;
    QList<InterruptedTurn> all = readInterruptedTurns(defaults);
    all.append({QUuid::createUuid().toString(QUuid::WithoutBraces),
                sessionID,
                text.trimmed(),
                {},
                sentAt,
                cutAt});
    writeInterruptedTurns(defaults, all);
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
        writeInterruptedTurns(defaults, all);
}

} // namespace vantor
