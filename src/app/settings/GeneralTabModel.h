#pragma once

#include "engine/records/EngineConfig.h"
#include "engine/records/ZopConfig.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace vantor::platform {
class Defaults;
}
namespace vantor::design {
class ToastManager;
}

namespace vantor::app {

// The General tab's own state: appearance, colour style and language (user
// defaults, written as soon as a control changes), the restart alert after a
// language change, the engine's voice section for the voice trigger row, and
// the list of screens the island may use.
class GeneralTabModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString appTheme READ appTheme WRITE setAppTheme NOTIFY appThemeChanged)
    Q_PROPERTY(QVariantList appThemeOptions READ appThemeOptions CONSTANT)
    Q_PROPERTY(QString colorTheme READ colorTheme NOTIFY colorThemeChanged)
    Q_PROPERTY(QVariantList colorThemeOptions READ colorThemeOptions CONSTANT)
    Q_PROPERTY(QString appLanguage READ appLanguage WRITE setAppLanguage NOTIFY appLanguageChanged)
    Q_PROPERTY(QVariantList languageOptions READ languageOptions CONSTANT)
    Q_PROPERTY(bool showRestartAlert READ showRestartAlert NOTIFY showRestartAlertChanged)
    Q_PROPERTY(QString triggerMode READ triggerMode NOTIFY zopChanged)
    Q_PROPERTY(QVariantList islandDisplays READ islandDisplays NOTIFY islandDisplaysChanged)
    Q_PROPERTY(QObject *daemonManager READ daemonManager WRITE setDaemonManager NOTIFY
                       daemonManagerChanged)
    Q_PROPERTY(QObject *toast READ toast WRITE setToast NOTIFY toastChanged)

public:
    static constexpr char colorThemeKey[] = "colorTheme";
    static constexpr char appLanguageKey[] = "appLanguage";

    using LoadConfig = std::function<QCoro::Task<GlobalConfig>()>;
    using Apply = std::function<QCoro::Task<>(ZopConfig, QObject *daemonManager)>;
    using SetColorTheme = std::function<void(const QString &raw)>;

    struct Hooks
    {
        LoadConfig loadConfig;
        Apply apply;
        SetColorTheme setColorTheme;
        platform::Defaults *defaults = nullptr;
    };

    // For QML: a new engine client, the application's voice applier, the
    // shared theme and the standard defaults.
    explicit GeneralTabModel(QObject *parent = nullptr);
    GeneralTabModel(Hooks hooks, QObject *parent = nullptr);
    ~GeneralTabModel() override;

    QString appTheme() const;
    void setAppTheme(const QString &raw);
    QVariantList appThemeOptions() const;
    // The stored style when it names one, else "vantor".
    QString colorTheme() const;
    QVariantList colorThemeOptions() const;
    // The setting first, then the design system.
    Q_INVOKABLE void chooseColorTheme(const QString &raw);
    QString appLanguage() const;
    void setAppLanguage(const QString &language);
    QVariantList languageOptions() const;
    bool showRestartAlert() const { return m_showRestartAlert; }
    Q_INVOKABLE void dismissRestartAlert();

    const ZopConfig &zop() const { return m_zop; }
    QString triggerMode() const;
    // The chosen mode's trigger key goes into the shown section at once and
    // alone to the engine; a failure is toasted and nothing goes back.
    Q_INVOKABLE void setTriggerMode(const QString &raw);
    QVariantList islandDisplays() const { return m_islandDisplays; }

    QObject *daemonManager() const { return m_daemonManager; }
    void setDaemonManager(QObject *manager);
    QObject *toast() const;
    void setToast(QObject *toast);

    // The section's tasks: the configuration load and the screen watch.
    Q_INVOKABLE void start();
    QCoro::Task<> loadConfiguration();
    void refreshScreens();

    Q_INVOKABLE static QString compactCountText(qint64 count);

Q_SIGNALS:
    void appThemeChanged();
    void colorThemeChanged();
    void appLanguageChanged();
    void showRestartAlertChanged();
    void zopChanged();
    void islandDisplaysChanged();
    void daemonManagerChanged();
    void toastChanged();
    // One voice apply ended (its failure toasted when it failed).
    void applyFinished(bool ok);

private:
    void onDefaultsChanged(const QString &key);
    void watchScreen(QObject *screen);

    Hooks m_hooks;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    QPointer<QObject> m_daemonManager;
    QPointer<design::ToastManager> m_toast;
    ZopConfig m_zop;
    bool m_showRestartAlert = false;
    bool m_watchingScreens = false;
    QVariantList m_islandDisplays;
};

} // namespace vantor::app
