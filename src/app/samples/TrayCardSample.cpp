#include "app/samples/TrayCardSample.h"

#include "app/samples/SampleStandInEngine.h"
#include "app/shell/MenuBarCard.h"
#include "app/shell/StatusItemController.h"
#include "app/updates/UpdaterViewModel.h"
#include "core/Capabilities.h"
#include "design/theme/Theme.h"
#include "engine/client/DaemonClient.h"
#include "platform/Defaults.h"

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace vantor::app {

int runTrayCardSample(QQmlApplicationEngine &engine, const QStringList &arguments)
{
    design::Theme::shared().setAppearanceOverride(
            arguments.contains(QStringLiteral("--sample-dark")) ? 1 : 0);
    SampleStandIn standIn;
    if (!standIn.start())
        return 1;
    const SampleStandInPorts &ports = standIn.ports();

    // Built as the tray item builds them for an opening of its panel; the
    // window owns them once it is up, the card going before what it reads.
    auto status = std::make_unique<MenuBarStatus>(std::make_shared<DaemonClient>(ports.engine));
    // What sign-in stores, so that the account row shows.
    auto defaults =
            std::make_unique<platform::Defaults>(standIn.path(QStringLiteral("defaults.ini")));
    defaults->setValue(QStringLiteral("userDisplayName"), QStringLiteral("Ada Lovelace"));
    auto updater = std::make_unique<UpdaterViewModel>();
    auto card = std::make_unique<MenuBarCard>(
            *defaults, updater.get(), CapabilityGate::isAvailableHere(Capability::meetingCapture));
    // Must come before load(): initial properties are applied while the root object is being
    // created.
    engine.setInitialProperties(
            {{QStringLiteral("status"), QVariant::fromValue<QObject *>(status.get())},
             {QStringLiteral("card"), QVariant::fromValue<QObject *>(card.get())}});
    engine.load(QUrl(QStringLiteral("qrc:/Vantor/App/samples/TrayCardSampleWindow.qml")));
    // load() returns no result, so an empty root list is the sign of failure; the unique_ptrs
    // still own all four objects here and free them.
    if (engine.rootObjects().isEmpty())
        return 1;
    QObject *window = engine.rootObjects().constFirst();
    MenuBarStatus *shown = status.release();
    shown->setParent(window);
    card.release()->setParent(window);
    defaults.release()->setParent(window);
    updater.release()->setParent(window);
    shown->refresh();
    return QCoreApplication::exec();
}

} // namespace vantor::app
