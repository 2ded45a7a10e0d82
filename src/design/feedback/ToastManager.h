#pragma once

#include "design/feedback/ErrorPresenter.h"
#include "platform/Clock.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QHash>
#include <QQmlEngine>
#include <QSet>
#include <QUuid>

#include <optional>

namespace vantor::design {

enum class ToastStyle { normal, error };

struct ToastItem
{
    QUuid id;
    QString message;
    ToastStyle style = ToastStyle::normal;
    std::optional<PresentedError> presented;
    QDateTime createdAt;

    // An item with a new id.
    static ToastItem make(QString message, ToastStyle style,
                          std::optional<PresentedError> presented, QDateTime createdAt);
};

// The transient notices of one window: at most three at a time, each leaving
// by its timer, a click, its close button or being pushed out by a fourth.
// Errors of a suppressed class, and an error of the same class as one shown
// within the de-duplication window, are dropped silently.
//
// The manager is also the list model its overlay draws, oldest first.
class ToastManager : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList suppressedClassKeyPrefixes READ suppressedPrefixList WRITE
                       setSuppressedPrefixList NOTIFY suppressedClassKeyPrefixesChanged)
    Q_PROPERTY(double errorAutoDismiss READ errorAutoDismiss WRITE setErrorAutoDismiss)
    Q_PROPERTY(double dedupeWindow READ dedupeWindow WRITE setDedupeWindow)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    static constexpr int maxVisible = 3;
    static constexpr double infoDuration = 3.0;

    enum Role {
        IdRole = Qt::UserRole + 1,
        MessageRole,
        IsErrorRole,
        OriginalTextRole,
        HasDetailsRole,
        ClassKeyRole,
    };

    explicit ToastManager(QObject *parent = nullptr);
    explicit ToastManager(platform::Clock &clock, QObject *parent = nullptr);
    ~ToastManager() override;

    // An information toast for 3 seconds.
    Q_INVOKABLE void show(const QString &message);
    // Classifies the raw error text and shows it.
    Q_INVOKABLE void showError(const QString &rawText);
    void showError(const std::exception &error);
    void showError(const PresentedError &presented);
    void enqueue(ToastItem item, double seconds);
    bool isRecentDuplicate(const PresentedError &presented) const;
    void dismiss(const QUuid &id);
    Q_INVOKABLE void dismiss(const QString &id);
    // The text the copy button puts on the clipboard: the raw error text when
    // there is one, else the message.
    Q_INVOKABLE QString copyText(const QString &id) const;
    // Puts copyText(id) on the clipboard as plain text.
    Q_INVOKABLE void copy(const QString &id) const;

    const QList<ToastItem> &items() const { return m_items; }
    int count() const { return int(m_items.size()); }
    // Ids that still have a pending auto-dismiss timer.
    QList<QUuid> timedIds() const { return m_dismissTasks.keys(); }

    QSet<QString> suppressedClassKeyPrefixes() const { return m_suppressed; }
    void setSuppressedClassKeyPrefixes(const QSet<QString> &prefixes);
    QStringList suppressedPrefixList() const;
    void setSuppressedPrefixList(const QStringList &prefixes);
    double errorAutoDismiss() const { return m_errorAutoDismiss; }
    void setErrorAutoDismiss(double seconds) { m_errorAutoDismiss = seconds; }
    double dedupeWindow() const { return m_dedupeWindow; }
    void setDedupeWindow(double seconds) { m_dedupeWindow = seconds; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void suppressedClassKeyPrefixesChanged();
    void countChanged();

private:
    platform::Clock &m_clock;
    QSet<QString> m_suppressed;
    QList<ToastItem> m_items;
    QHash<QUuid, platform::ScheduledCall> m_dismissTasks;
    double m_errorAutoDismiss = 8.0;
    double m_dedupeWindow = 1.0;
};

} // namespace vantor::design
