#pragma once

#include <QString>
#include <QStringList>

namespace vantor::platform {

// Removes the temporary files that atomic writes of `filePath` left beside
// it when the process was killed mid-way: "<name>.XXXXXX", six letters or
// digits, regular files only (not links or folders). Call it at start, in
// the one process that writes the file and before it does: a write under
// way at that moment would lose its temporary file and fail. Returns the
// paths removed; each is logged, and so is one that could not be removed.
QStringList removeLeftoverTemporaryFiles(const QString &filePath);

} // namespace vantor::platform
