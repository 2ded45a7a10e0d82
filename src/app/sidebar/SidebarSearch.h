#pragma once

#include "app/sidebar/SearchSnippet.h"
#include "app/sidebar/SidebarTaskToken.h"
#include "engine/records/DaemonSession.h"

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>
#include <optional>
#include <vector>

namespace vantor {

class DaemonChatViewModel;
class DaemonSidebarView;

// One row of the sidebar's search results, made from a hit and the model's
// state when the list is rebuilt.
struct SearchResultRow
{
    SearchResult result;
    bool isSelected = false;
    // The folder title; only with folder grouping.
    std::optional<QString> projectLabel;
    QString agentLabel;
    QList<SnippetRun> highlighted;

    // "<session id>-<message index>".
    QString identity() const { return result.id(); }
    // The labels present, joined by " · ".
    QString metaLine() const;

    static SearchResultRow make(const DaemonChatViewModel &model, const SearchResult &result);
};

QList<SearchResultRow> searchResultRows(const DaemonChatViewModel &model);

// The search the results list runs, keyed by the model's filter signature
// (search text, agent, project and status filters): a change cancels the run
// in progress and starts a new one. A run clears the search state when the
// text is empty; otherwise it pauses 300 ms on the clock and, unless it was
// cancelled or the signature changed meanwhile, asks the model to search.
// Exists only while the list is shown; destroying it mid-run ends the run at
// once (asleep) or lets the model's search finish without it (in flight).
class SidebarSearchTask : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 pauseMs = 300;

    SidebarSearchTask(DaemonChatViewModel &model, platform::Clock &clock,
                      QObject *parent = nullptr);
    ~SidebarSearchTask() override;

    // Runs started so far (one per signature seen).
    int runCount() const { return m_runCount; }
    // Runs of every task whose frames still exist: asleep, in a search, or
    // waiting for a resume.
    static int liveRunCount();

private:
    void signatureMaybeChanged();
    void restart();
    QCoro::Task<> run(std::shared_ptr<SidebarTaskToken> token);

    QPointer<DaemonChatViewModel> m_model;
    platform::Clock &m_clock;
    QString m_signature;
    std::shared_ptr<SidebarTaskToken> m_token;
    // Every run's token while its run may still sleep.
    std::vector<std::weak_ptr<SidebarTaskToken>> m_tokens;
    int m_runCount = 0;
};

// The results list's rows and its search task, made by the list view while
// it is shown. Rows are rebuilt whenever the hits, the open session, folder
// support, the agents or the folder titles change.
class SidebarSearchResults : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DaemonSidebarView *sidebar READ sidebar WRITE setSidebar NOTIFY sidebarChanged)
    Q_PROPERTY(QColor accentColor READ accentColor WRITE setAccentColor NOTIFY accentColorChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        IdentityRole = Qt::UserRole + 1,
        SessionIDRole,
        TitleRole,
        MetaLineRole,
        SnippetMarkupRole,
        IsSelectedRole,
    };

    explicit SidebarSearchResults(QObject *parent = nullptr);
    ~SidebarSearchResults() override;

    DaemonSidebarView *sidebar() const { return m_sidebar; }
    void setSidebar(DaemonSidebarView *sidebar);
    QColor accentColor() const { return m_accent; }
    void setAccentColor(const QColor &color);
    int count() const { return int(m_rows.size()); }
    const QList<SearchResultRow> &rows() const { return m_rows; }
    SidebarSearchTask *task() const { return m_task; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A click on the row: opens its session with the search text.
    Q_INVOKABLE void choose(int row);

signals:
    void sidebarChanged();
    void accentColorChanged();
    void countChanged();

private:
    void rebuild();

    QPointer<DaemonSidebarView> m_sidebar;
    QPointer<DaemonChatViewModel> m_model;
    SidebarSearchTask *m_task = nullptr;
    QList<SearchResultRow> m_rows;
    QColor m_accent;
    QMetaObject::Connection m_connections[5];
};

} // namespace vantor
