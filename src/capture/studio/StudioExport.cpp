/*
 * Renders a project's edited video into a file, as an MP4 or, with GIF options, as a GIF made from
 * a temporary MP4. writeMovie composes the project, has the sound mixed into a raw file, then
 * codes the compositor's frames one by one while SoundFeed adds the sound that belongs beside
 * them. exportProject has the result written under a scratch name and renames it onto the
 * destination only when complete, so a failure or a stop before that leaves the destination as it
 * was. Cancellation is polled between the stages and at each frame.
 */
#include "capture/studio/StudioExport.h"

#include "capture/studio/StudioCompose.h"
#include "capture/studio/StudioError.h"
#include "capture/studio/StudioSoundMix.h"
#include "media/convert/ConvertError.h"
#include "media/convert/GifExport.h"
#include "platform/files/NativePath.h"
#include "platform/media/MovieWriter.h"
#include "platform/text/Localization.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <cmath>
#include <cstdio>
#include <deque>
#include <vector>

namespace tarnwick::StudioRender {

using namespace Qt::StringLiterals;

namespace {

// Frames asked of the compositor ahead of the one being coded, so decoding
// and drawing go on while the encoder works.
constexpr size_t kFramesAhead = 4;
// Bits a pixel of each frame: about 7.5 Mbit/s at 1080p and 30 a second.
constexpr double kBitsPerPixel = 0.12;

// A file that is removed when it goes out of scope unless kept.
class Scratch {
public:
    explicit Scratch(QString path) : path_(std::move(path)) {}
    ~Scratch()
    {
        // An empty path is the mark keep() leaves.
        if (!path_.isEmpty())
            QFile::remove(path_);
    }
    // Two copies would both remove the same file.
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const QString& path() const { return path_; }
    void keep() { path_.clear(); }

private:
    QString path_;
};

// A hidden name beside `destination` that nothing else uses.
QString besideName(const QUrl& destination, const QString& suffix)
{
    // The same folder as the destination, because publish renames the file and rename(2) does not
    // work across file systems.
    const QFileInfo target(localPath(destination));
    return target.absolutePath() + u"/.tarnwick-studio-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces) +
           suffix;
}

void checkCancel(const std::function<bool()>& isCancelled)
{
    // An empty function means the export cannot be stopped.
    if (isCancelled && isCancelled())
        throw StudioError::cancelled();
}

void publish(const QString& written, const QUrl& destination)
{
    // rename(2) replaces the destination in one step: readers see the old
    // file or the new one, never a part.
    if (std::rename(QFile::encodeName(written).constData(), nativePath(destination).constData()) != 0)
        throw StudioError::failed(localized(u"the file could not be put in its place"_s));
}

// Appends the mixed sound up to `until` seconds from `sound` (raw 48 kHz
// stereo floats).
class SoundFeed {
public:
    explicit SoundFeed(const QString& path) : file_(path) { open_ = file_.open(QIODevice::ReadOnly); }

