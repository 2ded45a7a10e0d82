#pragma once

#include <QObject>
#include <QUrl>

#include <functional>

namespace vantor::platform {

// Hands web addresses to the desktop's opener (xdg-open), which finds the
// person's browser, and says when none could be opened: the opener missing
// or failing to start gives false at once; an opener that ends with an
// error (no browser configured or installed) emits openFailed afterwards.
// Every place that opens a browser goes through the shared one, so that one
// notice can offer the address to copy. The shared one opens web pages
// through the desktop services, whose handler of http and https the
// application makes it at start (installAsUrlHandler): a handler installed
// over it (QDesktopServices::setUrlHandler, as tests do) still sees every
// address.
class WebBrowser : public QObject
{
    Q_OBJECT

public:
    struct Seams
    {
        // The opener program; "xdg-open" from the search path by default.
        std::function<QString()> opener;
    };

    static WebBrowser &shared();

    explicit WebBrowser(Seams seams = {}, QObject *parent = nullptr);

    // Opens `url` (any address the desktop can open: web pages, mail).
    // False, with openFailed, when the opener cannot be started.
    bool open(const QUrl &url);

    // Makes this the desktop services' handler of http and https.
    void installAsUrlHandler();
    // The desktop services' handler: runs the opener.
    Q_INVOKABLE void launch(const QUrl &url);

Q_SIGNALS:
    // No browser could be opened for `url`; `reason` is for the log.
    void openFailed(const QUrl &url, const QString &reason);

private:
    void fail(const QUrl &url, const QString &reason);
    bool start(const QUrl &url);

    Seams m_seams;
    bool m_throughDesktopServices = false;
};

} // namespace vantor::platform
