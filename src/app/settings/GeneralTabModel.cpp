/*
 * Turns stored settings, the engine's voice section and the connected screens into what the
 * General tab shows, and sends the user's choices back. Appearance and language choices are
 * written to the defaults, whose change signal returns through onDefaultsChanged and raises the
 * matching property signal. Engine and cloud work runs in coroutines that hold copies of what they
 * need and check the shared m_alive flag after waiting, because the tab may be destroyed
 * meanwhile. A tab without its own island hook reads the shared store once, at construction, so
 * setSharedIslandStore has to run first.
 */
#include "app/settings/GeneralTabModel.h"

#include "app/settings/TriggerConfig.h"
#include "app/signin/AuthViewModel.h"
#include "core/CompactCount.h"
#include "design/feedback/ToastManager.h"
#include "design/theme/AppTheme.h"
#include "design/theme/ColorTheme.h"
#include "design/theme/Theme.h"
#include "engine/client/DaemonClient.h"
#include "engine/supervisor/DaemonManager.h"
#include "island/panel/IslandScreens.h"
#include "island/store/IslandStateStore.h"
#include "platform/Defaults.h"
#include "platform/Error.h"
#include "voice/call/ZopConfigApply.h"

#include <QGuiApplication>
#include <QScreen>

namespace vantor::app {

namespace {

// Returns the title of the first option with this value, or an empty string when the value is not
// offered, so a stale setting shows no text.
QString optionTitle(const QList<design::PickerOption> &options, const QString &value)
{
    for (const design::PickerOption &option : options) {
        if (option.value == value)
            return option.title;
    }
    return {};
}

// The QPointer turns null by itself when the store is destroyed, so a tab built later gets null
// and not a dangling pointer.
QPointer<island::IslandStateStore> &sharedIsland()
{
    static QPointer<island::IslandStateStore> store;
    return store;
}

} // namespace

void GeneralTabModel::setSharedIslandStore(island::IslandStateStore *store)
{
    sharedIsland() = store;
}

GeneralTabModel::GeneralTabModel(QObject *parent)
    : GeneralTabModel(Hooks {}, parent)
{
}

GeneralTabModel::GeneralTabModel(Hooks hooks, QObject *parent)
    : QObject(parent)
    , m_hooks(std::move(hooks))
{
    // Has to be filled before the connect below, which dereferences it.
    if (!m_hooks.defaults)
        m_hooks.defaults = &platform::Defaults::standard();
    if (!m_hooks.loadConfig) {
        // The closure shares ownership of the client, so the client lives as long as some copy of
        // the hook does, including the one loadConfiguration keeps while it waits.
        auto client = std::make_shared<DaemonClient>();
        m_hooks.loadConfig = [client]() { return client->getConfig(); };
    }
    if (!m_hooks.apply) {
        m_hooks.apply = [](ZopConfig change, DaemonManager *manager) -> QCoro::Task<> {
            return voice::ZopConfigApplier::apply(std::move(change), manager);
        };
    }
    if (!m_hooks.setColorTheme)
        m_hooks.setColorTheme = [](const QString &raw) {
            design::Theme::shared().setColorThemeRaw(raw);
        };
    connect(m_hooks.defaults, &platform::Defaults::changed, this,
            &GeneralTabModel::onDefaultsChanged);
    // An island given in the hooks wins over the application's. The result is kept for the tab's
    // life, which fits the CONSTANT islandStore property.
    m_island = m_hooks.island ? m_hooks.island : sharedIsland().data();
    if (m_island)
        connect(m_island, &island::IslandStateStore::islandDisplayIDChanged, this,
                &GeneralTabModel::islandDisplayTitleChanged);
    // These rows also serve the title getters, which look the current value up in them.
    m_appThemeOptions.setRows(appThemeOptions());
    m_colorThemeOptions.setRows(colorThemeOptions());
    m_languageOptions.setRows(languageOptions());
    // Puts in the automatic entry alone, so the picker has a row and a title before start() lists
    // the screens.
    setIslandDisplays({});
    if (!m_hooks.updateName)
        m_hooks.updateName = [](QString name) {
            return AuthViewModel::updateProfileName(std::move(name));
        };
}

island::IslandStateStore *GeneralTabModel::islandStore() const
{
    return m_island.data();
}

// Clears the flag whose ownership the running coroutines share. The flag itself outlives the
// model, so they can still read it and leave the model alone.
GeneralTabModel::~GeneralTabModel()
{
    *m_alive = false;
}

// Maps a changed defaults key to the signal of the properties read from it. The getters read the
// defaults afresh, so there is no cached value to update here.
void GeneralTabModel::onDefaultsChanged(const QString &key)
{
    if (key == u"userDisplayName" || key == u"userEmail" || key == u"userPictureURL") {
        Q_EMIT accountChanged();
    } else if (key == design::appThemeKey) {
        Q_EMIT appThemeChanged();
    } else if (key == QLatin1String(colorThemeKey)) {
        Q_EMIT colorThemeChanged();
    } else if (key == QLatin1String(appLanguageKey)) {
        // Any new value while the tab is shown asks for a restart; the
        // language is only read at start.
        Q_EMIT appLanguageChanged();
        // Signalled only on the way from hidden to shown. After dismissRestartAlert the next
        // language change raises the alert again.
        if (!m_showRestartAlert) {
            m_showRestartAlert = true;
            Q_EMIT showRestartAlertChanged();
        }
    }
}

QString GeneralTabModel::appTheme() const
{
    return design::rawValue(design::storedAppTheme(m_hooks.defaults->string(design::appThemeKey)));
}

// A raw value that names no theme is dropped. There is no signal here: appThemeChanged follows
// from the defaults' own change signal.
void GeneralTabModel::setAppTheme(const QString &raw)
{
    const auto theme = design::appThemeFromRawValue(raw);
    if (!theme)
        return;
    m_hooks.defaults->setValue(design::appThemeKey, design::rawValue(*theme));
}

QList<design::PickerOption> GeneralTabModel::appThemeOptions() const
{
    QList<design::PickerOption> out;
    for (design::AppTheme theme : design::allAppThemes())
        out.append({.title = design::label(theme), .value = design::rawValue(theme)});
    return out;
}

QString GeneralTabModel::colorTheme() const
{
    const QString stored =
            m_hooks.defaults->string(QLatin1String(colorThemeKey)).value_or(QString());
    return design::rawValue(
            design::colorThemeFromRawValue(stored).value_or(design::ColorTheme::vantor));
}

QList<design::PickerOption> GeneralTabModel::colorThemeOptions()
{
    QList<design::PickerOption> out;
    for (design::ColorTheme theme : design::allColorThemes())
        out.append({design::displayName(theme), design::rawValue(theme)});
    return out;
}

QString GeneralTabModel::colorThemeTitle() const
{
    return optionTitle(m_colorThemeOptions.rows(), colorTheme());
}

void GeneralTabModel::chooseColorTheme(const QString &raw)
{
    const auto theme = design::colorThemeFromRawValue(raw);
    if (!theme)
        return;
    const QString value = design::rawValue(*theme);
    m_hooks.defaults->setValue(QLatin1String(colorThemeKey), value);
    // The design system does not learn of the choice from this model's defaults handler, which
    // only signals, so it is told here.
    m_hooks.setColorTheme(value);
    Q_EMIT colorThemeChanged();
}

QString GeneralTabModel::appLanguage() const
{
    return m_hooks.defaults->string(QLatin1String(appLanguageKey)).value_or(QString());
}

void GeneralTabModel::setAppLanguage(const QString &language)
{
    // Has to hold the same values as languageOptions(): a language added only there would appear
    // in the picker and be refused here. The empty string stands for the system's language.
    static const QStringList offered {QString(), u"en"_qs, u"ja"_qs, u"zh-Hans"_qs};
    if (!offered.contains(language))
        return;
    m_hooks.defaults->setValue(QLatin1String(appLanguageKey), language);
}

QList<design::PickerOption> GeneralTabModel::languageOptions()
{
    return {
            {qtTrId("System Default"), QString()},
            {qtTrId("English"), u"en"_qs},
            {qtTrId("日本語"), u"ja"_qs},
            {qtTrId("简体中文"), u"zh-Hans"_qs},
    };
}

QString GeneralTabModel::appLanguageTitle() const
{
    return optionTitle(m_languageOptions.rows(), appLanguage());
}

void GeneralTabModel::dismissRestartAlert()
{
    if (!m_showRestartAlert)
        return;
    m_showRestartAlert = false;
    Q_EMIT showRestartAlertChanged();
}

// Derived from the trigger key in m_zop, so it shows the default section's mode until
// loadConfiguration or setTriggerMode changes it.
QString GeneralTabModel::triggerMode() const
{
    return voice::rawValue(TriggerConfig::fromTriggerKey(m_zop.triggerKey));
}

void GeneralTabModel::setTriggerMode(const QString &raw)
{
    const auto mode = voice::hotkeyTriggerModeFromRawValue(raw);
    if (!mode)
        return;
    const QString key = voice::triggerKey(*mode);
    m_zop.triggerKey = key;
    Q_EMIT zopChanged();
    // A fresh section with just the trigger key set, not a copy of m_zop, so the other shown
    // values are not sent along.
    ZopConfig change;
    change.triggerKey = key;
    // Runs to its end after the pane closed; only the toast needs the pane's
    // manager, and a closed pane's toast goes to the application's.
    [](std::shared_ptr<bool> alive, GeneralTabModel *self, Apply apply, ZopConfig change,
       QPointer<DaemonManager> manager, QPointer<design::ToastManager> toast) -> QCoro::Task<> {
        // Holds both the outcome and the message: empty after the await means the apply succeeded.
        std::optional<QString> failure;
        try {
            QCoro::Task<> applying = apply(std::move(change), manager.data());
            co_await applying;
        } catch (const std::exception &error) {
            failure = describeError(error);
        }
        // Not tied to the alive flag: the toast manager has its own QPointer, which is null if it
        // was destroyed during the wait.
        if (failure && toast)
            toast->show(*failure);
        // The raw self pointer may be used only after this check.
        if (*alive)
            Q_EMIT self->applyFinished(!failure);
    }(m_alive, this, m_hooks.apply, std::move(change), m_daemonManager, m_toast);
}

DaemonManager *GeneralTabModel::daemonManager() const
{
    return m_daemonManager.data();
}

void GeneralTabModel::setDaemonManager(DaemonManager *manager)
{
    if (m_daemonManager == manager)
        return;
    m_daemonManager = manager;
    Q_EMIT daemonManagerChanged();
}

design::ToastManager *GeneralTabModel::toast() const
{
    return m_toast.data();
}

void GeneralTabModel::setToast(design::ToastManager *toast)
{
    if (toast == m_toast)
        return;
    m_toast = toast;
    Q_EMIT toastChanged();
}

// May be called again: the configuration and the screen list are read anew, while the screen
// signals are connected only once.
void GeneralTabModel::start()
{
    // A QCoro coroutine runs at once up to its first real wait and then returns here, so the
    // screens are listed without waiting for the engine. State comes in as parameters, not
    // captures, because the lambda object is gone after this statement while the coroutine's frame
    // lives on.
    [](std::shared_ptr<bool> alive, GeneralTabModel *self) -> QCoro::Task<> {
        QCoro::Task<> loading = self->loadConfiguration();
        co_await loading;
        Q_UNUSED(alive);
    }(m_alive, this);
    refreshScreens();
    // Without this guard a second start() would connect again, and one screen change would refresh
    // the list twice.
    if (m_watchingScreens)
        return;
    m_watchingScreens = true;
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    // A screen plugged in later needs its own geometry connection, which the loop below gives only
    // to those present now.
    connect(app, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
        watchScreen(screen);
        refreshScreens();
    });
    connect(app, &QGuiApplication::screenRemoved, this, &GeneralTabModel::refreshScreens);
    connect(app, &QGuiApplication::primaryScreenChanged, this, &GeneralTabModel::refreshScreens);
    for (QScreen *screen : QGuiApplication::screens())
        watchScreen(screen);
}

