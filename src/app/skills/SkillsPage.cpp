/*
 * Joins the installed, marketplace and official skill models to the split view, the editor, the
 * secrets form and the sheets of one page. The models report through change signals connected in
 * wireModels; the page turns them into toasts, alerts or editor banners and then clears the
 * message in the model. What the person does goes to a model directly or through a static run
 * coroutine, which holds the page by QPointer because the page may be deleted while it waits. An
 * upload clash is kept once, as the pending conflict of SkillsViewModel, and the editor, the alert
 * and the comparison sheet are views of it. The first load waits for start().
 */
#include "app/skills/SkillsPage.h"

#include "app/shell/NewSessionPayload.h"
#include "core/SuggestionPrompts.h"
#include "design/feedback/ToastManager.h"
#include "engine/supervisor/DaemonManager.h"
#include "platform/AppNotifications.h"
#include "platform/Log.h"
#include "platform/WebBrowser.h"

namespace vantor::app {

VANTOR_DEFINE_LOG(skillsPageLog, "skills")

SkillsPage::SkillsPage(QObject *parent)
    : SkillsPage(Environment {}, parent)
{
}

SkillsPage::SkillsPage(Environment env, QObject *parent)
    : QObject(parent)
    , m_readiness(std::move(env.readiness))
    , m_openUrl(std::move(env.openUrl))
{
    // Filled in here so that openLink can call it without a check.
    if (!m_openUrl)
        m_openUrl = [](const QUrl &url) { platform::WebBrowser::shared().open(url); };
    // A model that was given no client gets a new one of its own; nothing is shared between the
    // three unless the environment hands in the same client.
    auto client = [](std::shared_ptr<DaemonClient> given) {
        return given ? std::move(given) : std::make_shared<DaemonClient>();
    };
    m_viewModel = std::make_unique<SkillsViewModel>(client(std::move(env.skillsClient)));
    m_storeViewModel = std::make_unique<SkillStoreViewModel>(
            client(std::move(env.storeClient)), env.clock ? *env.clock : platform::Clock::system());
    m_officialViewModel =
            std::make_unique<OfficialSkillsViewModel>(client(std::move(env.officialClient)));
    // The split view waits through the page, so a supervisor handed in later
    // still counts.
    QPointer<SkillsPage> self(this);
    // When the page has gone, the wait falls back to a readiness made without a manager.
    EngineReadiness throughPage = [self](double seconds) -> QCoro::Task<bool> {
        return self ? self->readiness()(seconds) : engineReadiness(nullptr)(seconds);
    };
    // The split view is given references to all three models, so they have to exist by now.
    m_split = std::make_unique<SkillsSplitState>(*m_viewModel, *m_storeViewModel,
                                                 *m_officialViewModel, std::move(throughPage),
                                                 splitActions());
    // Comes last, because it connects to the split view and to each model.
    wireModels();
}

// Raises the flag that the refresh begun by start() shares, then takes down what uses the models
// while the models still exist.
SkillsPage::~SkillsPage()
{
    *m_appearanceCancelled = true;
    // The form objects are children of the page, and QObject would delete children only after the
    // page's own members are gone. Their callbacks reach into those members, so they are deleted
    // here, at once and not by deleteLater.
    if (m_editor)
        delete m_editor.data();
    if (m_secretsForm)
        delete m_secretsForm.data();
    // The split view refers to the models: it goes first.
    m_split.reset();
}

EngineReadiness SkillsPage::readiness() const
{
    // A readiness handed in through the environment wins over the manager. Otherwise one is built
    // from the current manager at each call.
    if (m_readiness)
        return m_readiness;
    return engineReadiness(m_daemonManager);
}

SkillsSplitState::Actions SkillsPage::splitActions()
{
    // Most of these actions capture this without a guard. That holds because the page owns the
    // split view and resets it in its destructor.
    SkillsSplitState::Actions actions;
    actions.onEdit = [this](SkillDetail detail) { openEditor(SkillEditor::Mode::edit(detail)); };
    actions.onConfigureSecrets = [this](SkillSummary skill) { configureSecrets(std::move(skill)); };
    actions.onViewMarketplaceDetails = [this](QString slug) { showMarketplaceDetail(slug); };
    QPointer<SkillsPage> self(this);
    actions.onInstalled = [self]() -> QCoro::Task<> {
        // Returns the task of a static coroutine: the lambda's captures need
        // not outlive this call.
        return runRefresh(self, std::make_shared<bool>(false));
    };
    actions.onCreateInChat = [this] { startSkillInChat(); };
    actions.onCreateManually = [this] { createManually(); };
    return actions;
}

void SkillsPage::wireModels()
{
    connect(m_split.get(), &SkillsSplitState::selectedSectionChanged, this, [this] {
        Q_EMIT selectedTabChanged();
        // Every return to the Installed tab reloads its list.
        if (m_split->selectedSection() == 0)
            runRefresh(QPointer<SkillsPage>(this), std::make_shared<bool>(false));
    });
    connect(m_viewModel.get(), &SkillsViewModel::saveMessageChanged, this, &SkillsPage::showNotice);
    connect(m_viewModel.get(), &SkillsViewModel::errorChanged, this, &SkillsPage::showError);
    // Qt calls slots in the order they were connected, so showError has run by now; with the
    // editor open it leaves the error in the model, and it can be read here. Only a new skill's
    // editor is fed this way: an edit gets its error from the outcome in runSave.
    connect(m_viewModel.get(), &SkillsViewModel::errorChanged, this, [this] {
        if (m_editor && !m_editor->isEditMode())
            m_editor->setSaveError(m_viewModel->error());
    });
    connect(m_viewModel.get(), &SkillsViewModel::pendingUninstallChanged, this,
            &SkillsPage::pendingUninstallChanged);
    connect(m_viewModel.get(), &SkillsViewModel::pendingUploadConflictChanged, this, [this] {
        if (m_editor && !m_editor->isEditMode())
            m_editor->setConflict(m_viewModel->pendingUploadConflict());
        // With the editor open the editor shows the clash itself.
        if (m_viewModel->hasPendingUploadConflict() && !m_editorMode)
            setConflictAlertShowing(true);
        // Sent even if the flag did not change, since isConflictAlertShowing, the message and
        // compareConflict also follow the pending conflict itself.
        Q_EMIT conflictAlertChanged();
        Q_EMIT compareChanged();
    });
    connect(m_storeViewModel.get(), &SkillStoreViewModel::lastErrorChanged, this,
            &SkillsPage::showStoreError);
    connect(m_storeViewModel.get(), &SkillStoreViewModel::selectedDetailChanged, this,
            &SkillsPage::marketplaceDetailChanged);
    // Whether the open detail is installing is worked out from this set, so a change of the set
    // counts as a change of the detail.
    connect(m_storeViewModel.get(), &SkillStoreViewModel::installingSlugsChanged, this,
            &SkillsPage::marketplaceDetailChanged);
    connect(m_storeViewModel.get(), &SkillStoreViewModel::installSucceeded, this,
            [this](const QString &slug) {
                // The slug stands in when the entry has no name or is no longer on the page on
                // show, which may have changed while the install ran.
                QString name = slug;
                for (const MarketplaceEntry &entry : m_storeViewModel->entries())
                    if (entry.slug == slug && !entry.name.isEmpty())
                        name = entry.name;
                //: Told to a screen reader once a skill is installed; %1 is its name.
                //% "Installed “%1”"
                Q_EMIT announced(qtTrId("Skills.Store.InstalledNotice").arg(name));
            });
    // The page listens to its own signal, so the fact rows are rebuilt for a new detail, for a
    // closed one and for a change in the running installs.
    connect(this, &SkillsPage::marketplaceDetailChanged, this,
            [this] { m_marketplaceDetailFacts.setRows(marketplaceDetail().facts); });
    connect(m_officialViewModel.get(), &OfficialSkillsViewModel::lastErrorChanged, this,
            &SkillsPage::showOfficialError);
}

// ---- Properties.

DaemonManager *SkillsPage::daemonManager() const
{
    return m_daemonManager.data();
}

void SkillsPage::setDaemonManager(DaemonManager *manager)
{
    if (manager == m_daemonManager)
        return;
    m_daemonManager = manager;
    Q_EMIT daemonManagerChanged();
}

design::ToastManager *SkillsPage::toast() const
{
    return m_toast.data();
}

void SkillsPage::setToast(design::ToastManager *toast)
{
    if (toast == m_toast)
        return;
    m_toast = toast;
    Q_EMIT toastChanged();
}

void SkillsPage::setInitialTab(int tab)
{
    if (tab == m_initialTab)
        return;
    m_initialTab = tab;
    Q_EMIT initialTabChanged();
}

void SkillsPage::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT searchTextChanged();
    // The split view gets the text on every tab. The marketplace gets it only if its query
    // differs, because setQuery restarts its countdown for equal text too.
    m_split->setSearchText(text);
    // Only the marketplace tab searches the marketplace; elsewhere the split
    // view filters its own lists.
    if (m_split->selectedSection() == 1 && m_storeViewModel->query() != text)
        m_storeViewModel->setQuery(text);
}

