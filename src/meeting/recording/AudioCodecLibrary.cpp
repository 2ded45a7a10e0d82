/*
 * Opens the four FFmpeg libraries at run time and fills one table of function pointers from them.
 * Whichever public function is called first triggers the load, and its outcome is kept until the
 * process ends, so a failed load is not tried again.
 */
#include "meeting/recording/AudioCodecLibrary.h"

#include "platform/OnDemandLibrary.h"

#include <array>

namespace vantor::meeting {

namespace {

#define VANTOR_AV_TEXT(x) #x
// The extra macro expands the version before it is quoted: a major of 59 gives "libavutil.so.59",
// where a direct # would quote the macro's name. The major comes from the headers compiled
// against, so struct layouts match.
#define VANTOR_AV_SONAME(library, major) "lib" library ".so." VANTOR_AV_TEXT(major)

struct Loaded
{
    AudioCodecLibrary functions;
    // Until this is true, some pointers in `functions` may be null.
    bool complete = false;
    QString error;
};

Loaded load()
{
    using platform::openLibraryForGood;
    Loaded loaded;
    AudioCodecLibrary &f = loaded.functions;
    QString &error = loaded.error;
    const char *avutilName = VANTOR_AV_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR);
    const char *swresampleName = VANTOR_AV_SONAME("swresample", LIBSWRESAMPLE_VERSION_MAJOR);
    const char *avcodecName = VANTOR_AV_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR);
    const char *avformatName = VANTOR_AV_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR);
    void *avutil = openLibraryForGood(avutilName, error);
    // Each library is opened only if the one before it was, so a non-null avformat stands for all
    // four.
    void *swresample = avutil ? openLibraryForGood(swresampleName, error) : nullptr;
    void *avcodec = swresample ? openLibraryForGood(avcodecName, error) : nullptr;
    void *avformat = avcodec ? openLibraryForGood(avformatName, error) : nullptr;
    if (!avformat)
        return loaded;
    platform::SymbolFinder inAvutil(avutil, avutilName, error);
    platform::SymbolFinder inSwresample(swresample, swresampleName, error);
    platform::SymbolFinder inAvcodec(avcodec, avcodecName, error);
    platform::SymbolFinder inAvformat(avformat, avformatName, error);
// The name serves as both symbol and member, so a function added to a header list is found without
// a change here.
#define VANTOR_AV_FIND_AVUTIL(name) inAvutil(#name, f.name);
#define VANTOR_AV_FIND_SWRESAMPLE(name) inSwresample(#name, f.name);
#define VANTOR_AV_FIND_AVCODEC(name) inAvcodec(#name, f.name);
#define VANTOR_AV_FIND_AVFORMAT(name) inAvformat(#name, f.name);
    VANTOR_AVUTIL_FUNCTIONS(VANTOR_AV_FIND_AVUTIL)
    VANTOR_SWRESAMPLE_FUNCTIONS(VANTOR_AV_FIND_SWRESAMPLE)
    VANTOR_AVCODEC_FUNCTIONS(VANTOR_AV_FIND_AVCODEC)
    VANTOR_AVFORMAT_FUNCTIONS(VANTOR_AV_FIND_AVFORMAT)
    loaded.complete = inAvutil.complete() && inSwresample.complete() && inAvcodec.complete()
            && inAvformat.complete();
    return loaded;
}

const Loaded &loaded()
{
    // Initialization of a local static runs once, and other threads calling meanwhile wait for it.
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
    // Without the library the number itself is shown, such as "error -22".
    if (!library)
        return QStringLiteral("error %1").arg(code);
    std::array<char, AV_ERROR_MAX_STRING_SIZE> text {};
    library->av_strerror(code, text.data(), text.size());
    return QString::fromUtf8(text.data());
}

} // namespace vantor::meeting