void GeneralTabModel::watchScreen(QObject *screen)
{
    if (auto *s = qobject_cast<QScreen *>(screen))
        connect(s, &QScreen::geometryChanged, this, &GeneralTabModel::refreshScreens);
}

QCoro::Task<> GeneralTabModel::loadConfiguration()
{
    // Both locals are taken before the wait, since members can't be reached once the tab is
    // destroyed.
    const std::shared_ptr<bool> alive = m_alive;
    const LoadConfig load = m_hooks.loadConfig;
    std::optional<GlobalConfig> config;
    try {
        QCoro::Task<GlobalConfig> reading = load();
        config = co_await reading;
    } catch (const std::exception &) {
        // Silent: the trigger keeps showing what it showed.
    }
    // The alive flag is tested first. A failed read, or a configuration without a voice section,
    // leaves m_zop as it was.
    if (!*alive || !config || !config->zop)
        co_return;
    m_zop = *config->zop;
    Q_EMIT zopChanged();
}

void GeneralTabModel::refreshScreens()
{
    QList<IslandDisplayOption> displays;
    for (QScreen *screen : QGuiApplication::screens()) {
        const quint32 id = island::IslandScreenSource::stableDisplayID(
                screen->name(), screen->manufacturer(), screen->model(), screen->serialNumber());
        // 0 is the automatic entry's number, so a screen without a stable number can't be listed.
        // With screens numbered 7 and 0, only 7 is added, and the picker shows 0 (automatic) and
        // 7.
        if (id == 0)
            continue;
        const QString name = screen->model().isEmpty() ? screen->name() : screen->model();
        displays.append({id, name});
    }
    setIslandDisplays(std::move(displays));
}

