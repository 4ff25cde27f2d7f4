/*
 * Turns a media file into timed speech segments with a producer and a consumer working side by
 * side. readSections, on the work pool, gathers ffmpeg's raw samples, cuts them at cutPoint and
 * pushes each Section into a Handoff; transcribe pops them one at a time and transcribeSection
 * sends their speech to the engine. Listening carries the language, the context flag and the
 * results from section to section. Both sides close the queue, the reader when the sound is over
 * and transcribe when its loop ends. Once the reader runs, transcribe awaits it before it answers
 * or throws.
 */
#include "capture/transcripts/LongTranscriber.h"

#include "llm/speech/SpeechEngine.h"
#include "media/audio/SpeechSpans.h"
#include "media/convert/MediaProbe.h"
#include "media/convert/MediaTools.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"
#include "platform/text/Localization.h"
#include "platform/threads/Handoff.h"
#include "platform/threads/OnWorkPool.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace tarnwick::LongTranscriber {

namespace {

// 70 s at 16 kHz. It must stay above the last sample cutPoint looks at: the last candidate is
// 832,000 + 159 * 1,600 = 1,086,400, and its window ends at 1,090,400.
constexpr qsizetype kCutTrigger = 1'120'000;
constexpr qsizetype kFirstCandidate = 832'000;
constexpr qsizetype kCandidateStep = 1'600;
constexpr int kCandidates = 160;
constexpr qsizetype kQuietWindow = 4'000;
constexpr qsizetype kQuietStride = 8;
constexpr qsizetype kFallbackCut = 960'000;
// One sample more than 0.5 s: a tail of 8,000 samples is dropped, one of 8,001 is transcribed.
constexpr qsizetype kShortestTail = 8'001;

constexpr double kSpeechGap = 2.0;
constexpr double kSpeechPadding = 0.4;
constexpr double kShortestSpeech = 0.25;
constexpr double kLongestSpeech = 90;

// Sections read ahead of the one being transcribed.
constexpr size_t kSectionsAhead = 1;
// Counted from the end of the last chunk handled, not from the start of the run.
constexpr std::chrono::minutes kStall{2};

struct Section {
    std::vector<float> samples;
    double start = 0;  // seconds done before it
};

// How the reading ended.
struct ReadEnd {
    // A nonzero exit after a cancel or a refused push leaves this empty, since that end was asked
    // for.
    std::optional<QString> problem;  // the sentence, when the sound could not be read
};

QStringList ffmpegArguments(const QByteArray& path, int audioStreams)
{
    // The "file:" prefix keeps ffmpeg from taking a path with a colon for a protocol. With the log
    // level at error, the error text shown to the user is not buried in ffmpeg's banner and
    // progress.
    QStringList arguments{u"-nostdin"_s, u"-hide_banner"_s, u"-loglevel"_s, u"error"_s,
                          u"-i"_s,       u"file:"_s + pathText(path)};
    // Two streams give "[0:a:0][0:a:1]amix=inputs=2:duration=longest[mixed]", so the sound lasts
    // as long as the longest stream. A single stream is mapped directly, without a filter.
    if (audioStreams > 1) {
        QString inputs;
        for (int at = 0; at < audioStreams; ++at)
            inputs += u"[0:a:%1]"_s.arg(at);
        arguments << u"-filter_complex"_s
                  << inputs + u"amix=inputs=%1:duration=longest[mixed]"_s.arg(audioStreams) << u"-map"_s
                  << u"[mixed]"_s;
    } else {
        arguments << u"-map"_s << u"0:a:0"_s;
    }
    // Raw 32-bit little-endian floats without a header, which readSections copies straight into
    // its float buffer; format, rate and channel count must change together with that code.
    return arguments + QStringList{u"-vn"_s, u"-sn"_s, u"-dn"_s, u"-ac"_s, u"1"_s, u"-ar"_s, QString::number(kRate),
                                   u"-f"_s, u"f32le"_s, u"pipe:1"_s};
}

// Reads the sound and hands over each section, then the tail; blocking.
ReadEnd readSections(const QString& program, const QStringList& arguments, Handoff<Section>& sections,
                   const std::function<bool()>& isCancelled)
{
    using Clock = std::chrono::steady_clock;
    std::vector<float> buffer;
    buffer.reserve(size_t(kCutTrigger) + 65536);
    QByteArray carry;  // the bytes of a sample split between two chunks
    double done = 0;
    // Set once a push is refused; later chunks are then ignored and shouldStop ends ffmpeg.
    std::atomic_bool givenUp{false};
    std::atomic<Clock::rep> lastMoved{Clock::now().time_since_epoch().count()};
    std::atomic_bool stalled{false};

    ProcessRunner::Options options;
    options.limits = MediaConvert::ffmpegLimits();
    options.onStdout = [&](const QByteArray& chunk) {
        if (givenUp)
            return;
        carry += chunk;
        // Chunks can end in the middle of a sample: of 10 bytes, 8 become two floats and 2 wait in
        // carry for the next chunk.
        const qsizetype whole = carry.size() / qsizetype(sizeof(float));
        const size_t had = buffer.size();
        buffer.resize(had + size_t(whole));
        // Copied as bytes rather than read through a float pointer, as the byte array promises no
        // float alignment.
        std::memcpy(buffer.data() + had, carry.constData(), size_t(whole) * sizeof(float));
        carry.remove(0, whole * qsizetype(sizeof(float)));
        // A loop, because one chunk may leave enough for another cut. What lies behind the cut
        // stays in the buffer and begins the next section.
        while (qsizetype(buffer.size()) >= kCutTrigger && !givenUp) {
            const qsizetype cut = cutPoint(buffer);
            Section section{std::vector<float>(buffer.begin(), buffer.begin() + cut), done};
            buffer.erase(buffer.begin(), buffer.begin() + cut);
            // Added after the section took the old value: a first cut at 960,000 gives a section
            // starting at 0 and the next one at 60 s.
            done += double(cut) / kRate;
            if (!sections.push(std::move(section)))
                givenUp = true;
        }
        // Stamped after the pushes, so the time they took is not held against ffmpeg when the next
        // stall check comes.
        lastMoved = Clock::now().time_since_epoch().count();
    };
    options.shouldStop = [&] {
        if (Clock::now() - Clock::time_point(Clock::duration(lastMoved.load())) > kStall)
            stalled = true;
        return givenUp || stalled || isCancelled();
    };
    ReadEnd end;
    try {
        const ProcessRunner::Result result = ProcessRunner::run(program, arguments, options);
        // Tested before the exit status, because a stalled ffmpeg is stopped by shouldStop and its
        // status would hide the real cause.
        if (stalled)
            end.problem = localized(u"The sound couldn't be read: ffmpeg stopped answering."_s);
        else if (result.status != 0 && !givenUp && !isCancelled())
            end.problem = localized(u"The sound couldn't be read: %1"_s)
                              .arg(result.errorText().isEmpty() ? u"ffmpeg failed"_s : result.errorText());
    } catch (const ProcessRunner::LaunchError& error) {
        end.problem = localized(u"The sound couldn't be read: %1"_s).arg(error.message());
    }
    // The tail goes out only after a full, undisturbed reading; after a failure or a stop the
    // buffer holds a broken-off piece.
    if (!end.problem && !givenUp && !isCancelled() && qsizetype(buffer.size()) >= kShortestTail)
        (void)sections.push(Section{std::move(buffer), done});
    // Reached after a problem too: the empty pop that follows is what ends the loop in transcribe.
    sections.close();
    return end;
}

// What a transcription carries from stretch to stretch.
struct Listening {
    SpeechEngine& engine;
    QString language = u"auto"_s;
    bool keepContext = false;
    std::vector<ClipFinder::Segment> segments;
};

// Finds the stretches of speech in one section and awaits the engine for each in turn, so that
// what one stretch settles about language and context applies to the next.
QCoro::Task<> transcribeSection(const Section& section, Listening& listening)
{
    const std::vector<SpeechSpans::Span> spans = SpeechSpans::detect(
        section.samples, kRate, kSpeechGap, kSpeechPadding, kShortestSpeech, kLongestSpeech);
    for (const SpeechSpans::Span& span : spans) {
        const std::vector<float> stretch(section.samples.begin() + span.start, section.samples.begin() + span.end);
        // Moves the stretch onto the file's time line: a span starting at sample 32,000 of a
        // section that starts at 60 s is sent with offset 62.
        const double offset = section.start + double(span.start) / kRate;
        const QString language = listening.language;
        SpeechEngine::Result result =
            co_await listening.engine.transcribeSegments(stretch, language, listening.keepContext, offset);
        const bool heard = !result.segments.empty();
        for (ClipFinder::Segment& segment : result.segments)
            listening.segments.push_back(std::move(segment));
        // The language is fixed once, by the first stretch with both segments and a named
        // language; a silent stretch cannot settle it.
        if (listening.language == u"auto"_s && heard && result.language != u"auto"_s && !result.language.isEmpty())
            listening.language = result.language;
        // Set even when nothing was heard, so only the very first stretch goes out without
        // context.
        listening.keepContext = true;
    }
}

} // namespace

