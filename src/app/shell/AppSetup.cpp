/*
 * Settles what the process must fix before its first window: identity, graphics backend, quit
 * policy, language and formats. The web view preparation comes before the application object, the
 * renderer choice after it. Language passes through a chain: the stored setting becomes an
 * override, the override or the desktop's list picks the translation tables, and the language code
 * that comes back picks the default locale. The state changed here is Qt's process-wide state and
 * the given defaults, so the order of calls matters.
 */
#include "app/shell/AppSetup.h"

#include "chat/inspector/DeliverablePreviewSchemeHandler.h"
#include "chat/transcript/VantorImageSchemeHandler.h"
#include "platform/Defaults.h"
#include "platform/Log.h"
#include "platform/WindowRenderer.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QQuickWindow>
#include <QTranslator>

VANTOR_DEFINE_LOG(lcWindowRenderer, "window-renderer")

namespace vantor::app {

void setApplicationIdentity()
{
    // An empty organisation keeps the folders flat: ~/.local/share/run.morvane.quillmar.
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setOrganizationDomain(QStringLiteral("morvane.run"));
    QCoreApplication::setApplicationName(QStringLiteral("run.morvane.quillmar"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VANTOR_VERSION));
}

void prepareForWebViews()
{
    VantorImageSchemeHandler::registerUrlScheme();
    DeliverablePreviewSchemeHandler::registerUrlSchemes();
    // Qt reads this attribute while it constructs the application object; set later, it has no
    // effect.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
}

bool chooseWindowRenderer()
{
    const platform::WindowRendererFacts facts = platform::currentWindowRendererFacts();
    const platform::WindowRenderer renderer = platform::windowRendererFor(facts);
    // prepareForWebViews has already asked for OpenGL, so only the software case has to change the
    // graphics API below.
    const bool openGL = renderer == platform::WindowRenderer::openGL;
    qCInfo(lcWindowRenderer).noquote()
            << platform::LogLine(QStringLiteral("window-renderer"),
                                 openGL ? QStringLiteral("OpenGL") : QStringLiteral("software"))
                       .kv(u"reason", platform::windowRendererReason(facts));
    // The web engine reads the choice when it opens: with the software
    // renderer it composes its pages on the CPU as well.
    if (!openGL)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return openGL;
}

void applyWindowClosePolicy(bool trayHostAvailable)
{
    QGuiApplication::setQuitOnLastWindowClosed(!trayHostAvailable);
}

namespace {

// Qt's own words in `language` ("ja", "zh_CN"): the standard buttons and
// the built-in file and folder dialogs. Installed before the application's
// table, so that the application's words win where both have one. Without
// Qt's translations installed the dialogs stay in English.
void installQtTranslations(QCoreApplication &app, const QString &language)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString &catalogue : {QStringLiteral("qtbase"), QStringLiteral("qtdeclarative")}) {
        // The application owns an installed translator, which must outlive this call because Qt
        // keeps only a pointer to it.
        auto *translator = new QTranslator(&app);
        if (translator->load(catalogue + u'_' + language, folder))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}

} // namespace

QString installTranslations(QCoreApplication &app, const QStringList &languages)
{
    // Qt searches the latest installed translator first, so this table, installed first, answers
    // only for ids the later ones lack.
    auto *english = new QTranslator(&app);
    if (english->load(QStringLiteral(":/i18n/vantor_en.qm")))
        QCoreApplication::installTranslator(english);

    // The order of the list decides: for "fr", "zh-Hans-CN", "ja" the first entry is skipped, the
    // second loads vantor_zh_CN, and "zh_CN" is returned without looking at "ja". An English entry
    // ends the search at once, since its table is already in place.
    for (const QString &language : languages) {
        // "zh-Hans", "zh_CN", "zh-Hans-CN" all mean the Simplified Chinese table.
        QString file;
        if (language.startsWith(u"ja"))
            file = QStringLiteral("vantor_ja");
        else if (language.startsWith(u"zh"))
            file = QStringLiteral("vantor_zh_CN");
        else if (language.startsWith(u"en"))
            return QStringLiteral("en");
        if (file.isEmpty())
            continue;
        // Dropping the 7 characters of "vantor_" leaves the language code, "ja" or "zh_CN".
        installQtTranslations(app, file.mid(7));
        auto *translator = new QTranslator(&app);
        if (translator->load(QStringLiteral(":/i18n/") + file + QStringLiteral(".qm"))) {
            QCoreApplication::installTranslator(translator);
            return file.mid(7);
        }
        delete translator;
    }
    return QStringLiteral("en");
}

QLocale localeForLanguage(const QString &language, const QLocale &system)
{
    // Any code other than "ja" or one starting with "zh" counts as English.
    QLocale::Language wanted = QLocale::English;
    QLocale::Script script = QLocale::AnyScript;
    if (language == u"ja") {
        wanted = QLocale::Japanese;
    } else if (language.startsWith(u"zh")) {
        wanted = QLocale::Chinese;
        script = QLocale::SimplifiedHanScript;
    }
    // The script matters only for Chinese: a Traditional Chinese system shares the language but
    // fails this test, so its locale is not returned as it is.
    if (system.language() == wanted && (script == QLocale::AnyScript || system.script() == script))
        return system;
    if (wanted == QLocale::English && system.language() == QLocale::C)
        return system;
    // For example, "en" on a German system in Germany gives English with Germany's regional
    // formats.
    const QLocale inRegion(wanted, script, system.territory());
    // A region the language has no data for gives the language's own.
    return inRegion.language() == wanted ? inRegion
                                         : QLocale(wanted, script, QLocale::AnyTerritory);
}

void useLocaleForLanguage(const QString &language)
{
    QLocale::setDefault(localeForLanguage(language));
}

namespace {

const QString kAppLanguageKey = QStringLiteral("appLanguage");
const QString kPreferredLanguagesKey = QStringLiteral("AppleLanguages");

} // namespace

void applyLanguageOverride(platform::Defaults &defaults)
{
    const std::optional<QString> language = defaults.string(kAppLanguageKey);
    // A code outside the list, such as "zh_CN", also clears an override stored earlier.
    if (language && supportedAppLanguages.contains(*language))
        defaults.setValue(kPreferredLanguagesKey, QStringList {*language});
    else
        defaults.remove(kPreferredLanguagesKey);
}

QStringList preferredLanguages(const platform::Defaults &defaults)
{
    const QStringList stored = defaults.value(kPreferredLanguagesKey).toStringList();
    if (!stored.isEmpty())
        return stored;
    // QLocale() is the default locale, which useLocaleForLanguage replaces, so read the desktop's
    // languages before calling that. An empty stored list also ends up here.
    return QLocale().uiLanguages();
}

} // namespace vantor::app
