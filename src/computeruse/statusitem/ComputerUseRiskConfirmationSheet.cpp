/*
 * Turns a confirmation view model into the sheet's text and button states, and its buttons into
 * coroutines. Installing a model connects its signals to changed() and starts a task that loads it
 * and then polls for expiry; each changed() makes the bound QML read the getters again. The text
 * and button getters read the model directly instead of caching, so they follow it until
 * markExpired() drops it and pins the status. The static functions at the end need no sheet and
 * build the action sentence, the button title and the purchase amount.
 */
#include "computeruse/statusitem/ComputerUseRiskConfirmationSheet.h"

#include "platform/Appearance.h"
#include "platform/Clock.h"

#include <unicode/ucurr.h>
#include <unicode/unum.h>
#include <unicode/ustring.h>

#include <array>
#include <cstdlib>

namespace vantor {

namespace {

// ISO 4217 codes are three ASCII letters.
bool isCurrencyCode(const QString &code)
{
    // Lower case fails too, so "usd" ends up as plain text rather than being converted. Passing
    // also guarantees formattedAmount the three characters it copies.
    if (code.size() != 3)
        return false;
    for (const QChar c : code)
        if (c < u'A' || c > u'Z')
            return false;
    return true;
}

// `amountMinor` / 10^digits as exact decimal text ("-12.99"), never through
// a floating-point value.
QByteArray decimalText(qint64 amountMinor, int digits)
{
    const bool negative = amountMinor < 0;
    // The magnitude of the smallest value still fits an unsigned 64 bits.
    quint64 magnitude = negative ? quint64(0) - quint64(amountMinor) : quint64(amountMinor);
    QByteArray digitsText = QByteArray::number(magnitude);
    if (digits > 0) {
        // Pads so that a digit stands before the point: 5 with two digits becomes "005", then
        // "0.05", while 1299 needs no padding and gives "12.99".
        if (digitsText.size() <= digits)
            digitsText.prepend(QByteArray(digits - digitsText.size() + 1, '0'));
        digitsText.insert(digitsText.size() - digits, '.');
    }
    // The sign goes on last so that the zeros are padded behind it: -5 with two digits gives
    // "-0.05".
    if (negative)
        digitsText.prepend('-');
    return digitsText;
}

} // namespace

// The clock is kept by reference and its address is handed to the polling task, so it must outlive
// both the sheet and that task.
ComputerUseRiskConfirmationSheet::ComputerUseRiskConfirmationSheet(ViewModel *viewModel,
                                                                   Action confirm, Action deny,
                                                                   platform::Clock &clock,
                                                                   QObject *parent)
    : QObject(parent)
    , m_confirm(std::move(confirm))
    , m_deny(std::move(deny))
    , m_clock(clock)
    , m_reduceMotion(platform::Appearance::shared().reduceMotion())
{
    connect(&platform::Appearance::shared(), &platform::Appearance::reduceMotionChanged, this,
            [this] { setReduceMotion(platform::Appearance::shared().reduceMotion()); });
    // Comes last because it starts the task, which uses the members set above.
    setViewModel(viewModel);
}

ComputerUseRiskConfirmationSheet::~ComputerUseRiskConfirmationSheet()
{
    // The coroutine is not owned by the sheet and may still be suspended here; cancelling is what
    // ends its loop.
    if (m_task)
        m_task->cancel();
}

void ComputerUseRiskConfirmationSheet::setViewModel(ViewModel *viewModel)
{
    // Both comparisons need the old model, so they are made before m_viewModel is replaced.
    const QString previousIntent = m_viewModel ? m_viewModel->marker().intentID : QString();
    const bool sameModel = m_viewModel == viewModel;
    // Without this, installing the same model twice would emit changed() twice for each of its
    // signals.
    disconnect(m_statusConnection);
    disconnect(m_presentationConnection);
    disconnect(m_decisionConnection);
    m_viewModel = viewModel;
    if (viewModel) {
        m_statusConnection = connect(viewModel, &ViewModel::statusChanged, this,
                                     &ComputerUseRiskConfirmationSheet::changed);
        m_presentationConnection = connect(viewModel, &ViewModel::presentationChanged, this,
                                           &ComputerUseRiskConfirmationSheet::changed);
        m_decisionConnection = connect(viewModel, &ViewModel::terminalDecisionChanged, this,
                                       &ComputerUseRiskConfirmationSheet::changed);
    }
    // The task is keyed by the confirmation's intent.
    const QString intent = viewModel ? viewModel->marker().intentID : QString();
    // The same confirmation with a task already in place keeps that task, so load() is not started
    // a second time.
    if (!sameModel || intent != previousIntent || !m_task)
        restartTask();
    Q_EMIT changed();
}

void ComputerUseRiskConfirmationSheet::restartTask()
{
    // m_task is emptied before the old task is cancelled, so the sheet no longer refers to it by
    // then.
    if (ComputerUseTask old = std::exchange(m_task, {}))
        old->cancel();
    if (!m_viewModel)
        return;
    m_task = makeComputerUseTask();
    // The returned task is dropped on purpose: a QCoro coroutine starts at once and carries on
    // detached. It runs up to its first suspension inside this call, so m_task has to be set
    // beforehand.
    runTask(QPointer(this), m_viewModel, m_task, &m_clock);
}

// Static, with its arguments by value, so that the coroutine frame never relies on a sheet that
// may be destroyed during a wait. The guarded pointers are tested again after each suspension.
QCoro::Task<>
ComputerUseRiskConfirmationSheet::runTask(QPointer<ComputerUseRiskConfirmationSheet> self,
                                          QPointer<ViewModel> model, ComputerUseTask task,
                                          platform::Clock *clock)
{
    if (!model)
        co_return;
    QCoro::Task<> loading = model->load();
    co_await std::move(loading);
    while (!task->cancelled && model && !model->terminalDecision()) {
        // A sleep that did not run to its end stops the task without touching the model. A sheet
        // that is gone, by contrast, only skips the signal below.
        const bool slept = co_await ComputerUseTaskSleep(*clock, 1000, task);
        if (!slept || !model)
            co_return;
        model->expireIfNeeded();
        // Whether Deny and the confirm button are enabled depends on the time.
        if (self)
            Q_EMIT self->changed();
    }
}

QString ComputerUseRiskConfirmationSheet::status() const
{
    // Tested first because markExpired() clears the model, and a missing model would otherwise
    // read as invalidated.
    if (m_expired)
        return rawValue(ComputerUseRiskConfirmationStatus::expired);
    return m_viewModel ? m_viewModel->statusText()
                       : rawValue(ComputerUseRiskConfirmationStatus::invalidated);
}

bool ComputerUseRiskConfirmationSheet::hasPresentation() const
{
    return m_viewModel && m_viewModel->presentation();
}

QString ComputerUseRiskConfirmationSheet::appName() const
{
    return hasPresentation() ? m_viewModel->presentation()->appName : QString();
}

QString ComputerUseRiskConfirmationSheet::actionSummary() const
{
    return hasPresentation() ? actionSummary(*m_viewModel->presentation(), QLocale().name())
                             : QString();
}

QString ComputerUseRiskConfirmationSheet::confirmButtonTitle() const
{
    return confirmButtonTitle(m_viewModel ? m_viewModel->presentation() : std::nullopt);
}

bool ComputerUseRiskConfirmationSheet::canAllow() const
{
    return m_viewModel && m_viewModel->canAllow();
}

bool ComputerUseRiskConfirmationSheet::canDeny() const
{
    return m_viewModel && m_viewModel->canDeny();
}

bool ComputerUseRiskConfirmationSheet::dismissible() const
{
    using Status = ComputerUseRiskConfirmationStatus;
    if (m_expired || !m_viewModel)
        return true;
    switch (m_viewModel->status()) {
    case Status::allowed:
    case Status::denied:
    case Status::expired:
    case Status::invalidated:
        return true;
    // Any status not listed counts as undecided, so a newly added final status must be listed
    // above before the window may simply close.
    default:
        return false;
    }
}

void ComputerUseRiskConfirmationSheet::markExpired()
{
    if (m_expired)
        return;
    // Set before the model is dropped: setViewModel emits changed(), and a binding reading the
    // status then must already see the expiry. The flag is not reset here or in setViewModel, so
    // another confirmation needs a new sheet.
    m_expired = true;
    setViewModel(nullptr);
}

bool ComputerUseRiskConfirmationSheet::reduceMotion() const
{
    return m_reduceMotion;
}

void ComputerUseRiskConfirmationSheet::setReduceMotion(bool reduce)
{
    if (m_reduceMotion == reduce)
        return;
    m_reduceMotion = reduce;
    Q_EMIT reduceMotionChanged();
}

void ComputerUseRiskConfirmationSheet::confirm()
{
    // Calling an empty std::function would throw, so a sheet made without an action ignores the
    // button.
    if (m_confirm)
        runAction(m_confirm);
}

void ComputerUseRiskConfirmationSheet::deny()
{
    if (m_deny)
        runAction(m_deny);
}

void ComputerUseRiskConfirmationSheet::refuse()
{
    if (!m_viewModel)
        return;
    // A marker that lapsed meanwhile shows the expiry rather than a refusal
    // that can no longer be sent.
    m_viewModel->expireIfNeeded();
    if (canDeny())
        deny();
}

// Takes a copy because the sheet, and its stored closure with it, may be destroyed while the
// action is suspended; a coroutine lambda reads its captures through the closure object.
QCoro::Task<> ComputerUseRiskConfirmationSheet::runAction(Action action)
{
    // The closure is kept in this frame for as long as it runs.
    QCoro::Task<> running = action();
    co_await std::move(running);
}

QString ComputerUseRiskConfirmationSheet::isolated(const QString &text)
{
    // U+2068 takes the run's direction from its first strong character and U+2069 ends the run, so
    // a right-to-left name does not reorder the words around it.
    return QChar(0x2068) + text + QChar(0x2069);
}

QString
ComputerUseRiskConfirmationSheet::actionSummary(const ConsequentialRiskPresentation &presentation,
                                                const QString &localeName)
{
    using Case = ConsequentialRiskPresentation::Summary::Case;
    const ConsequentialRiskPresentation::Summary &s = presentation.summary;
    switch (s.kind) {
    case Case::send:
        //% "Send the current composer to %1"
        return qtTrId("Send the current composer to %1").arg(isolated(s.second));
    case Case::deleteObject:
        //% "Delete %1 “%2”"
        return qtTrId("Delete %1 “%2”").arg(isolated(s.first), isolated(s.second));
    // The labels swap places compared with the deletion: second fills %1 and first fills %2.
    case Case::purchase:
        //% "Purchase %1 from %2 for %3"
        return qtTrId("Purchase %1 from %2 for %3")
                .arg(isolated(s.second), isolated(s.first),
                     formattedAmount(s.amountMinor, s.currency, localeName));
    }
    return {};
}

QString ComputerUseRiskConfirmationSheet::confirmButtonTitle(
        const std::optional<ConsequentialRiskPresentation> &p)
{
    if (!p)
        //% "Confirm"
        return qtTrId("Confirm");
    // Switches on the presentation's own kind, while actionSummary switches on summary.kind, so a
    // new kind of action needs a case in both.
    switch (p->kind) {
    case ConsequentialRiskKindV1::Send:
        //% "Send"
        return qtTrId("Send");
    case ConsequentialRiskKindV1::Delete:
        //% "Delete"
        return qtTrId("Delete");
    case ConsequentialRiskKindV1::Purchase:
        //% "Purchase"
        return qtTrId("Purchase");
    }
    return qtTrId("Confirm");
}

QString ComputerUseRiskConfirmationSheet::formattedAmount(qint64 amountMinor,
                                                          const QString &currency,
                                                          const QString &localeName)
{
    // The result of every failure path below, for example "USD 1299" for 1299 minor units.
    const QString plain = currency + u' ' + QString::number(amountMinor);
    if (!isCurrencyCode(currency))
        return plain;
    // The fourth element stays zero and terminates the code, as the ucurr functions expect.
    std::array<UChar, 4> code {};
    for (int i = 0; i < 3; ++i)
        code[std::size_t(i)] = UChar(currency.at(i).unicode());
    UErrorCode status = U_ZERO_ERROR;
    // Known to the currency tables at some time (withdrawn codes included).
    if (!ucurr_isAvailable(code.data(), U_DATE_MIN, U_DATE_MAX, &status) || U_FAILURE(status))
        return plain;
    // ICU calls do nothing when handed a failed status, and a warning would linger in it, so each
    // stage starts from a clean one.
    status = U_ZERO_ERROR;
    // This decides where the point goes: 1299 is 12.99 in USD (two digits) but 1299 in JPY (none).
    const int32_t digits = ucurr_getDefaultFractionDigits(code.data(), &status);
    if (U_FAILURE(status) || digits < 0 || digits > 6)
        return plain;
    // Qt's C locale has English conventions; ICU would take "C" for its
    // root locale, whose pattern puts a space after the symbol.
    const bool plainC = localeName.isEmpty() || localeName == u"C" || localeName == u"POSIX";
    const QByteArray locale = plainC ? QByteArrayLiteral("en_US") : localeName.toLatin1();
    status = U_ZERO_ERROR;
    UNumberFormat *format =
            unum_open(UNUM_CURRENCY, nullptr, 0, locale.constData(), nullptr, &status);
    if (U_FAILURE(status) || !format)
        return plain;
    // Replaces the locale's own currency, so that "en_US" can show an amount in EUR by its own
    // conventions.
    unum_setTextAttribute(format, UNUM_CURRENCY_CODE, code.data(), 3, &status);
    // Exactly the currency's digits, whatever the locale's pattern says.
    unum_setAttribute(format, UNUM_MIN_FRACTION_DIGITS, digits);
    unum_setAttribute(format, UNUM_MAX_FRACTION_DIGITS, digits);
    std::array<UChar, 128> buffer {};
    const QByteArray decimal = decimalText(amountMinor, digits);
    // Formats from decimal text because a double cannot hold every 64-bit amount exactly. A failed
    // setup skips the call but still reaches unum_close, so the formatter is released.
    int32_t length = U_FAILURE(status)
            ? 0
            : unum_formatDecimal(format, decimal.constData(), int32_t(decimal.size()),
                                 buffer.data(), int32_t(buffer.size()), nullptr, &status);
    unum_close(format);
    // A result that fills the whole buffer is only a warning to ICU, hence the length test beside
    // the status.
    if (U_FAILURE(status) || length <= 0 || length >= int32_t(buffer.size()))
        return plain;
    // UChar and QChar are both 16-bit UTF-16 units, and QString copies them out of the local
    // buffer.
    return QString(reinterpret_cast<const QChar *>(buffer.data()), length);
}

} // namespace vantor
