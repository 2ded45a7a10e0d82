// QR codes for the pairing screens: the modules, the quiet zone and the
// texts no code can hold.

#include "design/qr/QrCode.h"

#include <QGuiApplication>
#include <QTest>

using namespace vantor::design;

class TestQrCode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawsTheModulesInsideTheQuietZone()
    {
        // Five bytes at level M fit the smallest code: 21 modules a side.
        const QImage image = qrcode::render(QStringLiteral("hello"));
        QVERIFY(!image.isNull());
        const int side = (21 + 2 * qrcode::quietZoneModules) * qrcode::moduleScale;
        QCOMPARE(image.size(), QSize(side, side));
        const int zone = qrcode::quietZoneModules * qrcode::moduleScale;
        const auto dark = [&](int moduleX, int moduleY) {
            return image.pixel(zone + moduleX * qrcode::moduleScale + 5,
                               zone + moduleY * qrcode::moduleScale + 5)
                    == qRgb(0, 0, 0);
        };
        // The quiet zone is white all round.
        QCOMPARE(image.pixel(zone - 1, zone - 1), qRgb(255, 255, 255));
        QCOMPARE(image.pixel(side - 1, side - 1), qRgb(255, 255, 255));
        // The three finder patterns: a dark ring around a light one around a
        // dark centre, in every corner but the bottom right.
        for (const QPoint corner : {QPoint(0, 0), QPoint(14, 0), QPoint(0, 14)}) {
            QVERIFY(dark(corner.x(), corner.y()));
            QVERIFY(!dark(corner.x() + 1, corner.y() + 1));
            QVERIFY(dark(corner.x() + 3, corner.y() + 3));
        }
    }

    void refusesTextsNoCodeHolds()
    {
        QVERIFY(qrcode::render(QString()).isNull());
        // Level M holds at most 2,331 bytes.
        QVERIFY(qrcode::render(QString(3000, u'a')).isNull());
        QVERIFY(!qrcode::render(QString(2000, u'a')).isNull());
    }
};

QTEST_MAIN(TestQrCode)
#include "tst_qr_code.moc"
