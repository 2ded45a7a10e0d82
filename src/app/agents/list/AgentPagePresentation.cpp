/*
 * Works out the texts, counts and sizes the agents page shows. The rules sit in free functions
 * that work on plain C++ values; the AgentPresentation methods wrap them for QML, converting
 * variants first and translating ids where a view needs finished text. Functions ending in ID
 * return a translation id, or an empty string for nothing to show, and leave the lookup to the
 * caller. Since these ids are looked up at run time, a new one also belongs in the list for the
 * translation tools.
 */
#include "app/agents/list/AgentPagePresentation.h"

#include "app/agents/list/AgentSplitView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMetaObject>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace vantor::app::AgentPagePresentation {

namespace {

// The ids looked up at run time, for the translation tools.
[[maybe_unused]] const char *const lookedUpIDs[] = {
        QT_TRID_NOOP("General Agent"),
        QT_TRID_NOOP("Customized"),
        QT_TRID_NOOP("Builtin"),
        QT_TRID_NOOP("Custom"),
        QT_TRID_NOOP("Reset to Default"),
        QT_TRID_NOOP("Delete"),
        QT_TRID_NOOP("Agent.Bubble.Profile"),
        QT_TRID_NOOP("Agent.Bubble.StarterPrompts"),
        QT_TRID_NOOP("Agent.Bubble.Chat"),
};

// The text's grapheme boundaries after the first `count` characters, or
// none when it has no more than that.
std::optional<qsizetype> boundaryAfter(const QString &text, qsizetype count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype seen = 0;
    while (finder.toNextBoundary() != -1) {
        ++seen;
        // A boundary at the very end means nothing follows, so there is no cut: "abcd" gives 3 for
        // a count of 3 and none for 4. A count of 0 is never met, as counting starts at 1, so
        // callers handle it themselves.
        if (seen == count)
            return finder.position() < text.size() ? std::optional(finder.position())
                                                   : std::nullopt;
    }
    return std::nullopt;
}

} // namespace

QString kindLabelID(const AgentItem &agent)
{
    if (agent.id.isEmpty())
        return QStringLiteral("General Agent");
    // The override is tested before the built-in flag because an agent can carry both, and then it
    // has to read as customized.
    if (agent.isOverride)
        return QStringLiteral("Customized");
    if (agent.isBuiltin)
        return QStringLiteral("Builtin");
    return QStringLiteral("Custom");
}

QString badgeID(const AgentItem &agent)
{
    // Takes its id from kindLabelID so that badge and label agree; a plain custom agent gets no
    // badge.
    if (agent.id.isEmpty() || agent.isOverride || agent.isBuiltin)
        return kindLabelID(agent);
    return {};
}

QString removalLabelID(const AgentItem &agent)
{
    // The default agent and an untouched built-in one can't be removed. An overridden agent offers
    // a reset, and what remains is a custom agent that can be deleted.
    if (agent.id.isEmpty() || (agent.isBuiltin && !agent.isOverride))
        return {};
    return agent.isOverride ? QStringLiteral("Reset to Default") : QStringLiteral("Delete");
}

RowCounts rowCounts(const AgentItem &agent, const std::optional<AgentDefaultCapacity> &capacity)
{
    // The capacity counts only for the default agent, known by its empty id; until it is loaded,
    // that row shows the default counts.
    if (!agent.id.isEmpty())
        return {agent.skillCount, agent.commandCount, agent.hasMemory};
    if (capacity)
        return {capacity->skills, capacity->commands, capacity->hasMemory};
    return {};
}

bool showsNoMatches(const QString &searchText, qsizetype entryCount)
{
    // An empty list under a blank search is simply empty, not a search without matches.
    return entryCount == 0 && !isBlank(searchText);
}

