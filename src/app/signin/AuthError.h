#pragma once

#include "platform/Error.h"

#include <optional>

namespace vantor::app {

// The failures of browser sign-in, its callback server and the profile-name
// change. The text is what the user reads.
class AuthError : public Error
{
public:
    enum class Case {
        profileUpdateFailed,
        invalidURL,
        apiKeyCreationFailed,
        loginConfigUnavailable,
        noAvailablePort,
        timeout,
        invalidProfileName,
        missingCredentials,
    };

    explicit AuthError(Case errorCase, std::optional<QString> message = std::nullopt)
        : Error(textFor(errorCase, message))
        , m_case(errorCase)
        , m_detail(std::move(message))
    {
    }

    Case errorCase() const { return m_case; }
    // The cloud's own message of profileUpdateFailed, when it gave one.
    const std::optional<QString> &detail() const { return m_detail; }

    static QString textFor(Case errorCase, const std::optional<QString> &message);

private:
    Case m_case;
    std::optional<QString> m_detail;
};

} // namespace vantor::app
