#include "app/AppSetup.h"
#include "design/DesignTokens.h"
#include "design/Theme.h"
#include "platform/Defaults.h"

#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Vantor_DesignPlugin)
Q_IMPORT_QML_PLUGIN(Vantor_AppPlugin)

int main(int argc, char *argv[])
{
    vantor::app::setApplicationIdentity();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Vantor Dadeziz"));
    vantor::app::installTranslations(app, QLocale().uiLanguages());
    // The stored colour theme is in place before the first view draws; the
    // font faces register as the last start-up step.
    vantor::design::Theme::shared().applyStoredColorTheme(
            vantor::platform::Defaults::standard()
                    .string(QStringLiteral("colorTheme"))
                    .value_or(QString()));
    vantor::design::PoppinsFont::registerIfNeeded();

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QObject::connect(
            &engine, &QQmlApplicationEngine::objectCreationFailed, &app,
            [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    // --design-gallery shows the design system's gallery instead of the main window.
    const bool gallery = QCoreApplication::arguments().contains(QStringLiteral("--design-gallery"));
    engine.load(QUrl(gallery ? QStringLiteral("qrc:/Vantor/Design/DesignGalleryWindow.qml")
                             : QStringLiteral("qrc:/Vantor/App/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
