#include "app/onboarding/OnboardingSetupProfile.h"

namespace vantor::app {

OnboardingLanguage onboardingLanguage(const QStringList &preferredLanguages)
{
    for (const QString &language : preferredLanguages) {
        if (language.startsWith(u"zh"))
            return OnboardingLanguage::chinese;
        if (language.startsWith(u"ja"))
            return OnboardingLanguage::japanese;
        if (language.startsWith(u"en"))
            return OnboardingLanguage::english;
    }
    return OnboardingLanguage::english;
}

QString OnboardingSetupProfile::firstPrompt(OnboardingLanguage language) const
{
    const QString who = (roleCustom.trimmed().isEmpty() ? role : roleCustom).trimmed();
    QStringList wants = useCases;
    if (!useCasesCustom.trimmed().isEmpty())
        wants.append(useCasesCustom.trimmed());
    switch (language) {
    case OnboardingLanguage::japanese: {
        QString text = QStringLiteral("こんにちは。");
        if (!who.isEmpty())
            text += QStringLiteral("私は%1です。").arg(who);
        if (!wants.isEmpty())
            text += QStringLiteral("%1を手伝ってほしいです。")
                            .arg(wants.join(QStringLiteral("、")));
        return text + QStringLiteral("何ができるか教えてください。");
    }
    case OnboardingLanguage::chinese: {
        QString text = QStringLiteral("你好！");
        if (!who.isEmpty())
            text += QStringLiteral("我是%1。").arg(who);
        if (!wants.isEmpty())
            text += QStringLiteral("我希望你帮我%1。").arg(wants.join(QStringLiteral("、")));
        return text + QStringLiteral("请告诉我你能做些什么。");
    }
    case OnboardingLanguage::english:
        break;
    }
    QString text = QStringLiteral("Hi!");
    if (!who.isEmpty())
        text += QStringLiteral(" I work as %1.").arg(who);
    if (!wants.isEmpty())
        text += QStringLiteral(" I'd like help with %1.").arg(wants.join(QStringLiteral(", ")));
    return text + QStringLiteral(" What can you do for me?");
}

} // namespace vantor::app