qsizetype characterCount(const QString &text)
{
    // Counts what a reader sees as characters, not UTF-16 units: a flag emoji takes four units but
    // counts as one.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

QString previewText(const QString &text, qsizetype limit)
{
    // Not the conversation's "Empty", which reads as a chat without messages.
    if (isBlank(text))
        //: The preview of a blank text on an agent's page, e.g. its memory.
        //% "Empty"
        return qtTrId("Agent.Preview.Empty");
    // No cut means either that the text fits or that the limit is zero or less; the test below
    // tells these apart, and only a text that fits is returned whole.
    const std::optional<qsizetype> cut = boundaryAfter(text, std::max<qsizetype>(limit, 0));
    if (!cut && limit > 0)
        return text;
    // Trimming drops a space left at the cut: "ab cd" with a limit of 3 gives "ab", then a line
    // break and the dots. With a limit of 0 nothing but the line break and the dots remains.
    return text.left(cut.value_or(0)).trimmed() + u"\n..."_qs;
}

bool isCut(const QString &text, qsizetype limit)
{
    // The order of tests follows previewText, so this is true just when the preview ends in dots;
    // a change to one has to be made in both.
    if (isBlank(text))
        return false;
    return limit <= 0 ? !text.isEmpty() : boundaryAfter(text, limit).has_value();
}

QString modelTierText(const QString &tier)
{
    if (tier.isEmpty())
        return qtTrId("Inherit global default");
    if (tier == u"medium")
        return QStringLiteral("Medium");
    if (tier == u"large")
        return QStringLiteral("Large");
    // An unknown tier is shown as it came, though normalizedModelTier has already emptied such
    // values in a snapshot.
    return tier;
}

QString replyLanguageText(const std::optional<QString> &language)
{
    // None and empty are separate choices: the first takes the global default, the second follows
    // the user.
    if (!language)
        return qtTrId("Inherit global default");
    if (language->isEmpty())
        return qtTrId("Follow user's language");
    return *language;
}

QString approvalText(const QString &modeName)
{
    if (modeName == u"alwaysApprove")
        return qtTrId("Always approve");
    if (modeName == u"alwaysAsk")
        return qtTrId("Always ask");
    // Reached for "inherit" and for any name not known above.
    return qtTrId("Inherit");
}

QString commandsText(const QStringList &names)
{
    if (names.isEmpty())
        return qtTrId("None");
    QStringList shown;
    shown.reserve(names.size());
    // The names "plan" and "test" become "/plan, /test".
    for (const QString &name : names)
        shown.append(u'/' + name);
    return shown.join(u", "_qs);
}

double mainSectionMaxWidth(double panelWidth)
{
    // A panel of 864 gives 800 * 0.8 = 640; one of 480 would give 332.8 and is raised to 360, so a
    // narrow panel can be smaller than this width.
    return std::max(360.0, (panelWidth - 64) * 0.8);
}

double bubbleBaseSize(double avatarSize)
{
    // An avatar of 250 gives 15.5; one of 200 would give 12.4 and is raised to 14, and one of 300
    // would give 18.6 and is held at 18.
    return std::clamp(avatarSize * 0.062, 14.0, 18.0);
}

double bubbleMaxWidth(double avatarSize, double panelWidth)
{
    // The room from the avatar's edge to the panel's edge, less 25, held at 0 when the avatar
    // fills the panel. For an avatar of 182 in a panel of 480 this is 240 - 91 - 25 = 124, and
    // with the guide of 56 the bubble may be 180 wide.
    const double reach = std::max(0.0, panelWidth / 2 - avatarSize / 2 - 25);
    return std::max(140.0, std::min(320.0, bubbleTrailingGuide(avatarSize) + reach));
}

double bubbleTrailingGuide(double avatarSize)
{
    return (avatarSize + 18) * 0.28;
}

QString bubbleMessageID(const QString &hint)
{
    // The names are those AgentDetailPaneState::hoveredHintName returns; its empty name for no
    // hint gives no message.
    if (hint == u"profile")
        return QStringLiteral("Agent.Bubble.Profile");
    if (hint == u"starterPrompts")
        return QStringLiteral("Agent.Bubble.StarterPrompts");
    if (hint == u"chat")
        return QStringLiteral("Agent.Bubble.Chat");
    return {};
}

QString workforceTooltip(const AgentWorkforceSummary &summary)
{
    // Each arg fills the lowest numbered marker left in the translated text, so the order of these
    // calls decides which count goes where.
    return qtTrId("Customize.WorkforceSummary")
            .arg(summary.officialAgents)
            .arg(summary.customAgents)
            .arg(summary.agentsWithMemory);
}

} // namespace vantor::app::AgentPagePresentation

