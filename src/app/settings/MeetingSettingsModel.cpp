/*
 * Holds the meeting settings: the auto-detect switch, capture availability and the vocabulary
 * editor. The editor's text is the draft if there is one, else the saved vocabulary, and its
 * count, message and status are computed from that text on demand. The draft lives in the attached
 * view state, or in this model when none is attached. One changed() signal covers it all, so
 * setters emit it after updating their state.
 */
#include "app/settings/MeetingSettingsModel.h"

#include "app/settings/SettingsFocusRequest.h"
#include "core/Capabilities.h"
#include "meeting/control/MeetingService.h"
#include "meeting/jobs/MeetingKeyterms.h"
#include "platform/Defaults.h"

namespace vantor::app {

namespace {

QString meetingKeytermsKey()
{
    return QString::fromLatin1(meeting::meetingKeytermsDefaultsKey);
}

} // namespace

MeetingSettingsModel::MeetingSettingsModel(QObject *parent)
    : QObject(parent)
    , m_applyAutoDetect([] { meeting::MeetingService::shared().applyMeetingAutoDetectSetting(); })
{
    refresh();
}

MeetingSettingsModel::~MeetingSettingsModel() = default;

void MeetingSettingsModel::setDefaults(platform::Defaults *defaults)
{
    m_defaults = defaults;
    Q_EMIT changed();
}

void MeetingSettingsModel::setApplyAutoDetect(std::function<void()> apply)
{
    m_applyAutoDetect = std::move(apply);
}

void MeetingSettingsModel::setCaptureProbe(std::function<bool()> probe)
{
    m_captureProbe = std::move(probe);
    refresh();
}

// A null m_defaults selects the standard defaults, so setDefaults(nullptr) goes back to them.
platform::Defaults &MeetingSettingsModel::defaults() const
{
    return m_defaults ? *m_defaults : platform::Defaults::standard();
}

SettingsViewState *MeetingSettingsModel::viewState() const
{
    return m_viewState.data();
}

void MeetingSettingsModel::setViewState(SettingsViewState *state)
{
    if (state == m_viewState)
        return;
    // Drops the old state's connection first; otherwise its draft edits would still raise
    // changed() here.
    disconnect(m_draftConnection);
    m_viewState = state;
    if (state)
        m_draftConnection = connect(state, &SettingsViewState::meetingVocabularyDraftChanged, this,
                                    &MeetingSettingsModel::changed);
    Q_EMIT changed();
}

// No draft differs from an empty one: without a draft text() falls back to the saved vocabulary,
// while an empty draft shows a cleared field.
std::optional<QString> MeetingSettingsModel::draft() const
{
    if (!m_viewState)
        return m_localDraft;
    const QVariant value = m_viewState->meetingVocabularyDraft();
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

void MeetingSettingsModel::setDraft(std::optional<QString> draft)
{
    if (m_viewState) {
        // An invalid QVariant stands for no draft, which draft() reads back as nullopt.
        m_viewState->setMeetingVocabularyDraft(draft ? QVariant(*draft) : QVariant());
    } else {
        m_localDraft = std::move(draft);
    }
    Q_EMIT changed();
}

bool MeetingSettingsModel::autoDetectEnabled() const
{
    return defaults().boolValue(autoDetectKey.toString(), false);
}

void MeetingSettingsModel::setAutoDetectEnabled(bool on)
{
    if (on == autoDetectEnabled())
        return;
    // Stored before the hook runs, so a hook that reads the setting finds the new value.
    defaults().setValue(autoDetectKey.toString(), on);
    Q_EMIT changed();
    if (m_applyAutoDetect)
        m_applyAutoDetect();
}

QString MeetingSettingsModel::savedVocabulary() const
{
    return defaults().string(meetingKeytermsKey()).value_or(QString());
}

QString MeetingSettingsModel::text() const
{
    return draft().value_or(savedVocabulary());
}

int MeetingSettingsModel::termCount() const
{
    return int(meeting::parseMeetingKeyterms(text()).size());
}

QString MeetingSettingsModel::countText() const
{
    return qtTrId("Settings.Meetings.Vocabulary.Count")
            .arg(termCount())
            .arg(meeting::MeetingKeytermLimits::mostSavedTerms);
}

QString MeetingSettingsModel::message() const
{
    const std::optional<meeting::MeetingKeytermIssue> issue =
            meeting::validateMeetingKeyterms(meeting::parseMeetingKeyterms(text()));
    return issue ? meeting::meetingKeytermIssueMessage(*issue) : QString();
}

// An issue comes first and leaves the status empty, since message() speaks for it; then unsaved
// edits, then a saved vocabulary.
QString MeetingSettingsModel::status() const
{
    if (!message().isEmpty())
        return {};
    if (dirty())
        return u"unsaved"_qs;
    if (!savedVocabulary().isEmpty())
        return u"saved"_qs;
    return {};
}

void MeetingSettingsModel::appear()
{
    // Seeds the draft only when there is none, so unfinished edits survive the page being shown
    // again.
    if (!draft())
        setDraft(savedVocabulary());
    refresh();
}

void MeetingSettingsModel::setText(const QString &text)
{
    if (draft() == text)
        return;
    setDraft(text);
}

void MeetingSettingsModel::save()
{
    const QStringList terms = meeting::parseMeetingKeyterms(text());
    // A returned issue means the list is not acceptable: nothing is written and the draft stays
    // for correction.
    if (meeting::validateMeetingKeyterms(terms))
        return;
    const QString joined = terms.join(u'\n');
    defaults().setValue(meetingKeytermsKey(), joined);
    // The draft takes the joined form too, so the field shows exactly what was stored, one term
    // per line.
    setDraft(joined);
}

void MeetingSettingsModel::refresh()
{
    // A probe, when set, replaces the capability check entirely.
    const bool available = m_captureProbe
            ? m_captureProbe()
            : CapabilityGate::isAvailableHere(Capability::meetingCapture);
    if (available == m_captureAvailable)
        return;
    m_captureAvailable = available;
    Q_EMIT changed();
}

} // namespace vantor::app
