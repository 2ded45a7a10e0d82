#pragma once

#include "chat/transcript/MessageWebViewModel.h"
#include "platform/webengine/WebEngineModule.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQuickWindow;
class QWebChannel;

namespace vantor {

// The C++ side of one MessageWebView item: it drives the item's QtWebEngine
// WebEngineView through that object's properties and invokable methods, and
// hears the view's events, which the item forwards. The coordinator talks to
// the page only through this object. GUI thread only.
//
// Once the item has made its view (attach), and with a model, it attaches
// the view to the model, which makes the coordinator and loads the page; it
// detaches when it or its view goes, or when it is given another model.
class TranscriptWebView : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(vantor::MessageWebViewModel *webViewModel READ webViewModel WRITE setWebViewModel
                       NOTIFY webViewModelChanged)

public:
    explicit TranscriptWebView(QObject *parent = nullptr);
    ~TranscriptWebView() override;

    QQuickItem *view() const;
    void setView(QQuickItem *view);
    MessageWebViewModel *webViewModel() const;
    void setWebViewModel(MessageWebViewModel *model);

    // The decision for a navigation, without side effects: whether to allow
    // it, and the address to open outside when not. Navigations stay on the
    // bundled page: a link activation is cancelled and an http or https link
    // opened outside; anything else is allowed only to the bundled page in
    // the main frame.
    struct Decision
    {
        bool allow = false;
        std::optional<QUrl> openOutside;
        bool operator==(const Decision &) const = default;
    };
    static Decision decide(const QUrl &pageUrl, const QUrl &url, platform::web::NavigationType type,
                           bool isMainFrame);
    // The web channel's client and the shim that offers the channel object
    // `handlerName` as window.webkit.messageHandlers.<handlerName>; empty
    // when a bundled script is missing.
    static QString bridgeScript(const QString &handlerName);

    // What the coordinator and the model do with the view; each does
    // nothing once the view is gone.
    bool hasView() const { return !m_view.isNull(); }
    QUrl url() const;
    void load(const QUrl &url);
    void stop();
    void reload();
    void runJavaScript(const QString &script);
    void setBackgroundColor(const QColor &color);
    // Redraws the item.
    void repaint();
    // Gives the view the keyboard when it has not got it: the page's focus
    // went onto one of its controls (a screen reader moved it there).
    void takeKeyboard();
    // Tells assistive technology that the page's disclosure named `label`
    // (the `index`th of those named so) opened or closed: the web engine
    // tells nothing of it.
    void tellDisclosure(const QString &label, int index, bool open);
    // Puts a script in place of the view's scripts named `name`: it runs
    // before any of the page's own, in the main world and the main frame
    // only.
    void replaceDocumentStartScript(const QString &name, const QString &source);
    // The sources of the view's scripts named `name`.
    QStringList userScriptSources(const QString &name) const;
    QWebChannel *webChannel() const;
    // Installs the handler (a platform::WebEngine scheme handler) for its
    // scheme in the view's profile; removed again when this object detaches.
    bool installSchemeHandler(const QByteArray &scheme, QObject *handler);
    qint64 renderProcessPid() const;
    QQuickWindow *window() const;

    // The view's events, forwarded by the item.
    Q_INVOKABLE void handleLoadingChanged(const QUrl &url, int status, const QString &errorString);
    // `request` is the view's navigation request.
    Q_INVOKABLE void handleNavigationRequested(QObject *request);
    Q_INVOKABLE void handleConsoleMessage(int level, const QString &message, int lineNumber,
                                          const QString &sourceID);
    Q_INVOKABLE void handleRenderProcessTerminated(int status, int exitCode);
    // The view is complete (its profile, channel and settings in place).
    Q_INVOKABLE void attach();
    // The item is about to go: the coordinator and the bridge go first.
    Q_INVOKABLE void detach();

Q_SIGNALS:
    void viewChanged();
    void webViewModelChanged();
    // The model dropped this view (signing out): the item makes a new one.
    void tornDown();

    // For the coordinator. `status` is a platform::web::LoadStatus.
    void loadingChanged(const QUrl &url, int status, const QString &errorString);
    void renderProcessTerminated();
    // The keyboard went from the view to another control of its window (not
    // to another window: the page keeps its focus for the return).
    void keyboardLeft();

private:
    void attachIfReady();
    // Lets the model go of this view.
    void release();
    QObject *userScriptCollection() const;

    QPointer<QQuickItem> m_view;
    QPointer<MessageWebViewModel> m_model;
    QPointer<QObject> m_profile;
    QPointer<QObject> m_schemeHandler;
    QMetaObject::Connection m_focusWatch;
    bool m_complete = false;
};

} // namespace vantor
