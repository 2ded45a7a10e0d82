/*
 * A clear marks the shared in-memory credentials signed out, drops both keys and removes the five
 * profile defaults, while the endpoint stays as it was.
 */
#include "app/signin/CloudCredentials.h"

#include "platform/Defaults.h"

namespace vantor::app {

void CloudCredentials::removeProfileDefaults(platform::Defaults &defaults)
{
    for (const char *key :
         {"userEmail", "userName", "userDisplayName", "userPictureURL", "userPlanTier"})
        defaults.remove(QString::fromLatin1(key));
}

StandInCloudCredentials &StandInCloudCredentials::shared()
{
    // Built on the first call; later calls get the same object.
    static StandInCloudCredentials credentials;
    return credentials;
}

void StandInCloudCredentials::clearStoredCredentials(platform::Defaults &defaults)
{
    ++clears;
    signedIn = false;
    apiKey.reset();
    configFileKey.reset();
    removeProfileDefaults(defaults);
}

} // namespace vantor::app
