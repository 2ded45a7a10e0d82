/*
 * Keeps a short list of toasts and exposes it as a list model. The showError() overloads end in
 * the one taking a PresentedError, which filters out suppressed classes and recent repeats before
 * calling enqueue(); show() goes to enqueue() directly. enqueue() makes room, appends the row and
 * starts the timer, while dismiss() undoes both. The items and the timers are tied together by the
 * toast's id, so a toast has to leave through dismiss() to keep the two in step.
 */
#include "design/feedback/ToastManager.h"

#include "platform/Clock.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <utility>

namespace vantor::design {

ToastItem ToastItem::make(QString message, ToastStyle style,
                          std::optional<PresentedError> presented, QDateTime createdAt)
{
    return {QUuid::createUuid(), std::move(message), style, std::move(presented),
            std::move(createdAt)};
}

ToastManager::ToastManager(QObject *parent)
    : ToastManager(platform::Clock::system(), parent)
{
}

// The clock is kept by reference and must outlive the manager. Creation times and dismiss timers
// both come from it, so a substitute clock controls both.
ToastManager::ToastManager(platform::Clock &clock, QObject *parent)
    : QAbstractListModel(parent)
    , m_clock(clock)
{
}

ToastManager::~ToastManager()
{
    // The pending callbacks capture `this` and must not run once the manager is gone.
    for (platform::ScheduledCall &call : m_dismissTasks)
        call.cancel();
}

void ToastManager::show(const QString &message)
{
    enqueue(ToastItem::make(message, ToastStyle::normal, std::nullopt, m_clock.now()),
            infoDuration);
}

void ToastManager::showError(const QString &rawText)
{
    showError(ErrorPresenter::present(rawText));
}

void ToastManager::showError(const std::exception &error)
{
    showError(ErrorPresenter::present(error));
}

void ToastManager::showError(const PresentedError &presented)
{
    // Suppression applies only to errors arriving now; toasts already on screen stay. An empty
    // class key matches no non-empty prefix.
    for (const QString &prefix : std::as_const(m_suppressed)) {
        if (presented.classKey.startsWith(prefix))
            return;
    }
    if (isRecentDuplicate(presented))
        return;
    enqueue(ToastItem::make(presented.title, ToastStyle::error, presented, m_clock.now()),
            m_errorAutoDismiss);
}

bool ToastManager::isRecentDuplicate(const PresentedError &presented) const
{
    if (presented.classKey.isEmpty())
        return false;
    // A dropped repeat does not extend the window. With the default of 1 second, errors of one
    // class at 0, 0.6 and 1.2 s show the first and third: at 1.2 s the cutoff is 0.2 s, later than
    // the first toast. Toasts already dismissed are no longer in the list and do not count.
    const QDateTime cutoff = m_clock.now().addMSecs(-qint64(std::llround(m_dedupeWindow * 1000.0)));
    for (const ToastItem &item : m_items) {
        if (!item.presented || item.presented->classKey != presented.classKey
            || item.createdAt < cutoff)
            continue;
        // Unrecognised errors share one class; only the same words are a repeat.
        if (presented.classKey == u"unknown" && item.message != presented.title)
            continue;
        return true;
    }
    return false;
}

void ToastManager::enqueue(ToastItem item, double seconds)
{
    // Rows are appended nowhere else, so removing the oldest one here is enough to keep the limit.
    // With three shown, the new toast becomes row 2.
    if (m_items.size() >= maxVisible)
        dismiss(m_items.constFirst().id);

    // Copied before the item is moved into the list, because the timer below needs it.
    const QUuid id = item.id;
    const int row = int(m_items.size());
    beginInsertRows({}, row, row);
    m_items.append(std::move(item));
    endInsertRows();
    Q_EMIT countChanged();

    // Zero or a negative duration starts no timer; such a toast stays until it is dismissed or
    // pushed out.
    if (seconds > 0) {
        const qint64 ms = std::llround(seconds * 1000.0);
        m_dismissTasks.insert(id, m_clock.callAfter(ms, this, [this, id] {
            // The timer has fired; dismiss() must not try to cancel it again.
            m_dismissTasks.remove(id);
            dismiss(id);
        }));
    }
}

void ToastManager::dismiss(const QUuid &id)
{
    // A toast closed early still has a timer waiting, which is cancelled and forgotten here. An id
    // that is not in the list changes nothing and emits nothing.
    if (auto it = m_dismissTasks.find(id); it != m_dismissTasks.end()) {
        it->cancel();
        m_dismissTasks.erase(it);
    }
    for (int row = int(m_items.size()) - 1; row >= 0; --row) {
        if (m_items.at(row).id != id)
            continue;
        beginRemoveRows({}, row, row);
        m_items.removeAt(row);
        endRemoveRows();
        Q_EMIT countChanged();
    }
}

void ToastManager::dismiss(const QString &id)
{
    // Malformed text parses to the null UUID, which no item built by ToastItem::make() carries.
    dismiss(QUuid::fromString(id));
}

QString ToastManager::copyText(const QString &id) const
{
    const QUuid uuid = QUuid::fromString(id);
    for (const ToastItem &item : m_items) {
        if (item.id != uuid)
            continue;
        if (item.presented && !item.presented->originalText.isEmpty())
            return item.presented->originalText;
        return item.message;
    }
    return {};
}

void ToastManager::copy(const QString &id) const
{
    const QUuid uuid = QUuid::fromString(id);
    // Checked before the clipboard is touched, so an unknown id leaves its contents alone instead
    // of replacing them with an empty text.
    const bool known = std::any_of(m_items.cbegin(), m_items.cend(),
                                   [&](const ToastItem &item) { return item.id == uuid; });
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!known || !app)
        return;
    QClipboard *clipboard = app->clipboard();
    clipboard->clear();
    clipboard->setText(copyText(id));
}

void ToastManager::setSuppressedClassKeyPrefixes(const QSet<QString> &prefixes)
{
    // Compared as sets, so a list with the same prefixes in another order, or with duplicates,
    // emits no change.
    if (prefixes == m_suppressed)
        return;
    m_suppressed = prefixes;
    Q_EMIT suppressedClassKeyPrefixesChanged();
}

QStringList ToastManager::suppressedPrefixList() const
{
    QStringList out = m_suppressed.values();
    out.sort();
    return out;
}

void ToastManager::setSuppressedPrefixList(const QStringList &prefixes)
{
    setSuppressedClassKeyPrefixes(QSet<QString>(prefixes.begin(), prefixes.end()));
}

int ToastManager::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant ToastManager::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const ToastItem &item = m_items.at(index.row());
    switch (role) {
    case IdRole:
        // QUuid::fromString() also reads the form without braces, so QML can pass this value back
        // to dismiss(), copyText() and copy().
        return item.id.toString(QUuid::WithoutBraces);
    case Qt::DisplayRole:
    case MessageRole:
        return item.message;
    case IsErrorRole:
        return item.style == ToastStyle::error;
    case OriginalTextRole:
        return item.presented ? item.presented->originalText : QString();
    case HasDetailsRole:
        return item.presented && !item.presented->originalText.isEmpty();
    case ClassKeyRole:
        return item.presented ? item.presented->classKey : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> ToastManager::roleNames() const
{
    return {
            {IdRole, "toastId"},
            {MessageRole, "message"},
            {IsErrorRole, "isError"},
            {OriginalTextRole, "originalText"},
            {HasDetailsRole, "hasDetails"},
            {ClassKeyRole, "classKey"},
    };
}

} // namespace vantor::design
