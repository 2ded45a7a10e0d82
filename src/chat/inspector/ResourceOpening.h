#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace vantor {

// What the inspector asks of the desktop; tests replace single members.
struct InspectorDesktop
{
    // The system's default handler for an address or a local file.
    std::function<void(const QUrl &)> openURL;
    // Selects the file in the file manager.
    std::function<void(const QString &)> revealFile;
    std::function<void(const QString &)> copyText;

    static InspectorDesktop standard();
};

namespace ResourceOpening {

// Addresses an agent or a page supplied are handed to the system only when
// they are web or mail addresses.
bool isOpenableAddress(const QUrl &url);
// A file whose default application would run it rather than show it: it
// has an executable bit, or it is a launcher, a script or a program.
bool isRunnableFile(const QString &path);
// Opens what the inspector was asked to open: a web or mail address in its
// handler; a local file in its default application, or, when opening would
// run it, selected in the file manager; anything else is left alone.
// Returns what was done, for the tests.
enum class Outcome { opened, revealed, refused };
Outcome openOutside(const InspectorDesktop &desktop, const QUrl &url);

} // namespace ResourceOpening

} // namespace vantor
