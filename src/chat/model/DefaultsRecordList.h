#pragma once

#include <QJsonObject>
#include <QList>
#include <QLoggingCategory>
#include <QString>

namespace vantor {

namespace platform {
class Defaults;
}

// A list of small records the app keeps in the user defaults under one key,
// as one JSON array, newest last. A value that does not read is logged to
// `category` and reads as no records; an entry that is not an object is
// skipped.
QList<QJsonObject> readDefaultsRecords(const platform::Defaults &defaults, const QString &key,
                                       const QLoggingCategory &category);
// Writes the newest `limit` records and syncs at once: a restart right after
// must still find them.
void writeDefaultsRecords(platform::Defaults &defaults, const QString &key,
                          QList<QJsonObject> records, qsizetype limit);

} // namespace vantor
