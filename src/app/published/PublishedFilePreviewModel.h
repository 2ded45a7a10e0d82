#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace vantor::app {

// The preview's one web view, as the model drives it: load an address,
// reload, stop, show a blank page. It tells how each navigation ended
// through `ended`: the address it was asked to load and whether it was
// cancelled (replaced by a newer navigation or stopped).
class PublishedFileWebDriver
{
public:
    using Ended = std::function<void(const QString &url, bool cancelled)>;

    virtual ~PublishedFileWebDriver() = default;
    virtual void load(const QUrl &url) = 0;
    virtual void reload() = 0;
    virtual void stop() = 0;
    virtual void blank() = 0;
    // The view to place on screen; none for a driver without one (tests).
    virtual QQuickItem *item() const { return nullptr; }

    // Set once by the model.
    Ended ended;
};

// The web view's side of the reports: the view's page calls
// `navigationEnded` for every navigation that ended.
class PublishedFileWebViewReporter : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    std::function<void(const QString &, bool)> onEnded;

    Q_INVOKABLE void navigationEnded(const QString &url, bool cancelled)
    {
        if (onEnded)
            onEnded(url, cancelled);
    }
};

// The loader behind the preview panel: one web view for the model's whole
// life, created on first use and kept across files, closing and reopening;
// an address already shown is not requested again. `isLoading` is the
// panel's loading veil: raised by a new address or a reload, lowered when
// the navigation of the address last handed over ends, or by stop and
// teardown. Main thread only.
class PublishedFilePreviewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the published files page")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QQuickItem *webViewItem READ webViewItem NOTIFY webViewChanged)

public:
    using DriverFactory = std::function<std::unique_ptr<PublishedFileWebDriver>(QObject *owner)>;

    // None: a QtWebEngine view made in the QML engine of the model or of
    // its nearest owner that has one.
    explicit PublishedFilePreviewModel(DriverFactory factory = {}, QObject *parent = nullptr);
    ~PublishedFilePreviewModel() override;

    bool isLoading() const { return m_isLoading; }
    const std::optional<QString> &loadedURLString() const { return m_loadedURLString; }
    bool hasWebView() const { return m_driver != nullptr; }
    QQuickItem *webViewItem() const { return m_driver ? m_driver->item() : nullptr; }
    // A navigation still running after this is stopped and its veil lowered.
    static constexpr int loadTimeoutMs = 60000;

    // How many web views this model has made (one for the page's life).
    int webViewsCreated() const { return m_webViewsCreated; }

    // The web view, made on the first call; none when none can be made.
    PublishedFileWebDriver *ensureWebView();
    // Shows the address; nothing when it is the one already loaded.
    void load(const QUrl &url);
    Q_INVOKABLE void reload();
    // Stops loading and forgets the address; the view and its page stay.
    Q_INVOKABLE void stop();
    // Stops and shows a blank page in the web view, which stays.
    void stopAndBlank();
    // Blanks and releases the web view; the next load makes a new one.
    Q_INVOKABLE void teardown();

    // The QtWebEngine view, for a model that is shown.
    static std::unique_ptr<PublishedFileWebDriver> makeWebEngineDriver(QObject *owner);

Q_SIGNALS:
    void isLoadingChanged();
    void webViewChanged();

private:
    void setIsLoading(bool loading);
    void navigationEnded(quint64 generation, const QString &url, bool cancelled);

    DriverFactory m_factory;
    std::unique_ptr<PublishedFileWebDriver> m_driver;
    // Which web view a late report belongs to: one released since reports
    // to nobody.
    quint64 m_generation = 0;
    bool m_isLoading = false;
    std::optional<QString> m_loadedURLString;
    int m_webViewsCreated = 0;
    QTimer m_timeout;
};

} // namespace vantor::app
