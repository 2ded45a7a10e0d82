// The cloud's messaging-channel answers as the channel calls read them.
// Input: one byte choosing the answer, then its body.
//
// Checked: a body that does not read fails with the reader's typed error
// only; read records hold what their types promise (ids, valid dates, known
// status words); each record written and read again writes the same text;
// the computed labels never come out empty while their fallback is not.
#include "FuzzInput.h"

#include "cloud/records/ChannelRecords.h"
#include "cloud/records/CloudJson.h"

#include <QJsonDocument>

namespace {

using namespace vantor;

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// T needs a toJson and a static fromJson. The comparison starts from the record's own text, not
// from the body, so whatever the first reading drops or normalises does not count as a change.
template<typename T>
void expectStableWrite(const T &record)
{
    const QByteArray once = compact(record.toJson());
    // This inner try must stay: a DecodeError leaving here would reach the catch in answer, which
    // would take it for a body that does not read.
    try {
        if (compact(T::fromJson(json::parseObject(once)).toJson()) != once)
            __builtin_trap();
    } catch (const json::DecodeError &) {
        __builtin_trap(); // the record's own text does not read
    }
}

// A failed check ends the process through __builtin_trap. Unlike an exception, no catch block can
// swallow it.
void checkId(const QUuid &id)
{
    if (id.isNull())
        __builtin_trap();
}

void checkDates(const QDateTime &created, const QDateTime &updated)
{
    if (!created.isValid() || !updated.isValid())
        __builtin_trap();
}

// An empty label passes when the fallback is empty too, since there was nothing to fall back on.
void checkLabel(const QString &label, const QString &fallback)
{
    if (label.isEmpty() && !fallback.isEmpty())
        __builtin_trap();
}

// T cannot be deduced and is named at the call; Check comes from the lambda. An empty list passes
// without a check.
template<typename T, typename Check>
void eachOf(const QByteArray &body, Check check)
{
    for (const T &record : T::listFromJson(body)) {
        checkId(record.id);
        check(record);
        expectStableWrite(record);
    }
}

// The remainder maps every byte to a case: 24 gives 0, and 23 gives 11, the one value left to
// default. Changing the number of cases shifts what existing inputs select.
void answer(uint8_t choice, const QByteArray &body)
{
    try {
        switch (choice % 12) {
        case 0:
            // Nothing beyond the id and the stable write is checked for this type, hence the empty
            // lambda.
            eachOf<ChannelMapping>(body, [](const ChannelMapping &) {});
            break;
        case 1:
            eachOf<SlackWorkspace>(
                    body, [](const SlackWorkspace &w) { checkDates(w.createdAt, w.updatedAt); });
            break;
        case 2:
            eachOf<FeishuInstall>(body, [](const FeishuInstall &i) {
                checkDates(i.createdAt, i.updatedAt);
                (void)i.isLarkInternational();
            });
            break;
        case 3:
            eachOf<FeishuAppInstall>(body, [](const FeishuAppInstall &i) {
                checkDates(i.createdAt, i.updatedAt);
                checkLabel(i.displayLabel(), i.appId);
            });
            break;
        case 4:
            eachOf<TeamsInstall>(body, [](const TeamsInstall &i) {
                checkDates(i.createdAt, i.updatedAt);
                checkLabel(i.displayLabel(), i.appId);
            });
            break;
        case 5:
            eachOf<WeChatInstall>(body, [](const WeChatInstall &i) {
                checkDates(i.createdAt, i.updatedAt);
                checkLabel(i.displayLabel(), i.ilinkBotID);
                // Turning the status into its raw value and back must give the same status.
                if (weChatSubscriberStatusFromRaw(rawValue(i.subscriberStatus))
                    != i.subscriberStatus)
                    __builtin_trap();
            });
            break;
        case 6:
            eachOf<WeComInstall>(body, [](const WeComInstall &i) {
                checkDates(i.createdAt, i.updatedAt);
                checkLabel(i.displayLabel(), i.botId);
                if (weComSubscriberStatusFromRaw(rawValue(i.subscriberStatus))
                    != i.subscriberStatus)
                    __builtin_trap();
            });
            break;
        // Both types read the same body in turn. When the first throws, the second is not tried.
        case 7:
            (void)SlackChannelsResponse::fromJson(cloud::readObject(body));
            (void)FeishuChatsResponse::fromJson(cloud::readObject(body));
            break;
        case 8: {
            const LineLinkStatus link = LineLinkStatus::fromJson(cloud::readObject(body));
            // A missing date is allowed; one that is present must be valid.
            if (link.linkedAt && !link.linkedAt->isValid())
                __builtin_trap();
            expectStableWrite(link);
            break;
        }
        case 9:
            expectStableWrite(LinePairResponse::fromJson(cloud::readObject(body)));
            expectStableWrite(TeamsBindingCode::fromJson(cloud::readObject(body)));
            break;
        case 10: {
            const WeChatQRWaitResponse wait =
                    WeChatQRWaitResponse::fromJson(cloud::readObject(body));
            // The three states exclude each other, but none of them may hold. A wait both scanned
            // and confirmed would sum to 2 and trap.
            if (int(wait.isConfirmed()) + int(wait.isExpired()) + int(wait.isScanned()) > 1)
                __builtin_trap();
            expectStableWrite(wait);
            (void)WeChatQRStartResponse::fromJson(cloud::readObject(body));
            break;
        }
        default: {
            const WeComInstallResponse weCom =
                    WeComInstallResponse::fromJson(cloud::readObject(body));
            // This answer is a single object, so it does not pass through eachOf and its id is
            // checked here.
            checkId(weCom.channelId);
            expectStableWrite(weCom);
            expectStableWrite(FeishuAppInstallResponse::fromJson(cloud::readObject(body)));
        }
        }
    } catch (const json::DecodeError &) {
        // The call fails with the reader's typed error.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Without a first byte there is no choice to read, and size - 1 would wrap round to a huge
    // length.
    if (size == 0)
        return 0;
    // One byte alone is valid input and gives an empty body. Exceptions other than DecodeError are
    // not caught in answer, so they end the run as a finding.
    answer(data[0], vantor::fuzz::bytes(data + 1, size - 1));
    return 0;
}
