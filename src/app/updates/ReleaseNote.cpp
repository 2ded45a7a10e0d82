#include "app/updates/ReleaseNote.h"

#include <QCoreApplication>

namespace vantor::app {

namespace {

QDate noteDate(int month, int day)
{
    const QDate date(2026, month, day);
    return date.isValid() ? date : QDate(1970, 1, 1);
}

QList<ReleaseNote> buildReleaseCatalog()
{
    // clang-format off
    return {
        {70, QStringLiteral("0.4.9"), noteDate(8, 24),
                {
                    //% "Stronger Episodic Memory — richer shared knowledge can fill gaps while your existing facts stay intact"
                    {QT_TRID_NOOP("WhatsNew.0_4_9.Highlight1"), "Stronger Episodic Memory — richer shared knowledge can fill gaps while your existing facts stay intact"},
                    //% "Choose Auto, OpenAI, or Qwen for realtime voice from the developer routing controls"
                    {QT_TRID_NOOP("WhatsNew.0_4_9.Highlight2"), "Choose Auto, OpenAI, or Qwen for realtime voice from the developer routing controls"},
                    //% "Voice settings now apply to the running engine immediately and no longer revive an old mini model"
                    {QT_TRID_NOOP("WhatsNew.0_4_9.Highlight3"), "Voice settings now apply to the running engine immediately and no longer revive an old mini model"},
                }},
        {69, QStringLiteral("0.4.8"), noteDate(8, 19),
                {
                    //% "Connect Gmail, Drive, Analytics, and Ads — sign in through your browser"
                    {QT_TRID_NOOP("WhatsNew.0_4_8.Highlight1"), "Connect Gmail, Drive, Analytics, and Ads — sign in through your browser"},
                    //% "Sending or replying in Gmail waits for your click — To, Cc, Bcc, subject and body are all on the card"
                    {QT_TRID_NOOP("WhatsNew.0_4_8.Highlight2"), "Sending or replying in Gmail waits for your click — To, Cc, Bcc, subject and body are all on the card"},
                    //% "Post to X from Vantor after you approve, including images"
                    {QT_TRID_NOOP("WhatsNew.0_4_8.Highlight3"), "Post to X from Vantor after you approve, including images"},
                }},
        {68, QStringLiteral("0.4.7"), noteDate(8, 18),
                {
                    //% "Select any part of a reply to ask about it — your question arrives with the passage attached"
                    {QT_TRID_NOOP("WhatsNew.0_4_7.Highlight1"), "Select any part of a reply to ask about it — your question arrives with the passage attached"},
                    //% "Open a side chat to dig into a detail — a full agent, right beside the conversation you were already having"
                    {QT_TRID_NOOP("WhatsNew.0_4_7.Highlight2"), "Open a side chat to dig into a detail — a full agent, right beside the conversation you were already having"},
                    //% "Continue any finished answer in a new chat, and take it to a different agent if you want"
                    {QT_TRID_NOOP("WhatsNew.0_4_7.Highlight3"), "Continue any finished answer in a new chat, and take it to a different agent if you want"},
                    //% "Connect Salesforce, Jira, Confluence and more — 17 services now sign in through your browser"
                    {QT_TRID_NOOP("WhatsNew.0_4_7.Highlight4"), "Connect Salesforce, Jira, Confluence and more — 17 services now sign in through your browser"},
                }},
        {67, QStringLiteral("0.4.6"), noteDate(8, 17),
                {
                    //% "Watch Vantor work — a live checklist shows each step of a long task as it finishes"
                    {QT_TRID_NOOP("WhatsNew.0_4_6.Highlight1"), "Watch Vantor work — a live checklist shows each step of a long task as it finishes"},
                    //% "Connect your X account so Vantor can read and search on your behalf — posting always waits for your click"
                    {QT_TRID_NOOP("WhatsNew.0_4_6.Highlight2"), "Connect your X account so Vantor can read and search on your behalf — posting always waits for your click"},
                    //% "Leaving a chat mid-task and coming back no longer loses the task's progress"
                    {QT_TRID_NOOP("WhatsNew.0_4_6.Highlight3"), "Leaving a chat mid-task and coming back no longer loses the task's progress"},
                }},
        {66, QStringLiteral("0.4.4"), noteDate(8, 16),
                {
                    //% "Tell Vantor how detailed you want replies — concise or thorough — for each agent"
                    {QT_TRID_NOOP("WhatsNew.0_4_4.Highlight1"), "Tell Vantor how detailed you want replies — concise or thorough — for each agent"},
                    //% "Vantor verifies an MCP server connection the moment you save it"
                    {QT_TRID_NOOP("WhatsNew.0_4_4.Highlight2"), "Vantor verifies an MCP server connection the moment you save it"},
                    //% "Safer external actions that never silently repeat after a crash, plus a smoother, resizable chat"
                    {QT_TRID_NOOP("WhatsNew.0_4_4.Highlight3"), "Safer external actions that never silently repeat after a crash, plus a smoother, resizable chat"},
                }},
        {65, QStringLiteral("0.4.3"), noteDate(8, 8),
                {
                    //% "My Memory — explore everything Vantor remembers about you as an interactive 3D map"
                    {QT_TRID_NOOP("WhatsNew.0_4_3.Highlight1"), "My Memory — explore everything Vantor remembers about you as an interactive 3D map"},
                    //% "Connect a Shopify store and let Vantor work with your products and orders"
                    {QT_TRID_NOOP("WhatsNew.0_4_3.Highlight2"), "Connect a Shopify store and let Vantor work with your products and orders"},
                    //% "A tidier sidebar — Artifacts and My Memory tuck away under More"
                    {QT_TRID_NOOP("WhatsNew.0_4_3.Highlight3"), "A tidier sidebar — Artifacts and My Memory tuck away under More"},
                    //% "A stopped task always comes back with an answer, and you can see when Vantor is tidying context"
                    {QT_TRID_NOOP("WhatsNew.0_4_3.Highlight4"), "A stopped task always comes back with an answer, and you can see when Vantor is tidying context"},
                }},
        {64, QStringLiteral("0.4.2"), noteDate(8, 6),
                {
                    //% "Long conversations stay fast — smarter context management that keeps what matters"
                    {QT_TRID_NOOP("WhatsNew.0_4_2.Highlight1"), "Long conversations stay fast — smarter context management that keeps what matters"},
                    //% "Find any meeting recording in the file manager, right from the job list"
                    {QT_TRID_NOOP("WhatsNew.0_4_2.Highlight2"), "Find any meeting recording in the file manager, right from the job list"},
                    //% "Vantor warns during recording when no speech is coming through"
                    {QT_TRID_NOOP("WhatsNew.0_4_2.Highlight3"), "Vantor warns during recording when no speech is coming through"},
                    //% "Lower memory use and smoother scrolling in long chats"
                    {QT_TRID_NOOP("WhatsNew.0_4_2.Highlight4"), "Lower memory use and smoother scrolling in long chats"},
                }},
        {63, QStringLiteral("0.4.1"), noteDate(8, 3),
                {
                    //% "Vantor suggests the right skill when a task needs one — install and continue in one tap"
                    {QT_TRID_NOOP("WhatsNew.0_4_1.Highlight1"), "Vantor suggests the right skill when a task needs one — install and continue in one tap"},
                    //% "Jump between agents with Ctrl+1–Ctrl+9; pin and collapse your favorites"
                    {QT_TRID_NOOP("WhatsNew.0_4_1.Highlight2"), "Jump between agents with Ctrl+1–Ctrl+9; pin and collapse your favorites"},
                    //% "Cleaner Settings — reorganized General and Permissions"
                    {QT_TRID_NOOP("WhatsNew.0_4_1.Highlight3"), "Cleaner Settings — reorganized General and Permissions"},
                    //% "Steadier sign-in, desktop control across display changes, and safer tool retries"
                    {QT_TRID_NOOP("WhatsNew.0_4_1.Highlight4"), "Steadier sign-in, desktop control across display changes, and safer tool retries"},
                }},
        {62, QStringLiteral("0.4.0"), noteDate(8, 1),
                {
                    //% "Vantor can now operate this computer — pause, take over, or stop anytime"
                    {QT_TRID_NOOP("WhatsNew.0_4_0.Highlight1"), "Vantor can now operate this computer — pause, take over, or stop anytime"},
                    //% "Organize chats into Projects with shared instructions and colors"
                    {QT_TRID_NOOP("WhatsNew.0_4_0.Highlight2"), "Organize chats into Projects with shared instructions and colors"},
                    //% "Agents can ask you questions — answer right from the Island"
                    {QT_TRID_NOOP("WhatsNew.0_4_0.Highlight3"), "Agents can ask you questions — answer right from the Island"},
                    //% "Faster voice replies for quick tasks, steadier meeting recording"
                    {QT_TRID_NOOP("WhatsNew.0_4_0.Highlight4"), "Faster voice replies for quick tasks, steadier meeting recording"},
                }},
        {61, QStringLiteral("0.3.5"), noteDate(7, 17),
                {
                    //% "See every agent's tasks at a glance on the redesigned Home"
                    {QT_TRID_NOOP("WhatsNew.0_3_5.Highlight1"), "See every agent's tasks at a glance on the redesigned Home"},
                    //% "Full-screen native views for Schedules, Artifacts, and MCP Servers"
                    {QT_TRID_NOOP("WhatsNew.0_3_5.Highlight2"), "Full-screen native views for Schedules, Artifacts, and MCP Servers"},
                    //% "Preview published files instantly with Quick Look"
                    {QT_TRID_NOOP("WhatsNew.0_3_5.Highlight3"), "Preview published files instantly with Quick Look"},
                    //% "Steadier voice, safer drafts, and a snappier interface"
                    {QT_TRID_NOOP("WhatsNew.0_3_5.Highlight4"), "Steadier voice, safer drafts, and a snappier interface"},
                }},
        {60, QStringLiteral("0.3.4"), noteDate(7, 16),
                {
                    //% "Set a default working folder for each agent"
                    {QT_TRID_NOOP("WhatsNew.0_3_4.Highlight1"), "Set a default working folder for each agent"},
                    //% "Sessions now open under the right agent"
                    {QT_TRID_NOOP("WhatsNew.0_3_4.Highlight2"), "Sessions now open under the right agent"},
                    //% "More resilient reconnects — no lost activity after a brief disconnect"
                    {QT_TRID_NOOP("WhatsNew.0_3_4.Highlight3"), "More resilient reconnects — no lost activity after a brief disconnect"},
                    //% "Quieter update checks with a one-click Restart"
                    {QT_TRID_NOOP("WhatsNew.0_3_4.Highlight4"), "Quieter update checks with a one-click Restart"},
                }},
    };
    // clang-format on
}

} // namespace

QString ReleaseNote::Highlight::text() const
{
    const QString translated = qtTrId(key);
    return translated == QLatin1String(key) ? QString::fromUtf8(english) : translated;
}

QStringList ReleaseNote::highlightTexts() const
{
    QStringList texts;
    texts.reserve(highlights.size());
    for (const Highlight &highlight : highlights)
        texts.append(highlight.text());
    return texts;
}

const QList<ReleaseNote> &ReleaseNote::catalog()
{
    static const QList<ReleaseNote> notes = buildReleaseCatalog();
    return notes;
}

} // namespace vantor::app
