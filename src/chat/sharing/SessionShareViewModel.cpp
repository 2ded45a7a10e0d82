/*
 * Turns the host's share record for one session into a single state and derives the sheet's icon,
 * title, progress, link and buttons from it. That state is not stored: state() works it out on
 * each read from two retract flags and the record, and stateChanged tells QML to read again.
 * Starts, retries and cancels go through the host, while a retraction goes to the engine client
 * and then clears the host's record. The host and the toast manager may vanish first, so QPointers
 * guard them, and retract() tests the model itself after its waits.
 */
#include "chat/sharing/SessionShareViewModel.h"
#include "platform/WebAddress.h"

#include "engine/records/DaemonClientError.h"
#include "platform/AppNotifications.h"
#include "platform/Log.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHostAddress>

namespace vantor {

VANTOR_DECLARE_LOG(lcChatModel)

namespace {

using Case = SessionShareState::Case;
using ErrorCase = SessionShareError::Case;

// What the engine sent is opened only when it is a web page on the public
// web, or on this computer (tests).
bool isOpenableLink(const QUrl &url)
{
    return platform::isOpenableWebAddress(url);
}

} // namespace

// Rounds up without adding 59 first, which could overflow near the top of the range. 61 gives 1 +
// 1 = 2 and 120 gives 2 + 0 = 2; zero and negative values stop at the first test and give 1.
qint64 SessionShareViewModel::evictionMinutes(qint64 seconds)
{
    if (seconds <= 60)
        return 1;
    return seconds / 60 + (seconds % 60 ? 1 : 0);
}

// ---- Texts of the sheet

QString SessionShareSheetTexts::stateIcon(const SessionShareState &state)
{
    switch (state.kind) {
    case Case::loading:
        return u"arrow.up.circle"_qs;
    case Case::success:
        return u"checkmark.circle.fill"_qs;
    case Case::failure:
        if (state.error && offersSettings(*state.error))
            return u"person.crop.circle.badge.exclamationmark"_qs;
        return u"exclamationmark.triangle.fill"_qs;
    case Case::retracting:
        return u"clock.arrow.circlepath"_qs;
    case Case::retracted:
        return u"trash.circle.fill"_qs;
    }
    return {};
}

// The keys are only marked here, so that the translation tools find them; stateTitleText() looks
// them up through qtTrId(). Of the listed kinds only failure leaves the first switch, to take its
// title from the error.
const char *SessionShareSheetTexts::stateTitleKey(const SessionShareState &state)
{
    switch (state.kind) {
    case Case::loading:
        return QT_TRID_NOOP("Session.Share.Sheet.Title.Loading");
    case Case::success:
        return QT_TRID_NOOP("Session.Share.Sheet.Title.Success");
    case Case::failure:
        break;
    case Case::retracting:
        return QT_TRID_NOOP("Session.Share.Sheet.Title.Retracting");
    case Case::retracted:
        return QT_TRID_NOOP("Session.Share.Sheet.Title.Retracted");
    }
    switch (state.error ? state.error->errorCase() : ErrorCase::unknown) {
    case ErrorCase::cloudNotConfigured:
    case ErrorCase::authFailed:
        return QT_TRID_NOOP("Session.Share.Sheet.Title.AccountRequired");
    case ErrorCase::notFound:
        return QT_TRID_NOOP("Session.Share.Sheet.Title.NotFound");
    case ErrorCase::tooLarge:
        return QT_TRID_NOOP("Session.Share.Sheet.Title.TooLarge");
    case ErrorCase::transient:
    case ErrorCase::unknown:
    case ErrorCase::daemonOffline:
    case ErrorCase::daemonRestart:
        break;
    }
    return QT_TRID_NOOP("Session.Share.Sheet.Title.Failed");
}

const char *SessionShareSheetTexts::phaseLineKey(std::optional<SharePhase> phase)
{
    switch (phase.value_or(SharePhase::accepted)) {
    case SharePhase::rendering:
        return QT_TRID_NOOP("Session.Share.Sheet.Body.Phase.Rendering");
    case SharePhase::uploading:
        return QT_TRID_NOOP("Session.Share.Sheet.Body.Phase.Uploading");
    case SharePhase::listing:
        return QT_TRID_NOOP("Session.Share.Sheet.Body.Phase.Listing");
    default:
        return QT_TRID_NOOP("Session.Share.Sheet.Body.Phase.Accepted");
    }
}

// Fixed marks for the bar, not measured progress. No phase, and the phases that end a share, read
// as 0.1, so the bar is not empty before the engine answers.
double SessionShareSheetTexts::phaseFraction(std::optional<SharePhase> phase)
{
    switch (phase.value_or(SharePhase::accepted)) {
    case SharePhase::rendering:
        return 0.4;
    case SharePhase::uploading:
        return 0.7;
    case SharePhase::listing:
        return 0.92;
    default:
        return 0.1;
    }
}

bool SessionShareSheetTexts::offersSettings(const SessionShareError &error)
{
    return error.errorCase() == ErrorCase::cloudNotConfigured
            || error.errorCase() == ErrorCase::authFailed;
}

// Shares no case with offersSettings(), so the sheet never offers both at once. A case added to
// the enum gets no retry until it is listed here.
bool SessionShareSheetTexts::offersRetry(const SessionShareError &error)
{
    // An engine that was not running shows like a passing failure.
    switch (error.errorCase()) {
    case ErrorCase::transient:
    case ErrorCase::unknown:
    case ErrorCase::daemonOffline:
    case ErrorCase::daemonRestart:
        return true;
    default:
        return false;
    }
}

// ---- The model

SessionShareViewModel::SessionShareViewModel(QString sessionID, std::optional<QString> agentName,
                                             ShareTaskHost *chatViewModel, DaemonClient client,
                                             QObject *parent)
    : QObject(parent)
    , m_sessionID(std::move(sessionID))
    , m_agentName(std::move(agentName))
    , m_host(chatViewModel)
    , m_hostObject(chatViewModel ? chatViewModel->shareTaskHostObject() : nullptr)
    , m_client(std::move(client))
    , m_openUrl([](const QUrl &url) { QDesktopServices::openUrl(url); })
{
    // ShareTaskHost is no QObject, so its raw pointer is paired with a QPointer to its object,
    // which chatViewModel() tests. Qt clears QPointers before it emits destroyed, so a state read
    // in answer to that signal already finds no host and is loading, unless a retraction is under
    // way or done.
    if (chatViewModel) {
        chatViewModel->observeShareTaskRecords(this, [this] { Q_EMIT stateChanged(); });
        connect(m_hostObject.data(), &QObject::destroyed, this,
                &SessionShareViewModel::stateChanged);
    }
}

SessionShareViewModel::~SessionShareViewModel()
{
    // Takes the open-sheet mark back if the sheet went without calling sheetHidden(); after a
    // normal close m_sheetMarked makes this do nothing.
    sheetHidden();
}

void SessionShareViewModel::setPendingRetractConfirm(bool pending)
{
    if (pending && state().kind != Case::success)
        return;
    if (m_pendingRetractConfirm == pending)
        return;
    m_pendingRetractConfirm = pending;
    Q_EMIT pendingRetractConfirmChanged();
}

void SessionShareViewModel::setRetracting(bool retracting)
{
    if (m_isRetracting == retracting)
        return;
    m_isRetracting = retracting;
    Q_EMIT stateChanged();
}

// The order of the tests matters. The retract flags outrank the record, which still says completed
// while the link is being retracted and is gone afterwards, when it alone would read as loading.
// m_didRetract is never set back, so retracted is final for this object.
SessionShareState SessionShareViewModel::state() const
{
    if (m_didRetract)
        return SessionShareState::of(Case::retracted);
    if (m_isRetracting)
        return SessionShareState::of(Case::retracting);
    ShareTaskHost *host = chatViewModel();
    if (!host)
        return SessionShareState::loading();
    const auto &states = host->shareTaskRecords();
    const auto entry = states.constFind(m_sessionID);
    if (entry == states.cend())
        return SessionShareState::loading();
    switch (entry->phase) {
    case SharePhase::accepted:
    case SharePhase::rendering:
    case SharePhase::uploading:
    case SharePhase::listing:
        return SessionShareState::loading(entry->phase);
    case SharePhase::completed: {
        // A completed share without a link is not shown as success, since opening and copying need
        // the link; it stays at the listing step, where progress() gives 0.92.
        if (!entry->url || entry->url->isEmpty())
            return SessionShareState::loading(SharePhase::listing);
        SessionShareResult result;
        result.url = *entry->url;
        // An absent id becomes an empty one, which makes resolveUploadID() search the listing.
        result.uploadId = entry->uploadId.value_or(QString());
        return SessionShareState::success(std::move(result));
    }
    case SharePhase::failed:
        // A refused start keeps its typed error; only what the engine
        // reported is read from its words.
        return SessionShareState::failure(
                entry->startError ? *entry->startError : SessionShareError::fromTaskState(*entry));
    // A cancelled task is shown as an engine restart, a case for which offersRetry() is true.
    case SharePhase::cancelled:
        return SessionShareState::failure(SessionShareError::of(ErrorCase::daemonRestart));
    }
    return SessionShareState::loading();
}

QCoro::Task<> SessionShareViewModel::startShare()
{
    co_await runStart(QPointer<SessionShareViewModel>(this));
}

// Static with a guarded pointer, so a model already gone ends it at the first test. Nothing of the
// model is used after the wait, so it may be destroyed while the start is running.
QCoro::Task<> SessionShareViewModel::runStart(QPointer<SessionShareViewModel> self)
{
    if (!self || !self->chatViewModel())
        co_return;
    const QString sessionID = self->m_sessionID;
    const std::optional<QString> agent = self->m_agentName;
    // The chat model sends nothing while this session's share still runs.
    co_await self->chatViewModel()->startShareTask(sessionID, agent);
}

// The result arrives by value and the client is copied before the wait. The loop after the wait
// reads only locals; a member used there would need a guard, as the model may be gone by then.
QCoro::Task<QString> SessionShareViewModel::resolveUploadID(SessionShareResult result) const
{
    if (!result.uploadId.isEmpty())
        co_return result.uploadId;
    const DaemonClient client = m_client;
    QCoro::Task<QList<SessionShareEntry>> listing =
            client.listSessionShares(m_sessionID, m_agentName);
    const QList<SessionShareEntry> shares = co_await std::move(listing);
    for (const SessionShareEntry &entry : shares) {
        if (entry.url == result.url)
            co_return entry.uploadId;
    }
    // Thrown in the form of an engine answer, so that retract() handles it in the same catch as a
    // failed call.
    throw DaemonClientError::serverError(404, u"upload not found after share"_qs);
}

QCoro::Task<> SessionShareViewModel::retract()
{
    // The copy keeps the result usable across the waits. The test also blocks a second retraction:
    // while one is running the state is retracting, not success.
    const SessionShareState current = state();
    if (current.kind != Case::success || !current.result)
        co_return;
    setPendingRetractConfirm(false);
    setRetracting(true);
    QPointer<SessionShareViewModel> self(this);
    const QString sessionID = m_sessionID;
    const std::optional<QString> agent = m_agentName;
    const DaemonClient client = m_client;
    std::optional<SessionShareRetraction> retraction;
    std::exception_ptr failure;
    // Both engine calls share one try, so a failed lookup and a failed retraction end alike. The
    // exception is only kept here, because the model's existence must be tested before either
    // outcome touches a member.
    try {
        QCoro::Task<QString> resolving = resolveUploadID(*current.result);
        const QString uploadID = co_await std::move(resolving);
        QCoro::Task<SessionShareRetraction> request =
                client.retractSessionShare(sessionID, uploadID, agent);
        retraction = co_await std::move(request);
    } catch (...) {
        failure = std::current_exception();
    }
    // The model may have been destroyed during the waits; members are used from here on, so this
    // test must stay first.
    if (!self)
        co_return;
    if (retraction) {
        if (m_toast)
            m_toast->show(qtTrId("Session.Share.Toast.RetractedFormat")
                                  .arg(evictionMinutes(retraction->cdnEvictionSeconds)));
        // Set before the record is cleared, because clearing makes the host run its observers and
        // state() must already answer retracted. Without the flag, the missing record would read
        // as loading once m_isRetracting falls.
        m_didRetract = true;
        if (ShareTaskHost *host = chatViewModel())
            host->clearShareTaskRecord(m_sessionID);
        setRetracting(false);
        Q_EMIT stateChanged();
        co_return;
    }
    const SessionShareError error = SessionShareError::from(failure);
    qCInfo(lcChatModel).noquote() << platform::LogLine(QStringLiteral("chat"),
                                                       QStringLiteral("share retract failed"))
                                             .kv(u"session", sessionID)
                                             .kv(u"reason", describeError(failure))
                                             .text();
    showErrorToast(error.localizedMessage());
    // With m_didRetract still false, state() goes back to the record, so a link still held there
    // shows as success and can be retracted again.
    setRetracting(false);
}

void SessionShareViewModel::showErrorToast(const QString &message) const
{
    if (!m_toast)
        return;
    // Already the user's words: shown as they are, not classified again.
    design::PresentedError presented;
    presented.title = message;
    m_toast->showError(presented);
}

void SessionShareViewModel::openInBrowser()
{
    const SessionShareState current = state();
    if (current.kind != Case::success || !current.result)
        return;
    // Strict parsing makes a malformed link an invalid QUrl, where the default mode would try to
    // mend it.
    const QUrl url(current.result->url, QUrl::StrictMode);
    if (!isOpenableLink(url))
        return;
    if (m_openUrl)
        m_openUrl(url);
}

void SessionShareViewModel::copyLink()
{
    const SessionShareState current = state();
    if (current.kind != Case::success || !current.result)
        return;
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(current.result->url);
    if (m_toast)
        m_toast->show(qtTrId("Session.Share.Toast.Copied"));
}

void SessionShareViewModel::sheetShown(design::ToastManager *toast)
{
    m_toast = toast;
    // The mark is set before the start, so that a share finishing quickly already finds its sheet
    // open and raises no notice. The flag keeps repeated calls from marking twice.
    if (ShareTaskHost *host = chatViewModel(); host && !m_sheetMarked) {
        m_sheetMarked = true;
        host->setShareSheetOpen(m_sessionID, true);
    }
    runStart(QPointer<SessionShareViewModel>(this));
}

void SessionShareViewModel::sheetHidden()
{
    if (!m_sheetMarked)
        return;
    m_sheetMarked = false;
    if (ShareTaskHost *host = chatViewModel())
        host->setShareSheetOpen(m_sessionID, false);
}

void SessionShareViewModel::retry()
{
    runRetry(QPointer<SessionShareViewModel>(this));
}

QCoro::Task<> SessionShareViewModel::runRetry(QPointer<SessionShareViewModel> self)
{
    if (!self)
        co_return;
    // The failed record has to go before the start, so the sheet leaves failure at once and shows
    // loading. runStart() tests the pointer again, since observers run during the clearing.
    if (ShareTaskHost *host = self->chatViewModel())
        host->clearShareTaskRecord(self->m_sessionID);
    co_await runStart(self);
}

void SessionShareViewModel::cancel()
{
    // Loading includes the time before a record exists, so a share can be called off right after
    // its start.
    if (state().kind != Case::loading)
        return;
    if (ShareTaskHost *host = chatViewModel())
        host->withdrawShareTask(m_sessionID);
}

void SessionShareViewModel::askToRetract()
{
    setPendingRetractConfirm(true);
}

void SessionShareViewModel::confirmRetract()
{
    retract();
}

void SessionShareViewModel::openSettings()
{
    Q_EMIT platform::AppNotifications::shared().vdOpenSettings(QVariant());
}

QString SessionShareViewModel::stateKindText() const
{
    switch (state().kind) {
    case Case::loading:
        return u"loading"_qs;
    case Case::success:
        return u"success"_qs;
    case Case::failure:
        return u"failure"_qs;
    case Case::retracting:
        return u"retracting"_qs;
    case Case::retracted:
        return u"retracted"_qs;
    }
    return {};
}

QString SessionShareViewModel::stateIconText() const
{
    return SessionShareSheetTexts::stateIcon(state());
}

QString SessionShareViewModel::stateTitleText() const
{
    return qtTrId(SessionShareSheetTexts::stateTitleKey(state()));
}

// Only a loading state carries a phase; in other states this gives the accepted line, and
// progress() gives 0.1.
QString SessionShareViewModel::phaseLineText() const
{
    return qtTrId(SessionShareSheetTexts::phaseLineKey(state().phase));
}

double SessionShareViewModel::progress() const
{
    return SessionShareSheetTexts::phaseFraction(state().phase);
}

// Empty during a retraction and after it, since only the success state carries a result.
QString SessionShareViewModel::urlText() const
{
    const SessionShareState current = state();
    return current.result ? current.result->url : QString();
}

QString SessionShareViewModel::errorMessage() const
{
    const SessionShareState current = state();
    return current.error ? current.error->localizedMessage() : QString();
}

bool SessionShareViewModel::offersSettingsNow() const
{
    const SessionShareState current = state();
    return current.error && SessionShareSheetTexts::offersSettings(*current.error);
}

bool SessionShareViewModel::offersRetryNow() const
{
    const SessionShareState current = state();
    return current.error && SessionShareSheetTexts::offersRetry(*current.error);
}

} // namespace vantor
