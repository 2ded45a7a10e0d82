#pragma once

#include "app/shell/AppSetup.h"

#include <QCoreApplication>
#include <QList>
#include <QTranslator>

namespace vantor::test {

// The application's texts in `language` for as long as this lives; at its
// end the translations it installed go again, and those there before stay.
class LanguageScope
{
public:
    explicit LanguageScope(const QString &language)
        : m_before(QCoreApplication::instance()->findChildren<QTranslator *>())
    {
        app::installTranslations(*QCoreApplication::instance(), {language});
    }
    ~LanguageScope()
    {
        for (QTranslator *t : QCoreApplication::instance()->findChildren<QTranslator *>()) {
            if (!m_before.contains(t)) {
                QCoreApplication::removeTranslator(t);
                delete t;
            }
        }
    }
    LanguageScope(const LanguageScope &) = delete;
    LanguageScope &operator=(const LanguageScope &) = delete;

private:
    QList<QTranslator *> m_before;
};

} // namespace vantor::test
