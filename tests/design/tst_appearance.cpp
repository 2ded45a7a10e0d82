// The desktop appearance: the portal's colour scheme and animation setting
// read over D-Bus and followed through its change signal, and the palette
// fallback without a portal. Runs on a private session bus with a stand-in
// portal served from a second connection.

#include "platform/Appearance.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>

using vantor::platform::Appearance;

namespace {

// Service and path must match what the class under test asks for, since the fake answers in the
// portal's place.
const QString kService = u"org.freedesktop.portal.Desktop"_qs;
const QString kPath = u"/org/freedesktop/portal/desktop"_qs;

// The portal's settings interface with values the test sets.
class FakeSettings : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    // Keyed by namespace and key joined with a slash, such as
    // "org.freedesktop.appearance/color-scheme". A key left out is answered with a NotFound error.
    QHash<QString, QVariant> values;
    // Chooses double or single wrapping for each reply, so both reply shapes can be tested.
    bool nested = true;

public Q_SLOTS:
    QDBusVariant Read(const QString &nameSpace, const QString &key)
    {
        const QString id = nameSpace + u'/' + key;
        if (!values.contains(id)) {
            sendErrorReply(u"org.freedesktop.portal.Error.NotFound"_qs, u"no such key"_qs);
            // sendErrorReply marks the call as answered, so this empty value is not sent.
            return {};
        }
        // Older portals wrap the value twice.
        const QVariant value = values.value(id);
        return nested ? QDBusVariant(QVariant::fromValue(QDBusVariant(value)))
                      : QDBusVariant(value);
    }

Q_SIGNALS:
    void SettingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value);
};

} // namespace

class TestAppearance : public QObject
{
    Q_OBJECT

private:
    // QDBusConnection has no default constructor. This name refers to no connection and only fills
    // the field until initTestCase opens the real one.
    QDBusConnection m_server = QDBusConnection(u"unset"_qs);
    FakeSettings m_settings;

    // Broadcasts a change without touching m_settings.values, so a later Read would still return
    // the old value.
    void emitChange(const QString &ns, const QString &key, const QVariant &value)
    {
        QDBusMessage signal = QDBusMessage::createSignal(
                kPath, u"org.freedesktop.portal.Settings"_qs, u"SettingChanged"_qs);
        // The extra QDBusVariant makes the third argument a D-Bus variant; a bare uint or bool
        // would change the signal's signature.
        signal << ns << key << QVariant::fromValue(QDBusVariant(value));
        QVERIFY(m_server.send(signal));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs a session bus");
        m_server = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"fake-portal"_qs);
        QVERIFY(m_server.isConnected());
        QVERIFY(m_server.registerObject(kPath, &m_settings,
                                        QDBusConnection::ExportAllSlots
                                                | QDBusConnection::ExportAllSignals));
        // The name is claimed after the object is registered, so a client that finds the service
        // also finds its settings.
        QVERIFY(m_server.registerService(kService));
    }

    void colorScheme_data()
    {
        QTest::addColumn<QVariant>("scheme");
        QTest::addColumn<bool>("nested");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("followsPortal");
        QTest::newRow("prefers dark") << QVariant(uint(1)) << true << true << true;
        QTest::newRow("prefers dark, single wrap") << QVariant(uint(1)) << false << true << true;
        QTest::newRow("prefers light") << QVariant(uint(2)) << true << false << true;
        // 0 states no preference and a string is not the expected uint, so in both rows
        // followsPortal is false and the light default palette decides.
        QTest::newRow("no preference: palette") << QVariant(uint(0)) << true << false << false;
        QTest::newRow("wrong type: palette") << QVariant(u"dark"_qs) << true << false << false;
    }
    void colorScheme()
    {
        QFETCH(QVariant, scheme);
        QFETCH(bool, nested);
        QFETCH(bool, dark);
        QFETCH(bool, followsPortal);
        m_settings.values = {{u"org.freedesktop.appearance/color-scheme"_qs, scheme}};
        m_settings.nested = nested;
        Appearance appearance(QDBusConnection::sessionBus());
        QSignalSpy changed(&appearance, &Appearance::darkChanged);
        // isDark starts false, so only the dark rows have a change signal to wait for. The others
        // allow 300 ms for the replies, which this same thread's event loop must serve.
        if (dark)
            QVERIFY(changed.wait(60000));
        else
            QTest::qWait(300);
        QCOMPARE(appearance.isDark(), dark);
        QCOMPARE(appearance.followsPortal(), followsPortal);
        // No row supplies enable-animations, so its Read fails and motion stays unreduced.
        QVERIFY(!appearance.reduceMotion());
    }

    void followsChangeSignal()
    {
        // Starting light with animations on makes both later changes real flips that must signal.
        m_settings.values = {{u"org.freedesktop.appearance/color-scheme"_qs, uint(2)},
                             {u"org.gnome.desktop.interface/enable-animations"_qs, true}};
        Appearance appearance(QDBusConnection::sessionBus());
        // The initial light value has to arrive before the change is sent, or the test would not
        // show a switch from light to dark.
        QTRY_VERIFY_WITH_TIMEOUT(appearance.followsPortal(), 20000);
        QVERIFY(!appearance.isDark());

        QSignalSpy dark(&appearance, &Appearance::darkChanged);
        // The fake still stores 2, so turning dark proves that the value came from the signal
        // itself.
        emitChange(u"org.freedesktop.appearance"_qs, u"color-scheme"_qs, uint(1));
        QVERIFY(dark.wait(60000));
        QVERIFY(appearance.isDark());

        QSignalSpy motion(&appearance, &Appearance::reduceMotionChanged);
        // The meaning is inverted: animations off means reduced motion on.
        emitChange(u"org.gnome.desktop.interface"_qs, u"enable-animations"_qs, false);
        QVERIFY(motion.wait(60000));
        QVERIFY(appearance.reduceMotion());

        // Other settings leave both alone.
        emitChange(u"org.gnome.desktop.interface"_qs, u"gtk-theme"_qs, u"Adwaita"_qs);
        // Nothing should be emitted, so there is no signal to wait for; the pause gives a wrong
        // one time to show up in the counts.
        QTest::qWait(200);
        QCOMPARE(dark.count(), 1);
        QCOMPARE(motion.count(), 1);
    }

    void paletteDecidesWithoutPortal()
    {
        // An unknown connection name yields a disconnected bus, which leaves the palette as the
        // only source.
        Appearance appearance(QDBusConnection(u"not connected"_qs));
        QVERIFY(!appearance.isDark());
        QSignalSpy changed(&appearance, &Appearance::darkChanged);
        QPalette dark;
        // A window colour of 30, 30, 30 is dark enough to count as a dark appearance.
        dark.setColor(QPalette::Window, QColor(30, 30, 30));
        QGuiApplication::setPalette(dark);
        QTRY_VERIFY_WITH_TIMEOUT(appearance.isDark(), 20000);
        QCOMPARE(changed.count(), 1);
        // An empty palette restores the application's default, which has to be light for this
        // check.
        QGuiApplication::setPalette(QPalette());
        QTRY_VERIFY_WITH_TIMEOUT(!appearance.isDark(), 20000);
    }
};

QTEST_MAIN(TestAppearance)
#include "tst_appearance.moc"
