/*
 * Builds the welcome greeting from the stored user name and resolves guide texts to the
 * environment's locale, so that a chosen guide prompt is sent as a chat message.
 */
#include "chat/model/DaemonChatViewModel.h"

#include "platform/Defaults.h"

namespace vantor {

QString DaemonChatViewModel::welcomeGreeting() const
{
    const QString name = defaults().string(QStringLiteral("userDisplayName")).value_or(QString());
    if (name.isEmpty())
        return qtTrId("Welcome to Vantor");
    return qtTrId("%@, Welcome to Vantor").arg(name);
}

QString DaemonChatViewModel::resolvedGuideText(const LocalizedString &text) const
{
    // An empty locale name means Qt's default locale.
    return text.resolved(m_environment.localeName.isEmpty() ? QLocale()
                                                            : QLocale(m_environment.localeName));
}

QCoro::Task<> DaemonChatViewModel::sendGuidePrompt(GuidePrompt prompt)
{
    const QString text = resolvedGuideText(prompt.prompt).trimmed();
    // A prompt of nothing but blanks starts no turn.
    if (text.isEmpty())
        co_return;
    co_await m_turnRunner->sendMessage(text);
}

} // namespace vantor
