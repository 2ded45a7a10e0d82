/*
 * Keeps a dark flag and a reduce-motion flag by merging optional portal answers with the
 * application palette. The constructor first settles both from the palette alone, then subscribes
 * to portal changes and sends two asynchronous reads. Replies and change signals both pass through
 * applySetting(), which stores or clears an optional and calls update(); palette change events
 * reach update() through the event filter. update() recomputes both flags each time and signals
 * only those that differ.
 */
#include "platform/Appearance.h"

#include "platform/Log.h"
#include "platform/Portal.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

VANTOR_DEFINE_LOG(lcAppearance, "appearance")

namespace vantor::platform {

namespace {

const QString kPortalService = QString::fromLatin1(portalService);
const QString kPortalPath = QString::fromLatin1(portalPath);
const QString kSettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kColorSchemeKey = QStringLiteral("color-scheme");
const QString kInterfaceNamespace = QStringLiteral("org.gnome.desktop.interface");
const QString kAnimationsKey = QStringLiteral("enable-animations");

// Portal values arrive wrapped in one or two variants depending on the
// portal's version.
QVariant unwrap(QVariant value)
{
    // Two nested wrappers around a uint 1 take two passes and leave the uint. A plain value passes
    // through untouched, and the bound of four ends the loop however deep the nesting goes.
    for (int depth = 0; depth < 4 && value.metaType() == QMetaType::fromType<QDBusVariant>();
         ++depth)
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

} // namespace

Appearance &Appearance::shared()
{
    // The first call decides whether palette changes are followed, since the constructor installs
    // its filter only if a QGuiApplication exists by then.
    static Appearance *instance = new Appearance(QDBusConnection::sessionBus());
    return *instance;
}

Appearance::Appearance(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QCoreApplication::instance()->installEventFilter(this);
    update(false);
    if (!m_bus.isConnected()) {
        qCInfo(lcAppearance).noquote()
                << LogLine(u"appearance"_qs, u"no session bus; following the palette"_qs).text();
        return;
    }
    // Subscribing before reading leaves no gap in which a change could go unnoticed. The slot is
    // looked up by its text at run time, so renaming it or changing its parameters must be
    // repeated here.
    m_bus.connect(kPortalService, kPortalPath, kSettingsInterface, QStringLiteral("SettingChanged"),
                  this, SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    readSetting(kAppearanceNamespace, kColorSchemeKey);
    readSetting(kInterfaceNamespace, kAnimationsKey);
}

bool Appearance::isDark() const
{
    return m_dark;
}

bool Appearance::reduceMotion() const
{
    return m_reduceMotion;
}

std::optional<bool> Appearance::darkFromColorScheme(uint value)
{
    if (value == 1)
        return true;
    if (value == 2)
        return false;
    return std::nullopt;
}

void Appearance::readSetting(const QString &nameSpace, const QString &key)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath,
                                                       kSettingsInterface, QStringLiteral("Read"));
    call << nameSpace << key;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, portalTimeoutMs), this);
    // The watcher is a child of this object, which is also the connection's context, so a reply
    // still pending at destruction never runs the lambda.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, nameSpace, key] {
        watcher->deleteLater();
        const QDBusMessage reply = watcher->reply();
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            qCInfo(lcAppearance).noquote()
                    << LogLine(u"appearance"_qs, u"portal setting unavailable"_qs)
                               .kv(u"key", key)
                               .kv(u"error", watcher->error().name())
                               .text();
            // The stored optional stays as it was, so a value already delivered by a change signal
            // survives a failed read.
            return;
        }
        applySetting(nameSpace, key, unwrap(reply.arguments().constFirst()));
    });
}

void Appearance::onSettingChanged(const QString &nameSpace, const QString &key,
                                  const QDBusVariant &value)
{
    applySetting(nameSpace, key, unwrap(value.variant()));
}

void Appearance::applySetting(const QString &nameSpace, const QString &key, const QVariant &value)
{
    if (nameSpace == kAppearanceNamespace && key == kColorSchemeKey) {
        bool ok = false;
        const uint scheme = value.toUInt(&ok);
        // A value that is no number clears the preference just as 0 does, and the palette decides
        // again.
        m_portalDark = ok ? darkFromColorScheme(scheme) : std::nullopt;
    } else if (nameSpace == kInterfaceNamespace && key == kAnimationsKey) {
        // Only a real bool counts: the string "false" clears the optional instead of being
        // converted, and motion is then not reduced.
        if (value.metaType() == QMetaType::fromType<bool>())
            m_portalAnimations = value.toBool();
        else
            m_portalAnimations.reset();
    } else {
        return;
    }
    update(true);
}

bool Appearance::paletteIsDark()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    // Lightness runs from 0 to 255: a #202020 window gives 32 and is dark, #f0f0f0 gives 240 and
    // is light, and 128 itself is light.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

void Appearance::update(bool emitSignals)
{
    const bool dark = m_portalDark.value_or(paletteIsDark());
    const bool reduce = m_portalAnimations.has_value() && !*m_portalAnimations;
    const bool darkChange = dark != m_dark;
    const bool motionChange = reduce != m_reduceMotion;
    // Both flags are stored before either signal goes out, so a darkChanged() listener already
    // reads the new reduceMotion().
    m_dark = dark;
    m_reduceMotion = reduce;
    if (!emitSignals)
        return;
    if (darkChange)
        Q_EMIT darkChanged();
    if (motionChange)
        Q_EMIT reduceMotionChanged();
}

bool Appearance::eventFilter(QObject *watched, QEvent *event)
{
    // A filter on the application object sees events for other objects too, hence the check of the
    // receiver. While the portal states a preference, update() finds no change in dark here.
    if (watched == QCoreApplication::instance()
        && event->type() == QEvent::ApplicationPaletteChange)
        update(true);
    return QObject::eventFilter(watched, event);
}

} // namespace vantor::platform
