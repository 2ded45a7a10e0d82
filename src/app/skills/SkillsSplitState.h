#pragma once

#include "app/skills/InstalledSkillListModel.h"
#include "app/skills/OfficialSkillListModel.h"
#include "app/skills/OfficialSkillsViewModel.h"
#include "app/skills/SkillStoreViewModel.h"
#include "app/skills/SkillsPresentation.h"
#include "app/skills/SkillsViewModel.h"
#include "app/skills/StoreSkillListModel.h"

#include <QCoroTask>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace vantor {
class DaemonManager;
}

namespace vantor::app {

// Waits up to the given seconds for the engine; true when it became ready.
using EngineReadiness = std::function<QCoro::Task<bool>(double seconds)>;
// The supervisor's wait; an absent supervisor answers false at once.
EngineReadiness engineReadiness(QPointer<DaemonManager> manager);

// The working area of the Skills page: the chosen section (0 installed,
// 1 marketplace, 2 official), one selection per section kept valid while
// the lists, the search text and the section change, the full records of
// the selected installed skill and marketplace entry loaded from the engine
// (an answer that arrives for an earlier selection is dropped), and the
// actions of the lists and panes turned into model calls or page actions.
// The views draw what it publishes. Main thread only; its tasks never keep
// it alive.
class SkillsSplitState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its page")
    Q_PROPERTY(int selectedSection READ selectedSection NOTIFY selectedSectionChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY searchTextChanged)
    // The installed section: rows of the filtered skills with their
    // selected and uninstalling flags (changed in place), the list's states.
    Q_PROPERTY(vantor::app::InstalledSkillListModel *installedRows READ installedRows CONSTANT)
    Q_PROPERTY(bool showsInitialLoading READ showsInitialLoading NOTIFY installedViewChanged)
    Q_PROPERTY(bool showsNoMatches READ showsNoMatches NOTIFY installedViewChanged)
    Q_PROPERTY(bool showsEmptyState READ showsEmptyState NOTIFY installedViewChanged)
    // The installed skills could not be read: why, in place of the list.
    Q_PROPERTY(bool showsLoadFailure READ showsLoadFailure NOTIFY installedViewChanged)
    Q_PROPERTY(QString loadFailureText READ loadFailureText NOTIFY installedViewChanged)
    Q_PROPERTY(bool hasSelectedSkill READ hasSelectedSkill NOTIFY installedViewChanged)
    Q_PROPERTY(vantor::app::InstalledSkillDetail selectedSkill READ selectedSkillForView NOTIFY
                       installedViewChanged)
    // "amber", "green" or "lavender": the installed card's gradient.
    Q_PROPERTY(QString installedGradient READ installedGradient NOTIFY installedViewChanged)
    Q_PROPERTY(bool hasDetail READ hasDetail NOTIFY installedDetailChanged)
    Q_PROPERTY(QString detailPrompt READ detailPrompt NOTIFY installedDetailChanged)
    Q_PROPERTY(bool detailIsLoading READ detailIsLoading NOTIFY installedDetailChanged)
    Q_PROPERTY(QString detailError READ detailErrorText NOTIFY installedDetailChanged)
    // The marketplace section.
    Q_PROPERTY(bool hasStoreSelection READ hasStoreSelection NOTIFY storePaneChanged)
    Q_PROPERTY(bool hasStoreDetail READ hasStoreDetail NOTIFY storePaneChanged)
    Q_PROPERTY(vantor::app::StoreSkillDetail storeDetail READ storeDetailForView NOTIFY
                       storePaneChanged)
    // The inline detail's facts, kept equal to storeDetail's.
    Q_PROPERTY(vantor::app::SkillFactListModel *storeDetailFacts READ storeDetailFacts CONSTANT)
    Q_PROPERTY(bool storeDetailIsLoading READ storeDetailIsLoading NOTIFY storePaneChanged)
    Q_PROPERTY(bool storeDetailLoadFailed READ storeDetailLoadFailed NOTIFY storePaneChanged)
    Q_PROPERTY(bool storeIsInstalling READ storeIsInstalling NOTIFY storePaneChanged)
    // The official section.
    Q_PROPERTY(bool hasOfficialSelection READ hasOfficialSelection NOTIFY officialPaneChanged)
    Q_PROPERTY(vantor::app::OfficialSkillDetail officialSkill READ officialSkillForView NOTIFY
                       officialPaneChanged)
    Q_PROPERTY(bool officialIsInstalling READ officialIsInstalling NOTIFY officialPaneChanged)
    // The filtered official skills with their selected flags (changed in
    // place).
    Q_PROPERTY(vantor::app::OfficialSkillListModel *officialRows READ officialRows CONSTANT)
    Q_PROPERTY(QStringList skillExamples READ skillExamples CONSTANT)
    // The marketplace and official list columns: their states (the values
    // of SkillsPresentation::ListState), the marketplace rows with their
    // installing and selected flags (changed in place), and the pager.
    Q_PROPERTY(int storeListState READ storeListState NOTIFY storeListChanged)
    Q_PROPERTY(vantor::app::StoreSkillListModel *storeRows READ storeRows CONSTANT)
    Q_PROPERTY(bool pagerShown READ pagerShown NOTIFY storeListChanged)
    Q_PROPERTY(bool pagerPreviousEnabled READ pagerPreviousEnabled NOTIFY storeListChanged)
    Q_PROPERTY(bool pagerNextEnabled READ pagerNextEnabled NOTIFY storeListChanged)
    Q_PROPERTY(QString pagerText READ pagerText NOTIFY storeListChanged)
    Q_PROPERTY(int officialListState READ officialListState NOTIFY officialPaneChanged)

public:
    // What the page does for the split view.
    struct Actions
    {
        std::function<void(SkillDetail)> onEdit;
        std::function<void(SkillSummary)> onConfigureSecrets;
        // The text is looked up as a marketplace slug.
        std::function<void(QString)> onViewMarketplaceDetails;
        // Awaited after an official skill was installed.
        std::function<QCoro::Task<>()> onInstalled;
        std::function<void()> onCreateInChat;
        std::function<void()> onCreateManually;
    };

