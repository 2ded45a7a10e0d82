#include "platform/OnDemandLibrary.h"

#include "platform/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <dlfcn.h>

namespace vantor::platform {

namespace {
VANTOR_DEFINE_LOG(onDemandLog, "libraries")
}

QByteArray ownModuleFile(const QString &fileName)
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    // Without the program's folder there is no module to name: a relative
    // path would be looked for from the current folder.
    if (programFolder.isEmpty())
        return {};
    // Only a program of the build tree takes the build's modules: an
    // installed one never loads code from a folder named at build time.
    const QString buildTree = QDir::cleanPath(QStringLiteral(VANTOR_BUILD_TREE));
    const bool inBuildTree =
            programFolder == buildTree || programFolder.startsWith(buildTree + u'/');
    const QString folder = inBuildTree
            ? QStringLiteral(VANTOR_BUILD_MODULE_DIR)
            : QDir(programFolder).filePath(QStringLiteral(VANTOR_MODULE_DIR_FROM_PROGRAM));
    return QFile::encodeName(QDir(folder).filePath(fileName));
}

void *openLibraryForGood(const char *soname, QString &error)
{
    if (!soname || !*soname) {
        error = QStringLiteral("no library to open");
        qCWarning(onDemandLog).noquote()
                << LogLine(u"libraries"_qs, u"not opened"_qs).kv(u"reason", error).text();
        return nullptr;
    }
    // Local: the library's symbols serve only the tables looked up here, and
    // cannot stand in for another library's of the same name.
    void *handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char *reason = ::dlerror();
        error = reason ? QString::fromLocal8Bit(reason)
                       : QStringLiteral("%1 could not be opened").arg(QLatin1String(soname));
        qCWarning(onDemandLog).noquote()
                << LogLine(u"libraries"_qs, u"not opened"_qs).kv(u"reason", error).text();
    }
    return handle;
}

SymbolFinder::SymbolFinder(void *handle, const char *soname, QString &error)
    : m_handle(handle)
    , m_soname(soname)
    , m_error(error)
{
}

void *SymbolFinder::find(const char *name)
{
    if (!m_complete)
        return nullptr;
    void *symbol = ::dlsym(m_handle, name);
    if (!symbol) {
        m_complete = false;
        m_error = QStringLiteral("%1 has no %2").arg(QLatin1String(m_soname), QLatin1String(name));
        qCWarning(onDemandLog).noquote()
                << LogLine(u"libraries"_qs, u"not usable"_qs).kv(u"reason", m_error).text();
    }
    return symbol;
}

} // namespace vantor::platform
