/*
 * Turns an agent's avatar reference into either an image address or the colours and letter of a
 * drawn face. Both paths trim the text first and share the heart parser, so a reference read as a
 * palette index is not also taken for an address. The drawn face takes its palette index from the
 * heart reference, or else from a seed made of the agent's names. No call here depends on an
 * earlier one.
 */
#include "chat/model/AgentAvatar.h"

#include "cloud/records/ProfileRecords.h"
#include "design/controls/AgentAvatarPalette.h"
#include "design/controls/HeartMark.h"

#include <QRegularExpression>

namespace vantor {

namespace {

constexpr QStringView kHeartScheme = u"vantor-heart";

std::optional<QString> trimmedText(const std::optional<QString> &avatar)
{
    if (!avatar)
        return std::nullopt;
    QString text = avatar->trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// A sign and digits only; an overflow is no number.
std::optional<qint64> parseSignedDecimal(QStringView text)
{
    // The sign is set aside so that the loop can refuse every other character: "-12" passes, while
    // "1 2", "+-5" and a lone "-" do not.
    QStringView digits = text;
    if (digits.startsWith(u'+') || digits.startsWith(u'-'))
        digits = digits.mid(1);
    if (digits.isEmpty())
        return std::nullopt;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    bool ok = false;
    // A leading "+" is not taken by the conversion itself.
    const qint64 value = (text.startsWith(u'+') ? digits : text).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// The host of "<scheme>://<authority>...": the authority without user
// information and port.
std::optional<QString> heartHost(const QString &text)
{
    const QString prefix = kHeartScheme + u"://";
    if (!text.startsWith(prefix))
        return std::nullopt;
    QStringView authority = QStringView(text).mid(prefix.size());
    const qsizetype end = authority.indexOf(QRegularExpression(QStringLiteral("[/?#]")));
    if (end >= 0)
        authority = authority.left(end);
    const qsizetype at = authority.lastIndexOf(u'@');
    if (at >= 0)
        authority = authority.mid(at + 1);
    const qsizetype colon = authority.indexOf(u':');
    if (colon >= 0)
        authority = authority.left(colon);
    if (authority.isEmpty())
        return std::nullopt;
    return authority.toString();
}

} // namespace

std::optional<qint64> agentHeartAvatarIndex(const std::optional<QString> &avatar)
{
    const std::optional<QString> text = trimmedText(avatar);
    if (!text)
        return std::nullopt;
    const std::optional<QString> host = heartHost(*text);
    if (!host)
        return std::nullopt;
    return parseSignedDecimal(*host);
}

std::optional<QUrl> agentAvatarRemoteURL(const std::optional<QString> &avatar)
{
    const std::optional<QString> text = trimmedText(avatar);
    if (!text || agentHeartAvatarIndex(text))
        return std::nullopt;
    if (AvatarPreset::presetIDs().contains(*text))
        return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return std::nullopt;
    return url;
}

QString agentAvatarSeedName(const QString &name, const QString &id, const QString &displayName)
{
    for (const QString *candidate : {&name, &id, &displayName}) {
        const QString trimmed = candidate->trimmed();
        if (!trimmed.isEmpty())
            return trimmed;
    }
    return displayName;
}

AgentGeneratedAvatarStyle
agentGeneratedAvatarStyle(const DaemonChatViewModelTypes::AgentItem &agent,
                          const std::optional<QString> &avatar)
{
    if (agent.id.isEmpty())
        return {design::HeartMarkShape::brandGlow(), design::HeartMarkShape::brandContainerTint(),
                QString()};
    const QString seed = agentAvatarSeedName(agent.name, agent.id, agent.displayName);
    const std::optional<qint64> heart = agentHeartAvatarIndex(avatar);
    // A heart reference overrides the seed, so the colours stay the same when the agent is
    // renamed; the monogram still follows the display name.
    const qint64 index = heart ? *heart : design::AgentAvatarPalette::indexForSeed(seed);
    const design::AgentGradientPair pair = design::AgentAvatarPalette::pairAtIndex(index);
    const QString displayName = agent.displayName.trimmed();
    return {pair.bottom, pair.containerTint,
            design::firstUserCharacter(displayName.isEmpty() ? seed : displayName)};
}

QColor agentBlush()
{
    static const QColor color = QColor::fromRgbF(1.0f, 0.70f, 0.78f, 1.0f);
    return color;
}

} // namespace vantor
