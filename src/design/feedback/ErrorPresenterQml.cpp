/*
 * Forwards QML calls to ErrorPresenter and turns its results into types QML can read, such as a
 * string or a map.
 */
#include "design/feedback/ErrorPresenterQml.h"

#include "design/feedback/ErrorPresenter.h"

namespace vantor::design {

QString ErrorPresenterQml::currentLanguage() const
{
    return ErrorPresenter::currentLanguage();
}

QString ErrorPresenterQml::localized(const QString &key) const
{
    return ErrorPresenter::localized(key);
}

QString ErrorPresenterQml::actionTitle(const QString &rawAction) const
{
    // A raw value that names no known action is returned unchanged, so the caller still has
    // something to show.
    const auto action = recoveryActionFromRawValue(rawAction);
    return action ? localizedTitle(*action) : rawAction;
}

QString ErrorPresenterQml::hideDetailsTitle() const
{
    const QString language = ErrorPresenter::currentLanguage();
    if (language == u"zh-Hans")
        return u"隐藏详情"_qs;
    if (language == u"ja")
        return u"詳細を隠す"_qs;
    return u"Hide details"_qs;
}

QVariantMap ErrorPresenterQml::present(const QString &rawText) const
{
    const PresentedError presented = ErrorPresenter::present(rawText);
    // All four keys are present in every result; an error without an action carries an empty
    // string under "action".
    return {
            {u"title"_qs, presented.title},
            {u"action"_qs, presented.action ? rawValue(*presented.action) : QString()},
            {u"originalText"_qs, presented.originalText},
            {u"classKey"_qs, presented.classKey},
    };
}

} // namespace vantor::design
