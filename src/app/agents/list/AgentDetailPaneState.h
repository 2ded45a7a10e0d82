#pragma once

#include <QObject>
#include <QString>
#include <QUuid>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantor::app {

// What the full-text sheet shows. Each request makes a new one, so asking
// twice for the same text presents the sheet twice.
struct AgentFullTextPayload
{
    QUuid id;
    QString title;
    QString text;

    bool operator==(const AgentFullTextPayload &) const = default;
};

// The detail pane's own state, apart from the snapshot it shows: which face
// it shows, which hint its thought bubble tells, how wide its scroll area is
// and which long text is open in the full-text sheet.
class AgentDetailPaneState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Mode mode READ mode NOTIFY modeChanged)
    Q_PROPERTY(QVariant hoveredHint READ hoveredHintValue NOTIFY hoveredHintChanged)
    // The same as "main", "examples", "configuration" and "profile",
    // "starterPrompts", "chat" or "" for the views.
    Q_PROPERTY(QString modeName READ modeName NOTIFY modeChanged)
    Q_PROPERTY(QString hoveredHintName READ hoveredHintName NOTIFY hoveredHintChanged)
    Q_PROPERTY(double panelWidth READ panelWidth WRITE setPanelWidth NOTIFY panelWidthChanged)
    Q_PROPERTY(QVariant fullTextPayload READ fullTextPayloadValue NOTIFY fullTextPayloadChanged)
    // The id of the snapshot shown; null while none is. Another value brings
    // the pane back to its main face.
    Q_PROPERTY(QVariant snapshotID READ snapshotIDValue WRITE setSnapshotIDValue NOTIFY
                       snapshotIDChanged)

public:
    enum class Mode { main, examples, configuration };
    Q_ENUM(Mode)
    enum class DetailHint { profile, starterPrompts, chat };
    Q_ENUM(DetailHint)

    explicit AgentDetailPaneState(QObject *parent = nullptr);

    Mode mode() const { return m_mode; }
    std::optional<DetailHint> hoveredHint() const { return m_hoveredHint; }
    double panelWidth() const { return m_panelWidth; }
    void setPanelWidth(double width);
    const std::optional<AgentFullTextPayload> &fullTextPayload() const { return m_fullTextPayload; }
    const std::optional<QString> &snapshotID() const { return m_snapshotID; }
    void setSnapshotID(std::optional<QString> id);

    // Each button leads to its own face, and back to the main one from it.
    Q_INVOKABLE void toggleExamples();
    Q_INVOKABLE void toggleConfiguration();
    // Entering a target shows its hint; leaving clears the hint only while
    // it is that target's (the pointer may already be over another one).
    Q_INVOKABLE void updateHoveredHint(vantor::app::AgentDetailPaneState::DetailHint hint,
                                       bool inside);
    Q_INVOKABLE void updateHoveredHintNamed(const QString &hint, bool inside);
    Q_INVOKABLE void showFullText(const QString &title, const QString &text);
    Q_INVOKABLE void dismissFullText();
    Q_INVOKABLE void copyToClipboard(const QString &text) const;

    // The bubble's trailing alignment guide, from its leading edge, whatever
    // the bubble's own width.
    Q_INVOKABLE static double thoughtBubbleTrailingGuide(double avatarSize);

    QVariant hoveredHintValue() const;
    QString modeName() const;
    QString hoveredHintName() const;
    QVariant fullTextPayloadValue() const;
    QVariant snapshotIDValue() const;
    void setSnapshotIDValue(const QVariant &value);

signals:
    void modeChanged();
    void hoveredHintChanged();
    void panelWidthChanged();
    void fullTextPayloadChanged();
    void snapshotIDChanged();

private:
    void setMode(Mode mode);

    Mode m_mode = Mode::main;
    std::optional<DetailHint> m_hoveredHint;
    // Until the scroll area is first measured.
    double m_panelWidth = 480;
    std::optional<AgentFullTextPayload> m_fullTextPayload;
    std::optional<QString> m_snapshotID;
};

// The create sheet's starting-point grid: two flexible columns of at least
// 10 points with no maximum, 8 points apart, 8 points between rows,
// centred, no pinned headers. Built once and shared.
struct AgentCreateSheetGrid
{
    int columns = 2;
    double minimumColumnWidth = 10;
    std::optional<double> maximumColumnWidth;
    double columnSpacing = 8;
    double rowSpacing = 8;
    bool centred = true;
    bool pinnedHeaders = false;

    static const AgentCreateSheetGrid &shared();
    // Each column's width in `width`: the room left after the spacing,
    // shared evenly, never below the minimum.
    double columnWidth(double width) const;
};

} // namespace vantor::app
