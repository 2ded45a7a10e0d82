#pragma once

#include "island/store/IslandState.h"

#include <QList>
#include <QString>

#include <optional>

namespace vantor::island {

// A voice call's phase as the island reads it.
enum class IslandCallPhase { idle, starting, onCall, stopping };

// What the expanded panel stacks and shows besides the rows: the focus
// mode, the listed sessions, the list's height, the header's summary and the
// voice-call region. Pure functions.
namespace IslandListPresentation {

// A waiting request the user did not dismiss, no "show all", and neither a
// call nor a live meeting row on the island.
bool isFocusMode(bool hasPendingInteraction, bool focusModeExpanded, bool hasLiveActivity);

// In focus mode only the focused session; during a call the working and
// waiting rows; else every row in display order.
QList<IslandSession> listedSessions(const IslandState &state, bool focusMode,
                                    const std::optional<IslandSession> &focusedSession,
                                    bool voiceCallActive);

// The list's height for its rows' measured height: at least 44, at most 360.
double listHeight(double rowsContentHeight);

// The summary's key and its whole-number arguments, in order.
struct Summary
{
    const char *key = "island.pill.done";
    QList<int> arguments;
};
Summary summary(const IslandState &state);
QString summaryText(const IslandState &state);

enum class VoiceRegionContent { empty, liveCall, startCall };
VoiceRegionContent voiceRegionContent(bool enabled, IslandCallPhase phase, bool hasVoiceState);

enum class MicSlot { none, micButton, pausedIcon };
MicSlot micSlot(bool micOff, bool taskPending, bool speaking, bool bargeIn);

struct VoiceStatus
{
    IslandCallPhase phase = IslandCallPhase::idle;
    bool micOff = false;
    bool taskPending = false;
    bool speaking = false;
    std::optional<QString> triggerLabel;
};
QString voiceStatusText(const VoiceStatus &status);

// The start-call button's title: the call title, then " · " and the trigger.
QString startCallTitle(const QString &callTitle, const std::optional<QString> &triggerLabel);

} // namespace IslandListPresentation

} // namespace vantor::island
