#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

class QWebEngineProfile;

namespace vantor {

// Serves the deliverable preview to its web view: the pages it publishes
// ("vantor-preview://page/<id>", HTML of any size, which setHtml refuses
// beyond 2 MB) and the pinned preview libraries compiled into the
// application ("vantor-lib://<scripts|modules|styles|fonts>/npm/..."). Only
// GET requests for a published page or a listed library are answered;
// everything else is refused. GUI thread only.
class DeliverablePreviewSchemeHandler : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT

public:
    static constexpr const char *pageScheme = "vantor-preview";
    static constexpr const char *libraryScheme = "vantor-lib";
    // Pages kept at once; the oldest goes first.
    static constexpr qsizetype maxPages = 4;

    // Before the application object exists.
    static void registerUrlSchemes();

    explicit DeliverablePreviewSchemeHandler(QObject *parent = nullptr);
    ~DeliverablePreviewSchemeHandler() override;

    // Answers both schemes on `profile`.
    void install(QWebEngineProfile *profile);

    // Keeps `html` and gives the address that serves it.
    QUrl publish(const QString &html);
    void withdraw(const QUrl &url);
    qsizetype pageCount() const { return m_pages.size(); }

    // The compiled-in file of a library address, or none.
    static QString libraryResource(const QUrl &url);

    void requestStarted(QWebEngineUrlRequestJob *job) override;

private:
    QHash<QString, QByteArray> m_pages;
    QStringList m_order;
};

} // namespace vantor
