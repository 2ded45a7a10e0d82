/*
 * Decides how an address or a local file leaves the application, with the desktop calls themselves
 * held in replaceable functions. openOutside() judges local files by isRunnableFile() and
 * everything else by isOpenableAddress(), then calls the matching InspectorDesktop member. Its
 * outcome names the branch taken, even when that member is empty and nothing was called.
 */
#include "chat/inspector/ResourceOpening.h"

#include "platform/FileManager.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeDatabase>

namespace vantor {

InspectorDesktop InspectorDesktop::standard()
{
    InspectorDesktop desktop;
    desktop.openURL = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    desktop.revealFile = [](const QString &path) { platform::FileManager().revealFile(path); };
    desktop.copyText = [](const QString &text) {
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(text);
    };
    return desktop;
}

namespace ResourceOpening {

bool isOpenableAddress(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme();
    // A mail address has no host, so its path is tested instead: "mailto:" with nothing after it
    // is refused. QUrl keeps schemes in lower case, so "HTTPS" matches below as well.
    if (scheme == u"mailto")
        return !url.path().isEmpty();
    return (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

bool isRunnableFile(const QString &path)
{
    const QFileInfo info(path);
    // Must come before the permission test: directories normally carry execute bits, and would
    // otherwise count as programs.
    if (info.isDir())
        return false;
    // Any execute bit, whoever it is for: the opener may run it.
    if (info.exists()
        && (info.permissions()
            & (QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther)))
        return true;
    static const QStringList runnableTypes {
            u"application/x-executable"_qs,
            u"application/x-sharedlib"_qs,
            u"application/x-pie-executable"_qs,
            u"application/x-desktop"_qs,
            u"application/x-shellscript"_qs,
            u"application/x-ms-dos-executable"_qs,
            u"application/x-msdownload"_qs,
            u"application/x-msi"_qs,
            u"application/vnd.microsoft.portable-executable"_qs,
            u"application/vnd.appimage"_qs,
            u"application/x-java-archive"_qs,
            u"application/x-perl"_qs,
            u"text/x-python"_qs,
            u"text/x-python3"_qs,
            u"application/x-ruby"_qs,
            u"application/javascript"_qs,
            u"application/x-php"_qs,
            u"text/x-tcl"_qs,
            u"application/x-csh"_qs,
            u"application/x-flatpak"_qs,
            u"application/vnd.flatpak.ref"_qs,
            u"application/x-deb"_qs,
            u"application/x-rpm"_qs,
            u"application/x-bat"_qs,
            u"application/x-desktop-entry"_qs,
    };
    // A path that does not exist skips the permission test above but is still judged here by its
    // name.
    const QMimeDatabase mimes;
    // By content and by name: a script renamed to look harmless is still
    // refused by its name's type, and an unnamed program by its content.
    for (const QMimeType &type :
         {mimes.mimeTypeForFile(info, QMimeDatabase::MatchDefault),
          mimes.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension)}) {
        if (type.name().startsWith(u"text/x-script"))
            return true;
        for (const QString &runnable : runnableTypes) {
            // inherits() accepts the type itself and its descendants, so a listed type covers the
            // more specific ones derived from it.
            if (type.inherits(runnable))
                return true;
        }
    }
    return false;
}

Outcome openOutside(const InspectorDesktop &desktop, const QUrl &url)
{
    if (url.isLocalFile()) {
        const QString path = url.toLocalFile();
        // Decided on each opening, from the file as it is now; a runnable file is only selected in
        // the file manager and never reaches openURL.
        if (isRunnableFile(path)) {
            if (desktop.revealFile)
                desktop.revealFile(path);
            return Outcome::revealed;
        }
        if (desktop.openURL)
            desktop.openURL(url);
        return Outcome::opened;
    }
    // File addresses were handled above, so what remains must be a web or mail address; any other
    // scheme ends here.
    if (!isOpenableAddress(url))
        return Outcome::refused;
    if (desktop.openURL)
        desktop.openURL(url);
    return Outcome::opened;
}

} // namespace ResourceOpening

} // namespace vantor