    void feedUntil(MovieWriter& writer, std::size_t input, double until)
    {
        // One float for each channel, so 8 bytes for a stereo frame.
        constexpr int frameBytes = int(sizeof(float)) * StudioSoundMix::kChannels;
        // `until` is counted from the start of the sound, not from the last call. A first call
        // with 0.5 s wants 24000 frames: five blocks of 4096 and one of 3520.
        const qint64 wanted = qint64(std::ceil(until * StudioSoundMix::kRate));
        while (open_ && written_ < wanted) {
            const qint64 frames = std::min<qint64>(wanted - written_, 4096);
            const QByteArray bytes = file_.read(frames * frameBytes);
            // Whole frames only; a broken one at the end of the file is dropped.
            const int got = int(bytes.size() / frameBytes);
            if (got == 0) {
                open_ = false;
                return;
            }
            // Worked out from the running total, so rounding does not add up from block to block.
            const qint64 pts = written_ * 1'000'000'000 / StudioSoundMix::kRate;
            if (const std::optional<MediaSample> sample =
                    MediaSample::sound(reinterpret_cast<const float*>(bytes.constData()), got, StudioSoundMix::kRate,
                                       StudioSoundMix::kChannels, pts))
                writer.append(input, *sample);
            // Counted even when no sample could be made, so later sound keeps its place in time.
            written_ += got;
        }
    }

private:
    QFile file_;
    bool open_ = false;
    qint64 written_ = 0;
};

// Writes the edited video as an MP4 at `path`, progress scaled by `share`.
void writeMovie(const Project& project, const StudioStyle& style, const QString& path, double share,
                const std::function<void(double)>& progress, const std::function<bool()>& isCancelled,
                const MediaConvert::AudioTools& tools)
{
    const Composed composed = compose(project, style);
    const StudioComposition& composition = composed.composition;
    // Negated so that a NaN length is refused too.
    if (!(composition.duration > 0))
        throw StudioError::failed(localized(u"nothing left after trimming and cuts"_s));
    checkCancel(isCancelled);

    // The sound first: when it cannot be made, no picture was coded in vain.
    QTemporaryDir work;
    std::optional<QString> soundPath;
    if (composition.hasSound()) {
        // A recording with sound is never exported silent without a word.
        if (!tools.ffmpeg)
            throw MediaConvert::ConvertError::noTool(u"ffmpeg"_s);
        if (!work.isValid())
            throw StudioError::failed(localized(u"no room for the sound"_s));
        // `work` removes its folder when it goes out of scope, so it is declared outside this
        // block to last until the coding loop has read the sound.
        soundPath = work.filePath(u"sound.f32"_s);
        if (const std::optional<QString> failure =
                StudioSoundMix::mix(*tools.ffmpeg, project.url, composition, *soundPath, isCancelled))
            throw StudioError::failed(*failure);
    }

    const QSize size = composition.renderSize;
    const int fps = composition.framesPerSecond;
    MovieWriter writer(QFile::encodeName(path), MovieWriter::Container::mp4);
    MovieWriter::VideoSettings video;
    video.width = size.width();
    video.height = size.height();
    // For 1280 by 720 at 60 frames a second this gives 6,635,520 bits a second.
    video.averageBitRate = qint64(size.width() * double(size.height()) * fps * kBitsPerPixel);
    video.keyFrameInterval = 2 * fps;
    video.expectedFrameRate = fps;
    // The picture is added before the sound; the append calls below count on input 0 being the
    // picture and input 1 the sound.
    if (!writer.addVideoInput(video))
        throw StudioError::failed(localized(u"the video encoder refused the size"_s));
    const bool withSound = soundPath.has_value();
    if (withSound && !writer.addAudioInput({StudioSoundMix::kRate, StudioSoundMix::kChannels, 160000}))
        throw StudioError::failed(localized(u"the sound encoder refused its settings"_s));
    try {
        writer.startWriting();
        writer.startSession(0);
        StudioCompositor compositor(composed.instruction);
        // Part of a frame at the end gets a whole one: 2.01 s at 30 a second is 60.3, so 61
        // frames. The small subtraction keeps 60.0000000001 from becoming 61, and even the
        // shortest edit gets one frame.
        const qint64 frames = std::max<qint64>(1, qint64(std::ceil(composition.duration * fps - 1e-6)));
        std::deque<std::future<QImage>> pending;
        qint64 asked = 0;
        std::optional<SoundFeed> sound;
        if (withSound)
            sound.emplace(*soundPath);
        for (qint64 index = 0; index < frames; ++index) {
            // The first turn asks for frames 0 to 3, later turns for one more each. The times only
            // rise, which lets the decoder walk forward without seeking back.
            while (asked < frames && pending.size() < kFramesAhead)
                pending.push_back(compositor.request(double(asked++) / fps));
            // Waits for the frame, and throws here what the compositor's thread caught while
            // making it.
            const QImage frame = pending.front().get();
            pending.pop_front();
            checkCancel(isCancelled);
            // From the index, not by adding steps: at 30 a second frame 3 falls on 100,000,000 ns,
            // where three rounded steps would give 99,999,999.
            const qint64 pts = index * 1'000'000'000 / fps;
            if (const std::optional<MediaSample> picture =
                    MediaSample::picture(frame.constBits(), frame.width(), frame.height(), frame.bytesPerLine(), pts))
                writer.append(0, *picture);
            // Sound follows up to the end of this picture, so neither track runs far ahead of the
            // other in the file.
            if (sound)
                sound->feedUntil(writer, 1, double(index + 1) / fps);
            // Stays just under `share`, as finish() is still to come.
            if (progress)
                progress(share * double(index + 1) / double(frames) * 0.999);
        }
        writer.finish();
    } catch (const StudioError&) {
        // StudioError is an Error as well; without this clause the next one would turn a
        // cancellation into a failure.
        throw;
    } catch (const Error& error) {
        throw StudioError::failed(error.message());
    }
}

} // namespace

StudioStyle exportStyle(const StudioStyle& style, bool gif)
{
    StudioStyle copy = style;
    // A GIF keeps a size from 1 to 1080; 1440 or 0 becomes 720.
    if (gif && !(copy.outputSize > 0 && copy.outputSize <= 1080))
        copy.outputSize = 720;
    return copy;
}

void exportProject(const Project& project, const QUrl& destination, const StudioStyle& style,
                   const std::optional<MediaConvert::GIFOptions>& gif, const std::function<void(double)>& progress,
                   const std::function<bool()>& isCancelled, const MediaConvert::AudioTools& tools)
{
    const StudioStyle look = exportStyle(style, gif.has_value());
    if (!gif) {
        // Made before the writing starts, so a half-written movie is removed when writeMovie
        // throws.
        Scratch movie(besideName(destination, u".mp4"_s));
        writeMovie(project, look, movie.path(), 1.0, progress, isCancelled, tools);
        // The last chance to stop: after publish the destination is already replaced.
        checkCancel(isCancelled);
        publish(movie.path(), destination);
        movie.keep();
        if (progress)
            progress(1.0);
        return;
    }
    // This movie is only read to make the GIF and never renamed, so it need not lie beside the
    // destination; it is removed on every way out.
    Scratch movie(QDir::temp().filePath(u"Tarnwick-studio-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces) +
                                         u".mp4"_s));
    // The movie takes the first 0.6 of the progress and the GIF the rest: half of the GIF done
    // reports 0.6 + 0.4 * 0.5 * 0.999 = 0.7998.
    writeMovie(project, look, movie.path(), 0.6, progress, isCancelled, tools);
    checkCancel(isCancelled);
    if (progress)
        progress(0.6);
    const MediaConvert::GIFOptions options{gif->fps, 1};
    QUrl made;
    try {
        made = MediaConvert::exportGIF(
            QUrl::fromLocalFile(movie.path()), QUrl::fromLocalFile(besideName(destination, u".gif"_s)), options,
            [&](double fraction) {
                if (progress)
                    progress(0.6 + 0.4 * std::clamp(fraction, 0.0, 1.0) * 0.999);
            },
            [&] { return isCancelled && isCancelled(); }, tools);
    } catch (const MediaConvert::ConvertError& error) {
        // A stop during the GIF step reaches the caller as the same StudioError as one during the
        // movie; other conversion errors pass through unchanged.
        if (error.reason() == MediaConvert::ConvertError::Reason::cancelled)
            throw StudioError::cancelled();
        throw;
    }
    // Takes the path exportGIF returned, not the one asked for, and from here on removes that file
    // unless it is published.
    Scratch gifFile(localPath(made));
    checkCancel(isCancelled);
    publish(gifFile.path(), destination);
    gifFile.keep();
    if (progress)
        progress(1.0);
}

} // namespace tarnwick::StudioRender
