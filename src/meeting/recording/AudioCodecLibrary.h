#pragma once

// The audio codec libraries (libavutil, libswresample, libavcodec and
// libavformat), opened when a recording first needs them rather than linked
// into the application: with the codecs they pull in they are close to a
// hundred shared libraries, which every start of the application would
// otherwise load and relocate before its window could appear.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <QString>

namespace vantor::meeting {

// Every function the recording uses, by the library that exports it.
#define VANTOR_AVUTIL_FUNCTIONS(F) \
    F(av_strerror)                 \
    F(av_channel_layout_default)   \
    F(av_channel_layout_uninit)    \
    F(av_channel_layout_copy)      \
    F(av_opt_set_double)           \
    F(av_frame_alloc)              \
    F(av_frame_free)               \
    F(av_frame_get_buffer)         \
    F(av_frame_make_writable)      \
    F(av_log_set_callback)         \
    F(av_log_format_line)
#define VANTOR_SWRESAMPLE_FUNCTIONS(F) \
    F(swr_alloc_set_opts2)             \
    F(swr_init)                        \
    F(swr_convert)                     \
    F(swr_free)
#define VANTOR_AVCODEC_FUNCTIONS(F)    \
    F(avcodec_find_encoder_by_name)    \
    F(avcodec_alloc_context3)          \
    F(avcodec_free_context)            \
    F(avcodec_open2)                   \
    F(avcodec_parameters_from_context) \
    F(avcodec_send_frame)              \
    F(avcodec_receive_packet)          \
    F(av_packet_alloc)                 \
    F(av_packet_free)                  \
    F(av_packet_rescale_ts)
#define VANTOR_AVFORMAT_FUNCTIONS(F)  \
    F(av_guess_format)                \
    F(avformat_alloc_output_context2) \
    F(avformat_free_context)          \
    F(avformat_new_stream)            \
    F(avformat_write_header)          \
    F(av_interleaved_write_frame)     \
    F(av_write_trailer)               \
    F(avio_open)                      \
    F(avio_closep)

struct AudioCodecLibrary
{
#define VANTOR_AV_MEMBER(name) decltype(&::name) name = nullptr;
    VANTOR_AVUTIL_FUNCTIONS(VANTOR_AV_MEMBER)
    VANTOR_SWRESAMPLE_FUNCTIONS(VANTOR_AV_MEMBER)
    VANTOR_AVCODEC_FUNCTIONS(VANTOR_AV_MEMBER)
    VANTOR_AVFORMAT_FUNCTIONS(VANTOR_AV_MEMBER)
#undef VANTOR_AV_MEMBER
};

// The libraries' functions, opened once (from any thread); null when a
// library or one of its functions is missing, with the reason in
// `audioCodecLibraryError`.
const AudioCodecLibrary *audioCodecLibrary();
QString audioCodecLibraryError();

// The functions of libraries known to be open: only after audioCodecLibrary()
// answered.
inline const AudioCodecLibrary &avLibrary()
{
    return *audioCodecLibrary();
}

// The libraries' text for an error code.
QString audioCodecErrorText(int code);

} // namespace vantor::meeting