void GeneralTabModel::setIslandDisplays(QList<IslandDisplayOption> displays)
{
    QList<IslandDisplayOption> entries {{0, qtTrId("settings.island.display.auto")}};
    entries.append(displays);
    // Set before the comparison below: the constructor's empty list equals the initial
    // m_islandDisplays, and returning first would leave the picker without its automatic row. For
    // two screens the rows hold three entries, while islandDisplayCount stays 2.
    m_islandDisplayRows.setRows(std::move(entries));
    if (displays == m_islandDisplays)
        return;
    m_islandDisplays = std::move(displays);
    Q_EMIT islandDisplaysChanged();
    // The chosen screen may have come, gone or been renamed, which changes the title although the
    // stored number is the same.
    Q_EMIT islandDisplayTitleChanged();
}

QString GeneralTabModel::islandDisplayTitle() const
{
    // Without an island the choice counts as 0, which finds the automatic entry.
    const quint32 chosen = m_island ? m_island->islandDisplayID() : 0;
    for (const IslandDisplayOption &entry : m_islandDisplayRows.rows()) {
        if (entry.displayID == chosen)
            return entry.title;
    }
    return {};
}

QString GeneralTabModel::compactCountText(qint64 count)
{
    return formatCompactCount(count);
}

QString GeneralTabModel::displayName() const
{
    return m_hooks.defaults->string(QStringLiteral("userDisplayName")).value_or(QString());
}

