#include "meeting/recording/AudioCodecLibrary.h"

#include <array>

#include <dlfcn.h>

namespace vantor::meeting {

namespace {

#define VANTOR_AV_TEXT(x) #x
#define VANTOR_AV_SONAME(library, major) "lib" library ".so." VANTOR_AV_TEXT(major)

struct Loaded
{
    AudioCodecLibrary functions;
    bool complete = false;
    QString error;
};

// Opens `soname` for good (the functions stay in use until exit) and looks up
// each of its functions.
void *openLibrary(const char *soname, QString &error)
{
    void *handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        error = QString::fromLocal8Bit(::dlerror());
    return handle;
}

template<typename Function>
bool lookUp(void *handle, const char *name, Function &slot, QString &error)
{
    slot = reinterpret_cast<Function>(::dlsym(handle, name));
    if (!slot)
        error = QStringLiteral("the audio codec libraries have no ") + QString::fromLatin1(name);
    return slot != nullptr;
}

Loaded load()
{
    Loaded loaded;
    AudioCodecLibrary &f = loaded.functions;
    QString &error = loaded.error;
    void *avutil = openLibrary(VANTOR_AV_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR), error);
    void *swresample = avutil
            ? openLibrary(VANTOR_AV_SONAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR), error)
            : nullptr;
    void *avcodec = swresample
            ? openLibrary(VANTOR_AV_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR), error)
            : nullptr;
    void *avformat = avcodec
            ? openLibrary(VANTOR_AV_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR), error)
            : nullptr;
    if (!avformat)
        return loaded;
    bool found = true;
#define VANTOR_AV_FIND(handle, name) found = found && lookUp(handle, #name, f.name, error);
#define VANTOR_AV_FIND_AVUTIL(name) VANTOR_AV_FIND(avutil, name)
#define VANTOR_AV_FIND_SWRESAMPLE(name) VANTOR_AV_FIND(swresample, name)
#define VANTOR_AV_FIND_AVCODEC(name) VANTOR_AV_FIND(avcodec, name)
#define VANTOR_AV_FIND_AVFORMAT(name) VANTOR_AV_FIND(avformat, name)
    VANTOR_AVUTIL_FUNCTIONS(VANTOR_AV_FIND_AVUTIL)
    VANTOR_SWRESAMPLE_FUNCTIONS(VANTOR_AV_FIND_SWRESAMPLE)
    VANTOR_AVCODEC_FUNCTIONS(VANTOR_AV_FIND_AVCODEC)
    VANTOR_AVFORMAT_FUNCTIONS(VANTOR_AV_FIND_AVFORMAT)
    loaded.complete = found;
    return loaded;
}

const Loaded &loaded()
{
    static const Loaded once = load();
    return once;
}

} // namespace

const AudioCodecLibrary *audioCodecLibrary()
{
    return loaded().complete ? &loaded().functions : nullptr;
}

QString audioCodecLibraryError()
{
    return loaded().error;
}

QString audioCodecErrorText(int code)
{
    const AudioCodecLibrary *library = audioCodecLibrary();
    if (!library)
        return QStringLiteral("error %1").arg(code);
    std::array<char, AV_ERROR_MAX_STRING_SIZE> text {};
    library->av_strerror(code, text.data(), text.size());
    return QString::fromUtf8(text.data());
}

} // namespace vantor::meeting
