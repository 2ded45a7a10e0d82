#include "chat/model/DefaultsRecordList.h"

#include "platform/Defaults.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace vantor {

QList<QJsonObject> readDefaultsRecords(const platform::Defaults &defaults, const QString &key,
                                       const QLoggingCategory &category)
{
    QList<QJsonObject> out;
    const std::optional<QString> text = defaults.string(key);
    if (!text || text->isEmpty())
        return out;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (!document.isArray()) {
        qCWarning(category) << key << "does not read:" << error.errorString();
        return out;
    }
    for (const QJsonValue &value : document.array())
        out.append(value.toObject());
    return out;
}

void writeDefaultsRecords(platform::Defaults &defaults, const QString &key,
                          QList<QJsonObject> records, qsizetype limit)
{
    if (records.size() > limit)
        records.remove(0, records.size() - limit);
    QJsonArray array;
    for (const QJsonObject &record : std::as_const(records))
        array.append(record);
    defaults.setValue(key, QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
    defaults.sync();
}

} // namespace vantor
