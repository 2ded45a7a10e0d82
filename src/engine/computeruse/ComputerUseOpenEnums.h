#pragma once

#include "core/Json.h"

#include <QString>

#include <array>
#include <string_view>

// The engine's computer-use records carry many enumerated fields as JSON
// strings. A text the application does not know must neither make a record
// unreadable nor be lost, so each such field is an open enumeration: its known
// wire texts, each with a case, plus `Unknown`, which keeps any other text
// exactly as received and writes it back unchanged. Two values are equal when
// their raw texts are, so an unknown value that carries a known case's text
// equals that case.

namespace vantor {

template<typename Traits>
class ComputerUseOpenStringEnum
{
public:
    // The known cases in their wire order, then Unknown.
    using Case = typename Traits::Case;

    ComputerUseOpenStringEnum(Case known)
        : m_case(known)
        , m_raw(wireText(known))
    {
    }

    // An exact match of a known wire text gives that case, anything else
    // (the empty text included) Unknown carrying the text.
    static ComputerUseOpenStringEnum fromRawValue(const QString &raw)
    {
        for (std::size_t i = 0; i < Traits::kWireTexts.size(); ++i)
            if (raw
                == QLatin1StringView(Traits::kWireTexts[i].data(),
                                     qsizetype(Traits::kWireTexts[i].size())))
                return ComputerUseOpenStringEnum(Case(i), raw);
        return ComputerUseOpenStringEnum(Case::Unknown, raw);
    }
    // Unknown carrying `raw`, whatever the text.
    static ComputerUseOpenStringEnum unknown(const QString &raw)
    {
        return ComputerUseOpenStringEnum(Case::Unknown, raw);
    }
    // A JSON string; any other JSON value is the reader's type mismatch.
    static ComputerUseOpenStringEnum read(const json::Reader &object, QStringView key)
    {
        return fromRawValue(object.string(key));
    }
    static std::optional<ComputerUseOpenStringEnum> readOptional(const json::Reader &object,
                                                                 QStringView key)
    {
        if (auto raw = object.optString(key))
            return fromRawValue(*raw);
        return std::nullopt;
    }

    Case value() const { return m_case; }
    bool isUnknown() const { return m_case == Case::Unknown; }
    const QString &rawValue() const { return m_raw; }

    bool operator==(const ComputerUseOpenStringEnum &other) const { return m_raw == other.m_raw; }
    bool operator==(Case known) const { return m_raw == wireText(known); }

private:
    ComputerUseOpenStringEnum(Case c, QString raw)
        : m_case(c)
        , m_raw(std::move(raw))
    {
    }
    static QString wireText(Case known)
    {
        if (known == Case::Unknown)
            return {};
        const std::string_view text = Traits::kWireTexts[std::size_t(known)];
        return QString::fromLatin1(text.data(), qsizetype(text.size()));
    }

    Case m_case;
    QString m_raw;
};

namespace computeruse_detail {

using namespace std::string_view_literals;

struct SourceKind
{
    enum class Case { Dadeziz, Slack, Wechat, Mobile, Background, Unknown };
    static constexpr std::array kWireTexts {"dadeziz"sv, "slack"sv, "wechat"sv, "mobile"sv,
                                            "background"sv};
};

struct LeaseState
{
    enum class Case { RequestingApproval, Active, Paused, Stopping, Terminal, Unknown };
    static constexpr std::array kWireTexts {"requesting_approval"sv, "active"sv, "paused"sv,
                                            "stopping"sv, "terminal"sv};
};

struct ActionPhase
{
    enum class Case {
        Idle,
        Observing,
        Moving,
        Acting,
        InputCommitted,
        Verifying,
        WaitingForUser,
        Unknown
    };
    static constexpr std::array kWireTexts {
            "idle"sv,      "observing"sv,       "moving"sv, "acting"sv, "input_committed"sv,
            "verifying"sv, "waiting_for_user"sv};
};

struct ActionResult
{
    enum class Case { Verified, CompletedUnverified, Failed, Cancelled, UserInterference, Unknown };
    static constexpr std::array kWireTexts {"verified"sv, "completed_unverified"sv, "failed"sv,
                                            "cancelled"sv, "user_interference"sv};
};

struct ExecutionPath
{
    enum class Case { Accessibility, SyntheticCoordinate, Unknown };
    static constexpr std::array kWireTexts {"accessibility"sv, "synthetic_coordinate"sv};
};

struct ExecutionLane
{
    enum class Case { Foreground, BackgroundSemantic, BackgroundKeyboard, Unknown };
    static constexpr std::array kWireTexts {"foreground"sv, "background_semantic"sv,
                                            "background_keyboard"sv};
};

struct ActionKind
{
    enum class Case {
        ObserveApp,
        FocusApp,
        LaunchApp,
        Click,
        Press,
        SecondaryAction,
        Move,
        Drag,
        SelectText,
        SetValue,
        TypeText,
        PressKey,
        Hotkey,
        Scroll,
        WaitForCondition,
        Capture,
        ZoomOrCrop,
        Unknown
    };
    static constexpr std::array kWireTexts {
            "observe_app"sv, "focus_app"sv,   "launch_app"sv,
            "click"sv,       "press"sv,       "secondary_action"sv,
            "move"sv,        "drag"sv,        "select_text"sv,
            "set_value"sv,   "type_text"sv,   "press_key"sv,
            "hotkey"sv,      "scroll"sv,      "wait_for_condition"sv,
            "capture"sv,     "zoom_or_crop"sv};
};

struct PointerCoordinateSpace
{
    enum class Case { QuartzGlobalPoints, Unknown };
    static constexpr std::array kWireTexts {"quartz_global_points"sv};
};

} // namespace computeruse_detail

using ComputerUseSourceKind = ComputerUseOpenStringEnum<computeruse_detail::SourceKind>;
using ComputerUseLeaseState = ComputerUseOpenStringEnum<computeruse_detail::LeaseState>;
using ComputerUseActionPhase = ComputerUseOpenStringEnum<computeruse_detail::ActionPhase>;
using ComputerUseActionResult = ComputerUseOpenStringEnum<computeruse_detail::ActionResult>;
using ComputerUseExecutionPath = ComputerUseOpenStringEnum<computeruse_detail::ExecutionPath>;
using ComputerUseExecutionLane = ComputerUseOpenStringEnum<computeruse_detail::ExecutionLane>;
using ComputerUseActionKind = ComputerUseOpenStringEnum<computeruse_detail::ActionKind>;
using ComputerUsePointerCoordinateSpace =
        ComputerUseOpenStringEnum<computeruse_detail::PointerCoordinateSpace>;

// The lease has ended: the raw text is "terminal", however the value was built.
inline bool isTerminal(const ComputerUseLeaseState &state)
{
    return state.rawValue() == u"terminal";
}

static_assert(computeruse_detail::ActionKind::kWireTexts.size() == 17);

} // namespace vantor
