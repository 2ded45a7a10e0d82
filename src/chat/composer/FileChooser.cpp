/*
 * Runs one choice at a time for a view: open() takes the busy flag and starts the coroutine run(),
 * which tries the desktop portal where it is enabled. When the portal is not enabled or reports
 * itself unavailable, control passes to openFallback(), which checks that the dialog's QML modules
 * load and then asks the view to show its own dialog. Both routes end in the same methods,
 * deliver() for a choice and finish() for a cancel, while fail() ends a run in which nothing could
 * open. Busy stays set after fallbackRequested until the view calls deliver() or finish(), and
 * until then open() does nothing.
 */
#include "chat/composer/FileChooser.h"

#include "design/feedback/ErrorPresenter.h"
#include "platform/Log.h"
#include "platform/PortalFileChooser.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>

namespace vantor {

namespace {

// What the Qt Quick file and folder dialogs import when they open.
QStringList dialogModules()
{
    return {QStringLiteral("QtQuick.Dialogs"), QStringLiteral("QtQuick.Dialogs.quickimpl"),
            QStringLiteral("Qt.labs.folderlistmodel")};
}

} // namespace

FileChooser::FileChooser(QObject *parent)
    : QObject(parent)
    , m_requiredModules(dialogModules())
    , m_startFolder(QUrl::fromLocalFile(QDir::homePath()))
{
}

// As in the other setters, an equal value returns early, so a binding that writes the same value
// back raises no signal. deliver() also calls this to remember where the last choice was made.
void FileChooser::setStartFolder(const QUrl &folder)
{
    if (m_startFolder == folder)
        return;
    m_startFolder = folder;
    Q_EMIT settingsChanged();
}

void FileChooser::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    Q_EMIT settingsChanged();
}

void FileChooser::setAcceptLabel(const QString &label)
{
    if (m_acceptLabel == label)
        return;
    m_acceptLabel = label;
    Q_EMIT settingsChanged();
}

void FileChooser::setSelectFolder(bool folder)
{
    if (m_selectFolder == folder)
        return;
    m_selectFolder = folder;
    Q_EMIT settingsChanged();
}

void FileChooser::setMultiple(bool multiple)
{
    if (m_multiple == multiple)
        return;
    m_multiple = multiple;
    Q_EMIT settingsChanged();
}

void FileChooser::setFilterName(const QString &name)
{
    if (m_filterName == name)
        return;
    m_filterName = name;
    Q_EMIT settingsChanged();
}

void FileChooser::setMimeTypes(const QStringList &types)
{
    if (m_mimeTypes == types)
        return;
    m_mimeTypes = types;
    Q_EMIT settingsChanged();
}

void FileChooser::setWindow(QWindow *window)
{
    if (m_window == window)
        return;
    m_window = window;
    Q_EMIT settingsChanged();
}

void FileChooser::setToast(design::ToastManager *toast)
{
    if (m_toast == toast)
        return;
    m_toast = toast;
    Q_EMIT settingsChanged();
}

void FileChooser::setRequiredModules(const QStringList &modules)
{
    if (m_requiredModules == modules)
        return;
    m_requiredModules = modules;
    Q_EMIT settingsChanged();
}

// lastError has no signal of its own and is announced by busyChanged, so callers change
// m_lastError before they call this.
void FileChooser::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

// Compiles a tiny document that imports each module and returns the error texts, one per line. For
// the single module QtQuick.Dialogs the source is "import QtQml", "import QtQuick.Dialogs" and
// "QtObject {}". Results are kept per joined module list, successes (an empty string) included; a
// null engine returns before the cache and leaves no entry.
QString FileChooser::missingModules(QQmlEngine *engine, const QStringList &modules)
{
    if (!engine)
        return QStringLiteral("no QML engine");
    // The modules on disk do not change while the application runs.
    static QHash<QString, QString> known;
    const QString key = modules.join(u',');
    if (auto it = known.constFind(key); it != known.cend())
        return *it;
    QString source = QStringLiteral("import QtQml\n");
    for (const QString &module : modules)
        source += QStringLiteral("import %1\n").arg(module);
    source += QStringLiteral("QtObject {}\n");
    QQmlComponent probe(engine);
    // Nothing has to exist at this URL: it names the document and is the base for relative paths
    // in it.
    probe.setData(source.toUtf8(), QUrl(QStringLiteral("qrc:/Vantor/Chat/FileChooserProbe.qml")));
    QStringList errors;
    for (const QQmlError &error : probe.errors())
        errors.append(error.description());
    const QString missing = errors.join(u'\n');
    known.insert(key, missing);
    return missing;
}

