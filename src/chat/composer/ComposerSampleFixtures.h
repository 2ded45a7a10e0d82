#pragma once

#include <QByteArray>
#include <QObject>
#include <QQmlEngine>
#include <QUrl>

namespace vantor {

// What the composer sample page attaches: a picture drawn here, a small PDF
// and a folder, written into the private temporary folder. The sample page
// is a developer's view of the composer, reached by --composer-sample.
class ComposerSampleFixtures : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr qint64 pdfSize = 1536;

    using QObject::QObject;

    // A PNG landscape, 800 x 520.
    Q_INVOKABLE QByteArray samplePicture() const;
    // "Quarterly report.pdf", one page, exactly pdfSize bytes.
    Q_INVOKABLE QUrl samplePdf() const;
    // "Project notes", an empty folder.
    Q_INVOKABLE QUrl sampleFolder() const;

    // The bytes of a one-page PDF padded to exactly `size` bytes (at least
    // the unpadded document's size).
    static QByteArray pdfDocument(qint64 size);
};

} // namespace vantor
