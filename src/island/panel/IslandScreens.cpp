/*
 * Turns Qt's current screen list into IslandScreen values and tells listeners when that list needs
 * reading again. The source keeps no copy: screensChanged carries no data, and a listener calls
 * screens() for a fresh list. The static helpers derive a display number and the built-in flag
 * from what Qt reports. screens() leaves the inset and side areas at their defaults, so
 * notchLayout() finds no notch on its results.
 */
#include "island/panel/IslandScreens.h"

#include <QGuiApplication>
#include <QScreen>

namespace vantor::island {

namespace {

class ApplicationScreens final : public IslandScreenSource
{
public:
    explicit ApplicationScreens(QObject *parent)
        : IslandScreenSource(parent)
    {
        auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
        if (!app)
            return;
        const auto watch = [this](QScreen *screen) {
            connect(screen, &QScreen::geometryChanged, this, &IslandScreenSource::screensChanged);
        };
        for (QScreen *screen : QGuiApplication::screens())
            watch(screen);
        connect(app, &QGuiApplication::screenAdded, this, [this, watch](QScreen *screen) {
            // The constructor's loop covers just the screens present at start; without this, a
            // later screen's geometry changes would go unnoticed.
            watch(screen);
            Q_EMIT screensChanged();
        });
        connect(app, &QGuiApplication::screenRemoved, this, &IslandScreenSource::screensChanged);
        connect(app, &QGuiApplication::primaryScreenChanged, this,
                &IslandScreenSource::screensChanged);
    }

    QList<IslandScreen> screens() const override
    {
        QList<QScreen *> list = QGuiApplication::screens();
        // The primary screen first: it is the main one.
        if (QScreen *primary = QGuiApplication::primaryScreen(); primary && !list.isEmpty()) {
            // Removing before prepending keeps the primary from appearing twice: [A, B] with B
            // primary becomes [B, A].
            list.removeOne(primary);
            list.prepend(primary);
        }
        QList<IslandScreen> result;
        for (QScreen *screen : list) {
            IslandScreen info;
            info.displayID = stableDisplayID(screen->name(), screen->manufacturer(),
                                             screen->model(), screen->serialNumber());
            info.frame = screen->geometry();
            info.builtIn = isBuiltInOutput(screen->name());
            // Borrowed from Qt, which deletes the QScreen on disconnection, so don't keep it past
            // screensChanged.
            info.screen = screen;
            result.append(info);
        }
        return result;
    }
};

} // namespace

IslandScreenSource *IslandScreenSource::application(QObject *parent)
{
    return new ApplicationScreens(parent);
}

quint32 IslandScreenSource::stableDisplayID(const QString &outputName, const QString &manufacturer,
                                            const QString &model, const QString &serial)
{
    // FNV-1a over the output's description.
    const QByteArray key =
            (outputName + u'\x1f' + manufacturer + u'\x1f' + model + u'\x1f' + serial).toUtf8();
    // The separators in the key keep "ab" + "c" distinct from "a" + "bc".
    quint32 hash = 2166136261u;
    for (char byte : key) {
        // Where char is signed, a UTF-8 byte above 0x7F would sign-extend and alter the upper
        // bits; the cast gives the same number on every platform.
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    // 0 stands for "no display chosen" in IslandDisplayResolver, so a hash of 0 becomes 1.
    return hash == 0 ? 1 : hash;
}

bool IslandScreenSource::isBuiltInOutput(const QString &outputName)
{
    for (const char *prefix : {"eDP", "LVDS", "DSI"}) {
        if (outputName.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

std::optional<IslandNotchLayout> notchLayout(const IslandScreen &screen)
{
    // The negated comparison also rejects NaN. The areas are tested for presence, so a width of 0
    // passes.
    if (!(screen.topInset > 0) || !screen.auxiliaryTopLeftWidth || !screen.auxiliaryTopRightWidth)
        return std::nullopt;
    // A frame 1512 wide with areas of 660 on both sides leaves a notch of 192.
    const double width =
            screen.frame.width() - *screen.auxiliaryTopLeftWidth - *screen.auxiliaryTopRightWidth;
    if (!(width > 0))
        return std::nullopt;
    return IslandNotchLayout {width, screen.topInset};
}

} // namespace vantor::island
