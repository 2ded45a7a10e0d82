/*
 * Sorts what went wrong while sharing a conversation into a few cases and gives the text the user
 * sees for each. Exceptions are sorted by type, status code or network error, while a task state
 * brings only text and is sorted by the words in it. Some cases carry the original text along, but
 * localizedMessage shows it only for unknown.
 */
#include "chat/sharing/SessionShareError.h"

#include "chat/sharing/ShareTaskState.h"
#include "chat/streaming/EventTextHelpers.h"
#include "engine/records/DaemonClientError.h"

namespace vantor {

SessionShareError SessionShareError::from(const std::exception_ptr &error)
{
    // std::rethrow_exception must not be given a null pointer, so this test comes first.
    if (!error)
        return unknown({});
    try {
        // Rethrowing is the way to reach the exception inside the pointer. It is caught by
        // reference, which keeps its real type for the dynamic casts in the other overload.
        std::rethrow_exception(error);
    } catch (const std::exception &failure) {
        return from(failure);
    } catch (...) {
        return unknown({});
    }
}

SessionShareError SessionShareError::from(const std::exception &error)
{
    // An engine error of another case skips the status switch and goes on to the tests below.
    if (const auto *engine = dynamic_cast<const DaemonClientError *>(&error);
        engine && engine->errorCase() == DaemonClientError::Case::serverError) {
        const QString &message = engine->text();
        switch (engine->status()) {
        case 401:
            return of(Case::authFailed);
        case 404:
            return of(Case::notFound);
        case 413:
            return of(Case::tooLarge);
        // A 503 can mean two things, and the message decides: "Sharing is Disabled" gives
        // cloudNotConfigured, "overloaded" gives transient. Lower-casing makes the match
        // independent of case.
        case 503: {
            const QString lower = message.toLower();
            if (lower.contains(u"not configured") || lower.contains(u"disabled"))
                return of(Case::cloudNotConfigured);
            return transient(message);
        }
        case 500:
        case 502:
        case 504:
            return transient(message);
        default:
            return unknown(message);
        }
    }
    if (const auto *transport = dynamic_cast<const DaemonTransportError *>(&error)) {
        switch (transport->networkError()) {
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::TimeoutError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::TemporaryNetworkFailureError:
            return of(Case::daemonOffline);
        default:
            // A network error not listed above still counts as offline if the transport error
            // itself reports a timeout or an unreachable engine.
            if (transport->isTimeout() || transport->isEngineUnreachable())
                return of(Case::daemonOffline);
            break;
        }
    }
    return unknown(describeError(error));
}

SessionShareError SessionShareError::fromTaskState(const ShareTaskState &state)
{
    const QString text = state.error.value_or(QString());
    const QString lower = text.toLower();
    const auto holds = [&](std::initializer_list<QStringView> words) {
        return std::any_of(words.begin(), words.end(),
                           [&](QStringView word) { return lower.contains(word); });
    };
    // The first match wins, so the order of these tests matters: "not found (401)" gives
    // authFailed, because the 401 is looked for before "not found". The words must be lower-case,
    // as they are compared with lowered text.
    if (holds({u"not configured", u"disabled"}))
        return of(Case::cloudNotConfigured);
    if (holds({u"unauthorized", u"401", u"auth"}))
        return of(Case::authFailed);
    if (holds({u"too large", u"413"}))
        return of(Case::tooLarge);
    if (holds({u"not found", u"404"}))
        return of(Case::notFound);
    // Text that matches nothing is treated as transient here, while the exception path makes
    // unrecognized errors unknown.
    if (!text.isEmpty())
        return transient(text);
    // With no text at all, the transient message serves as the detail, so that the format for
    // unknown has something to fill in.
    return unknown(of(Case::transient).localizedMessage());
}

QString SessionShareError::localizedMessage() const
{
    using T = EventTextHelpers;
    // There is no default, so compilers can warn when a new case is left out. Transient leaves the
    // switch for the closing return, which shows a fixed text and not the stored one.
    switch (m_case) {
    case Case::transient:
        break;
    case Case::unknown:
        // The stored text replaces %@: with the English format, "timed out" gives "Sharing failed:
        // timed out".
        return T::formatTemplate(T::localized("Session.Share.Error.Format", u"Sharing failed: %@"),
                                 m_text);
    case Case::cloudNotConfigured:
        return T::localized("Session.Share.Error.CloudNotConfigured",
                            u"Sharing is not set up for this account.");
    case Case::authFailed:
        return T::localized("Session.Share.Error.AuthFailed",
                            u"Sign in again to share this conversation.");
    case Case::notFound:
        return T::localized("Session.Share.Error.NotFound",
                            u"This conversation could not be found.");
    case Case::tooLarge:
        return T::localized("Session.Share.Error.TooLarge",
                            u"This conversation is too large to share.");
    case Case::daemonOffline:
        return T::localized("Session.Share.Error.DaemonOffline",
                            u"The engine is not running. Start it and try again.");
    case Case::daemonRestart:
        return T::localized("Session.Share.Error.DaemonRestart",
                            u"The engine restarted while sharing. Please try again.");
    }
    return T::localized("Session.Share.Error.Transient",
                        u"Sharing failed for a moment. Please try again.");
}

} // namespace vantor
