/*
 * Builds the sample conversations shown in the connector preview, on a desktop and on a phone. A
 * fixed table holds colours and text ids per provider; constructing a scenario looks the row up
 * and translates its texts, and the model then turns the messages into list rows. The model keeps
 * one scenario at a time and replaces it whole, either when another provider is set or when the
 * application's language changes. Until a known provider has been set there is nothing to rebuild,
 * and the colour and icon fall back to transparent and an empty name.
 */
#include "app/connectors/preview/ConnectorPreviewScenario.h"

#include <QCoreApplication>
#include <QEvent>

#include <array>

namespace vantor::app {

namespace {

// The agent's name: a product word, never translated.
constexpr char16_t kAgent[] = u"Vantor";

struct Line
{
    const char *author; // nullptr: the agent
    // Must not be null: message() looks it up without the fallback that the author has.
    const char *body;
};

// The table keeps only ids: QT_TRID_NOOP marks a text for translation without translating it, so
// one constant table serves any language. The id is the English text itself, which qtTrId gives
// back when no translation is found.
struct ScenarioRow
{
    ConnectorProvider provider;
    // Fractions from 0 to 1, as QColor::fromRgbF expects them.
    double red, green, blue;
    // The rows are filled by position and these seven share one type, so swapping two of them
    // still compiles and shows the text in the wrong place.
    const char *title, *subtitle, *channel, *mobileTitle, *mobileSubtitle, *input, *mobileInput;
    // A row with fewer lines than the array holds would still compile: the rest would be null, and
    // a null author counts as the agent.
    std::array<Line, 3> desktop;
    std::array<Line, 2> phone;
};

// nullptr for LINE's channel and phone title: the contact is the agent.
const std::array<ScenarioRow, 7> kScenarios = {{
        {ConnectorProvider::slack,
         0.29,
         0.08,
         0.31,
         QT_TRID_NOOP("Slack"),
         QT_TRID_NOOP("acme-marketing"),
         QT_TRID_NOOP("#launch-room"),
         QT_TRID_NOOP("#launch-room"),
         QT_TRID_NOOP("Vantor is in this channel"),
         QT_TRID_NOOP("Message #launch-room"),
         QT_TRID_NOOP("Ask Vantor..."),
         {{{QT_TRID_NOOP("Zelka"),
            QT_TRID_NOOP("Vantor, summarize the launch blockers before standup.")},
           {nullptr,
            QT_TRID_NOOP("3 blockers: QA sign-off, JP copy, and ad budget approval. I "
                         "opened follow-ups for each owner.")},
           {QT_TRID_NOOP("Quon"), QT_TRID_NOOP("Draft the update for the exec channel.")}}},
         {{{QT_TRID_NOOP("Zelka"), QT_TRID_NOOP("Any new blockers?")},
           {nullptr, QT_TRID_NOOP("Only QA sign-off is still red. I will ping Zelka at 10:00.")}}}},
        {ConnectorProvider::line,
         0.02,
         0.72,
         0.25,
         QT_TRID_NOOP("LINE Dadeziz"),
         QT_TRID_NOOP("Personal chat"),
         nullptr,
         nullptr,
         QT_TRID_NOOP("Always-on assistant"),
         QT_TRID_NOOP("Send a message"),
         QT_TRID_NOOP("Message"),
         {{{QT_TRID_NOOP("You"), QT_TRID_NOOP("Remind me what changed in the campaign today.")},
           {nullptr, QT_TRID_NOOP("CTR improved 12%. The Osaka ad set drove most of the lift.")},
           {QT_TRID_NOOP("You"), QT_TRID_NOOP("Make a short note for tomorrow.")}}},
         {{{QT_TRID_NOOP("You"), QT_TRID_NOOP("Can you check today's numbers?")},
           {nullptr,
            QT_TRID_NOOP("Done. Revenue is ahead of plan, but cart drop-off rose "
                         "after 8 PM.")}}}},
        {ConnectorProvider::lark,
         0.16,
         0.45,
         0.9,
         QT_TRID_NOOP("Lark"),
         QT_TRID_NOOP("Growth Ops"),
         QT_TRID_NOOP("Campaign Planning"),
         QT_TRID_NOOP("Campaign Planning"),
         QT_TRID_NOOP("Mention Vantor in group chat"),
         QT_TRID_NOOP("Send to Campaign Planning"),
         QT_TRID_NOOP("Message"),
         {{{QT_TRID_NOOP("Ilvo"),
            QT_TRID_NOOP("@Vantor turn this thread into a launch checklist.")},
           {nullptr,
            QT_TRID_NOOP("Checklist created with 7 tasks. I assigned owners from the "
                         "thread and marked two risks.")},
           {QT_TRID_NOOP("Tarrin"), QT_TRID_NOOP("Add a reminder for creative review.")}}},
         {{{QT_TRID_NOOP("Ilvo"), QT_TRID_NOOP("@Vantor status?")},
           {nullptr, QT_TRID_NOOP("5 of 7 tasks are done. Creative review is next.")}}}},
        {ConnectorProvider::feishu,
         0.16,
         0.45,
         0.9,
         QT_TRID_NOOP("Feishu"),
         QT_TRID_NOOP("Product Launch"),
         QT_TRID_NOOP("Launch Daily"),
         QT_TRID_NOOP("Launch Daily"),
         QT_TRID_NOOP("Vantor bot in group"),
         QT_TRID_NOOP("Send to Launch Daily"),
         QT_TRID_NOOP("Message"),
         {{{QT_TRID_NOOP("Pavo"), QT_TRID_NOOP("@Vantor collect today's open decisions.")},
           {nullptr,
            QT_TRID_NOOP("Open decisions: pricing page copy, QA owner, and go-live "
                         "time. I can draft a decision note.")},
           {QT_TRID_NOOP("Nesh"), QT_TRID_NOOP("Please draft it.")}}},
         {{{QT_TRID_NOOP("Pavo"), QT_TRID_NOOP("@Vantor what still needs approval?")},
           {nullptr, QT_TRID_NOOP("Pricing page copy is waiting on final approval.")}}}},
        {ConnectorProvider::wecom,
         0.1,
         0.55,
         0.38,
         QT_TRID_NOOP("WeCom"),
         QT_TRID_NOOP("Customer Success"),
         QT_TRID_NOOP("VIP Accounts"),
         QT_TRID_NOOP("VIP Accounts"),
         QT_TRID_NOOP("Smart bot replies in group"),
         QT_TRID_NOOP("Send to VIP Accounts"),
         QT_TRID_NOOP("Message"),
         {{{QT_TRID_NOOP("Velda"), QT_TRID_NOOP("@Vantor summarize urgent customer escalations.")},
           {nullptr,
            QT_TRID_NOOP("Two urgent accounts need follow-up. I prepared reply drafts "
                         "and owner notes.")},
           {QT_TRID_NOOP("Brisa"), QT_TRID_NOOP("Send me the top account first.")}}},
         {{{QT_TRID_NOOP("Velda"), QT_TRID_NOOP("@Vantor any VIP risk today?")},
           {nullptr,
            QT_TRID_NOOP("One renewal risk. I flagged the account and drafted next steps.")}}}},
        {ConnectorProvider::wechat,
         0.13,
         0.72,
         0.29,
         QT_TRID_NOOP("WeChat"),
         QT_TRID_NOOP("Personal chat"),
         QT_TRID_NOOP("WeChat Wrenlet"),
         QT_TRID_NOOP("WeChat Wrenlet"),
         QT_TRID_NOOP("Direct messages wake your agent"),
         QT_TRID_NOOP("Send a message"),
         QT_TRID_NOOP("Message"),
         {{{QT_TRID_NOOP("You"),
            QT_TRID_NOOP("Draft a reply to the client about the delayed shipment.")},
           {nullptr,
            QT_TRID_NOOP("Drafted a polite update with a new delivery window and a "
                         "discount offer. Want me to send it?")},
           {QT_TRID_NOOP("You"), QT_TRID_NOOP("Yes, and remind me to follow up tomorrow.")}}},
         {{{QT_TRID_NOOP("You"), QT_TRID_NOOP("What's on my plate today?")},
           {nullptr,
            QT_TRID_NOOP("Two calls and the launch review at 3 PM. I moved the design "
                         "sync to Thursday.")}}}},
        {ConnectorProvider::teams,
         0.24,
         0.4,
         0.86,
         QT_TRID_NOOP("Microsoft Teams"),
         QT_TRID_NOOP("Engineering"),
         QT_TRID_NOOP("#project-alpha"),
         QT_TRID_NOOP("#project-alpha"),
         QT_TRID_NOOP("Vantor is in this channel"),
         QT_TRID_NOOP("Message #project-alpha"),
         QT_TRID_NOOP("Ask Vantor..."),
         {{{QT_TRID_NOOP("Halvy"), QT_TRID_NOOP("@Vantor status?")},
           {nullptr,
            QT_TRID_NOOP("3 PRs merged today. CI is green. Deployment scheduled for 5 "
                         "PM.")},
           {QT_TRID_NOOP("Tuvia"), QT_TRID_NOOP("@Vantor collect today's open decisions.")}}},
         {{{QT_TRID_NOOP("Halvy"), QT_TRID_NOOP("@Vantor status?")},
           {nullptr, QT_TRID_NOOP("All systems green. Deploy at 5 PM as planned.")}}}},
}};

// Scans the table and returns a reference into it, which stays valid as long as the program runs.
// A provider without a row would reach Q_UNREACHABLE, which is undefined behaviour, so a new
// provider that can get here needs its row first.
const ScenarioRow &rowFor(ConnectorProvider provider)
{
    for (const ScenarioRow &row : kScenarios) {
        if (row.provider == provider)
            return row;
    }
    Q_UNREACHABLE();
}

// A null id stands for the agent's name, which skips translation: LINE's channel and phone title
// both come out as "Vantor".
QString lookedUp(const char *id)
{
    return id ? qtTrId(id) : QString::fromUtf16(kAgent);
}

// The null author, not the name, decides who speaks: {nullptr, body} becomes "Vantor" with the
// agent flag set, {"Zelka", body} the translated name with the flag off.
ConnectorMessage message(const Line &line)
{
    if (!line.author)
        return {QString::fromUtf16(kAgent), qtTrId(line.body), true};
    return {qtTrId(line.author), qtTrId(line.body), false};
}

} // namespace

// Translates all texts at once, in the language installed at that moment. The object does not
// follow a later language change; it keeps its provider so that a fresh one can be built from it.
ConnectorConversationScenario::ConnectorConversationScenario(ConnectorProvider forProvider)
    : provider(forProvider)
{
    const ScenarioRow &row = rowFor(forProvider);
    // Slack's 0.29, 0.08, 0.31 give about 74, 20, 79 on the 0 to 255 scale, fully opaque.
    brandColor = QColor::fromRgbF(float(row.red), float(row.green), float(row.blue), 1.0f);
    dadezizTitle = lookedUp(row.title);
    dadezizSubtitle = lookedUp(row.subtitle);
    dadezizChannel = lookedUp(row.channel);
    mobileTitle = lookedUp(row.mobileTitle);
    mobileSubtitle = lookedUp(row.mobileSubtitle);
    dadezizInput = lookedUp(row.input);
    mobileInput = lookedUp(row.mobileInput);
    for (const Line &line : row.desktop)
        dadezizMessages.append(message(line));
    for (const Line &line : row.phone)
        mobileMessages.append(message(line));
}

// The position is the number of rows before the append, so three messages get the keys "0", "1"
// and "2". Keys are unique within one list, but the desktop and phone lists use the same ones.
QList<ConnectorMessageRow> connectorMessageRows(const QList<ConnectorMessage> &messages)
{
    QList<ConnectorMessageRow> rows;
    for (const ConnectorMessage &entry : messages)
        rows.append({.position = QString::number(rows.size()),
                     .author = entry.author,
                     .body = entry.body,
                     .isVantor = entry.isVantor,
                     .avatarLetter = connectorAvatarLetter(entry)});
    return rows;
}

// Tries the widths from the largest down, so the first that fits is the widest: 340 gives 340, 339
// gives 300.
qreal connectorPhoneWidth(qreal available)
{
    for (const qreal width : {340.0, 300.0, 260.0}) {
        if (width <= available)
            return width;
    }
    // Reached when less than 260 is available: the phone does not shrink further and is then wider
    // than the space given.
    return 260.0;
}

// The agent's letter is fixed and does not depend on its author text; a person's is cut from the
// translated name, its case unchanged, and an empty name gives an empty letter.
QString connectorAvatarLetter(const ConnectorMessage &message)
{
    if (message.isVantor)
        return QStringLiteral("V");
    if (message.author.isEmpty())
        return {};
    // The first user-perceived character, a surrogate pair kept whole.
    const qsizetype length =
            message.author.size() > 1 && message.author.at(0).isHighSurrogate() ? 2 : 1;
    return message.author.left(length);
}

// No removal is needed on destruction, since Qt drops a destroyed filter object by itself. Without
// an application object the model still works but does not follow language changes.
ConnectorPreviewModel::ConnectorPreviewModel(QObject *parent)
    : QObject(parent)
{
    // Installing or removing a translator tells the application object.
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
}

// Setting the current value again rebuilds nothing. An unknown one is ignored, so the previous
// provider and its scenario stay.
void ConnectorPreviewModel::setProvider(const QString &raw)
{
    if (raw == m_provider)
        return;
    const std::optional<ConnectorProvider> provider = connectorProviderFromRaw(raw);
    if (!provider)
        return;
    // Stored before the build, which ends by emitting scenarioChanged: listeners then already find
    // the new value.
    m_provider = raw;
    build(*provider);
}

// A filter on the application object sees the events of other objects too, and windows get a
// LanguageChange of their own. Checking the watched object keeps one language switch to one
// rebuild per event sent to the application.
bool ConnectorPreviewModel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::LanguageChange && watched == QCoreApplication::instance()
        && m_scenario)
        build(m_scenario->provider);
    // The base returns false, so the event goes on to its receiver.
    return QObject::eventFilter(watched, event);
}

// Takes the provider by value because eventFilter passes the one inside m_scenario, which emplace
// destroys before it constructs the new scenario.
void ConnectorPreviewModel::build(ConnectorProvider provider)
{
    m_scenario.emplace(provider);
    ++m_buildCount;
    m_dadezizMessages.setRows(connectorMessageRows(m_scenario->dadezizMessages));
    m_mobileMessages.setRows(connectorMessageRows(m_scenario->mobileMessages));
    // Emitted last, so that listeners find the scenario and both message lists already replaced.
    Q_EMIT scenarioChanged();
}

QColor ConnectorPreviewModel::brandColor() const
{
    return m_scenario ? m_scenario->brandColor : QColor(Qt::transparent);
}

QString ConnectorPreviewModel::iconName() const
{
    return m_scenario ? connectorIconAsset(m_scenario->provider) : QString();
}

// Depends on its argument alone, so it also answers before a scenario exists.
qreal ConnectorPreviewModel::phoneWidth(qreal available) const
{
    return connectorPhoneWidth(available);
}

} // namespace vantor::app
