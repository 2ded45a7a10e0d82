#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

#include <optional>

class QScreen;

namespace vantor::island {

// The notch of the island's screen: its width and the band beside it.
struct IslandNotchLayout
{
    double notchWidth = 0;
    double height = 0;
    friend bool operator==(const IslandNotchLayout &, const IslandNotchLayout &) = default;
};

// One connected screen as the island sees it. `frame` is in the window
// system's space (origin top left).
struct IslandScreen
{
    // The stable per-screen display number; 0 when the screen has none.
    quint32 displayID = 0;
    QRect frame;
    bool builtIn = false;
    // What a notched screen reports: the top safe-area inset and the areas
    // left and right of the camera housing. Linux screens report none.
    double topInset = 0;
    std::optional<double> auxiliaryTopLeftWidth;
    std::optional<double> auxiliaryTopRightWidth;
    QScreen *screen = nullptr;
    friend bool operator==(const IslandScreen &a, const IslandScreen &b)
    {
        return a.displayID == b.displayID && a.frame == b.frame && a.builtIn == b.builtIn
                && a.topInset == b.topInset && a.auxiliaryTopLeftWidth == b.auxiliaryTopLeftWidth
                && a.auxiliaryTopRightWidth == b.auxiliaryTopRightWidth;
    }
};

// The connected screens, in the system's order (the first is the main one).
class IslandScreenSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    virtual QList<IslandScreen> screens() const = 0;

    // The application's screens (QGuiApplication), whose changes it signals.
    static IslandScreenSource *application(QObject *parent = nullptr);
    // A screen's stable number: the same output keeps it across runs and
    // reconnections; never 0.
    static quint32 stableDisplayID(const QString &outputName, const QString &manufacturer,
                                   const QString &model, const QString &serial);
    // eDP, LVDS and DSI outputs are a laptop's own panel.
    static bool isBuiltInOutput(const QString &outputName);

Q_SIGNALS:
    void screensChanged();
};

// A notch when the screen reports an inset and both areas beside it, and
// they leave room between them.
std::optional<IslandNotchLayout> notchLayout(const IslandScreen &screen);

} // namespace vantor::island
