#pragma once

#include "engine/records/EngineControlRecords.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace vantor::app {

// The desktop's entry to "ask Vantor" about a text chosen in another
// application: a D-Bus method of the running instance ("AskVantor" on
// run.morvane.quillmar.Services at /run/morvane/quillmar/Services), and the
// text a second start hands over ("--ask-vantor TEXT"). Either opens the
// quick panel with the text and the application that was in front.
class AskVantorService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "run.morvane.quillmar.Services")

public:
    static constexpr char dbusService[] = "run.morvane.quillmar";
    static constexpr char dbusPath[] = "/run/morvane/quillmar/Services";

    // `frontmost` reports the application in front (none: no hint).
    explicit AskVantorService(std::function<std::optional<ForegroundHint>()> frontmost = {},
                              QObject *parent = nullptr);

    // Registers the D-Bus object (and claims the service name) on the
    // session bus; false when the bus refuses.
    bool registerOnSessionBus();

public Q_SLOTS:
    // The service request: the quick panel opens with `text` (empty: no
    // prefill) and the frontmost application as the hint. Always succeeds.
    Q_SCRIPTABLE void AskVantor(const QString &text);

private:
    std::function<std::optional<ForegroundHint>()> m_frontmost;
};

} // namespace vantor::app
