#pragma once

#include "app/settings/IslandDisplayListModel.h"
#include "design/models/OptionListModel.h"
#include "engine/records/EngineConfig.h"
#include "engine/records/ZopConfig.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace vantor {
class DaemonManager;
}
namespace vantor::platform {
class Defaults;
}
namespace vantor::design {
class ToastManager;
}
namespace vantor::island {
class IslandStateStore;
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
    Q_MOC_INCLUDE("design/feedback/ToastManager.h")
    Q_MOC_INCLUDE("engine/supervisor/DaemonManager.h")
    Q_MOC_INCLUDE("island/store/IslandStateStore.h")
    Q_PROPERTY(QString appTheme READ appTheme WRITE setAppTheme NOTIFY appThemeChanged)
    Q_PROPERTY(vantor::design::OptionListModel *appThemeOptions READ appThemeOptionRows CONSTANT)
    Q_PROPERTY(QString colorTheme READ colorTheme NOTIFY colorThemeChanged)
    Q_PROPERTY(
            vantor::design::OptionListModel *colorThemeOptions READ colorThemeOptionRows CONSTANT)
    Q_PROPERTY(QString colorThemeTitle READ colorThemeTitle NOTIFY colorThemeChanged)
    Q_PROPERTY(QString appLanguage READ appLanguage WRITE setAppLanguage NOTIFY appLanguageChanged)
    Q_PROPERTY(vantor::design::OptionListModel *languageOptions READ languageOptionRows CONSTANT)
    Q_PROPERTY(QString appLanguageTitle READ appLanguageTitle NOTIFY appLanguageChanged)
    Q_PROPERTY(bool showRestartAlert READ showRestartAlert NOTIFY showRestartAlertChanged)
    Q_PROPERTY(QString triggerMode READ triggerMode NOTIFY zopChanged)
    // The island's screen picker: "Automatic" first, then the screens.
    Q_PROPERTY(vantor::app::IslandDisplayListModel *islandDisplays READ islandDisplayRows CONSTANT)
    Q_PROPERTY(int islandDisplayCount READ islandDisplayCount NOTIFY islandDisplaysChanged)
    // The picker's text: the chosen entry's title, empty while the stored
    // screen is not listed.
    Q_PROPERTY(QString islandDisplayTitle READ islandDisplayTitle NOTIFY islandDisplayTitleChanged)
    // The island's store, whose settings the island rows show and set; null
    // when there is no island.
    Q_PROPERTY(vantor::island::IslandStateStore *islandStore READ islandStore CONSTANT)
    // Account: the signed-in user ("userDisplayName", "userEmail",
    // "userPictureURL") and the display-name editor.
    Q_PROPERTY(QString displayName READ displayName NOTIFY accountChanged)
    Q_PROPERTY(QString userEmail READ userEmail NOTIFY accountChanged)
    Q_PROPERTY(QUrl accountPictureUrl READ accountPictureUrl NOTIFY accountChanged)
    Q_PROPERTY(bool isEditingName READ isEditingName NOTIFY nameEditorChanged)
    Q_PROPERTY(QString nameDraft READ nameDraft WRITE setNameDraft NOTIFY nameEditorChanged)
    Q_PROPERTY(bool isSavingName READ isSavingName NOTIFY nameEditorChanged)
    Q_PROPERTY(QString nameErrorMessage READ nameErrorMessage NOTIFY nameEditorChanged)
    Q_PROPERTY(bool canSaveName READ canSaveName NOTIFY nameEditorChanged)
    Q_PROPERTY(bool showSignOutAlert READ showSignOutAlert WRITE setShowSignOutAlert NOTIFY
                       showSignOutAlertChanged)
    Q_PROPERTY(vantor::DaemonManager *daemonManager READ daemonManager WRITE setDaemonManager NOTIFY
                       daemonManagerChanged)
    Q_PROPERTY(vantor::design::ToastManager *toast READ toast WRITE setToast NOTIFY toastChanged)

public:
    static constexpr char colorThemeKey[] = "colorTheme";
    static constexpr char appLanguageKey[] = "appLanguage";

    using LoadConfig = std::function<QCoro::Task<GlobalConfig>()>;
    using Apply = std::function<QCoro::Task<>(ZopConfig, DaemonManager *daemonManager)>;
    using SetColorTheme = std::function<void(const QString &raw)>;
    // Saves the display name in the cloud profile; returns the name in
    // effect, already stored under "userDisplayName". Throws on failure.
    using UpdateName = std::function<QCoro::Task<QString>(QString name)>;

    struct Hooks
    {
        LoadConfig loadConfig;
        Apply apply;
        SetColorTheme setColorTheme;
        platform::Defaults *defaults = nullptr;
        // None: the application's (setSharedIslandStore).
        island::IslandStateStore *island = nullptr;
        UpdateName updateName;
    };

