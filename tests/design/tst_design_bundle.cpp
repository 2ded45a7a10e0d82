/*
 * Checks that design names resolve to bundled resources: each logo is looked up, rendered from SVG
 * and its painted pixels counted, while the fonts need only a path and an unknown name must give
 * nothing.
 */
#include "design/theme/DesignBundle.h"

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTest>

using vantor::design::DesignBundle;

class TestDesignBundle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void imagesLoadAndRender_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("app logo") << u"AppLogo"_qs;
        QTest::newRow("google logo") << u"GoogleLogo"_qs;
    }

    void imagesLoadAndRender()
    {
        QFETCH(QString, name);
        const QUrl url = DesignBundle::imageUrl(name);
        // An empty QUrl is not valid, so a name that is not found fails here, before any
        // rendering.
        QVERIFY(url.isValid());
        QCOMPARE(url.scheme(), u"qrc"_qs);
        QImageReader reader(DesignBundle::path(name, u"svg"_qs));
        // Must come before read(), which renders the SVG at this size.
        reader.setScaledSize(QSize(96, 96));
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        // The mark covers a good part of the canvas, not a blank or broken image.
        int painted = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                painted += qAlpha(image.pixel(x, y)) > 0;
        // At 96 x 96 the limit is 9216 / 5 = 1843 in whole numbers, so 1844 pixels with some
        // opacity pass.
        QVERIFY2(painted > image.width() * image.height() / 5,
                 qPrintable(QString::number(painted)));
    }

    void fontsAndMissingNames()
    {
        // Only the lookup is tested; neither font is opened.
        QVERIFY(!DesignBundle::path(u"Poppins-Regular"_qs, u"woff2"_qs).isEmpty());
        QVERIFY(!DesignBundle::path(u"Poppins-Medium"_qs, u"woff2"_qs).isEmpty());
        QVERIFY(DesignBundle::path(u"NoSuchImage"_qs, u"svg"_qs).isEmpty());
        QVERIFY(DesignBundle::imageUrl(u"NoSuchImage"_qs).isEmpty());
        // A name cannot climb out of the bundle folder.
        QVERIFY(DesignBundle::path(u"../bundle/AppLogo"_qs, u"svg"_qs).isEmpty()
                || DesignBundle::path(u"../bundle/AppLogo"_qs, u"svg"_qs)
                           .startsWith(u":/Vantor/Design/"));
    }
};

QTEST_MAIN(TestDesignBundle)
#include "tst_design_bundle.moc"