QString SkillsPage::pendingUninstallName() const
{
    const auto &pending = m_viewModel->pendingUninstall();
    return pending ? pending->name : QString();
}

QStringList SkillsPage::pendingUninstallAgents() const
{
    const auto &pending = m_viewModel->pendingUninstall();
    return pending ? pending->attachedAgents : QStringList();
}

bool SkillsPage::isConflictAlertShowing() const
{
    // The flag says the alert was asked for, the conflict what it is about. Both are needed, so
    // the alert hides as soon as the model drops the conflict, whatever the flag says.
    return m_isConflictAlertShowing && m_viewModel->hasPendingUploadConflict();
}

QString SkillsPage::conflictMessage() const
{
    const auto &conflict = m_viewModel->pendingUploadConflict();
    return conflict ? qtTrId("Skills.Upload.Conflict.Message").arg(conflict->existingName)
                    : QString();
}

void SkillsPage::setConflictAlertShowing(bool showing)
{
    if (showing == m_isConflictAlertShowing)
        return;
    m_isConflictAlertShowing = showing;
    Q_EMIT conflictAlertChanged();
}

// ---- Loading.

void SkillsPage::start()
{
    // Only the first call counts, so a change of the initial tab after it does not move the
    // selection.
    if (m_started)
        return;
    m_started = true;
    m_split->setSelectedSection(m_initialTab);
    Q_EMIT selectedTabChanged();
    m_split->shown();
    // Uses the flag the destructor raises. The other refreshes get a fresh flag that nothing
    // raises, and rely on the QPointer alone.
    runRefresh(QPointer<SkillsPage>(this), m_appearanceCancelled);
}