    // The application's island store, which tabs made from QML use.
    static void setSharedIslandStore(island::IslandStateStore *store);

    // For QML: a new engine client, the application's voice applier, the
    // shared theme and the standard defaults.
    explicit GeneralTabModel(QObject *parent = nullptr);
    GeneralTabModel(Hooks hooks, QObject *parent = nullptr);
    ~GeneralTabModel() override;

    QString appTheme() const;
    void setAppTheme(const QString &raw);
    QList<design::PickerOption> appThemeOptions() const;
    design::OptionListModel *appThemeOptionRows() { return &m_appThemeOptions; }
    // The stored style when it names one, else "vantor".
    QString colorTheme() const;
    // The styles, their own names untranslated.
    static QList<design::PickerOption> colorThemeOptions();
    design::OptionListModel *colorThemeOptionRows() { return &m_colorThemeOptions; }
    QString colorThemeTitle() const;
    // The setting first, then the design system.
    Q_INVOKABLE void chooseColorTheme(const QString &raw);
    QString appLanguage() const;
    void setAppLanguage(const QString &language);
    // The system's language, then the offered ones in their own names.
    static QList<design::PickerOption> languageOptions();
    design::OptionListModel *languageOptionRows() { return &m_languageOptions; }
    QString appLanguageTitle() const;
    bool showRestartAlert() const { return m_showRestartAlert; }
    Q_INVOKABLE void dismissRestartAlert();

    const ZopConfig &zop() const { return m_zop; }
    QString triggerMode() const;
    // The chosen mode's trigger key goes into the shown section at once and
    // alone to the engine; a failure is toasted and nothing goes back.
    Q_INVOKABLE void setTriggerMode(const QString &raw);
    // The screens the island may use: the screens with a display number,
    // named by their model, else by their name.
    IslandDisplayListModel *islandDisplayRows() { return &m_islandDisplayRows; }
    int islandDisplayCount() const { return int(m_islandDisplays.size()); }
    void setIslandDisplays(QList<IslandDisplayOption> displays);
    QString islandDisplayTitle() const;
    island::IslandStateStore *islandStore() const;

    QString displayName() const;
    // Empty when there is none.
    QString userEmail() const;
    QUrl accountPictureUrl() const;
    // A picture address from the cloud profile, loaded only when it is a
    // secure web address; empty otherwise (the avatar shows the initial).
    static QUrl accountPictureURL(const QString &text);
    bool isEditingName() const { return m_isEditingName; }
    const QString &nameDraft() const { return m_nameDraft; }
    void setNameDraft(const QString &draft);
    bool isSavingName() const { return m_isSavingName; }
    // Empty when there is none.
    const QString &nameErrorMessage() const { return m_nameErrorMessage; }
    bool canSaveName() const;
    Q_INVOKABLE void beginNameEdit();
    Q_INVOKABLE void cancelNameEdit();
    // Save and Return: an empty draft does nothing, an unchanged one closes
    // the editor, anything else is saved; a failure keeps the editor open
    // with the draft and the error's text.
    Q_INVOKABLE void saveDisplayName();
    QCoro::Task<> saveDisplayNameTask();
    bool showSignOutAlert() const { return m_showSignOutAlert; }
    void setShowSignOutAlert(bool shown);

    DaemonManager *daemonManager() const;
    void setDaemonManager(DaemonManager *manager);
    design::ToastManager *toast() const;
    void setToast(design::ToastManager *toast);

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
    void islandDisplayTitleChanged();
    void accountChanged();
    void nameEditorChanged();
    void showSignOutAlertChanged();
    // A display-name save ended.
    void nameSaveFinished(bool ok);
    void daemonManagerChanged();
    void toastChanged();
    // One voice apply ended (its failure toasted when it failed).
    void applyFinished(bool ok);

private:
    void onDefaultsChanged(const QString &key);
    void watchScreen(QObject *screen);

    Hooks m_hooks;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    QPointer<DaemonManager> m_daemonManager;
    QPointer<design::ToastManager> m_toast;
    ZopConfig m_zop;
    bool m_showRestartAlert = false;
    bool m_watchingScreens = false;
    design::OptionListModel m_appThemeOptions;
    design::OptionListModel m_colorThemeOptions;
    design::OptionListModel m_languageOptions;
    QList<IslandDisplayOption> m_islandDisplays;
    IslandDisplayListModel m_islandDisplayRows;
    QPointer<island::IslandStateStore> m_island;
    bool m_isEditingName = false;
    QString m_nameDraft;
    bool m_isSavingName = false;
    QString m_nameErrorMessage;
    bool m_showSignOutAlert = false;
};

} // namespace vantor::app
