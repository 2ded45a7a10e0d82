#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

class QCoreApplication;
class QQmlEngine;

namespace vantor::platform {
class Defaults;
}

namespace vantor::app {

// Names that make QSettings and QStandardPaths resolve to the
// "run.morvane.quillmar" folders. Call before anything reads a path.
void setApplicationIdentity();

// Before the application object: what the web views need of it. The schemes
// the application serves them are made known; they share the windows'
// graphics contexts, and the scene graph's default renderer draws through
// OpenGL, as the web engine does. The engine itself is opened later
// (platform/WebEngine.h), once the application object exists, so it is too
// late for the engine to ask for these itself.
void prepareForWebViews();

// Once the application object exists, before the first window: the windows
// draw with the CPU where OpenGL would itself be drawn on the CPU
// (platform/WindowRenderer.h), else with OpenGL. Returns true for OpenGL:
// only then is the shared graphics context made.
bool chooseWindowRenderer();

// With a tray host, closing the main window does not quit: the application
// keeps running in the tray until the user quits it. Without one (a desktop
// with no StatusNotifier host) nothing could bring the window back, so
// closing it quits the ordinary way.
void applyWindowClosePolicy(bool trayHostAvailable);

// Loads the translations for `languages` (first match wins) on top of the
// English table. The English table is always installed: translation ids are
// dotted keys, and without it a missing translation would show the key.
// Qt's own translations of that language (qtbase, qtdeclarative: standard
// buttons, the built-in file dialogs) are installed with it.
// Returns the language actually loaded besides English ("en" when none).
QString installTranslations(QCoreApplication &app, const QStringList &languages);

// The locale whose formats (dates, times, relative times, numbers) go with
// texts in `language`, one of installTranslations' answers: the system's
// when it is of that language (or is the plain C locale under English
// texts), else that language in the system's region, so that a page never
// mixes Japanese words with English dates.
QLocale localeForLanguage(const QString &language, const QLocale &system = QLocale::system());

// Makes localeForLanguage the default of every QLocale() and of QML's
// Qt.locale(). Call before the first view is made.
void useLocaleForLanguage(const QString &language);

// The languages the application offers as its own choice ("appLanguage"),
// compared exactly.
inline const QStringList supportedAppLanguages {QStringLiteral("en"), QStringLiteral("ja"),
                                                QStringLiteral("zh-Hans")};

// Applies the "appLanguage" setting: a supported code becomes the
// preferred-languages override ("AppleLanguages" = [code]); anything else,
// or no setting, removes the override so the desktop's languages apply.
void applyLanguageOverride(platform::Defaults &defaults);

// The override when one is stored, else the desktop's languages.
QStringList preferredLanguages(const platform::Defaults &defaults);

} // namespace vantor::app