QCoro::Task<> SkillsPage::refreshInstalledSkills()
{
    return runRefresh(QPointer<SkillsPage>(this), std::make_shared<bool>(false));
}

// Static, with the page as a QPointer parameter: the frame may outlive the page, so self is tested
// again after each wait before anything is read from it.
QCoro::Task<> SkillsPage::runRefresh(QPointer<SkillsPage> self, std::shared_ptr<bool> cancelled)
{
    if (!self)
        co_return;
    {
        // The answer is not looked at: the list loads either way and reports
        // its own failure.
        QCoro::Task<bool> waiting = self->readiness()(3.0);
        co_await waiting;
    }
    if (!self || *cancelled)
        co_return;
    QPointer<SkillsViewModel> model(self->m_viewModel.get());
    QCoro::Task<> loading = model->load();
    co_await loading;
    if (self)
        Q_EMIT self->refreshEnded();
}

// ---- Creating.

void SkillsPage::startSkillInChat()
{
    NewSessionPayload payload;
    payload.prompt = SuggestionPrompts::skillSeedPrompt().resolved();
    // The prompt is only a start for the person to finish, so no automatic sending is asked for;
    // compareAskVantor sets this to true for its complete question.
    payload.autoSend = false;
    Q_EMIT platform::AppNotifications::shared().vdNewSession(QVariant::fromValue(payload));
}

