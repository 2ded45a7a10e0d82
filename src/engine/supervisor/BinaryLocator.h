#pragma once

#include <QCoroTask>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

namespace vantor {

// Where the engine executable may be, in the order it is looked for. The
// standard places are those of this system; tests point them at a fake tree.
struct BinaryLocator
{
    // The override variable ORLO_BIN is read from here.
    QProcessEnvironment environment;
    // The helper shipped with the application.
    QString bundledHelper;
    // Conventional install locations, in order.
    QStringList fixedLocations;
    // The node version manager's folder; each entry's "bin/orlo".
    QString versionManagerFolder;

    static BinaryLocator standard();

    // The places find() looks at, in its order, as a person would read them:
    // the override (when set), the bundled helper, the fixed locations, the
    // version manager's "<version>/bin/orlo" and the search path.
    QStringList searchedPlaces() const;

    // The first candidate that is an executable file, or nothing.
    QCoro::Task<std::optional<QString>> find() const;

    static bool isExecutableFile(const QString &path);

    // "<root>/<version>/<tail>" for every entry of a version manager's
    // folder, in the order they are tried: plain text order of the names,
    // last first (so "9" before "22" before "20"). Empty when the folder
    // cannot be listed.
    static QStringList versionFolderCandidates(const QString &root, const QString &tail);
};

} // namespace vantor
