#pragma once

#include "platform/Error.h"

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>

namespace vantor::app {

// What the update backend reports as a failure: an error of a domain with a
// code, and the text shown to the user. In our own domain, code 1001 means
// that the check found no update (not a failure).
class UpdateError : public Error
{
public:
    static constexpr char ownDomain[] = "vantor.updates";
    static constexpr int noUpdateFound = 1001;

    UpdateError(QString domain, int code, QString description)
        : Error(std::move(description))
        , m_domain(std::move(domain))
        , m_code(code)
    {
    }
    const QString &domain() const { return m_domain; }
    int code() const { return m_code; }
    bool isNoUpdateFound() const
    {
        return m_code == noUpdateFound && m_domain == QLatin1String(ownDomain);
    }

private:
    QString m_domain;
    int m_code = 0;
};

// One downloaded, verified update.
struct UpdateItem
{
    QString displayVersion;
    QString version;
};

// Installs the downloaded update and relaunches; throws UpdateError when the
// install could not be done (the running copy is left as it was).
using UpdateInstallAction = std::function<QCoro::Task<void>()>;

// The callbacks a backend reports through; any may be unset.
struct UpdateBackendDelegate
{
    std::function<void(const UpdateItem &, UpdateInstallAction)> willInstallOnQuit;
    std::function<void()> didFindValidUpdate;
    std::function<void()> didNotFindUpdate;
    std::function<void(const UpdateError &)> didAbortWithError;
};

// The software-update machinery the view model drives: created unstarted;
// reports whether a check can start now, keeps its own automatic-download
// setting, checks in the background (results through the delegate) or
// interactively (results in its own interface).
class UpdateBackend : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void setDelegate(UpdateBackendDelegate delegate) = 0;
    virtual void start() = 0;
    virtual bool canCheckForUpdates() const = 0;
    virtual bool automaticDownloadsEnabled() const = 0;
    virtual void setAutomaticDownloadsEnabled(bool enabled) = 0;
    virtual void checkInBackground() = 0;
    virtual void checkInteractively() = 0;

Q_SIGNALS:
    // From any thread; the view model reads the state again on its own.
    void canCheckForUpdatesChanged();
    void automaticDownloadsEnabledChanged();
    // The result of an interactive check, for a backend without windows of
    // its own to tell in the application's alert.
    void interactiveCheckReported(bool warning, const QString &title, const QString &message);
};

} // namespace vantor::app