void SkillsPage::createManually()
{
    openEditor(SkillEditor::Mode::create());
}

void SkillsPage::openEditor(SkillEditor::Mode mode)
{
    if (m_editor)
        m_editor->deleteLater();
    // Read now, because mode is moved into the editor further down.
    const bool creating = !mode.isEdit();
    SkillEditor::Callbacks callbacks;
    callbacks.onSave = [this](QString name, QString description, QString prompt) {
        editorSave(std::move(name), std::move(description), std::move(prompt));
    };
    callbacks.onCancel = [this] { closeEditor(); };
    // Upload and clash callbacks belong to a new skill only. An edit saves with force, which
    // replaces the skill it opened with, and leaves these callbacks unset.
    if (creating) {
        callbacks.onUpload = [this](QUrl fileURL) { m_viewModel->startUpload(fileURL, false); };
        callbacks.onConflictOverwrite = [this] { m_viewModel->overwritePendingConflict(); };
        // The comparison opens once the editor has gone, never over it.
        callbacks.onConflictCompare = [this] {
            // Only noted here; editorClosed picks it up at the end of closeEditor and opens the
            // comparison.
            m_showCompareOnEditorClose = true;
            closeEditor();
        };
        callbacks.onConflictCancel = [this] {
            m_viewModel->setPendingUploadConflict(std::nullopt);
        };
    }
    // Lowered for each new editor. Left raised by an earlier one, it would let runSave announce a
    // save whose editor the person had closed.
    m_editorClosedBySave = false;
    // Copied before mode is moved away. This value, not m_editor, is what showError, showNotice
    // and closeEditor take as the sign that an editor is open.
    m_editorMode = mode;
    // A new skill's editor starts with the clash and the error the model already holds, since
    // their change signals went out before it existed.
    m_editor = new SkillEditor(std::move(mode), std::move(callbacks),
                               creating ? m_viewModel->pendingUploadConflict() : std::nullopt,
                               creating ? m_viewModel->error() : std::nullopt, this);
    Q_EMIT editorChanged();
}

void SkillsPage::closeEditor()
{
    // A second close does nothing, so editorClosed runs once for each editor. This matters because
    // the save notice and the end of runSave can both ask for the close.
    if (!m_editorMode)
        return;
    m_editorMode.reset();
    // Deleted later, not now: the call may come from the editor's own cancel callback, which would
    // otherwise be running inside a destroyed object.
    if (m_editor)
        m_editor->deleteLater();
    m_editor = nullptr;
    Q_EMIT editorChanged();
    editorClosed();
}

void SkillsPage::editorClosed()
{
    // Reads and lowers the flag in one step. On this path the pending clash stays in the model,
    // because the comparison is filled from it.
    if (std::exchange(m_showCompareOnEditorClose, false)) {
        setShowingUploadCompare(true);
        return;
    }
    // An error kept for the editor goes with it, without a toast.
    m_viewModel->setError(std::nullopt);
}

void SkillsPage::editorSave(QString name, QString description, QString prompt)
{
    // Both modes keep the editor open until the save succeeds, so a refused
    // save shows in its banner and the edits stay; an edit replaces the
    // skill it opened with.
    const bool editing = m_editorMode && m_editorMode->isEdit();
    // The editor is passed along so that the run can tell later whether it is still the one on
    // show. The last argument becomes force: true for an edit, false for a new skill, which can
    // therefore end in a name clash.
    runSave(QPointer<SkillsPage>(this), QPointer<SkillEditor>(m_editor), std::move(name),
            std::move(description), std::move(prompt), editing);
}