Failure Failure::noAudio()
{
    return Failure(Case::noAudio, localized(u"There's no sound in this file, so there's nothing to transcribe. "
                                            u"Choose a file that has an audio track."_s));
}

Failure Failure::noSpeech()
{
    return Failure(Case::noSpeech, localized(u"No speech was heard here. Check that the microphone or the call audio "
                                             u"was on and loud enough, or choose another file."_s));
}

// Callers tell this failure by its kind, as RunStop::isStop does, not by its text.
Failure Failure::cancelled() { return Failure(Case::cancelled, u"Stopped."_s); }

// Needs at least 1,090,400 samples, since the span is read without a bounds check.
qsizetype cutPoint(std::span<const float> samples)
{
    qsizetype cut = kFallbackCut;
    float quietest = std::numeric_limits<float>::max();
    for (int candidate = 0; candidate < kCandidates; ++candidate) {
        const qsizetype at = kFirstCandidate + candidate * kCandidateStep;
        float loudness = 0;
        // Sums 1,000 squares a candidate: 8,000 samples around it, every eighth one taken.
        for (qsizetype sample = at - kQuietWindow; sample < at + kQuietWindow; sample += kQuietStride)
            loudness += samples[size_t(sample)] * samples[size_t(sample)];
        // Strictly less, so the earlier candidate wins a tie. A sum that is not a number never
        // compares less, which is how the fallback cut can remain.
        if (loudness < quietest) {
            quietest = loudness;
            cut = at;
        }
    }
    return cut;
}