    SkillsSplitState(SkillsViewModel &skills, SkillStoreViewModel &store,
                     OfficialSkillsViewModel &official, EngineReadiness readiness, Actions actions,
                     QObject *parent = nullptr);
    ~SkillsSplitState() override;

    int selectedSection() const { return m_selectedSection; }
    // The page's binding: sets the section without the marketplace query
    // step of selectSection; the rules of a changed section run.
    void setSelectedSection(int section);
    const QString &searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    void setLocale(const QLocale &locale) { m_locale = locale; }
    const QLocale &locale() const { return m_locale; }

    const std::optional<QString> &selectedName() const { return m_selectedName; }
    const std::optional<SkillDetail> &detail() const { return m_detail; }
    bool detailIsLoading() const { return m_detailIsLoading; }
    const std::optional<QString> &detailError() const { return m_detailError; }
    const std::optional<QString> &selectedStoreSlug() const { return m_selectedStoreSlug; }
    const std::optional<MarketplaceEntryDetail> &inlineStoreDetail() const
    {
        return m_inlineStoreDetail;
    }
    bool storeDetailIsLoading() const { return m_storeDetailIsLoading; }
    bool storeDetailLoadFailed() const { return m_storeDetailLoadFailed; }
    const std::optional<DownloadableSkill> &selectedOfficialSkill() const
    {
        return m_selectedOfficialSkill;
    }

    QList<SkillSummary> filteredInstalledSkills() const;
    QList<DownloadableSkill> filteredOfficialSkills() const;
    std::optional<SkillSummary> selectedSkill() const;
    bool showsInitialLoading() const;
    bool showsNoMatches() const;
    bool showsEmptyState() const;
    bool showsLoadFailure() const;
    QString loadFailureText() const;

    // The selection rules.
    void syncInstalledSelection(bool keepHidden);
    void syncStoreSelection();
    void syncOfficialSelection();

    // The view came on screen: clears the records, selects the first
    // matching installed skill and starts the shown section's first load.
    Q_INVOKABLE void shown();
    // A skill was saved: when it is the one shown, its record is read again,
    // so that the pane and the next edit start from what was saved.
    void skillSaved(const QString &name);
    // The section picker: a differing search text goes to the marketplace
    // before the marketplace section shows.
    Q_INVOKABLE void selectSection(int index);
    // Row clicks.
    Q_INVOKABLE void selectInstalled(const QString &name);
    Q_INVOKABLE void selectStoreEntry(const QString &slug);
    Q_INVOKABLE void selectOfficial(const QString &name);
    // The installed rows' and pane's actions.
    Q_INVOKABLE void editSkill(const QString &name);
    Q_INVOKABLE void startUninstall(const QString &name);
    Q_INVOKABLE void configureSecrets(const QString &name);
    // An installed row's switch: the skill on or off for the default agent.
    Q_INVOKABLE void setSkillEnabled(const QString &name, bool enabled);
    // The selected installed skill's marketplace entry, by its slug when it
    // has one, else by its name.
    Q_INVOKABLE void viewMarketplaceDetails();
    // The marketplace pane's actions, for the selected entry.
    Q_INVOKABLE void installStoreEntry();
    Q_INVOKABLE void cancelStoreInstall();
    Q_INVOKABLE void uninstallStoreEntry();
    Q_INVOKABLE void retryStoreDetail();
    // The official pane's install.
    Q_INVOKABLE void installOfficialSkill();
    // The empty state's marketplace link and creation buttons.
    Q_INVOKABLE void browseMarketplace();
    Q_INVOKABLE void createInChat();
    Q_INVOKABLE void createManually();
    // A skill was removed: an open marketplace record of it is read again.
    void skillUninstalled(const QString &name);

