#pragma once

#include "app/skills/OfficialSkillsViewModel.h"
#include "app/skills/SkillEditor.h"
#include "app/skills/SkillSecretsForm.h"
#include "app/skills/SkillStoreViewModel.h"
#include "app/skills/SkillsSplitState.h"
#include "app/skills/SkillsViewModel.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace vantor::design {
class ToastManager;
}

namespace vantor::app {

// The name clash the comparison sheet shows: the installed skill's name,
// description and prompt beside the new ones. `isShown` is false, and
// everything empty, without a clash (it can go while the sheet is up).
struct SkillCompareConflict
{
    Q_GADGET
    QML_VALUE_TYPE(skillCompareConflict)
    Q_PROPERTY(bool isShown MEMBER isShown)
    Q_PROPERTY(QString existingName MEMBER existingName)
    Q_PROPERTY(QString existingDescription MEMBER existingDescription)
    Q_PROPERTY(QString existingPrompt MEMBER existingPrompt)
    Q_PROPERTY(QString newDescription MEMBER newDescription)
    Q_PROPERTY(QString newPrompt MEMBER newPrompt)

public:
    bool isShown = false;
    QString existingName;
    QString existingDescription;
    QString existingPrompt;
    QString newDescription;
    QString newPrompt;

    bool operator==(const SkillCompareConflict &) const = default;
};

// The Skills page: its three models (installed skills, the marketplace, the
// official skills), each with an engine client of its own, the working area's
// state, the chosen tab and the search text. It decides when the installed
// skills load (on appearance, on every return to the Installed tab and after
// an official install), routes the search text to the marketplace on its
// tab only, starts the chat that helps write a skill, and turns the models'
// notices and errors into toasts. It drives the page's dialogs: the skill
// editor, the name-clash alert, the comparison sheet, the marketplace detail
// sheet, the uninstall warning and the secrets sheet, and moves a clash
// between editor, alert and comparison. Main thread only; its tasks never
// keep it alive, and dialog tasks finish even when the page has gone.
class SkillsPage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("design/feedback/ToastManager.h")
    Q_MOC_INCLUDE("engine/supervisor/DaemonManager.h")
    Q_PROPERTY(vantor::DaemonManager *daemonManager READ daemonManager WRITE setDaemonManager NOTIFY
                       daemonManagerChanged)
    Q_PROPERTY(vantor::design::ToastManager *toast READ toast WRITE setToast NOTIFY toastChanged)
    // The tab the page opens on; read once, when the page starts.
    Q_PROPERTY(int initialTab READ initialTab WRITE setInitialTab NOTIFY initialTabChanged)
    Q_PROPERTY(int selectedTab READ selectedTab NOTIFY selectedTabChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(vantor::app::SkillsViewModel *viewModel READ viewModel CONSTANT)
    Q_PROPERTY(vantor::app::SkillsSplitState *split READ split CONSTANT)
    Q_PROPERTY(vantor::app::SkillEditor *editor READ editor NOTIFY editorChanged)
    Q_PROPERTY(bool hasPendingUninstall READ hasPendingUninstall NOTIFY pendingUninstallChanged)
    Q_PROPERTY(
            QString pendingUninstallName READ pendingUninstallName NOTIFY pendingUninstallChanged)
    Q_PROPERTY(QStringList pendingUninstallAgents READ pendingUninstallAgents NOTIFY
                       pendingUninstallChanged)
    // The secrets sheet's state while it is up.
    Q_PROPERTY(
            vantor::app::SkillSecretsForm *secretsForm READ secretsForm NOTIFY secretsFormChanged)
    Q_PROPERTY(bool isConflictAlertShowing READ isConflictAlertShowing NOTIFY conflictAlertChanged)
    Q_PROPERTY(QString conflictMessage READ conflictMessage NOTIFY conflictAlertChanged)
    // The comparison sheet: up while showingUploadCompare; its content is
    // the pending clash, empty once the clash has gone.
    Q_PROPERTY(bool showingUploadCompare READ showingUploadCompare NOTIFY compareChanged)
    Q_PROPERTY(vantor::app::SkillCompareConflict compareConflict READ compareConflict NOTIFY
                       compareChanged)
    // The marketplace detail sheet: up while the marketplace model holds a
    // selected detail.
    Q_PROPERTY(bool hasMarketplaceDetail READ hasMarketplaceDetail NOTIFY marketplaceDetailChanged)
    Q_PROPERTY(vantor::app::StoreSkillDetail marketplaceDetail READ marketplaceDetail NOTIFY
                       marketplaceDetailChanged)
    // The sheet's facts, kept equal to marketplaceDetail's.
    Q_PROPERTY(vantor::app::SkillFactListModel *marketplaceDetailFacts READ marketplaceDetailFacts
                       CONSTANT)
    Q_PROPERTY(bool marketplaceDetailIsInstalling READ marketplaceDetailIsInstalling NOTIFY
                       marketplaceDetailChanged)

public:
    struct Environment
    {
        std::shared_ptr<DaemonClient> skillsClient;
        std::shared_ptr<DaemonClient> storeClient;
        std::shared_ptr<DaemonClient> officialClient;
        // None: the supervisor's wait (or none without a supervisor).
        EngineReadiness readiness;
        platform::Clock *clock = nullptr;
        // None: QDesktopServices::openUrl.
        std::function<void(const QUrl &)> openUrl;
    };

    // Clients of the local engine on its usual port.
    explicit SkillsPage(QObject *parent = nullptr);
    explicit SkillsPage(Environment env, QObject *parent = nullptr);
    ~SkillsPage() override;

    DaemonManager *daemonManager() const;
    void setDaemonManager(DaemonManager *manager);
    design::ToastManager *toast() const;
    void setToast(design::ToastManager *toast);
    int initialTab() const { return m_initialTab; }
    void setInitialTab(int tab);
    int selectedTab() const { return m_split->selectedSection(); }
    const QString &searchText() const { return m_searchText; }
    void setSearchText(const QString &text);

    SkillsViewModel *viewModel() const { return m_viewModel.get(); }
    SkillStoreViewModel *storeViewModel() const { return m_storeViewModel.get(); }
    OfficialSkillsViewModel *officialViewModel() const { return m_officialViewModel.get(); }
    SkillsSplitState *split() const { return m_split.get(); }
    SkillEditor *editor() const { return m_editor.data(); }
    const std::optional<SkillEditor::Mode> &editorMode() const { return m_editorMode; }
    const std::optional<SkillSummary> &pendingSecretsSkill() const { return m_pendingSecretsSkill; }
    SkillSecretsForm *secretsForm() const { return m_secretsForm.data(); }
    // The secrets of a skill; a skill that declares none shows no sheet.
    void configureSecrets(SkillSummary skill);
    // Closes the given presentation of the secrets sheet; a late call for
    // one already gone leaves a newer one up.
    void closeSecrets(SkillSecretsForm *form);
    Q_INVOKABLE void closeSecrets() { closeSecrets(m_secretsForm.data()); }
    bool hasPendingUninstall() const { return m_viewModel->pendingUninstall().has_value(); }
    QString pendingUninstallName() const;
    QStringList pendingUninstallAgents() const;
    bool isConflictAlertShowing() const;
    QString conflictMessage() const;

    // The page came on screen: the working area shows on the initial tab and
    // the installed skills load.
    Q_INVOKABLE void start();
    // Waits up to 3 s for the engine, whatever it answers, then loads the
    // installed skills.
    QCoro::Task<> refreshInstalledSkills();
    // A new chat with the skill seed prompt in its composer, not sent.
    Q_INVOKABLE void startSkillInChat();
    Q_INVOKABLE void createManually();
    void openEditor(SkillEditor::Mode mode);
    Q_INVOKABLE void closeEditor();
    // The marketplace entry of a slug, as the selected detail; a failed load
    // becomes the error "Couldn't load skill details". Only the newest ask
    // opens a sheet or tells of a failure: an older answer arriving later
    // changes nothing.
    void showMarketplaceDetail(const QString &slug);
    // The registry link: opened only when it is an http or https address
    // with a host.
    Q_INVOKABLE void openLink(const QString &address);
    // The uninstall confirmation's buttons.
    Q_INVOKABLE void cancelUninstall();
    Q_INVOKABLE void confirmUninstall();
    // The clash alert's buttons.
    Q_INVOKABLE void conflictOverwrite();
    Q_INVOKABLE void conflictCompare();
    Q_INVOKABLE void conflictCancel();
    // The clash alert went away (its buttons or Escape).
    Q_INVOKABLE void conflictAlertClosed();

    bool showingUploadCompare() const { return m_showingUploadCompare; }
    SkillCompareConflict compareConflict() const;
    // The comparison sheet's four answers; each closes it.
    Q_INVOKABLE void compareKeepExisting();
    Q_INVOKABLE void compareUseNew();
    Q_INVOKABLE void compareAskVantor();
    Q_INVOKABLE void compareDismiss();

    bool hasMarketplaceDetail() const { return m_storeViewModel->selectedDetail().has_value(); }
    StoreSkillDetail marketplaceDetail() const;
    SkillFactListModel *marketplaceDetailFacts() { return &m_marketplaceDetailFacts; }
    bool marketplaceDetailIsInstalling() const;
    // The detail sheet's four actions, for the entry it shows.
    Q_INVOKABLE void installMarketplaceDetail();
    Q_INVOKABLE void cancelMarketplaceDetailInstall();
    Q_INVOKABLE void closeMarketplaceDetail();
    Q_INVOKABLE void uninstallMarketplaceDetail();

Q_SIGNALS:
    void daemonManagerChanged();
    void toastChanged();
    void initialTabChanged();
    void selectedTabChanged();
    void searchTextChanged();
    void editorChanged();
    void secretsFormChanged();
    void pendingUninstallChanged();
    void conflictAlertChanged();
    void compareChanged();
    void marketplaceDetailChanged();
    // What a screen reader is told of a change shown without a word: a
    // skill installed from the marketplace.
    void announced(const QString &words);
    // The installed skills were (re)loaded after the engine wait (tests).
    void refreshEnded();
    // An uninstall confirmation and its list refreshes ended (tests; the
    // view then gives the keyboard to the row that took the skill's place).
    void uninstallEnded(bool removed);
    // The editor saved the skill `name` and is closing, or was closed by
    // the save's notice; the installed list holds it already: the view
    // gives the keyboard to its row.
    void editorSaved(const QString &name);

private:
    void wireModels();
    SkillsSplitState::Actions splitActions();
    EngineReadiness readiness() const;
    void editorSave(QString name, QString description, QString prompt);
    void editorClosed();
    void showNotice();
    void showError();
    void showStoreError();
    void showOfficialError();
    void setConflictAlertShowing(bool showing);
    void setShowingUploadCompare(bool showing);
    void compareClosed();
    static QCoro::Task<> runRefresh(QPointer<SkillsPage> self, std::shared_ptr<bool> cancelled);
    static QCoro::Task<> runSave(QPointer<SkillsPage> self, QPointer<SkillEditor> editor,
                                 QString name, QString description, QString prompt, bool force);
    static QCoro::Task<> runMarketplaceDetail(QPointer<SkillsPage> self, QString slug,
                                              quint64 ask);
    static QCoro::Task<> runConfirmUninstall(QPointer<SkillsPage> self, QString name, QString slug);

    EngineReadiness m_readiness;
    std::function<void(const QUrl &)> m_openUrl;
    QPointer<DaemonManager> m_daemonManager;
    QPointer<design::ToastManager> m_toast;
    int m_initialTab = 0;
    bool m_started = false;
    QString m_searchText;
    std::unique_ptr<SkillsViewModel> m_viewModel;
    std::unique_ptr<SkillStoreViewModel> m_storeViewModel;
    std::unique_ptr<OfficialSkillsViewModel> m_officialViewModel;
    std::unique_ptr<SkillsSplitState> m_split;
    SkillFactListModel m_marketplaceDetailFacts;
    std::optional<SkillEditor::Mode> m_editorMode;
    // Deleted later: the editor may be the caller of the action that closes it.
    QPointer<SkillEditor> m_editor;
    std::optional<SkillSummary> m_pendingSecretsSkill;
    // Deleted later, like the editor.
    QPointer<SkillSecretsForm> m_secretsForm;
    bool m_isConflictAlertShowing = false;
    bool m_showCompareOnEditorClose = false;
    // The editor went with the notice of its save, before the save's end
    // (editorSaved is still to come).
    bool m_editorClosedBySave = false;
    bool m_showingUploadCompare = false;
    bool m_isConfirmingOverwrite = false;
    quint64 m_marketplaceDetailAsks = 0;
    // The appearance task's flag: it belongs to the page's lifetime.
    std::shared_ptr<bool> m_appearanceCancelled = std::make_shared<bool>(false);
};

} // namespace vantor::app
