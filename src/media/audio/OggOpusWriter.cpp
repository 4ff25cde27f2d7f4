/*
 * Turns the first sound track of a file into Ogg Opus by running ffmpeg as a child process and
 * handing its float output to libopusenc, whose pages pass through PageSink into a file in a
 * WorkFolder. While the process runs, onStdout codes each chunk and shouldStop notices
 * cancellation and deadlines. Both record the outcome in shared state (`stop`, `code`, the sink's
 * error and the watch), which becomes an exception only after the run has returned. The encoder is
 * then drained, and the file is published last, so a failure before that leaves no destination.
 */
#include "media/audio/OggOpusWriter.h"

#include "core/files/FolderPaths.h"
#include "media/audio/AudioSource.h"
#include "media/audio/WorkFolder.h"
#include "media/convert/ConvertError.h"
#include "media/convert/FfmpegWatch.h"
#include "media/convert/MediaTools.h"
#include "media/convert/PublishedFile.h"
#include "platform/PosixError.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "platform/text/Localization.h"

#include <QRandomGenerator>

#include <fcntl.h>
#include <opusenc.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace tarnwick::MediaConvert {

namespace {


// libopusenc closes a page once it spans this many 48 kHz samples: one
// second, 50 packets of 20 ms.
constexpr int kPageSamples = 48000;
// The share of the progress the coding takes; moving the file out is the rest.
constexpr double kCodingShare = 0.9;

// Where libopusenc's pages go: the temporary file, written as they come so
// that memory stays bounded however long the sound is.
struct PageSink {
    int descriptor = -1;
    int error = 0;  // the first write failure's errno

    // The loop is needed because ::write may take only part of a page. Once an error is recorded,
    // later calls write nothing and return 1, so no page lands behind a gap.
    static int write(void* user, const unsigned char* data, opus_int32 length)
    {
        auto* sink = static_cast<PageSink*>(user);
        while (length > 0 && sink->error == 0) {
            const ssize_t done = ::write(sink->descriptor, data, size_t(length));
            if (done < 0 && errno == EINTR)
                continue;
            // A return of 0 carries no errno, so it is recorded as EIO; `error` must not stay 0
            // after a failure.
            if (done <= 0) {
                sink->error = done < 0 ? errno : EIO;
                break;
            }
            data += done;
            length -= opus_int32(done);
        }
        return sink->error == 0 ? 0 : 1;
    }

    // The file is closed by its owner.
    static int close(void*) { return 0; }
};

struct EncoderDeleter {
    void operator()(OggOpusEnc* encoder) const { ope_encoder_destroy(encoder); }
};
struct CommentsDeleter {
    void operator()(OggOpusComments* comments) const { ope_comments_destroy(comments); }
};

// A serial number from 1 to 2³² − 1 from the system's random source.
quint32 newSerial()
{
    quint32 serial = 0;
    while (serial == 0)
        serial = QRandomGenerator::system()->generate();
    return serial;
}

QString opusFailure(int code)
{
    return localized(u"the Opus encoder failed: %1"_s).arg(QString::fromUtf8(ope_strerror(code)));
}

} // namespace

int opusInputRate(double rate)
{
    return int(std::lround(rate));
}

QStringList opusDecoding(const QUrl& source, int channels)
{
    // The "file:" prefix keeps a colon in the path from being read as a protocol. No output rate
    // is given, so the samples arrive at the source's rate, which the encoder has to be told.
    return {u"-nostdin"_s, u"-hide_banner"_s, u"-loglevel"_s, u"error"_s, u"-i"_s, u"file:"_s + localPath(source),
            u"-map"_s, u"0:a:0"_s, u"-ac"_s, QString::number(channels), u"-c:a"_s, u"pcm_f32le"_s, u"-f"_s,
            u"f32le"_s, u"pipe:1"_s};
}

