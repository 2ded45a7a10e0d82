#pragma once

#include "design/models/KeyedListModel.h"
#include "island/store/IslandState.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

namespace vantor::island {

class IslandMeetingControl;
class IslandStateStore;

// One answer of a question the island shows, as its option row draws it.
struct IslandQuestionChoice
{
    // The option's full label, which the answer sends.
    QString label;
    // The label as shown, without a recommended marker.
    QString shownLabel;
    QString description;
    bool recommended = false;

    bool operator==(const IslandQuestionChoice &) const = default;
};

// The answers of one row's question, keyed by their position: the same
// question asked again with other labels changes its rows in place.
class IslandQuestionChoiceModel : public design::RowListModel<IslandQuestionChoice>
{
    Q_OBJECT

public:
    // Delegates take these as required properties of the same names.
    enum Role {
        LabelRole = Qt::UserRole + 1,
        ShownLabelRole,
        DescriptionRole,
        RecommendedRole,
    };
    Q_ENUM(Role)

    using RowListModel::RowListModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<IslandQuestionChoice> &choices() const { return m_rows; }
    void setChoices(QList<IslandQuestionChoice> choices)
    {
        replaceRowsByPosition(std::move(choices));
    }
};

// Everything one row of the island and its cards show. Texts that a row
// leaves out are empty.
struct IslandRowPresentation
{
    QString id;
    QString title;
    // The sprite's state ("working", "waiting", "partial", "done", "error")
    // and variant, which pick the state dot's colour.
    QString spriteState;
    int spriteVariant = 0;
    bool scheduled = false;
    QString agentLabel;
    QString avatarName;
    QString avatarImage;
    bool showsAgentPill = false;
    QString taskPill;
    bool activeMeeting = false;
    qint64 startedAtMs = 0;
    QString elapsed;
    QString youLine;
    QString status;
    QString detail;
    bool recordingMeeting = false;
    bool endingGrace = false;
    QString suggestion;
    // Who the suggestion goes to: a named agent, "" for the default one;
    // hasSuggestionAgent is false when the owner is unknown.
    QString suggestionAgent;
    bool hasSuggestionAgent = false;
    bool focusMode = false;
    QString showAll;
    bool focusedQuestion = false;
    // "approval", "question" or "" without an interaction.
    QString interactionKind;
    QString requestID;
    bool inFlight = false;
    QString error;
    // The approval card.
    QString toolName;
    QString approvalTitle;
    QString approvalSubtitle;
    QString denyLabel;
    QString allowOnceLabel;
    // What the allow button sends: "allow", or "show" on a window decision's
    // card (its window brought back). A button without a label is not shown.
    QString allowDecision;
    QString alwaysAllowLabel;
    bool alwaysAllowDisabled = false;
    QString alwaysAllowTooltip;
    // The question card.
    bool questionInline = false;
    QString deferText;
    QString questionID;
    QString kicker;
    QString prompt;
    bool allowOther = false;
    QList<IslandQuestionChoice> options;

    bool operator==(const IslandRowPresentation &) const = default;
};

// The island's listed rows for the views, one row per session id, one role
// per field of IslandRowPresentation. A rebuild changes in place only the
// roles of the rows whose content changed and removes, moves or inserts the
// rows whose ids went, moved or came, so the other delegates are left alone.
// Each row's question answers are a list model of their own ("options"),
// kept while the row is listed. Main thread only.
class IslandRowModel : public design::KeyedListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCountValue NOTIFY countChanged)

public:
    // Delegates take these as required properties of the names roleNames()
    // gives.
    enum Role {
        IdRole = Qt::UserRole + 1,
        TitleRole,
        SpriteStateRole,
        SpriteVariantRole,
        ScheduledRole,
        AgentLabelRole,
        AvatarNameRole,
        AvatarImageRole,
        ShowsAgentPillRole,
        TaskPillRole,
        ActiveMeetingRole,
        StartedAtMsRole,
        ElapsedRole,
        YouLineRole,
        StatusRole,
        DetailRole,
        RecordingMeetingRole,
        EndingGraceRole,
        SuggestionRole,
        SuggestionAgentRole,
        HasSuggestionAgentRole,
        FocusModeRole,
        ShowAllRole,
        FocusedQuestionRole,
        InteractionKindRole,
        RequestIDRole,
        InFlightRole,
        ErrorRole,
        ToolNameRole,
        ApprovalTitleRole,
        ApprovalSubtitleRole,
        DenyLabelRole,
        AllowOnceLabelRole,
        AllowDecisionRole,
        AlwaysAllowLabelRole,
        AlwaysAllowDisabledRole,
        AlwaysAllowTooltipRole,
        QuestionInlineRole,
        DeferTextRole,
        QuestionIDRole,
        KickerRole,
        PromptRole,
        AllowOtherRole,
        // The row's IslandQuestionChoiceModel; the same object while the row
        // is listed.
        OptionsRole,
    };
    Q_ENUM(Role)

    struct Context
    {
        const IslandStateStore *store = nullptr;
        const IslandMeetingControl *meeting = nullptr;
        QDateTime now;
        bool focusMode = false;
        int queueCount = 0;
    };

    explicit IslandRowModel(QObject *parent = nullptr);

    // Everything one row shows.
    static IslandRowPresentation present(const IslandSession &session, const Context &context);

    void update(const QList<IslandSession> &sessions, const Context &context);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int rowCountValue() const { return int(m_rows.size()); }
    // The listed row with the id; null when it is not listed.
    const IslandRowPresentation *row(const QString &id) const;

Q_SIGNALS:
    void countChanged();

private:
    struct Row
    {
        IslandRowPresentation shown;
        // Only the keys take part in the structural diff: the in-place
        // changes are found role by role after it.
        bool operator==(const Row &other) const { return shown.id == other.shown.id; }
    };
    QList<Row> m_rows;
    QHash<QString, IslandQuestionChoiceModel *> m_choiceModels;
};

} // namespace vantor::island