void FileChooser::open()
{
    if (m_busy)
        return;
    // Set before run(), which executes at once up to its first suspension. Without a portal it can
    // reach fail() before it returns, and setting busy afterwards would leave the chooser locked.
    setBusy(true);
    run(); // runs on by itself; never throws
}

QCoro::Task<> FileChooser::run()
{
    // The chooser may be destroyed while the portal's dialog is open, so after the co_await no
    // member may be touched until this pointer has been tested.
    QPointer<FileChooser> self(this);
    if (platform::PortalFileChooser::isEnabled()) {
        platform::FileChooserRequest request;
        request.folder = m_selectFolder;
        // A folder choice is a single one, so multiple is dropped when selectFolder is set; the
        // file filters below are left out for the same mode.
        request.multiple = m_multiple && !m_selectFolder;
        request.title = m_title;
        request.acceptLabel = m_acceptLabel;
        if (!m_selectFolder) {
            request.filterName = m_filterName;
            request.mimeTypes = m_mimeTypes;
        }
        // The portal places its chooser over an X11 window it is named.
        if (m_window && QGuiApplication::platformName() == u"xcb")
            request.parentWindow = platform::PortalFileChooser::x11WindowName(m_window->winId());
        // Declared outside the try so that a caught exception can leave its text as the reason. It
        // has to be caught here, since open() drops the task and nobody would receive it.
        platform::FileChoice choice;
        try {
            choice = co_await platform::PortalFileChooser::shared().choose(std::move(request));
        } catch (const std::exception &error) {
            choice.reason = QString::fromUtf8(error.what());
        }
        if (!self)
            co_return;
        switch (choice.outcome) {
        case platform::FileChoice::Outcome::chosen:
            deliver(choice.urls);
            co_return;
        case platform::FileChoice::Outcome::cancelled:
            finish();
            co_return;
        case platform::FileChoice::Outcome::unavailable:
            qCInfo(lcFileChooser).noquote()
                    << platform::fileChooserLogLine(QStringLiteral("using the built-in dialog"))
                               .kv(u"reason", choice.reason);
            break;
        }
    }
    openFallback();
}

// An object without a QML engine ends in fail() too, because missingModules() then returns a
// reason instead of an empty string.
void FileChooser::openFallback()
{
    const QString missing = missingModules(qmlEngine(this), m_requiredModules);
    if (!missing.isEmpty()) {
        fail(missing);
        return;
    }
    Q_EMIT fallbackRequested();
}

// The technical reason goes to the log, lastError and the toast's original text, while the
// translated message is the toast's title and the signal's argument. Busy is cleared before failed
// is emitted, so a handler may call open() again.
void FileChooser::fail(const QString &reason)
{
    qCWarning(lcFileChooser).noquote()
            << platform::fileChooserLogLine(QStringLiteral("no file chooser"))
                       .kv(u"reason", reason);
    const QString message = m_selectFolder ? qtTrId("Composer.FileChooser.FolderUnavailable")
                                           : qtTrId("Composer.FileChooser.FileUnavailable");
    m_lastError = reason;
    if (m_toast) {
        design::PresentedError presented;
        presented.title = message;
        presented.detail = qtTrId("Composer.FileChooser.UnavailableDetail");
        presented.originalText = reason;
        presented.classKey = QStringLiteral("ui.file_chooser");
        m_toast->showError(presented);
    }
    setBusy(false);
    Q_EMIT failed(message);
}

// Takes the portal's choice as well as the view's. An empty list ends the run like a cancel,
// without chosen; otherwise busy is already false when chosen is emitted.
void FileChooser::deliver(const QList<QUrl> &urls)
{
    m_lastError.clear();
    setBusy(false);
    if (urls.isEmpty())
        return;
    // The next dialog opens beside this choice.
    const QFileInfo first(urls.constFirst().toLocalFile());
    // A URL that is not a local file gives an empty path, which is not absolute, and leaves the
    // start folder alone. Choosing /data/docs/a.txt sets it to /data/docs; choosing the folder
    // /data/docs sets it to /data.
    if (first.isAbsolute())
        setStartFolder(QUrl::fromLocalFile(first.absolutePath()));
    Q_EMIT chosen(m_selectFolder ? urls.mid(0, 1) : urls);
}

// A relative path counts as missing, as it would otherwise be looked up from the process's working
// directory. Links are followed, so a broken one is missing too.
QString FileChooser::pathKind(const QString &path) const
{
    const QFileInfo info(path);
    if (!info.isAbsolute() || !info.exists())
        return QStringLiteral("missing");
    return info.isDir() ? QStringLiteral("folder") : QStringLiteral("file");
}

QUrl FileChooser::homeFolder()
{
    return QUrl::fromLocalFile(QDir::homePath());
}

void FileChooser::finish()
{
    m_lastError.clear();
    setBusy(false);
}

} // namespace vantor
