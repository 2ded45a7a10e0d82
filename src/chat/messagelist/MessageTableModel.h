#pragma once

#include "chat/messagelist/MessageTableDataSource.h"

#include <QAbstractListModel>
#include <QHash>
#include <QPointer>
#include <QQmlEngine>
#include <QTimer>

#include <optional>

namespace vantor {

// The native message table's rows: one per message of the data source, with
// the row's estimated height (never measured by laying a row out) cached per
// message id. It follows the bottom while the view is near it, answers the
// jump and editing notifications, and reports the first user message in view
// 100 ms after scrolling pauses. The view (MessageTableView.qml) tells it its
// scroll geometry and carries out the scrolls it asks for. GUI thread only.
class MessageTableModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(vantor::MessageTableDataSource *dataSource READ dataSource WRITE setDataSource NOTIFY
                       dataSourceChanged)
    Q_PROPERTY(quint64 scrollTrigger READ scrollTrigger WRITE setScrollTrigger NOTIFY
                       scrollTriggerChanged)
    // The view's width; estimates are made for it.
    Q_PROPERTY(double viewWidth READ viewWidth WRITE setViewWidth NOTIFY viewWidthChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        MessageIDRole = Qt::UserRole + 1,
        HeightRole,
        RowContentRole,
        IsLocalRole,
    };

    static constexpr double nearBottomDistance = 96;
    static constexpr int visibleReportDelayMs = 100;
    static constexpr double fallbackHeight = 44;

    explicit MessageTableModel(QObject *parent = nullptr);
    ~MessageTableModel() override;

    MessageTableDataSource *dataSource() const { return m_dataSource; }
    void setDataSource(MessageTableDataSource *source);
    quint64 scrollTrigger() const { return m_lastScrollTrigger; }
    void setScrollTrigger(quint64 trigger);
    double viewWidth() const { return m_lastWidth; }
    void setViewWidth(double width);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The estimate for row `row` (44 past the end), cached per message id.
    Q_INVOKABLE double heightOfRow(int row);
    Q_INVOKABLE int rowOfMessage(const QString &messageID) const;
    const QList<Message> &currentMessages() const { return m_current; }

    // The view's scroll geometry: content offset from its top, the visible
    // height and the content's height. Until the first call, there is no view
    // (counted as near the bottom).
    Q_INVOKABLE void setScrollGeometry(double contentY, double viewportHeight,
                                       double contentHeight);
    // A scroll movement with the rows now in view (first and last index, -1
    // when none): restarts the visible-message report.
    Q_INVOKABLE void noteScrolled(int firstVisibleRow, int lastVisibleRow);
    Q_INVOKABLE void detachView();
    bool isNearBottom() const;

    // Re-reads the data source (what every messagesChanged does).
    void update();

    // Counters the tests read: rows reloaded in place, full resets.
    qsizetype reloadedRowCount() const { return m_reloadedRows; }
    qsizetype fullReloadCount() const { return m_fullReloads; }
    bool hasCachedHeight(const QString &messageID) const
    {
        return m_heightCache.contains(messageID);
    }
    std::optional<QString> editingText(const QString &messageID) const;
    // Runs the pending visible-message report now.
    void flushVisibleReport();

Q_SIGNALS:
    void dataSourceChanged();
    void scrollTriggerChanged();
    void viewWidthChanged();
    void countChanged();
    // Carried out by the view, after it took in the change.
    void scrollToBottomRequested();
    // An animated jump of 0.3 s that brings the row into view.
    void scrollToRowRequested(int row);

private:
    void rebuildRows(const QList<Message> &messages);
    void reloadRows(const QList<int> &rows);
    void noteHeightsChanged(const QList<int> &rows);
    void scheduleScrollToBottom();
    void handleEditingChanged(const QVariantMap &userInfo);
    void handleScrollToMessage(const QVariantMap &userInfo);
    void handleApprovalsChanged();
    void reportVisibleMessage();
    bool approvalAnswer(const Message &message) const;

    QPointer<MessageTableDataSource> m_dataSource;
    QList<Message> m_current;
    QHash<QString, int> m_rowIndexByMessageID;
    QHash<QString, double> m_heightCache;
    QHash<QString, QString> m_editingMessages;
    // Each row's approval answer when it was last shown, by row.
    QList<bool> m_approvalAnswers;
    quint64 m_lastScrollTrigger = 0;
    double m_lastWidth = 0;
    std::optional<QString> m_lastVisibleMessageID;
    QTimer m_visibleReport;
    int m_firstVisible = -1;
    int m_lastVisible = -1;
    bool m_hasView = false;
    double m_contentY = 0;
    double m_viewportHeight = 0;
    double m_contentHeight = 0;
    qsizetype m_reloadedRows = 0;
    qsizetype m_fullReloads = 0;
};

} // namespace vantor
