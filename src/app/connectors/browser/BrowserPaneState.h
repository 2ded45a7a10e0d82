#pragma once

#include "app/connectors/ChannelGroupListModels.h"
#include "app/connectors/IntegrationsViewModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace vantor::app {

// Which block the browser setup shows for the model's state. The sheet and
// the pane choose alike; they draw a few blocks differently.
enum class BrowserSetupBlock {
    connected,
    configured,
    enable,
    needsSetup,
    chromeRequired,
    progress,
    error
};

BrowserSetupBlock browserSetupBlock(const IntegrationsViewModel &model);
QString browserSetupBlockName(BrowserSetupBlock block);
// The one line that says where the automation browser stands: the header
// pill's and the Chrome row's.
QString browserStatusText(const IntegrationsViewModel &model);
// Connected now, or the setup has just connected it.
bool isBrowserSetupFinished(const IntegrationsViewModel &model);
// A download page's address from its setting; empty when the value does not
// parse as an absolute address, so that no link is drawn.
QUrl browserDownloadUrl(const QString &key, const QString &fallback);
// The pane's cards stand side by side from this width on.
constexpr qreal browserPaneSideBySideWidth = 900;

// The browser automation pane and the browser setup blocks without their
// drawing: every value they show is read from the model, every button
// calls one of its operations. Main thread only.
class BrowserPaneState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(vantor::app::IntegrationsViewModel *viewModel READ viewModel WRITE setViewModel
                       NOTIFY viewModelChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(bool isBrowserConnected READ isBrowserConnected NOTIFY changed)
    Q_PROPERTY(bool isPlaywrightConfigured READ isPlaywrightConfigured NOTIFY changed)
    Q_PROPERTY(bool isFinished READ isFinished NOTIFY changed)
    // "connected", "configured", "enable", "needsSetup", "chromeRequired",
    // "progress" or "error".
    Q_PROPERTY(QString setupBlock READ setupBlock NOTIFY changed)
    Q_PROPERTY(QString stepLabel READ stepLabel NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(bool isKeepAlive READ isKeepAlive NOTIFY changed)
    Q_PROPERTY(QString keepAliveInfoText READ keepAliveInfoText NOTIFY changed)
    // The picker's entries (the automatic tag or a profile's name as value),
    // kept equal to profileOptionList() whenever changed.
    Q_PROPERTY(
            vantor::app::ChannelOptionListModel *profileOptions READ profileOptionsModel CONSTANT)
    // The chosen entry's label, empty when none is chosen.
    Q_PROPERTY(QString profileSelectionLabel READ profileSelectionLabel NOTIFY changed)
    Q_PROPERTY(QString profileSelection READ profileSelection NOTIFY changed)
    Q_PROPERTY(int profileSelectionIndex READ profileSelectionIndex NOTIFY changed)
    Q_PROPERTY(QString sourceProfileDescription READ sourceProfileDescription NOTIFY changed)
    Q_PROPERTY(QString cloneStatusDescription READ cloneStatusDescription NOTIFY changed)
    // Empty when there is no warning.
    Q_PROPERTY(QString profileWarning READ profileWarning NOTIFY changed)
    Q_PROPERTY(bool isUpdatingChromeProfile READ isUpdatingChromeProfile NOTIFY changed)
    Q_PROPERTY(bool canRefreshClone READ canRefreshClone NOTIFY changed)
    Q_PROPERTY(QUrl chromeDownloadUrl READ chromeDownloadUrl CONSTANT)
    Q_PROPERTY(QUrl nodeDownloadUrl READ nodeDownloadUrl CONSTANT)

public:
    static constexpr QLatin1StringView autoProfileTag {"__auto__"};

    explicit BrowserPaneState(QObject *parent = nullptr);
    ~BrowserPaneState() override;

    IntegrationsViewModel *viewModel() const { return m_model; }
    void setViewModel(IntegrationsViewModel *model);

    QString statusText() const;
    bool isBrowserConnected() const;
    bool isPlaywrightConfigured() const;
    bool isFinished() const;
    QString setupBlock() const;
    QString stepLabel() const;
    QString errorMessage() const;
    bool isKeepAlive() const;
    QString keepAliveInfoText() const;
    QList<ChannelOptionRow> profileOptionList() const;
    ChannelOptionListModel *profileOptionsModel() { return &m_profileOptions; }
    QString profileSelectionLabel() const;
    QString profileSelection() const;
    int profileSelectionIndex() const;
    QString sourceProfileDescription() const;
    QString cloneStatusDescription() const;
    QString profileWarning() const;
    bool isUpdatingChromeProfile() const;
    // Off while the profile updates, without a profile state, and while
    // there is no clone to rebuild yet.
    bool canRefreshClone() const;
    QUrl chromeDownloadUrl() const;
    QUrl nodeDownloadUrl() const;

    Q_INVOKABLE static bool isSideBySide(qreal width)
    {
        return width >= browserPaneSideBySideWidth;
    }

    // The setup buttons; each returns at once, the model runs the task.
    Q_INVOKABLE void enableBrowserAutomation();
    Q_INVOKABLE void setUp();
    Q_INVOKABLE void retryConnection();
    Q_INVOKABLE void retryChrome();
    // The error block's Retry: a check when Playwright is configured, else
    // the full setup.
    Q_INVOKABLE void retryAfterError();
    // Cancels the running step and goes back to idle.
    Q_INVOKABLE void cancelSetup();
    Q_INVOKABLE void openChromeDownload();
    Q_INVOKABLE void openNodeDownload();

    // A value equal to the shown one starts nothing.
    Q_INVOKABLE void setKeepAlive(bool value);
    Q_INVOKABLE void selectSourceProfile(const QString &tag);
    Q_INVOKABLE void refreshClone();

    // How a download page is opened; the default browser unless a test
    // puts its own here.
    void setUrlOpener(std::function<void(const QUrl &)> opener) { m_openUrl = std::move(opener); }

Q_SIGNALS:
    void viewModelChanged();
    void changed();
    // Told after the keep-alive switch has asked for a change, so that a
    // switch left showing a refused value is drawn from the model again.
    void keepAliveSettled();

private:
    void openUrl(const QUrl &url);
    QCoro::Task<> runKeepAlive(bool value);

    ChannelOptionListModel m_profileOptions;
    QPointer<IntegrationsViewModel> m_model;
    QList<QMetaObject::Connection> m_connections;
    std::function<void(const QUrl &)> m_openUrl;
};

} // namespace vantor::app