QCoro::Task<> SkillsPage::runSave(QPointer<SkillsPage> self, QPointer<SkillEditor> editor,
                                  QString name, QString description, QString prompt, bool force)
{
    // Nothing has been awaited yet: the coroutine starts running inside the call from editorSave,
    // so self is still alive here.
    QPointer<SkillsViewModel> model(self->m_viewModel.get());
    // Closed by its Cancel (or replaced) before the engine answered: the
    // save was called off, and says nothing.
    bool calledOff = false;
    // Handed to save as its test of whether the answer is still wanted, and it leaves its verdict
    // in calledOff. Capturing that by reference works because the variable lives in this
    // coroutine's frame, which stays suspended while save runs.
    const auto wanted = [self, editor, &calledOff] {
        calledOff = !self || !editor || self->m_editor != editor;
        return !calledOff;
    };
    QCoro::Task<SkillSaveOutcome> saving = model->save(name, description, prompt, force, wanted);
    const SkillSaveOutcome outcome = co_await saving;
    if (calledOff) {
        qCInfo(skillsPageLog) << "skills: cancelled save answered" << name
                              << (outcome.kind == SkillSaveOutcome::Kind::saved ? "saved"
                                                                                : "not saved");
        if (outcome.kind != SkillSaveOutcome::Kind::saved)
            co_return;
        const std::shared_ptr<DaemonClient> client = model ? model->client() : nullptr;
        // Without force the save made a new skill, which can be deleted again. After an edit the
        // same call would remove a skill the person had before, so an edit goes to the reload
        // below.
        if (!force && client) {
            // A new skill the engine made all the same goes again.
            try {
                QCoro::Task<> removing = client->deleteSkill(name);
                co_await std::move(removing);
                qCInfo(skillsPageLog) << "skills: cancelled save taken back" << name;
                co_return;
            } catch (const std::exception &e) {
                // Not the end: the run goes on to the reload, so the skill that stayed behind is
                // shown.
                qCWarning(skillsPageLog)
                        << "skills: cancelled save not taken back" << name << describeError(e);
            }
        }
        // A replaced skill cannot be given back: it shows as the engine
        // holds it now.
        if (model) {
            QCoro::Task<> reloading = model->load();
            co_await reloading;
        }
        if (self)
            self->m_split->skillSaved(name);
        co_return;
    }
    if (!self)
        co_return;
    // What was saved is shown, also when the editor has gone already (the
    // save's notice closes it).
    if (outcome.kind == SkillSaveOutcome::Kind::saved) {
        // The signal below goes out if the asking editor is still open, or if showNotice closed it
        // because the save succeeded. The exchange uses that mark up, so it counts for one save
        // only.
        self->m_split->skillSaved(name);
        // Not when the person closed the editor while it saved.
        if ((editor && self->m_editor == editor)
            || std::exchange(self->m_editorClosedBySave, false))
            Q_EMIT self->editorSaved(name);
    }
    // The editor that asked may have been closed or replaced meanwhile.
    if (!editor || self->m_editor != editor)
        co_return;
    switch (outcome.kind) {
    case SkillSaveOutcome::Kind::saved:
        self->closeEditor();
        break;
    case SkillSaveOutcome::Kind::failed:
        // Set on the editor directly, since errorChanged reaches only an editor for a new skill.
        editor->setSaveError(outcome.errorText);
        break;
    case SkillSaveOutcome::Kind::nameClash:
        // The editor shows the clash through its own alert.
        break;
    }
}

// ---- Secrets.

