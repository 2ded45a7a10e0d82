// The connectors list row and the logo icon in a window: the row's fills
// by selection and hover, its whole area as the hit area, the icon's corner
// radius, a drawn logo, and nothing for a name without an image.
#include "app/connectors/IntegrationIconImage.h"
#include "design/theme/Theme.h"

#include "support/VisibleItem.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// The QML modules are static plugins here. Without these imports the linker may drop them, and the
// QML files would not find their types.
Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

using namespace vantor;
using namespace vantor::app;

// The tests share one engine and one window, which stays open for the whole run. Items are made
// per test and removed by their owners, so each test begins with an empty window.
class TestConnectorListRow : public QObject
{
    Q_OBJECT

    QQmlEngine m_qml;
    QQuickWindow m_window;

    // Loads a file of the connectors folder and shows it in the window. A file that does not load
    // gives null and a warning with the reason, so callers check the result first. The caller owns
    // the item: setParentItem() makes it visible in the window but passes on no ownership.
    std::unique_ptr<QQuickItem> make(const QString &file, const QVariantMap &properties)
    {
        QQmlComponent component(&m_qml, QUrl(u"qrc:/Vantor/App/connectors/"_qs + file));
        if (!component.isReady())
            qWarning() << component.errorString();
        std::unique_ptr<QQuickItem> item(
                qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties)));
        if (item)
            item->setParentItem(m_window.contentItem());
        return item;
    }
    // Compared as 32-bit values, so that the rounding of a faded colour to 8 bits per channel is
    // the same on both sides.
    static QRgb fill(QQuickItem *row) { return row->property("color").value<QColor>().rgba(); }

private Q_SLOTS:
    void initTestCase()
    {
        m_qml.addImportPath(u"qrc:/"_qs);
        m_window.resize(420, 240);
        m_window.show();
        // The pointer and drawing tests need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    // The rows fit a sixth of the size, but at least 3: 12 would give 2 and is raised to 3, 18
    // gives exactly 3, 24 gives 4 and 32 gives 5.33.
    void cornerRadius_data()
    {
        QTest::addColumn<qreal>("size");
        QTest::addColumn<qreal>("radius");
        QTest::newRow("12") << 12.0 << 3.0;
        QTest::newRow("16") << 16.0 << 3.0;
        QTest::newRow("18") << 18.0 << 3.0;
        QTest::newRow("24") << 24.0 << 4.0;
        QTest::newRow("32") << 32.0 << 16.0 / 3;
    }
    void cornerRadius()
    {
        QFETCH(qreal, size);
        QFETCH(qreal, radius);
        QCOMPARE(IntegrationIconImage::cornerRadius(size), radius);
    }

    void rowFillsAndClicks()
    {
        const design::Theme &theme = design::Theme::shared();
        const QColor primary = theme.vdTextPrimary();
        std::unique_ptr<QQuickItem> row =
                make(u"ConnectorListRow.qml"_qs,
                     {{u"provider"_qs, u"teams"_qs},
                      {u"iconName"_qs, u"TeamsIcon"_qs},
                      {u"name"_qs, u"Microsoft Teams"_qs},
                      {u"summary"_qs,
                       u"Not connected — a very long line that the row cuts at its end"_qs},
                      {u"statusColor"_qs, QColor(Qt::green)}});
        QVERIFY(row);
        // Narrow enough to cut the long summary, and to leave the point (400, 230) outside the
        // row.
        row->setWidth(300);
        // The signal is declared in QML and has no C++ member to point to, hence the string form.
        QSignalSpy tapped(row.get(), SIGNAL(tapped()));
        QTest::mouseMove(&m_window, QPoint(400, 230));
        QTRY_COMPARE_WITH_TIMEOUT(fill(row.get()), QColor(Qt::transparent).rgba(), 20000);

        // Hovered: 6 %; selected: 12 % with or without the pointer.
        const QPoint inside = row->mapToScene(QPointF(row->width() * 0.6, 6)).toPoint();
        QTest::mouseMove(&m_window, inside);
        QTRY_COMPARE_WITH_TIMEOUT(fill(row.get()), theme.faded(primary, 0.06).rgba(), 20000);
        // The pointer is still inside, so this shows selection winning over hover, not adding to
        // it.
        row->setProperty("isSelected", true);
        QCOMPARE(fill(row.get()), theme.faded(primary, 0.12).rgba());
        QTest::mouseMove(&m_window, QPoint(400, 230));
        // The wait is needed because the fill is the same before and after: the next comparison
        // would also pass while the row is still hovered.
        QTRY_VERIFY_WITH_TIMEOUT(!row->property("isHovering").toBool(), 20000);
        QCOMPARE(fill(row.get()), theme.faded(primary, 0.12).rgba());

        // Empty space between the texts and the dot reaches the page.
        QTest::mouseClick(&m_window, Qt::LeftButton, {}, inside);
        QTRY_COMPARE_WITH_TIMEOUT(tapped.size(), 1, 20000);
        QQuickItem *summary = test::itemNamed(row.get(), u"connectorRowSummary_teams"_qs);
        QVERIFY(summary->property("truncated").toBool());
        QCOMPARE(test::itemNamed(row.get(), u"connectorRowDot_teams"_qs)->width(), 8.0);
        QCOMPARE(test::itemNamed(row.get(), u"integrationIcon_TeamsIcon"_qs)->width(), 32.0);
    }

    void iconDrawsItsLogoOrNothing()
    {
        // Two names with an image and two without. The last one points at a real logo through a
        // path, and must not be followed.
        for (const QString &name :
             {u"GitHubIcon"_qs, u"SlackIcon"_qs, u"NoSuchIcon"_qs, u"../logos/GitHubIcon"_qs}) {
            std::unique_ptr<QQuickItem> icon =
                    make(u"IntegrationIcon.qml"_qs, {{u"name"_qs, name}, {u"size"_qs, 48.0}});
            QVERIFY(icon);
            // At 48 points the icon covers 20 to 68 both ways, so (22, 44) lies just inside its
            // left edge at mid-height, and (20, 20) is its very corner.
            icon->setPosition(QPointF(20, 20));
            const bool known = !name.contains(u'/') && name != u"NoSuchIcon";
            QCOMPARE(icon->property("hasImage").toBool(), known);
            QTest::qWait(50);
            const QImage shot = m_window.grabWindow();
            // The square's left edge is the logo's ground, and the corner
            // outside the rounded clip stays the window's.
            const QColor centre = shot.pixelColor(QPoint(22, 44) * shot.devicePixelRatio());
            const QColor corner = shot.pixelColor(QPoint(20, 20) * shot.devicePixelRatio());
            const QColor background = m_window.color();
            if (known)
                QVERIFY2(centre != background, qPrintable(name));
            else
                QCOMPARE(centre, background);
            QCOMPARE(corner, background);
        }
    }
};

QTEST_MAIN(TestConnectorListRow)
#include "tst_connector_list_row.moc"
