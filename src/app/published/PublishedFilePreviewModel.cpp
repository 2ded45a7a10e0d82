#include "app/published/PublishedFilePreviewModel.h"

#include "platform/Log.h"
#include "platform/WebEngine.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

namespace vantor::app {

VANTOR_DEFINE_LOG(publishedPreviewLog, "published.preview")

namespace {

QQmlEngine *nearestQmlEngine(QObject *owner)
{
    for (QObject *object = owner; object; object = object->parent()) {
        if (QQmlEngine *engine = qmlEngine(object))
            return engine;
    }
    return nullptr;
}

// The page's QtWebEngine view (PublishedFileWebEngineView.qml), owned here.
class PreviewWebEngineDriver : public PublishedFileWebDriver
{
public:
    explicit PreviewWebEngineDriver(QQuickItem *item)
        : m_item(item)
    {
        m_reporter.onEnded = [this](const QString &url, bool cancelled) {
            if (ended)
                ended(url, cancelled);
        };
        m_item->setProperty("reporter", QVariant::fromValue<QObject *>(&m_reporter));
        m_item->setProperty("active", true);
        // The web view goes while the application's QML engine is still
        // there: a page's last navigation, as the web engine shuts down
        // after it, asked that engine for an object and crashed the quit.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, m_item,
                         [item = m_item] {
                             if (item)
                                 item->setProperty("active", false);
                         });
    }

    ~PreviewWebEngineDriver() override
    {
        if (!m_item)
            return;
        m_item->setProperty("reporter", QVariant::fromValue<QObject *>(nullptr));
        m_item->setParentItem(nullptr);
        m_item->deleteLater();
    }

    void load(const QUrl &url) override { call("loadUrl", QVariant(url.toString())); }
    void reload() override { call("reloadPage"); }
    void stop() override { call("stopPage"); }
    void blank() override { call("blankPage"); }
    QQuickItem *item() const override { return m_item; }

private:
    void call(const char *method, const QVariant &argument = {})
    {
        if (!m_item)
            return;
        if (argument.isValid())
            QMetaObject::invokeMethod(m_item, method, Q_ARG(QVariant, argument));
        else
            QMetaObject::invokeMethod(m_item, method);
    }

    QPointer<QQuickItem> m_item;
    PublishedFileWebViewReporter m_reporter;
};

} // namespace

std::unique_ptr<PublishedFileWebDriver>
PublishedFilePreviewModel::makeWebEngineDriver(QObject *owner)
{
    QQmlEngine *engine = nearestQmlEngine(owner);
    if (!engine)
        return nullptr;
    // Shown at once: the engine is loaded here if it is not yet.
    if (!platform::WebEngine::shared().load()) {
        qCWarning(publishedPreviewLog).noquote()
                << "published preview: no web engine" << platform::WebEngine::shared().error();
        return nullptr;
    }
    QQmlComponent component(
            engine,
            QUrl(QStringLiteral("qrc:/Vantor/App/published/PublishedFileWebEngineView.qml")));
    QObject *object = component.create(engine->rootContext());
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        qCWarning(publishedPreviewLog).noquote()
                << "published preview: web view not made" << component.errorString();
        delete object;
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    return std::make_unique<PreviewWebEngineDriver>(item);
}

PublishedFilePreviewModel::PublishedFilePreviewModel(DriverFactory factory, QObject *parent)
    : QObject(parent)
    , m_factory(factory ? std::move(factory) : DriverFactory(&makeWebEngineDriver))
{
    m_timeout.setSingleShot(true);
    m_timeout.setInterval(loadTimeoutMs);
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        // A page that never finishes is stopped like a failed one: the veil
        // goes, the address stays, reload can try again.
        if (!m_isLoading)
            return;
        if (m_driver)
            m_driver->stop();
        setIsLoading(false);
    });
}

PublishedFilePreviewModel::~PublishedFilePreviewModel() = default;

void PublishedFilePreviewModel::setIsLoading(bool loading)
{
    if (!loading)
        m_timeout.stop();
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    Q_EMIT isLoadingChanged();
}

PublishedFileWebDriver *PublishedFilePreviewModel::ensureWebView()
{
    if (m_driver)
        return m_driver.get();
    m_driver = m_factory(this);
    if (!m_driver)
        return nullptr;
    ++m_webViewsCreated;
    const quint64 generation = ++m_generation;
    // Reports come back through the event loop and find the model only if
    // it still exists and still has this view.
    QPointer<PublishedFilePreviewModel> self(this);
    m_driver->ended = [self, generation](const QString &url, bool cancelled) {
        if (!self)
            return;
        QMetaObject::invokeMethod(
                self.data(),
                [self, generation, url, cancelled] {
                    if (self)
                        self->navigationEnded(generation, url, cancelled);
                },
                Qt::QueuedConnection);
    };
    Q_EMIT webViewChanged();
    return m_driver.get();
}

void PublishedFilePreviewModel::load(const QUrl &url)
{
    const QString text = url.toString(QUrl::FullyEncoded);
    if (m_loadedURLString == text)
        return;
    m_loadedURLString = text;
    setIsLoading(true);
    if (PublishedFileWebDriver *driver = ensureWebView()) {
        driver->load(url);
        m_timeout.start();
    } else {
        setIsLoading(false);
    }
}

void PublishedFilePreviewModel::reload()
{
    if (!m_driver)
        return;
    setIsLoading(true);
    m_driver->reload();
    m_timeout.start();
}

void PublishedFilePreviewModel::stop()
{
    if (m_driver)
        m_driver->stop();
    m_loadedURLString.reset();
    setIsLoading(false);
}

void PublishedFilePreviewModel::stopAndBlank()
{
    stop();
    if (m_driver)
        m_driver->blank();
}

void PublishedFilePreviewModel::teardown()
{
    if (m_driver) {
        m_driver->stop();
        m_driver->ended = nullptr;
        m_driver->blank();
        m_driver.reset();
        ++m_generation;
        Q_EMIT webViewChanged();
    }
    m_loadedURLString.reset();
    setIsLoading(false);
}

void PublishedFilePreviewModel::navigationEnded(quint64 generation, const QString &url,
                                                bool cancelled)
{
    // A navigation replaced by a newer one keeps the newer one's veil; so
    // does the end of any address but the one last handed over.
    if (generation != m_generation || cancelled || !m_driver)
        return;
    if (m_loadedURLString && QUrl(url) != QUrl(*m_loadedURLString))
        return;
    setIsLoading(false);
}

} // namespace vantor::app
