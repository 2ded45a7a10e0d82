#pragma once

#include "platform/WebEngine.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

namespace vantor {

// Serves the deliverable preview to its web view: the pages it publishes
// ("vantor-preview://page/<id>", HTML of any size, which setHtml refuses
// beyond 2 MB) and the pinned preview libraries compiled into the
// application ("vantor-lib://<scripts|modules|styles|fonts>/npm/..."). Only
// GET requests for a published page or a listed library are answered;
// everything else is refused. GUI thread only.
class DeliverablePreviewSchemeHandler : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *pageScheme = "vantor-preview";
    static constexpr const char *libraryScheme = "vantor-lib";
    // Pages kept at once; the oldest goes first.
    static constexpr qsizetype maxPages = 4;

    // Before the web engine is loaded (platform/WebEngine.h).
    static void registerUrlSchemes();

    explicit DeliverablePreviewSchemeHandler(QObject *parent = nullptr);
    ~DeliverablePreviewSchemeHandler() override;

    // Answers both schemes on `profile` (a view's or a QWebEngineProfile),
    // in place of any other handler; false while the web engine is not
    // loaded.
    bool install(QObject *profile);
    // Takes this handler off `profile`'s schemes.
    void uninstall(QObject *profile);

    // Keeps `html` and gives the address that serves it.
    QUrl publish(const QString &html);
    void withdraw(const QUrl &url);
    qsizetype pageCount() const { return m_pages.size(); }

    // The compiled-in file of a library address, or none.
    static QString libraryResource(const QUrl &url);

    void requestStarted(const platform::WebSchemeJob &job);

private:
    // What profiles install; made on the first install.
    QObject *engineHandler();

    QHash<QString, QByteArray> m_pages;
    QPointer<QObject> m_engineHandler;
    QStringList m_order;
};

} // namespace vantor