namespace vantor::app {

namespace P = AgentPagePresentation;

namespace {

std::optional<AgentDefaultCapacity> capacityFromVariant(const QVariant &value)
{
    // Keeps a capacity that isn't there apart from one with zero counts. In a map that is there, a
    // missing key reads as 0 or false.
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    const QVariantMap map = value.toMap();
    return AgentDefaultCapacity {map.value(u"skills"_qs).toLongLong(),
                                 map.value(u"commands"_qs).toLongLong(),
                                 map.value(u"hasMemory"_qs).toBool()};
}

} // namespace

QString AgentPresentation::kindLabel(const QVariant &agent) const
{
    return qtTrId(P::kindLabelID(AgentSplitView::agentFromVariant(agent)).toUtf8().constData());
}

QString AgentPresentation::badgeID(const QVariant &agent) const
{
    return P::badgeID(AgentSplitView::agentFromVariant(agent));
}

QString AgentPresentation::removalLabel(const QVariant &agent) const
{
    const QString id = P::removalLabelID(AgentSplitView::agentFromVariant(agent));
    return id.isEmpty() ? QString() : qtTrId(id.toUtf8().constData());
}

QVariantMap AgentPresentation::rowCounts(const QVariant &agent, const QVariant &capacity) const
{
    const P::RowCounts counts =
            P::rowCounts(AgentSplitView::agentFromVariant(agent), capacityFromVariant(capacity));
    // The views read the counts by these keys, the same ones capacityFromVariant expects.
    return {{u"skills"_qs, counts.skills},
            {u"commands"_qs, counts.commands},
            {u"hasMemory"_qs, counts.hasMemory}};
}

bool AgentPresentation::showsNoMatches(const QString &searchText, int entryCount) const
{
    return P::showsNoMatches(searchText, entryCount);
}

bool AgentPresentation::isBlank(const QString &text) const
{
    return P::isBlank(text);
}

QString AgentPresentation::previewText(const QString &text, int limit) const
{
    return P::previewText(text, limit);
}

bool AgentPresentation::isCut(const QString &text, int limit) const
{
    return P::isCut(text, limit);
}

QString AgentPresentation::modelTierText(const QString &tier) const
{
    return P::modelTierText(tier);
}

QString AgentPresentation::replyLanguageText(const QVariant &language) const
{
    // A null value from QML becomes none, while an empty string is kept, as the two give different
    // texts.
    return P::replyLanguageText(language.isNull() || !language.isValid()
                                        ? std::nullopt
                                        : std::optional(language.toString()));
}

QString AgentPresentation::approvalText(const QString &modeName) const
{
    return P::approvalText(modeName);
}

QString AgentPresentation::commandsText(const QStringList &names) const
{
    return P::commandsText(names);
}

double AgentPresentation::mainSectionMaxWidth(double panelWidth) const
{
    return P::mainSectionMaxWidth(panelWidth);
}

double AgentPresentation::bubbleBaseSize(double avatarSize) const
{
    return P::bubbleBaseSize(avatarSize);
}

double AgentPresentation::bubbleMaxWidth(double avatarSize, double panelWidth) const
{
    return P::bubbleMaxWidth(avatarSize, panelWidth);
}

double AgentPresentation::bubbleTrailingGuide(double avatarSize) const
{
    return P::bubbleTrailingGuide(avatarSize);
}

QString AgentPresentation::bubbleMessage(const QString &hint) const
{
    const QString id = P::bubbleMessageID(hint);
    // Without a hint the id is empty, and the bubble gets an empty text instead of a lookup.
    return id.isEmpty() ? QString() : qtTrId(id.toUtf8().constData());
}

QString AgentPresentation::workforceTooltip(const AgentWorkforceSummary &summary) const
{
    return P::workforceTooltip(summary);
}

void AgentPresentation::copyToClipboard(const QString &text, QObject *toast) const
{
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        // Clears first for the same reason as AgentDetailPaneState::copyToClipboard.
        clipboard->clear();
        clipboard->setText(text);
    }
    // The toast is optional and is called by name, so any object passed in needs an invokable show
    // that takes one QString.
    if (toast)
        QMetaObject::invokeMethod(toast, "show", Q_ARG(QString, qtTrId("Copied to clipboard")));
}

} // namespace vantor::app