QUrl writeOggOpus(const QUrl& source, const QUrl& destination, int bitrate,
                  const std::function<void(double)>& progress, const std::function<bool()>& isCancelled,
                  const AudioTools& tools)
{
    const QString name = lastPathComponent(source);
    if (!tools.ffmpeg)
        throw ConvertError::noTool(u"ffmpeg"_s);
    if (isCancelled())
        throw ConvertError::cancelled();
    const AudioSource sound = openAudio(source);
    // An unknown count of 0 is coded as mono like 1, while 6 channels become 2.
    const int channels = sound.stream.channels > 1 ? 2 : 1;
    const int rate = opusInputRate(sound.stream.sampleRate);
    if (rate <= 0)
        throw ConvertError::failed(
            name, localized(u"Tarnwick can’t read it as sound — the file is damaged or still downloading."_s));

    // Declared before the file, the sink and the encoder, so it is destroyed after them: the
    // folder goes once the descriptor is closed.
    const WorkFolder work(destination);
    const QByteArray written = work.file(nativePath(lastPathComponent(destination)));
    const FileDescriptor file(::open(written.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (!file.isOpen())
        throw ConvertError::failed(name, errorReason(errno));
    // The encoder keeps this object's address for its callbacks, so the sink has to outlive it.
    PageSink sink{file.get()};
    const OpusEncCallbacks callbacks{&PageSink::write, &PageSink::close};
    const std::unique_ptr<OggOpusComments, CommentsDeleter> comments(ope_comments_create());
    if (!comments || ope_comments_add(comments.get(), "ENCODER", "Tarnwick") != OPE_OK)
        throw ConvertError::failed(name, opusFailure(OPE_ALLOC_FAIL));
    int code = OPE_OK;
    // The 0 is the channel mapping family for plain mono or stereo, which is why `channels` may
    // not exceed 2.
    const std::unique_ptr<OggOpusEnc, EncoderDeleter> encoder(
        ope_encoder_create_callbacks(&callbacks, &sink, comments.get(), rate, channels, 0, &code));
    if (!encoder)
        throw ConvertError::failed(name, opusFailure(code));
    ope_encoder_ctl(encoder.get(), OPE_SET_MUXING_DELAY(kPageSamples));
    // The settings are made before the first samples, since the serial number already stands in
    // the first page. A bitrate of 320000 is held to 256000, one of 0 raised to 500.
    ope_encoder_ctl(encoder.get(), OPUS_SET_BITRATE(std::clamp(bitrate, 500, kOpusMaxBitrate)));
    ope_encoder_ctl(encoder.get(), OPE_SET_SERIALNO(int(newSerial())));

    FfmpegWatch watch(tools.deadlines, sound.duration);
    // Ten seconds at 44100 Hz make 441000 frames; an unknown duration of 0 turns the coding
    // progress off.
    const double expectedFrames = sound.duration * rate;
    const qsizetype frameBytes = qsizetype(sizeof(float)) * channels;
    // Bytes of a frame that a chunk cut in two, kept until the rest arrives.
    QByteArray carry;
    std::vector<float> samples;
    qint64 frames = 0;
    enum class Stop { none, cancelled, coding } stop = Stop::none;

    ProcessRunner::Options options;
    options.onStdout = [&](const QByteArray& chunk) {
        // Chunks may still come between the decision to stop and the end of the process; they are
        // dropped so that a failed encoder is not fed again.
        if (stop != Stop::none || watch.passed() != FfmpegWatch::Passed::none)
            return;
        watch.moved();
        carry += chunk;
        // In stereo a frame is 8 bytes: with 20 bytes in `carry`, two frames (16 bytes) are coded
        // and 4 bytes wait for the next chunk.
        const qsizetype whole = carry.size() / frameBytes;
        if (whole == 0)
            return;
        samples.resize(size_t(whole * channels));
        std::memcpy(samples.data(), carry.constData(), size_t(whole * frameBytes));
        carry.remove(0, whole * frameBytes);
        code = ope_encoder_write_float(encoder.get(), samples.data(), int(whole));
        if (code != OPE_OK || sink.error != 0) {
            stop = Stop::coding;
            return;
        }
        frames += whole;
        // Capped because ffmpeg may deliver more frames than the stated duration promises. With
        // 220500 of 441000 frames coded this reports 0.45.
        if (progress && expectedFrames > 0)
            progress(kCodingShare * std::min(double(frames) / expectedFrames, 1.0));
    };
    options.shouldStop = [&] {
        if (stop != Stop::none || watch.passed() != FfmpegWatch::Passed::none)
            return true;
        if (isCancelled()) {
            stop = Stop::cancelled;
            return true;
        }
        return watch.check() != FfmpegWatch::Passed::none;
    };
    options.limits = ffmpegLimits();
    options.stopGroup = true;

    ProcessRunner::Result result;
    try {
        result = ProcessRunner::run(localPath(*tools.ffmpeg), opusDecoding(source, channels), options);
    } catch (const ProcessRunner::LaunchError& failure) {
        throw ConvertError::failed(name, failure.message());
    }
    // The recorded reason is looked at before the exit status: a process ended on request may also
    // report a failure, which would hide the cancellation or the coding error.
    switch (stop) {
    case Stop::cancelled:
        throw ConvertError::cancelled();
    case Stop::coding:
        throw ConvertError::failed(name, sink.error != 0 ? errorReason(sink.error) : opusFailure(code));
    case Stop::none:
        break;
    }
    if (watch.passed() != FfmpegWatch::Passed::none)
        throw ConvertError::failed(name, watch.sentence());
    if (result.status != 0) {
        const QString said = result.errorText();
        throw ConvertError::failed(name, said.isEmpty() ? localized(u"ffmpeg stopped without a message."_s) : said);
    }
    // Draining codes what the encoder still holds and writes the last pages, so the sink can fail
    // here for the first time. Its errno is tested first because it names the cause more closely
    // than the encoder's code.
    code = ope_encoder_drain(encoder.get());
    if (sink.error != 0)
        throw ConvertError::failed(name, errorReason(sink.error));
    if (code != OPE_OK)
        throw ConvertError::failed(name, opusFailure(code));

    QUrl published;
    try {
        // Runs while `work` still exists, because its destructor removes the file if it has not
        // been moved out by then.
        published = publishWithoutReplacing(written, destination).url;
    } catch (const Error& failure) {
        throw ConvertError::failed(name, failure.message());
    }
    if (progress)
        progress(1);
    return published;
}

} // namespace tarnwick::MediaConvert