    InstalledSkillListModel *installedRows() { return &m_installedRows; }
    bool hasSelectedSkill() const { return selectedSkill().has_value(); }
    InstalledSkillDetail selectedSkillForView() const;
    QString installedGradient() const;
    bool hasDetail() const { return m_detail.has_value(); }
    QString detailPrompt() const { return m_detail ? m_detail->prompt : QString(); }
    QString detailErrorText() const { return m_detailError.value_or(QString()); }
    bool hasStoreSelection() const { return m_selectedStoreSlug.has_value(); }
    bool hasStoreDetail() const { return m_inlineStoreDetail.has_value(); }
    StoreSkillDetail storeDetailForView() const;
    SkillFactListModel *storeDetailFacts() { return &m_storeDetailFacts; }
    bool storeIsInstalling() const;
    bool hasOfficialSelection() const { return m_selectedOfficialSkill.has_value(); }
    OfficialSkillDetail officialSkillForView() const;
    bool officialIsInstalling() const;
    OfficialSkillListModel *officialRows() { return &m_officialRows; }
    QStringList skillExamples() const;

    int storeListState() const;
    StoreSkillListModel *storeRows() { return &m_storeRows; }
    SkillsPresentation::Pager storePager() const;
    bool pagerShown() const { return storePager().shown; }
    bool pagerPreviousEnabled() const { return storePager().previousEnabled; }
    bool pagerNextEnabled() const { return storePager().nextEnabled; }
    QString pagerText() const { return storePager().text; }
    int officialListState() const;
    // The list columns' buttons: the marketplace's retry goes back to page
    // 1; the official retry shows the loading state again.
    Q_INVOKABLE void retryStore();
    Q_INVOKABLE void previousStorePage();
    Q_INVOKABLE void nextStorePage();
    Q_INVOKABLE void retryOfficial();
    // The installed list's Retry: reads the installed skills again.
    Q_INVOKABLE void retryInstalled();

Q_SIGNALS:
    void storeListChanged();
    void selectedSectionChanged();
    void searchTextChanged();
    void selectedNameChanged();
    void installedViewChanged();
    void installedDetailChanged();
    void storePaneChanged();
    void officialPaneChanged();
    // A record load ended, applied or not (tests wait on them).
    void detailLoadEnded();
    void storeDetailLoadEnded();
    void firstLoadEnded();

private:
    struct Token
    {
        bool cancelled = false;
    };

    void setSelectedName(std::optional<QString> name);
    void setSelectedStoreSlug(std::optional<QString> slug);
    void setSelectedOfficialSkill(std::optional<DownloadableSkill> skill);
    void sectionChanged();
    void installedNamesMaybeChanged();
    void storeSlugsMaybeChanged();
    void refreshStoreRows();
    void refreshInstalledRows();
    void refreshOfficialRows();
    void officialNamesMaybeChanged();
    void loadInstalledDetail();
    void loadStoreDetail();
    void refreshStoreDetail(const QString &slug);
    void startFirstLoad();
    static std::shared_ptr<Token> renew(std::shared_ptr<Token> &slot);

    static QCoro::Task<> runInstalledDetail(QPointer<SkillsSplitState> self, QString name,
                                            std::shared_ptr<Token> token);
    static QCoro::Task<> runStoreDetail(QPointer<SkillsSplitState> self, QString slug,
                                        std::shared_ptr<Token> token, bool quietly);
    static QCoro::Task<> runEdit(QPointer<SkillsSplitState> self, QString name);
    static QCoro::Task<> runUninstallRequest(QPointer<SkillsSplitState> self, QString name);
    static QCoro::Task<> runStoreFirstLoad(QPointer<SkillsSplitState> self,
                                           std::shared_ptr<Token> token, EngineReadiness readiness);
    static QCoro::Task<> runOfficialFirstLoad(QPointer<SkillsSplitState> self,
                                              std::shared_ptr<Token> token,
                                              EngineReadiness readiness);

    SkillsViewModel &m_skills;
    SkillStoreViewModel &m_store;
    OfficialSkillsViewModel &m_official;
    EngineReadiness m_readiness;
    Actions m_actions;
    QLocale m_locale;

    int m_selectedSection = 0;
    QString m_searchText;
    std::optional<QString> m_selectedName;
    std::optional<SkillDetail> m_detail;
    bool m_detailIsLoading = false;
    std::optional<QString> m_detailError;
    std::optional<QString> m_selectedStoreSlug;
    std::optional<MarketplaceEntryDetail> m_inlineStoreDetail;
    bool m_storeDetailIsLoading = false;
    bool m_storeDetailLoadFailed = false;
    std::optional<DownloadableSkill> m_selectedOfficialSkill;
    StoreSkillListModel m_storeRows;
    InstalledSkillListModel m_installedRows;
    SkillFactListModel m_storeDetailFacts;
    OfficialSkillListModel m_officialRows;

    // The ordered names and slugs last seen, to tell a changed list.
    QStringList m_installedNames;
    QStringList m_storeSlugs;
    QStringList m_officialNames;
    std::shared_ptr<Token> m_detailTask;
    std::shared_ptr<Token> m_storeDetailTask;
    std::shared_ptr<Token> m_storeRefreshTask;
    std::shared_ptr<Token> m_firstLoadTask;
};

} // namespace vantor::app
