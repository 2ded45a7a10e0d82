/*
 * Maps settings panes to the names, texts and icons the views use, and keeps the state of a visit
 * to settings. Lookups by text go through fromName, and the view-facing ones fall back to general
 * when no pane matches. A scroll request runs in sequence: consumePendingTab issues a generation,
 * beginScroll reads it and finishScroll clears it. Both setters compare first, so writing an equal
 * value emits nothing.
 */
#include "app/settings/SettingsFocusRequest.h"

#include <algorithm>

namespace vantor::app {

namespace settingspane {

QList<SettingsPane> allCases()
{
    return {SettingsPane::general,  SettingsPane::voice,       SettingsPane::meetings,
            SettingsPane::advanced, SettingsPane::permissions, SettingsPane::billing,
            SettingsPane::remote};
}

// These strings are also the keys fromName matches, so a changed name must change wherever the
// views pass it.
QString name(SettingsPane pane)
{
    switch (pane) {
    case SettingsPane::general:
        return u"general"_qs;
    case SettingsPane::advanced:
        return u"advanced"_qs;
    case SettingsPane::permissions:
        return u"permissions"_qs;
    case SettingsPane::billing:
        return u"billing"_qs;
    case SettingsPane::voice:
        return u"voice"_qs;
    case SettingsPane::remote:
        return u"remote"_qs;
    case SettingsPane::meetings:
        return u"meetings"_qs;
    }
    // Reached only by a value that is no enumerator, such as one cast from 9; the result is still
    // a name fromName can read back.
    return u"general"_qs;
}

// Tries the name of each pane in allCases, so a pane left out there can't be found by name. The
// match is exact and case-sensitive: "voice" is found, "Voice" gives none.
std::optional<SettingsPane> fromName(const QString &text)
{
    for (const SettingsPane pane : allCases())
        if (name(pane) == text)
            return pane;
    return std::nullopt;
}

QString title(SettingsPane pane)
{
    switch (pane) {
    case SettingsPane::general:
        return qtTrId("General");
    case SettingsPane::voice:
        return qtTrId("Voice");
    case SettingsPane::meetings:
        return qtTrId("Settings.Meetings.TabTitle");
    case SettingsPane::advanced:
        return qtTrId("Advanced");
    case SettingsPane::permissions:
        return qtTrId("Permissions");
    case SettingsPane::billing:
        return qtTrId("Plans & Billing");
    case SettingsPane::remote:
        return qtTrId("Remote Control");
    }
    return {};
}

QString subtitle(SettingsPane pane)
{
    switch (pane) {
    case SettingsPane::general:
    case SettingsPane::advanced:
        return qtTrId("Appearance, shortcuts, intelligence, and system behavior");
    case SettingsPane::voice:
        return qtTrId("Choose how Vantor listens, speaks, and responds");
    case SettingsPane::meetings:
        return qtTrId("Configure capture, vocabulary, and automatic detection");
    case SettingsPane::permissions:
        return qtTrId("Review access to this computer and connected apps");
    case SettingsPane::billing:
        return qtTrId("Manage your plan, usage, and billing details");
    case SettingsPane::remote:
        return qtTrId("Pair an iPhone for remote control");
    }
    return {};
}

QString icon(SettingsPane pane)
{
    switch (pane) {
    case SettingsPane::general:
    case SettingsPane::advanced:
        return u"gearshape"_qs;
    case SettingsPane::voice:
        return u"waveform"_qs;
    case SettingsPane::meetings:
        return u"mic"_qs;
    case SettingsPane::permissions:
        return u"hand.raised"_qs;
    case SettingsPane::billing:
        return u"creditcard"_qs;
    case SettingsPane::remote:
        return u"iphone.and.arrow.forward"_qs;
    }
    return {};
}

SettingsPane activePane(SettingsPane selected)
{
    return selected == SettingsPane::advanced ? SettingsPane::general : selected;
}

} // namespace settingspane

SettingsViewState::SettingsViewState(QObject *parent)
    : QObject(parent)
{
}

void SettingsViewState::setFocusRequest(SettingsFocusRequest request)
{
    if (m_focusRequest == request)
        return;
    m_focusRequest = request;
    Q_EMIT focusRequestChanged();
}

QVariant SettingsViewState::pendingIntelligenceGenerationValue() const
{
    // An invalid variant stands for none, which QML reads as undefined.
    return m_focusRequest.pendingIntelligenceGeneration
            ? QVariant(*m_focusRequest.pendingIntelligenceGeneration)
            : QVariant();
}

bool SettingsViewState::consumePendingTab(const QVariant &pendingTab)
{
    bool isNumber = false;
    const int tab = pendingTab.toInt(&isNumber);
    if (!pendingTab.isValid() || pendingTab.isNull() || !isNumber)
        return consumePendingTab(std::optional<int>());
    // The explicit optional picks the other overload: a plain int converts equally well to
    // QVariant and to std::optional<int>, so the call would be ambiguous.
    return consumePendingTab(std::optional<int>(tab));
}

bool SettingsViewState::consumePendingTab(std::optional<int> pendingTab)
{
    if (!pendingTab)
        return false;
    if (*pendingTab == int(SettingsPane::advanced)) {
        // Counting on from the last generation makes the new request differ from the old one even
        // while that is still pending, so the change signal goes out. From a fresh state the first
        // call stores {1, 1}, the second {2, 2}.
        const int generation = m_focusRequest.nextGeneration + 1;
        setFocusRequest({generation, generation});
    }
    return true;
}

int SettingsViewState::beginScroll() const
{
    return m_focusRequest.pendingIntelligenceGeneration.value_or(-1);
}

void SettingsViewState::finishScroll(int generation)
{
    // With {2, 2} stored, finishing 1 changes nothing and the newer request stays pending;
    // finishing 2 leaves {2, none}. The counter is kept so that the next request gets 3, not a
    // number already used.
    if (m_focusRequest.pendingIntelligenceGeneration == generation)
        setFocusRequest({m_focusRequest.nextGeneration, std::nullopt});
}

double SettingsViewState::cardWidth(double available)
{
    // A width of 600 gives 568, 912 or more gives 880, and below 32 the result is held at 0
    // instead of going negative.
    return std::clamp(available - 2 * cardSideMargin, 0.0, maxCardWidth);
}

QString SettingsViewState::activePane(const QString &selected)
{
    return settingspane::name(settingspane::activePane(
            settingspane::fromName(selected).value_or(SettingsPane::general)));
}

QString SettingsViewState::paneTitle(const QString &pane)
{
    // The pane is not passed through activePane, so "advanced" keeps its own title here.
    return settingspane::title(settingspane::fromName(pane).value_or(SettingsPane::general));
}

QString SettingsViewState::paneSubtitle(const QString &pane)
{
    return settingspane::subtitle(settingspane::fromName(pane).value_or(SettingsPane::general));
}

QString SettingsViewState::paneIcon(const QString &pane)
{
    return settingspane::icon(settingspane::fromName(pane).value_or(SettingsPane::general));
}

QVariant SettingsViewState::meetingVocabularyDraft() const
{
    return m_meetingVocabularyDraft ? QVariant(*m_meetingVocabularyDraft) : QVariant();
}

void SettingsViewState::setMeetingVocabularyDraft(const QVariant &draft)
{
    std::optional<QString> value;
    // Only an invalid or null variant drops the draft; text the user has emptied to "" remains a
    // draft, distinct from none.
    if (draft.isValid() && !draft.isNull())
        value = draft.toString();
    if (value == m_meetingVocabularyDraft)
        return;
    m_meetingVocabularyDraft = std::move(value);
    Q_EMIT meetingVocabularyDraftChanged();
}

} // namespace vantor::app
