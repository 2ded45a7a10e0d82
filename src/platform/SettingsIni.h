#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QMap>
#include <QString>
#include <QVariant>

namespace vantor::platform {

// The INI text of QSettings' IniFormat, read and written by our own code so
// that Defaults can check that a write reached the disk (QSettings' own
// writer cannot be asked). Files written either way read back the same with
// both. Keys are flat; a "/" in a key stands for a section, as in QSettings.

struct ParsedSettings
{
    QMap<QString, QVariant> values;
    // Lines that are neither a section, a comment nor "key=value"; skipped.
    qsizetype skippedLines = 0;
};

ParsedSettings parseSettingsIni(QByteArrayView text);

QByteArray serializeSettingsIni(const QMap<QString, QVariant> &values);

} // namespace vantor::platform
