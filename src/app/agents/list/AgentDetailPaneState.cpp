/*
 * Holds the detail pane's view state and reports each change to the views through a signal. The
 * setters compare first and stay silent when nothing changes, which keeps bindings from running
 * again for nothing; showFullText is the exception, as a new payload has its own id. Mode changes
 * pass through setMode, whether they come from a toggle or from a new snapshot id. The Value and
 * Name getters turn the optionals and enums into forms QML can read.
 */
#include "app/agents/list/AgentDetailPaneState.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

namespace vantor::app {

AgentDetailPaneState::AgentDetailPaneState(QObject *parent)
    : QObject(parent)
{
}

void AgentDetailPaneState::setMode(Mode mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    emit modeChanged();
}

void AgentDetailPaneState::setPanelWidth(double width)
{
    // qFuzzyCompare is relative and useless when one side is 0, so both sides are raised by 1; a
    // width of 0 then compares properly.
    if (qFuzzyCompare(m_panelWidth + 1, width + 1))
        return;
    m_panelWidth = width;
    emit panelWidthChanged();
}

void AgentDetailPaneState::setSnapshotID(std::optional<QString> id)
{
    if (m_snapshotID == id)
        return;
    m_snapshotID = std::move(id);
    // The new id is stored before this call, so a modeChanged handler reads it already, and a
    // snapshotIDChanged handler finds the pane on its main face.
    setMode(Mode::main);
    emit snapshotIDChanged();
}

void AgentDetailPaneState::toggleExamples()
{
    setMode(m_mode == Mode::examples ? Mode::main : Mode::examples);
}

void AgentDetailPaneState::toggleConfiguration()
{
    setMode(m_mode == Mode::configuration ? Mode::main : Mode::configuration);
}

void AgentDetailPaneState::updateHoveredHint(DetailHint hint, bool inside)
{
    // When the pointer enters chat before it leaves profile, chat is set first; the late leave of
    // profile no longer matches and changes nothing.
    std::optional<DetailHint> next = m_hoveredHint;
    if (inside)
        next = hint;
    else if (m_hoveredHint == hint)
        next.reset();
    if (next == m_hoveredHint)
        return;
    m_hoveredHint = next;
    emit hoveredHintChanged();
}

void AgentDetailPaneState::updateHoveredHintNamed(const QString &hint, bool inside)
{
    // An unknown name matches no branch and leaves the hint as it is.
    if (hint == u"profile")
        updateHoveredHint(DetailHint::profile, inside);
    else if (hint == u"starterPrompts")
        updateHoveredHint(DetailHint::starterPrompts, inside);
    else if (hint == u"chat")
        updateHoveredHint(DetailHint::chat, inside);
}

QString AgentDetailPaneState::modeName() const
{
    switch (m_mode) {
    case Mode::examples:
        return QStringLiteral("examples");
    case Mode::configuration:
        return QStringLiteral("configuration");
    case Mode::main:
        break;
    }
    return QStringLiteral("main");
}

QString AgentDetailPaneState::hoveredHintName() const
{
    if (!m_hoveredHint)
        return {};
    switch (*m_hoveredHint) {
    case DetailHint::profile:
        return QStringLiteral("profile");
    case DetailHint::starterPrompts:
        return QStringLiteral("starterPrompts");
    case DetailHint::chat:
        break;
    }
    return QStringLiteral("chat");
}

void AgentDetailPaneState::showFullText(const QString &title, const QString &text)
{
    m_fullTextPayload = AgentFullTextPayload {QUuid::createUuid(), title, text};
    emit fullTextPayloadChanged();
}

void AgentDetailPaneState::dismissFullText()
{
    if (!m_fullTextPayload)
        return;
    m_fullTextPayload.reset();
    emit fullTextPayloadChanged();
}

void AgentDetailPaneState::copyToClipboard(const QString &text) const
{
    // Whatever the clipboard held goes first, so only the plain text stays.
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(text);
    }
}

double AgentDetailPaneState::thoughtBubbleTrailingGuide(double avatarSize)
{
    // An avatar of 182 gives 0.28 * 200 = 56. AgentPagePresentation::bubbleTrailingGuide uses the
    // same formula, so the two have to change together.
    return 0.28 * (avatarSize + 18);
}

QVariant AgentDetailPaneState::hoveredHintValue() const
{
    return m_hoveredHint ? QVariant::fromValue(*m_hoveredHint) : QVariant();
}

QVariant AgentDetailPaneState::fullTextPayloadValue() const
{
    if (!m_fullTextPayload)
        return QVariant();
    return QVariantMap {
            {QStringLiteral("id"), m_fullTextPayload->id.toString(QUuid::WithoutBraces).toUpper()},
            {QStringLiteral("title"), m_fullTextPayload->title},
            {QStringLiteral("text"), m_fullTextPayload->text}};
}

QVariant AgentDetailPaneState::snapshotIDValue() const
{
    return m_snapshotID ? QVariant(*m_snapshotID) : QVariant();
}

void AgentDetailPaneState::setSnapshotIDValue(const QVariant &value)
{
    // An empty string is still an id, that of the default agent; only a null or invalid value
    // means that no snapshot is shown.
    setSnapshotID(value.isNull() || !value.isValid() ? std::nullopt
                                                     : std::optional(value.toString()));
}

const AgentCreateSheetGrid &AgentCreateSheetGrid::shared()
{
    static const AgentCreateSheetGrid grid;
    return grid;
}

double AgentCreateSheetGrid::columnWidth(double width) const
{
    // With two columns 8 apart, a width of 408 leaves 400, so 200 each. A width of 20 leaves 12,
    // and the minimum lifts 6 to 10, so the columns then need more than the given width.
    const double room = width - columnSpacing * (columns - 1);
    double each = std::max(minimumColumnWidth, room / columns);
    if (maximumColumnWidth)
        each = std::min(each, *maximumColumnWidth);
    return each;
}

} // namespace vantor::app