void SkillsPage::configureSecrets(SkillSummary skill)
{
    if (m_secretsForm)
        closeSecrets(m_secretsForm.data());
    // These are copied out before skill is moved into m_pendingSecretsSkill; a skill without
    // either list counts as having an empty one.
    const QList<SecretSpec> secrets = skill.requiredSecrets.value_or(QList<SecretSpec>());
    const QStringList configured = skill.configuredSecrets.value_or(QStringList());
    const QString name = skill.name;
    m_pendingSecretsSkill = std::move(skill);
    if (secrets.isEmpty())
        return;
    QPointer<SkillsViewModel> model(m_viewModel.get());
    auto onSave = [model, name](QMap<QString, QString> values) -> QCoro::Task<bool> {
        // With the model gone the save answers false. The inner lambda is a coroutine without
        // captures, so nothing it uses is lost when the lambda object itself goes.
        if (!model)
            return []() -> QCoro::Task<bool> { co_return false; }();
        return model->saveSecrets(name, std::move(values));
    };
    // The close names its own form, so a save that ends after the sheet was
    // closed and opened again leaves the new sheet up.
    QPointer<SkillsPage> self(this);
    // The cancel callback has to exist before the form it names. It therefore holds a shared
    // pointer that is filled in once the form has been constructed.
    auto presented = std::make_shared<QPointer<SkillSecretsForm>>();
    auto onCancel = [self, presented] {
        if (self)
            self->closeSecrets(presented->data());
    };
    auto *form = new SkillSecretsForm(name, secrets,
                                      QSet<QString>(configured.cbegin(), configured.cend()),
                                      std::move(onSave), std::move(onCancel), this);
    *presented = form;
    m_secretsForm = form;
    Q_EMIT secretsFormChanged();
}

void SkillsPage::closeSecrets(SkillSecretsForm *form)
{
    // The pointer kept by the cancel callback turns null once its form is deleted, so a late
    // cancel ends here too.
    if (!form || form != m_secretsForm)
        return;
    m_pendingSecretsSkill.reset();
    m_secretsForm->deleteLater();
    m_secretsForm = nullptr;
    Q_EMIT secretsFormChanged();
}

// ---- Marketplace details.

void SkillsPage::showMarketplaceDetail(const QString &slug)
{
    // Numbers each ask. Opening A takes 1 and then B takes 2; when A's answer arrives late it
    // finds 2 and is dropped, so B's details stay.
    runMarketplaceDetail(QPointer<SkillsPage>(this), slug, ++m_marketplaceDetailAsks);
}

QCoro::Task<> SkillsPage::runMarketplaceDetail(QPointer<SkillsPage> self, QString slug, quint64 ask)
{
    // The page needs no test before the first co_await, because the coroutine runs up to there
    // inside showMarketplaceDetail.
    const std::shared_ptr<DaemonClient> client = self->m_storeViewModel->client();
    std::optional<MarketplaceEntryDetail> detail;
    try {
        QCoro::Task<MarketplaceEntryDetail> reading = client->marketplaceEntry(slug);
        detail = co_await reading;
    } catch (...) {
    }
    if (!self)
        co_return;
    // Checked before the result is looked at, so an overtaken ask shows neither its details nor
    // its error.
    if (ask != self->m_marketplaceDetailAsks) {
        qCInfo(skillsPageLog) << "skills: details of" << slug << "arrived after a newer ask";
        co_return;
    }
    if (detail)
        self->m_storeViewModel->setSelectedDetail(std::move(detail));
    else
        self->m_storeViewModel->setLastError(
                //: A store entry's details could not be read.
                SkillStoreError::other(qtTrId("Couldn't load skill details")));
}

// ---- The registry link.

void SkillsPage::openLink(const QString &address)
{
    // An address that registryLink turns into no URL is ignored without a message.
    if (const std::optional<QUrl> url = SkillsPresentation::registryLink(address))
        m_openUrl(*url);
}

// ---- Uninstall.

void SkillsPage::cancelUninstall()
{
    m_viewModel->setPendingUninstall(std::nullopt);
}

void SkillsPage::confirmUninstall()
{
    const auto &pending = m_viewModel->pendingUninstall();
    if (!pending)
        return;
    // The marketplace knows the skill by its slug.
    QString slug = pending->name;
    for (const SkillSummary &skill : m_viewModel->installedSkills())
        if (skill.name == pending->name && skill.marketplaceSlug)
            slug = *skill.marketplaceSlug;
    // Name and slug become the coroutine's own copies. pending refers into the model, whose
    // pending uninstall may change while the removal runs.
    runConfirmUninstall(QPointer<SkillsPage>(this), pending->name, slug);
}

