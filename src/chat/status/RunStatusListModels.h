#pragma once

#include "chat/status/AgentElapsed.h"
#include "design/models/KeyedListModel.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace vantor {

// One tool call of the running turn as its pill shows it: every text comes
// formatted.
struct ToolStatusRow
{
    QString id;
    // "running", "completed" or "denied".
    QString toolState;
    QString label;
    // Empty for none.
    QString statusWord;
    QString elapsedText;
    QString detail;
    bool hasDetail = false;
    bool isError = false;

    bool operator==(const ToolStatusRow &) const = default;
};

// One cloud sub-agent of the running turn.
struct SubAgentStatusRow
{
    QString id;
    QString agentID;
    // The engine's status word, and the dot it gives: "success", "warning"
    // or "accent".
    QString status;
    QString message;
    QString dot;
    // Invalid when unknown.
    QDateTime startedAt;
    QDateTime lastUpdate;

    bool operator==(const SubAgentStatusRow &) const = default;
};

// The tools of the run-status line, keyed by their call ids: a tool whose
// state moves keeps its pill, and the list does not jump.
class ToolStatusListModel : public design::KeyedRowsModel<ToolStatusRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The run-status feed fills the tools")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        ToolStateRole = Qt::UserRole + 1,
        LabelRole,
        StatusWordRole,
        ElapsedTextRole,
        DetailRole,
        HasDetailRole,
        IsErrorRole,
    };
    Q_ENUM(Role)

    explicit ToolStatusListModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_rows.size()); }

    void setRows(QList<ToolStatusRow> rows);

Q_SIGNALS:
    void countChanged();

private:
    QString keyOf(const ToolStatusRow &row) const override { return row.id; }
};

// The cloud sub-agents of the run-status line, keyed by their entry ids.
class CloudAgentListModel : public design::KeyedRowsModel<SubAgentStatusRow>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The run-status feed fills the sub-agents")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        AgentIDRole = Qt::UserRole + 1,
        StatusRole,
        MessageRole,
        DotRole,
        // The status and times its elapsed counter reads (AgentElapsedSpan).
        SpanRole,
    };
    Q_ENUM(Role)

    explicit CloudAgentListModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_rows.size()); }

    void setRows(QList<SubAgentStatusRow> rows);

Q_SIGNALS:
    void countChanged();

private:
    QString keyOf(const SubAgentStatusRow &row) const override { return row.id; }
};

} // namespace vantor
