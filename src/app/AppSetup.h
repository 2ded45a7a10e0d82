#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;
class QQmlEngine;

namespace vantor::app {

// Names that make QSettings and QStandardPaths resolve to the
// "run.morvane.quillmar" folders. Call before anything reads a path.
void setApplicationIdentity();

// Loads the translations for `languages` (first match wins) on top of the
// English table. The English table is always installed: translation ids are
// dotted keys, and without it a missing translation would show the key.
// Returns the language actually loaded besides English ("en" when none).
QString installTranslations(QCoreApplication &app, const QStringList &languages);

} // namespace vantor::app