QCoro::Task<> SkillsPage::runConfirmUninstall(QPointer<SkillsPage> self, QString name, QString slug)
{
    QPointer<SkillsViewModel> model(self->m_viewModel.get());
    QCoro::Task<bool> removing = model->confirmUninstall();
    const bool removed = co_await removing;
    if (!self)
        co_return;
    if (removed) {
        // The removed skill no longer shows as installed in the other lists.
        self->m_storeViewModel->setInstalled(slug, false);
        // The mark above changes the row at once. This silent fetch then reads the same page from
        // the engine, and a failure leaves the list as it is.
        QCoro::Task<> refreshing =
                self->m_storeViewModel->fetchPage(self->m_storeViewModel->page(), true);
        co_await refreshing;
        if (!self)
            co_return;
        // The official list is marked by the skill's name, where the marketplace above went by
        // slug.
        self->m_officialViewModel->setInstalled(name, false);
        self->m_officialViewModel->load(true);
        self->m_split->skillUninstalled(name);
    }
    // Goes out for a removal that did not happen as well, with false.
    Q_EMIT self->uninstallEnded(removed);
}

// ---- The clash alert.

void SkillsPage::conflictOverwrite()
{
    setConflictAlertShowing(false);
    m_viewModel->overwritePendingConflict();
}

void SkillsPage::conflictCompare()
{
    // The alert gives way to the sheet while the clash stays pending, since compareConflict reads
    // it from the model.
    setConflictAlertShowing(false);
    setShowingUploadCompare(true);
}

void SkillsPage::conflictCancel()
{
    setConflictAlertShowing(false);
    m_viewModel->setPendingUploadConflict(std::nullopt);
}

void SkillsPage::conflictAlertClosed()
{
    // Lowers the flag alone. The alert also closes on its way to the comparison or to an
    // overwrite, and both still need the pending clash.
    setConflictAlertShowing(false);
}

// ---- The comparison sheet.

void SkillsPage::setShowingUploadCompare(bool showing)
{
    if (showing == m_showingUploadCompare)
        return;
    m_showingUploadCompare = showing;
    Q_EMIT compareChanged();
    // Reached only on a real change from open to closed, so closing a sheet that is not open does
    // not bring the alert up.
    if (!showing)
        compareClosed();
}

// What happens depends on the state the caller left before closing. compareUseNew has raised
// m_isConfirmingOverwrite and compareAskVantor has dropped the clash, so neither asks again;
// compareDismiss does neither, and the alert returns.
void SkillsPage::compareClosed()
{
    // Closed without a decision: the clash is asked about again rather
    // than dropped silently.
    if (!m_isConfirmingOverwrite && m_viewModel->hasPendingUploadConflict())
        setConflictAlertShowing(true);
    // Lowered after each close, so that one confirmed overwrite does not silence the question for
    // the next clash.
    m_isConfirmingOverwrite = false;
}

SkillCompareConflict SkillsPage::compareConflict() const
{
    const auto &conflict = m_viewModel->pendingUploadConflict();
    if (!conflict)
        return {};
    return {.isShown = true,
            .existingName = conflict->existingName,
            .existingDescription = conflict->existingDescription,
            .existingPrompt = conflict->existingPrompt,
            .newDescription = conflict->newDescription,
            .newPrompt = conflict->newPrompt};
}

void SkillsPage::compareKeepExisting()
{
    setShowingUploadCompare(false);
    m_viewModel->setPendingUploadConflict(std::nullopt);
}

void SkillsPage::compareUseNew()
{
    // Must be raised before the sheet closes: setShowingUploadCompare calls compareClosed
    // directly, and that would put the alert up although the person has just decided.
    m_isConfirmingOverwrite = true;
    setShowingUploadCompare(false);
    m_viewModel->overwritePendingConflict();
}

