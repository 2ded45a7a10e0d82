/*
 * Reads the onboarding flags of an account answer, writes the questionnaire body and supplies a
 * fixed list of avatar presets. fromJson() keeps the nested and the flat flag apart, and
 * completed() picks between them afterwards. The preset list and the id set are each built on
 * first use and then shared by reference; the set is derived from the list, so the two agree.
 */
#include "cloud/records/ProfileRecords.h"

#include "cloud/records/CloudJson.h"

#include <QJsonArray>

namespace vantor {

OnboardingMeResponse OnboardingMeResponse::fromJson(const json::Reader &reader)
{
    const json::Reader r = cloud::snakeCase(reader);
    OnboardingMeResponse response;
    // A nested object without a readable "completed" throws instead of falling back to the flat
    // flag.
    if (const auto nested = r.optObject(u"onboarding"))
        response.onboarding = Onboarding {nested->boolean(u"completed")};
    response.onboardingCompleted = r.optBool(u"onboarding_completed");
    return response;
}

std::optional<bool> OnboardingMeResponse::completed() const
{
    // A nested false beats a flat true: the flat flag counts only when there is no nested object.
    if (onboarding)
        return onboarding->completed;
    return onboardingCompleted;
}

QJsonObject OnboardingUpdate::toJson() const
{
    return QJsonObject {{QStringLiteral("role"), role},
                        {QStringLiteral("role_custom"), roleCustom},
                        {QStringLiteral("use_cases"), QJsonArray::fromStringList(useCases)},
                        {QStringLiteral("use_cases_custom"), useCasesCustom},
                        {QStringLiteral("onboarding_completed"), true}};
}

AvatarPreset::AvatarPreset(QString id, QString name, QUrl url)
    : id(std::move(id))
    , name(std::move(name))
    , url(std::move(url))
{
}

const QList<AvatarPreset> &AvatarPreset::all()
{
    // Each image sits under a token of its own on the static content host.
    static const QList<AvatarPreset> presets = [] {
        // Position ties a token to its preset: the first belongs to a-01, the last to a-20. Moving
        // an entry would pair tokens with the wrong image names.
        static constexpr QStringView tokens[] = {u"TYs_Al7s6e2c5Socsm-pqBTM0dvzE7xrS4ZdpRF6weq",
                                                 u"cXkI0M2TF5rMet85y-xGImK76wPoGf5YDPUnSO6775e",
                                                 u"DSgke_1_zJPkCTAeR3ffrWeL9sc5HNNL6z_2le0TMVj",
                                                 u"6cVjcjN1L8IVtrLxdNNQ7jN7ZCL54MuWhkp5KNxWBMm",
                                                 u"4icCIz2VAtWoi6dPlkU1qcQDQDauOFNZY2EoNMTRrUk",
                                                 u"8AAm52rbL6hZvr1GsBSFnG7TOmP3s2POHRburuVGAbH",
                                                 u"aPLQ3j5_-QDizmLTgpNAdyEmQpL2PPL6La79_v6D-eD",
                                                 u"i-a_3LY03310ADdnx_2pO_KOS2XxsYJwrWRzpfpmle1",
                                                 u"fpsQ6bzxwLohuRztyKiFuohfnMXIF_SSUNN7yL0mLNU",
                                                 u"R1nvdaeMDTKxormgykuAq7ZRfqiIlu0Q8RNKxjD5PC6",
                                                 u"KgVtNbK66ADjR3VJ6cqU_d4ZxEBBI_tXUZauUvCW-FA",
                                                 u"CX08wWsMHca7_5Hg9-xgnk3CuKng6EyT24SMjbTe1AL",
                                                 u"LURaJGm_OsNuvZpv1_YlSj3UrJ4j-zAAQdfEQRSBDum",
                                                 u"H3izlg34rflHbPcpQyOmOM_Tzj0ibTc3ujOvqQEhkfE",
                                                 u"ENcLPcZ_EWp0q0OONsj5uMaYrmAaM-Hd9Mh4YCk1kwf",
                                                 u"0TI6vqihSt_QPZOaBDCfSVUoiz9Zjvbr7wNUPHuA51o",
                                                 u"73kDwZfui5hYrZ1Hzc-E6Z-rBNc6NiiA5vTvrkisnaM",
                                                 u"N8haZa28cXtIc1nrbDDY1XkD-UmVvPJEHT7fYpDZNQV",
                                                 u"2bUt6ST9poewAynSDjivZ7Sgk_gr_XAtlbD_n9q8TSO",
                                                 u"OWF3fxJFnIY_0qQqUla5e6q1InI94GcCN5k6U9KH2MW"};
        QList<AvatarPreset> list;
        // The bound must match the number of tokens: a larger one would read past the array, a
        // smaller one would drop the last presets.
        for (int n = 1; n <= 20; ++n) {
            // Two digits with a leading zero, so n = 7 gives the id "a-07", while the name below
            // is not padded and reads "Avatar 7".
            const QString id = QStringLiteral("a-%1").arg(n, 2, 10, QLatin1Char('0'));
            const QString path = QStringLiteral("/public/") + tokens[n - 1].toString() + u'/' + id
                    + QStringLiteral(".png");
            QUrl url;
            url.setScheme(QStringLiteral("https"));
            url.setHost(QStringLiteral("static.morvane.run"));
            // The path starts with a slash, as QUrl needs once a host is set. For n = 7 it is
            // "/public/", the seventh token, then "/a-07.png".
            url.setPath(path);
            list.append(AvatarPreset(id, QStringLiteral("Avatar %1").arg(n), url));
        }
        return list;
    }();
    return presets;
}

const QSet<QString> &AvatarPreset::presetIDs()
{
    static const QSet<QString> set = [] {
        QSet<QString> out;
        // Calling all() builds the list first if nothing has asked for it yet; C++ guards the
        // first run of both statics against concurrent callers.
        for (const AvatarPreset &preset : all())
            out.insert(preset.id);
        return out;
    }();
    return set;
}

} // namespace vantor
