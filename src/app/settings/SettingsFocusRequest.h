#pragma once

#include "app/settings/SettingsPane.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantor::app {

// A request to scroll the General pane to its Intelligence section: every
// request gets a new generation, so asking again scrolls again.
struct SettingsFocusRequest
{
    int nextGeneration = 0;
    std::optional<int> pendingIntelligenceGeneration;

    bool operator==(const SettingsFocusRequest &) const = default;
};

// What the settings view keeps while the main window shows settings: the
// scroll request shared with the General pane and the meeting vocabulary
// draft, which outlives a visit to another pane. A new one is made each time
// the settings are entered.
class SettingsViewState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int nextGeneration READ nextGeneration NOTIFY focusRequestChanged)
    Q_PROPERTY(QVariant pendingIntelligenceGeneration READ pendingIntelligenceGenerationValue NOTIFY
                       focusRequestChanged)
    Q_PROPERTY(QVariant meetingVocabularyDraft READ meetingVocabularyDraft WRITE
                       setMeetingVocabularyDraft NOTIFY meetingVocabularyDraftChanged)

public:
    // The card is at most this wide, with 16 points of margin on both sides.
    static constexpr double maxCardWidth = 880;
    static constexpr double cardSideMargin = 16;

    explicit SettingsViewState(QObject *parent = nullptr);

    const SettingsFocusRequest &focusRequest() const { return m_focusRequest; }
    void setFocusRequest(SettingsFocusRequest request);
    int nextGeneration() const { return m_focusRequest.nextGeneration; }
    QVariant pendingIntelligenceGenerationValue() const;

    // The pending tab number as the main window holds it (none: an invalid
    // variant). True when the caller must clear it: for every number, 1
    // and out-of-range ones included. Number 1 adds a scroll request.
    Q_INVOKABLE bool consumePendingTab(const QVariant &pendingTab);
    bool consumePendingTab(std::optional<int> pendingTab);

    // The General page's scroll: the generation it carries out, or -1 when
    // nothing is pending; then, once scrolled, `finishScroll` clears it when
    // no newer request came meanwhile.
    Q_INVOKABLE int beginScroll() const;
    Q_INVOKABLE void finishScroll(int generation);

    // The card's width in a settings view `available` points wide.
    Q_INVOKABLE static double cardWidth(double available);

    // Advanced shows General; names as the panes know them.
    Q_INVOKABLE static QString activePane(const QString &selected);
    Q_INVOKABLE static QString paneTitle(const QString &pane);
    Q_INVOKABLE static QString paneSubtitle(const QString &pane);
    Q_INVOKABLE static QString paneIcon(const QString &pane);

    QVariant meetingVocabularyDraft() const;
    void setMeetingVocabularyDraft(const QVariant &draft);

Q_SIGNALS:
    void focusRequestChanged();
    void meetingVocabularyDraftChanged();

private:
    SettingsFocusRequest m_focusRequest;
    std::optional<QString> m_meetingVocabularyDraft;
};

// The pane table and the card's width, for the views.
class SettingsPanes : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SettingsPanes(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
    Q_INVOKABLE double cardWidth(double available) const
    {
        return SettingsViewState::cardWidth(available);
    }
    Q_INVOKABLE QString activePane(const QString &selected) const
    {
        return SettingsViewState::activePane(selected);
    }
    Q_INVOKABLE QString title(const QString &pane) const
    {
        return SettingsViewState::paneTitle(pane);
    }
    Q_INVOKABLE QString subtitle(const QString &pane) const
    {
        return SettingsViewState::paneSubtitle(pane);
    }
    Q_INVOKABLE QString icon(const QString &pane) const
    {
        return SettingsViewState::paneIcon(pane);
    }
};

} // namespace vantor::app