void SkillsPage::compareAskVantor()
{
    const auto &conflict = m_viewModel->pendingUploadConflict();
    // Built while the clash is still there. conflict refers to the model's own optional, which is
    // empty once the pending conflict has been reset below.
    const QString prompt = conflict ? conflict->comparePrompt() : QString();
    // The clash is dropped before the sheet's close step looks at it.
    const bool hadConflict = conflict.has_value();
    m_viewModel->setPendingUploadConflict(std::nullopt);
    setShowingUploadCompare(false);
    if (!hadConflict)
        return;
    NewSessionPayload payload;
    payload.prompt = prompt;
    payload.autoSend = true;
    Q_EMIT platform::AppNotifications::shared().vdNewSession(QVariant::fromValue(payload));
}

void SkillsPage::compareDismiss()
{
    setShowingUploadCompare(false);
}

// ---- The marketplace detail sheet.

StoreSkillDetail SkillsPage::marketplaceDetail() const
{
    const auto &detail = m_storeViewModel->selectedDetail();
    return detail ? SkillsPresentation::storeDetailForView(*detail, m_split->locale())
                  : StoreSkillDetail {};
}

bool SkillsPage::marketplaceDetailIsInstalling() const
{
    const auto &detail = m_storeViewModel->selectedDetail();
    return detail && m_storeViewModel->installingSlugs().contains(detail->slug);
}

void SkillsPage::installMarketplaceDetail()
{
    if (const auto &detail = m_storeViewModel->selectedDetail())
        m_storeViewModel->install(detail->slug);
}

void SkillsPage::cancelMarketplaceDetailInstall()
{
    if (const auto &detail = m_storeViewModel->selectedDetail())
        m_storeViewModel->cancelInstall(detail->slug);
}

void SkillsPage::closeMarketplaceDetail()
{
    m_storeViewModel->setSelectedDetail(std::nullopt);
}

void SkillsPage::uninstallMarketplaceDetail()
{
    const auto &detail = m_storeViewModel->selectedDetail();
    // Nothing open means nothing to remove; the same test guards the install and cancel slots of
    // this sheet.
    if (!detail)
        return;
    // The installed skill is known by its name, not the listing's slug.
    const QString name = detail->name;
    // Ends the life of what detail refers to, so only the copied name may be used from here on.
    // The sheet is closed before the split view takes over the uninstall.
    m_storeViewModel->setSelectedDetail(std::nullopt);
    m_split->startUninstall(name);
}

// ---- Notices and errors.

void SkillsPage::showNotice()
{
    const std::optional<QString> notice = m_viewModel->saveMessage();
    if (!notice)
        return;
    if (m_toast)
        m_toast->show(*notice);
    // Cleared whether or not there is a toast manager, so without one the notice is dropped and
    // not kept for later.
    m_viewModel->setSaveMessage(std::nullopt);
    if (m_editorMode) {
        // Raised before closeEditor, so that runSave can tell a close after a successful save from
        // one the person made.
        m_editorClosedBySave = true;
        closeEditor();
    }
}

void SkillsPage::showError()
{
    const std::optional<QString> error = m_viewModel->error();
    // While the editor is open the error is the editor's to show.
    if (!error || m_editorMode)
        return;
    if (m_toast)
        m_toast->showError(m_viewModel->errorPresentation(*error));
    // Reached only without an open editor. An error kept for the editor stays in the model until
    // editorClosed clears it.
    m_viewModel->setError(std::nullopt);
}

void SkillsPage::showStoreError()
{
    // Taken as a copy, because the reset at the end empties the model's own value.
    const std::optional<SkillStoreError> error = m_storeViewModel->lastError();
    if (!error)
        return;
    if (m_toast)
        m_toast->showError(error->message());
    // The reset emits lastErrorChanged and so enters this slot again, where the empty error ends
    // it. Without the reset, a second identical failure would compare equal in setLastError and
    // show no toast.
    m_storeViewModel->setLastError(std::nullopt);
}

void SkillsPage::showOfficialError()
{
    const std::optional<SkillStoreError> error = m_officialViewModel->lastError();
    if (!error)
        return;
    if (m_toast)
        m_toast->showError(error->message());
    // As in showStoreError, the error is used up here even when no toast manager is set.
    m_officialViewModel->setLastError(std::nullopt);
}

} // namespace vantor::app
