#pragma once

#include "platform/Log.h"
#include "platform/Portal.h"

#include <QCoroTask>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

VANTOR_DECLARE_LOG(lcFileChooser)

namespace vantor::platform {

// A log line of the file choosers: the desktop's and the built-in one.
LogLine fileChooserLogLine(const QString &message);

// What the person is asked to choose.
struct FileChooserRequest
{
    // Files, or one folder.
    bool folder = false;
    bool multiple = false;
    QString title;
    // The accept button's text; the chooser's own when empty.
    QString acceptLabel;
    // The window the chooser belongs to, as the portal names windows
    // ("x11:1a00007"); empty for none.
    QString parentWindow;
    // Files of these media types only ("image/png"), under this filter name;
    // any file when empty.
    QString filterName;
    QStringList mimeTypes;
};

// A filter of the portal's chooser, as its "filters" option carries it
// (a(sa(us))): a name and its rules, each a glob pattern (kind 0) or a media
// type (kind 1).
struct PortalFilterRule
{
    uint kind = 1;
    QString pattern;
};
struct PortalFilter
{
    QString name;
    QList<PortalFilterRule> rules;
};
QDBusArgument &operator<<(QDBusArgument &argument, const PortalFilterRule &rule);
const QDBusArgument &operator>>(const QDBusArgument &argument, PortalFilterRule &rule);
QDBusArgument &operator<<(QDBusArgument &argument, const PortalFilter &filter);
const QDBusArgument &operator>>(const QDBusArgument &argument, PortalFilter &filter);
// Makes the filter types known to QtDBus; any number of times.
void registerPortalFilterTypes();

// What came back from a chooser.
struct FileChoice
{
    enum class Outcome {
        chosen,
        cancelled,
        // No desktop chooser answered: the caller shows one of its own.
        unavailable,
    };
    Outcome outcome = Outcome::unavailable;
    QList<QUrl> urls;
    // With unavailable: why, for the log.
    QString reason;
};

// The desktop's own file chooser, through the XDG desktop portal
// (org.freedesktop.portal.FileChooser) on the session bus: the dialog the
// person knows from every other application, drawn by the desktop. Where no
// portal runs, or it has no file chooser, the choice comes back unavailable
// and the caller falls back to a dialog of its own.
class PortalFileChooser : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *service = portalService;
    static constexpr const char *path = portalPath;
    static constexpr const char *interface = "org.freedesktop.portal.FileChooser";
    // How long the portal may take to say which version it is (it may be
    // started for the question) and to take a request; the person's choice
    // itself may take as long as it takes.
    static constexpr int probeTimeoutMs = 5000;
    static constexpr int callTimeoutMs = 10000;

    explicit PortalFileChooser(const QDBusConnection &bus, QObject *parent = nullptr);

    // The one on the session bus.
    static PortalFileChooser &shared();

    // False when VANTOR_FILE_CHOOSER is "builtin": the application's own
    // dialogs only.
    static bool isEnabled();

    // Asks the portal and waits for the person's answer.
    QCoro::Task<FileChoice> choose(FileChooserRequest request);

    // The portal's name for an X11 window.
    static QString x11WindowName(quintptr windowId);
    // The request object the portal answers on, for this connection's unique
    // name and a request token.
    static QString requestPath(const QString &uniqueName, const QString &token);

private:
    // The portal's FileChooser version; 0 when none answers.
    QCoro::Task<uint> version();

    QDBusConnection m_bus;
    quint64 m_lastToken = 0;
};

} // namespace vantor::platform

Q_DECLARE_METATYPE(vantor::platform::PortalFilterRule)
Q_DECLARE_METATYPE(vantor::platform::PortalFilter)
