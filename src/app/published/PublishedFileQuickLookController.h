#pragma once

#include "app/published/PublishedTableRowListModel.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QtQml/qqmlregistration.h>
#include <optional>

namespace vantor::app {

// The published files page's preview window: one local file at a time,
// shown without taking the page's place. Pictures and a PDF's first page
// appear as an image, UTF-8 text (its first MiB) as plain text, anything
// else as its icon, name and size with a way to open it with the default
// application. Main thread only.
class PublishedFileQuickLookController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the published files page")
    Q_PROPERTY(QUrl previewURL READ previewURL NOTIFY previewChanged)
    Q_PROPERTY(bool visible READ isVisible NOTIFY previewChanged)
    Q_PROPERTY(QString kind READ kind NOTIFY contentChanged)
    Q_PROPERTY(QString imageSource READ imageSource NOTIFY contentChanged)
    Q_PROPERTY(QString text READ text NOTIFY contentChanged)
    Q_PROPERTY(QString fileName READ fileName NOTIFY previewChanged)
    Q_PROPERTY(QString sizeText READ sizeText NOTIFY contentChanged)
    Q_PROPERTY(QString iconSource READ iconSource NOTIFY contentChanged)
    // A table's rows, each with its cells' texts (the first the header).
    Q_PROPERTY(vantor::app::PublishedTableRowListModel *tableRows READ tableRows CONSTANT)

public:
    static constexpr double imagePixelSize = 2048;
    static constexpr qint64 textByteLimit = 1024 * 1024;
    // The most of a table shown: the rest is for the default application.
    static constexpr qsizetype tableRowLimit = 500;
    static constexpr qsizetype tableColumnLimit = 40;

    // Comma- (or, with `tab`, tab-) separated text as rows of cells: a
    // quoted cell may hold separators, line breaks and doubled quotes; at
    // most `tableRowLimit` rows of `tableColumnLimit` cells. None when the
    // text is not a table (fewer than two columns in its first row).
    static std::optional<QList<QStringList>> tableOf(const QString &text, bool tab);

    explicit PublishedFileQuickLookController(QObject *parent = nullptr);

    const QUrl &previewURL() const { return m_previewURL; }
    bool isVisible() const { return !m_previewURL.isEmpty(); }
    // "loading", "image", "table", "text" or "file".
    const QString &kind() const { return m_kind; }
    const QString &imageSource() const { return m_imageSource; }
    const QString &text() const { return m_text; }
    QString fileName() const;
    const QString &sizeText() const { return m_sizeText; }
    const QString &iconSource() const { return m_iconSource; }
    PublishedTableRowListModel *tableRows() { return &m_tableRows; }
    // While a file is set there is one item to preview, else none.
    int previewItemCount() const { return isVisible() ? 1 : 0; }

    // Shows the file instead of the one before and raises the window.
    void show(const QUrl &fileURL);
    // Hides the window; nothing happens when it shows nothing.
    Q_INVOKABLE void close();
    Q_INVOKABLE void openWithDefaultApplication() const;

Q_SIGNALS:
    void previewChanged();
    void contentChanged();
    // The window should come to the front.
    void raiseRequested();
    // The content of the file shown is ready (tests).
    void contentLoaded();

private:
    QCoro::Task<> loadContent(QUrl fileURL, quint64 generation);

    QUrl m_previewURL;
    QString m_kind;
    QString m_imageSource;
    QString m_text;
    QString m_sizeText;
    QString m_iconSource;
    PublishedTableRowListModel m_tableRows;
    quint64 m_generation = 0;
};

} // namespace vantor::app
