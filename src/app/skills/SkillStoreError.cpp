/*
 * Turns an HTTP status into an error case and that case into text for the user. Known statuses
 * drop the given message in favour of a translated one; an unlisted status passes it on to other.
 */
#include "app/skills/SkillStoreError.h"

#include <QByteArray>

namespace vantor::app {

SkillStoreError SkillStoreError::fromStatus(int status, const QString &message)
{
    switch (status) {
    case 400:
        return {Case::invalidName, {}};
    case 403:
        return {Case::securityBlocked, {}};
    case 404:
        return {Case::notInCatalog, {}};
    case 422:
        return {Case::malformed, {}};
    case 500:
        return {Case::internalError, {}};
    case 502:
        return {Case::upstreamFailure, {}};
    case 503:
        return {Case::registryOffline, {}};
    default:
        return other(message);
    }
}

QByteArray SkillStoreError::toastKey(Case errorCase)
{
    switch (errorCase) {
    // No key exists for this case, because its text comes from the error itself.
    case Case::other:
        return {};
    case Case::invalidName:
        return "Skills.Toast.Error.InvalidName";
    case Case::securityBlocked:
        return "Skills.Toast.Error.SecurityBlocked";
    case Case::notInCatalog:
        return "Skills.Toast.Error.NotInCatalog";
    case Case::malformed:
        return "Skills.Toast.Error.Malformed";
    case Case::internalError:
        return "Skills.Toast.Error.InternalError";
    case Case::upstreamFailure:
        return "Skills.Toast.Error.UpstreamFailure";
    case Case::registryOffline:
        return "Skills.Toast.Error.RegistryOffline";
    }
    return {};
}

QString SkillStoreError::message() const
{
    // Must come before the lookup, as toastKey returns an empty key for this case.
    if (errorCase == Case::other)
        return text;
    // The temporary key lives until the whole expression ends, so the pointer stays valid during
    // the translation.
    return qtTrId(toastKey(errorCase).constData());
}

} // namespace vantor::app