QCoro::Task<std::vector<ClipFinder::Segment>> transcribe(const QUrl& file, SpeechEngine& engine,
                                                         const Progress& progress,
                                                         const std::function<bool()>& isCancelled)
{
    const QByteArray path = nativePath(file);
    const QByteArray* probed = &path;
    const int audioStreams = co_await onWorkPool([probed] {
        const std::optional<MediaProbe::Media> media = MediaProbe::probe(*probed);
        int count = 0;
        // A file that cannot be probed counts no streams, so it ends as noAudio below.
        if (media)
            for (const MediaProbe::Stream& stream : media->streams)
                count += stream.type == MediaProbe::Stream::Type::audio ? 1 : 0;
        return count;
    });
    if (audioStreams == 0)
        throw Failure::noAudio();
    const std::optional<QUrl> ffmpeg = co_await onWorkPool([] { return MediaConvert::toolURL(u"ffmpeg"_s); });
    if (!ffmpeg)
        throw Error(localized(u"The sound couldn't be read: ffmpeg is not installed."_s));
    if (isCancelled())
        throw Failure::cancelled();

    const QString program = ffmpeg->toLocalFile();
    const QStringList arguments = ffmpegArguments(path, audioStreams);
    Handoff<Section> sections(kSectionsAhead);
    // The reader gets pointers into this coroutine's frame, so nothing may leave the function
    // before the reader has been awaited.
    Handoff<Section>* handed = &sections;
    const std::function<bool()>* asked = &isCancelled;
    const QString* run = &program;
    const QStringList* given = &arguments;
    QCoro::Task<ReadEnd> reading =
        onWorkPool([run, given, handed, asked] { return readSections(*run, *given, *handed, *asked); });

    Listening listening{engine, u"auto"_s, false, {}};
    std::exception_ptr failure;
    try {
        for (;;) {
            // Waits on the work pool, which leaves the awaiting thread's event loop free.
            std::optional<Section> section = co_await onWorkPool([handed] { return handed->pop(); });
            if (!section)
                break;
            co_await transcribeSection(*section, listening);
            const double length = double(section->samples.size()) / kRate;
            // A section from 60 s that is 58 s long reports 118 done and 58 for itself.
            if (progress)
                progress(section->start + length, length);
            if (isCancelled())
                throw Failure::cancelled();
        }
        // A cancel also stops the reader, which closes the queue and ends the loop like a finished
        // file; without this check a partial transcript would be answered.
        if (isCancelled())
            throw Failure::cancelled();
    } catch (...) {
        // C++ allows no co_await inside a catch handler, so the exception is kept and rethrown
        // after the reader has ended.
        failure = std::current_exception();
    }
    // Closed before the await: a reader held up in push would otherwise wait for a loop that no
    // longer pops.
    sections.close();
    const ReadEnd end = co_await std::move(reading);
    // The loop's own failure comes before a reading problem, so a cancel or an engine error keeps
    // its type.
    if (failure)
        std::rethrow_exception(failure);
    // Segments gathered before the sound broke off are discarded with this throw.
    if (end.problem)
        throw Error(*end.problem);
    co_return std::move(listening.segments);
}

} // namespace tarnwick::LongTranscriber
