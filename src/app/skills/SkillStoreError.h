#pragma once

#include <QString>

namespace vantor::app {

// Why an install from the marketplace or the official skills failed, from
// the engine's status; shown through its message.
struct SkillStoreError
{
    enum class Case {
        other,
        invalidName,
        securityBlocked,
        notInCatalog,
        malformed,
        internalError,
        upstreamFailure,
        registryOffline
    };

    Case errorCase = Case::other;
    // other: the text shown as it is.
    QString text;

    static SkillStoreError other(QString text) { return {Case::other, std::move(text)}; }
    // 400, 403, 404, 422, 500, 502 and 503 have cases of their own; any other
    // status is `other` with the engine's message.
    static SkillStoreError fromStatus(int status, const QString &message);
    // The toast key of a case; empty for `other`.
    static QByteArray toastKey(Case errorCase);
    // `other`'s text, else the localized text of the case's toast key.
    QString message() const;

    bool operator==(const SkillStoreError &other) const
    {
        return errorCase == other.errorCase && (errorCase != Case::other || text == other.text);
    }
};

} // namespace vantor::app