QString GeneralTabModel::userEmail() const
{
    return m_hooks.defaults->string(QStringLiteral("userEmail")).value_or(QString());
}

QUrl GeneralTabModel::accountPictureUrl() const
{
    return accountPictureURL(
            m_hooks.defaults->string(QStringLiteral("userPictureURL")).value_or(QString()));
}

QUrl GeneralTabModel::accountPictureURL(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QUrl url(trimmed, QUrl::StrictMode);
    // QUrl gives the scheme in lower case, so an address written with capitals passes too. A
    // relative path has no scheme and yields an empty URL.
    if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty())
        return {};
    return url;
}

// Leaves an earlier error message in place; it is cleared by the next save sent, by a cancel or by
// a new edit. The signal also covers canSaveName, which depends on the draft.
void GeneralTabModel::setNameDraft(const QString &draft)
{
    if (draft == m_nameDraft)
        return;
    m_nameDraft = draft;
    Q_EMIT nameEditorChanged();
}

// Judges the trimmed draft, as the save does: three spaces count as empty.
bool GeneralTabModel::canSaveName() const
{
    return !m_isSavingName && !m_nameDraft.trimmed().isEmpty();
}

void GeneralTabModel::beginNameEdit()
{
    m_nameDraft = displayName();
    m_nameErrorMessage.clear();
    m_isEditingName = true;
    Q_EMIT nameEditorChanged();
}

void GeneralTabModel::cancelNameEdit()
{
    // The cloud takes a name sent whatever the editor does: a save under
    // way is waited for (Escape in the field too), and ends the edit.
    if (m_isSavingName)
        return;
    m_isEditingName = false;
    m_nameDraft.clear();
    m_nameErrorMessage.clear();
    Q_EMIT nameEditorChanged();
}

// Dropping a QCoro task does not stop its coroutine, so the returned task can be discarded.
void GeneralTabModel::saveDisplayName()
{
    // Never throws; runs on its own.
    saveDisplayNameTask();
}

QCoro::Task<> GeneralTabModel::saveDisplayNameTask()
{
    // Taken before the wait, so typing during the save does not alter the name being sent.
    const QString trimmed = m_nameDraft.trimmed();
    // One save at a time: Return while saving does nothing.
    if (trimmed.isEmpty() || m_isSavingName)
        co_return;
    // Has to come before m_isSavingName is set, because cancelNameEdit returns early during a save
    // and the editor would stay open. This path emits no nameSaveFinished.
    if (trimmed == displayName()) {
        cancelNameEdit();
        co_return;
    }
    // Raised and signalled before the wait, so that a second save is turned away and canSaveName
    // becomes false.
    m_isSavingName = true;
    m_nameErrorMessage.clear();
    Q_EMIT nameEditorChanged();
    const std::shared_ptr<bool> alive = m_alive;
    // A copy: the save outlives a pane closed while the cloud answers.
    const UpdateName update = m_hooks.updateName;
    std::optional<QString> failure;
    try {
        QCoro::Task<QString> saving = update(trimmed);
        co_await std::move(saving);
    } catch (const std::exception &error) {
        failure = describeError(error);
    }
    // The pane may have gone while the cloud answered.
    if (!*alive)
        co_return;
    m_isSavingName = false;
    // The name returned by the hook is not used: displayName() reads the defaults, where the hook
    // has stored it.
    if (failure) {
        m_nameErrorMessage = *failure;
    } else {
        m_isEditingName = false;
        m_nameDraft.clear();
    }
    Q_EMIT nameEditorChanged();
    Q_EMIT accountChanged();
    Q_EMIT nameSaveFinished(!failure);
}

void GeneralTabModel::setShowSignOutAlert(bool shown)
{
    if (shown == m_showSignOutAlert)
        return;
    m_showSignOutAlert = shown;
    Q_EMIT showSignOutAlertChanged();
}

} // namespace vantor::app
