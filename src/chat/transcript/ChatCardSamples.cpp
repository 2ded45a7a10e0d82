/*
 * Builds the sample approval and question requests as QVariantMaps and plays the engine's part for
 * the cards that show them. The constructor makes two actions and two checks. Both actions end in
 * the same coroutine, which records the request id in the shared m_answered set after a pause, and
 * both checks read that set through isAnswered. A request's id is the name it was asked for by, so
 * the name alone settles both the content and whether the request counts as answered from the
 * start.
 */
#include "chat/transcript/ChatCardSamples.h"

#include "core/Message.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>

#include <QCoroTimer>

namespace vantor {

namespace {

// Used in two ways: isAnswered looks for it in ids, and approval() and question() cut it off to
// find the sample.
const QString kAnsweredPrefix = QStringLiteral("answered-");

QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Waits a moment, as the engine would, then takes the answer.
QCoro::Task<bool> takeAfterPause(QPointer<ChatCardSamples> samples, QSet<QString> *answered,
                                 QString requestID)
{
    // The timer and the by-value id live in the coroutine's frame, so they last through the wait;
    // a reference to the caller's string could dangle by then.
    QTimer pause;
    pause.setSingleShot(true);
    pause.start(700);
    co_await pause;
    // The set belongs to the samples object, so the pointer to it may be used only once this test
    // shows that the object outlived the wait.
    if (!samples)
        co_return false;
    answered->insert(requestID);
    co_return true;
}

QuestionOption option(const QString &label, const QString &description = {},
                      std::optional<QString> preview = std::nullopt, bool recommended = false)
{
    return QuestionOption {label, description, std::move(preview), recommended};
}

} // namespace

ChatCardSamples::ChatCardSamples(QObject *parent)
    : QObject(parent)
{
    // The guarded pointer is copied into both handlers and on into the coroutine, where it turns
    // null if this object is destroyed during a pause.
    QPointer<ChatCardSamples> self(this);
    // The decision is left unnamed because it makes no difference here: a denial marks the request
    // answered just as an approval does.
    m_approvalAction = new ApprovalAction(
            [self, this](QString requestID, QString) {
                return takeAfterPause(self, &m_answered, std::move(requestID));
            },
            this);
    m_questionAction = new QuestionAction(
            [self, this](QString requestID, QString, QuestionAnswerList) {
                return takeAfterPause(self, &m_answered, std::move(requestID));
            },
            this);
    m_approvalCheck = new ApprovalResolvedCheck(
            [this](const QString &requestID) { return isAnswered(requestID); }, this);
    m_questionCheck = new QuestionResolvedCheck(
            [this](const QString &requestID) { return isAnswered(requestID); }, this);
}

bool ChatCardSamples::isAnswered(const QString &requestID) const
{
    return requestID.startsWith(kAnsweredPrefix) || m_answered.contains(requestID);
}

QVariantMap ChatCardSamples::approval(const QString &name) const
{
    const bool answered = name.startsWith(kAnsweredPrefix);
    // For "answered-email" the kind is "email", while the id set below stays "answered-email",
    // which is what lets isAnswered recognise it.
    const QString kind = answered ? name.mid(kAnsweredPrefix.size()) : name;
    ApprovalInfo info;
    info.requestID = name;
    if (kind == u"computer_use") {
        info.tool = QStringLiteral("computer_use");
        info.args = QStringLiteral("{}");
    } else if (kind == u"email") {
        info.tool = QStringLiteral("gmail_send_email");
        info.args = compact({{u"recipient_email"_qs, u"ines@example.org"_qs},
                             {u"cc"_qs, u"team@example.org"_qs},
                             {u"subject"_qs, u"Quarterly numbers"_qs},
                             {u"body"_qs, u"Hi Ines,\nthe figures are attached.\nBest"_qs}});
    } else if (kind == u"fresh") {
        info.tool = QStringLiteral("publish_to_web");
        info.args = compact({{u"path"_qs, u"~/reports/q3.html"_qs}});
        info.flags = {QString(ApprovalFlag::alwaysAllowDisabled)};
    } else {
        // An unknown name also lands here, like "described", so the result is a complete request
        // whatever the name.
        info.tool = QStringLiteral("bash");
        info.args = compact({{u"command"_qs, u"rm -rf ~/projects/site/build && npm run build"_qs},
                             {u"description"_qs, u"Rebuild the site from a clean folder"_qs}});
    }
    // The card model's info property takes the request in its JSON form, hence the conversion.
    return info.toJson().toVariantMap();
}

QVariantMap ChatCardSamples::question(const QString &name) const
{
    const bool answered = name.startsWith(kAnsweredPrefix);
    const QString kind = answered ? name.mid(kAnsweredPrefix.size()) : name;
    QuestionInfo info;
    info.requestID = name;
    // Both questions are built on each call and the kind then picks among them. The {} given as a
    // preview is an empty optional, so that option has no preview at all rather than a blank one.
    Question multi {u"sources"_qs,
                    u"Sources"_qs,
                    u"Which sources should the report draw on?"_qs,
                    true,
                    true,
                    {option(u"Sales database"_qs, u"Orders and refunds since January"_qs, {}, true),
                     option(u"Support tickets"_qs), option(u"Web analytics"_qs)}};
    Question single {u"format"_qs,
                     u"Format"_qs,
                     u"How should the summary be delivered?"_qs,
                     false,
                     true,
                     {option(u"Markdown file"_qs, u"Saved next to the data"_qs,
                             u"# Q3 summary\n- Revenue: +12 %\n- Churn: 2.1 %"_qs, true),
                      option(u"E-mail"_qs, u"Sent to you when it is ready"_qs)}};
    if (kind == u"single")
        info.questions = {single};
    else if (kind == u"pair")
        info.questions = {multi, single};
    else
        info.questions = {multi};
    return info.toJson().toVariantMap();
}

} // namespace vantor
