/*
 * Makes the sample attachments in code: a painted PNG returned as bytes, and a PDF and a folder
 * placed under one temporary directory and returned as file URLs. The PDF is assembled by hand,
 * with its cross-reference table computed from the real byte positions, and padded to a requested
 * size. Nothing is kept between calls; the two file methods use fixed names, so calling them again
 * gives the same URLs.
 */
#include "chat/composer/ComposerSampleFixtures.h"

#include "platform/AtomicFile.h"
#include "platform/Paths.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace vantor {

namespace {

QString sampleDir()
{
    const QString dir = platform::Paths::tempDir() + QStringLiteral("/composer-sample");
    platform::Paths::ensurePrivateDir(dir);
    return dir;
}

// The document with `padding` filler bytes in a comment after the header.
QByteArray pdfWithPadding(qsizetype padding)
{
    // Filled rectangles only, standing in for a heading, text lines and a bar chart, so the page
    // needs no font.
    const QByteArray content = "0.93 0.94 0.96 rg 0 742 612 50 re f\n"
                               "0.25 0.45 0.85 rg 48 690 220 18 re f\n"
                               "0.6 0.62 0.66 rg 48 650 500 8 re f 48 632 470 8 re f\n"
                               "48 614 510 8 re f 48 596 380 8 re f\n"
                               "0.85 0.88 0.93 rg 48 360 516 200 re f\n"
                               "0.25 0.45 0.85 rg 80 380 60 90 re f 170 380 60 140 re f\n"
                               "260 380 60 110 re f 350 380 60 160 re f 440 380 60 70 re f\n";
    QList<QByteArray> objects {
            "<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>",
            "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content
                    + "endstream",
    };
    QByteArray pdf = "%PDF-1.4\n";
    // The percent sign and the line break are part of the count: a padding of 10 is '%', 8 spaces
    // and '\n'.
    if (padding > 0)
        pdf += '%' + QByteArray(std::max<qsizetype>(0, padding - 2), ' ') + '\n';
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // Taken just before the object is written, since the table must hold the byte position
        // where "N 0 obj" starts. Padding written earlier is therefore included.
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // Each table entry must be exactly 20 bytes: ten digits, " 00000 n" and a two-byte ending,
    // here a space and a line break.
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1)
            + " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace

QByteArray ComposerSampleFixtures::pdfDocument(qint64 size)
{
    const qsizetype bare = pdfWithPadding(0).size();
    // Past this test the first padding is at least 3, enough for the comment's own two bytes.
    if (size <= bare + 2)
        return pdfWithPadding(0);
    // The padding shifts the offsets, whose digits may change the length once
    // more: settle it in a second step.
    QByteArray pdf = pdfWithPadding(size - bare);
    // Only the number after startxref can change length, as table entries have a fixed width. For
    // 1536 bytes it grows from three digits to four, so the first try has 1537 bytes and the
    // second uses one filler byte less.
    return pdfWithPadding(size - bare - (pdf.size() - size));
}

QByteArray ComposerSampleFixtures::samplePicture() const
{
    QImage image(800, 520, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 520);
    sky.setColorAt(0, QColor(0x2b, 0x4c, 0x9a));
    sky.setColorAt(0.55, QColor(0xf2, 0x9e, 0x6b));
    sky.setColorAt(1, QColor(0xfb, 0xd7, 0x8f));
    // A new QImage holds undefined pixels, so the sky must cover the whole picture before anything
    // else is drawn.
    painter.fillRect(image.rect(), sky);
    QRadialGradient sun(560, 300, 90);
    sun.setColorAt(0, QColor(0xff, 0xf4, 0xd6));
    // The outer stop is fully transparent, so the disc fades into the sky without an edge.
    sun.setColorAt(1, QColor(0xff, 0xc8, 0x7a, 0));
    painter.setBrush(sun);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(560, 300), 90, 90);
    const QList<QPair<QColor, int>> hills {{QColor(0x6b, 0x4a, 0x7a), 330},
                                           {QColor(0x3f, 0x2e, 0x5a), 390},
                                           {QColor(0x22, 0x1a, 0x3a), 450}};
    int step = 0;
    // Painted from the farthest hill to the nearest, each covering the one before. The step shifts
    // the curve's control points, at x 200 and 420 for the first hill and 240 and 360 for the
    // second, so the outlines differ.
    for (const auto &[colour, top] : hills) {
        QPainterPath path;
        path.moveTo(0, 520);
        path.lineTo(0, top);
        path.cubicTo(200 + step * 40, top - 80, 420 - step * 60, top + 60, 800, top - 30);
        path.lineTo(800, 520);
        path.closeSubpath();
        painter.fillPath(path, colour);
        ++step;
    }
    // Painting has to be finished before the image is saved.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QUrl ComposerSampleFixtures::samplePdf() const
{
    const QString path = sampleDir() + QStringLiteral("/Quarterly report.pdf");
    platform::tryWriteFileAtomically(path, pdfDocument(pdfSize));
    return QUrl::fromLocalFile(path);
}

QUrl ComposerSampleFixtures::sampleFolder() const
{
    const QString path = sampleDir() + QStringLiteral("/Project notes");
    // An existing folder is accepted and left as it is.
    QDir().mkpath(path);
    return QUrl::fromLocalFile(path);
}

} // namespace vantor
