/*
 * Recognises English speech with PocketSphinx on the work pool. An engine takes the shared decoder
 * of its model folder; each stretch then locks that decoder, loads the model if need be, and
 * decodes the samples into timed words. After the lock is released, segmentsOf joins the words
 * into segments by the pauses between them. Loading and decoding both rely on the decoder's lock
 * being held by the caller.
 */
#include "llm/speech/PocketSphinxEngine.h"

#include "platform/threads/OnWorkPool.h"

#include <pocketsphinx.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

constexpr double kLongestPause = 0.6;
constexpr double kFramesPerSecond = 100;  // the decoder's -frate

bool isFile(const QByteArray& path)
{
    struct stat entry {};
    return ::stat(path.constData(), &entry) == 0 && S_ISREG(entry.st_mode);
}

// A word the decoder marks as no speech: "<s>", "</s>", "<sil>", "[NOISE]",
// "++UH++".
bool isFiller(const char* word)
{
    // An empty word compares only its terminator, and a lone "+" reads no further than its own, so
    // neither runs past the string.
    return word[0] == '<' || word[0] == '[' || (word[0] == '+' && word[1] == '+');
}

// "read(2)", the dictionary's second pronunciation, is the word "read".
QString plainWord(const char* word)
{
    QString text = QString::fromUtf8(word);
    // A parenthesis at the very start is left alone, since cutting there would leave an empty
    // word.
    if (const qsizetype open = text.indexOf(u'('); open > 0 && text.endsWith(u')'))
        text.truncate(open);
    return text.toLower();
}

} // namespace

// One loaded model, shared by the engines on its folder; `lock` is held
// through each stretch.
struct PocketSphinxEngine::Decoder {
    const QByteArray models;
    std::mutex lock;
    cmd_ln_t* config = nullptr;
    ps_decoder_t* decoder = nullptr;

    explicit Decoder(QByteArray folder) : models(std::move(folder)) {}
    ~Decoder()
    {
        // Each is released on its own, because a configuration can exist without a decoder when
        // ps_init fails.
        if (decoder)
            ps_free(decoder);
        if (config)
            cmd_ln_free_r(config);
    }

    // Under `lock`.
    void load()
    {
        // Called before every stretch; once the model is loaded this check is all it costs.
        if (decoder)
            return;
        // Looked at before PocketSphinx is called, so that missing files are told apart from files
        // that do not load.
        if (!PocketSphinxEngine::hasModel(models))
            throw Failure::noModel();
        const QByteArray acoustic = models + "/en-us";
        const QByteArray language = models + "/en-us.lm.bin";
        const QByteArray dictionary = models + "/cmudict-en-us.dict";
        // The closing nullptr ends the variable argument list, and the log goes to /dev/null
        // instead of the program's error output.
        config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", acoustic.constData(), "-lm", language.constData(),
                             "-dict", dictionary.constData(), "-logfn", "/dev/null", nullptr);
        if (config)
            decoder = ps_init(config);
        if (!decoder)
            throw Failure::cannotLoad();
    }

    // Under `lock`.
    std::vector<Word> words(const std::vector<float>& samples)
    {
        std::vector<int16> pcm(samples.size());
        std::transform(samples.begin(), samples.end(), pcm.begin(), [](float sample) {
            // Clamping before scaling keeps the value within int16: 1.5 becomes 32767 and 0.5
            // becomes 16384. NaN and infinities become silence, as rounding them would give no
            // usable number.
            const float scaled = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) * 32767.0f : 0.0f;
            return int16(std::lround(scaled));
        });
        // The whole stretch is one utterance, passed in a single call (the final TRUE). The ||
        // chain keeps the order start, process, end and stops at the first failure.
        if (ps_start_utt(decoder) < 0 || ps_process_raw(decoder, pcm.data(), pcm.size(), FALSE, TRUE) < 0
            || ps_end_utt(decoder) < 0)
            throw Failure::failed();
        std::vector<Word> found;
        // ps_seg_next frees the iterator when it reaches the end, so the loop has nothing to
        // release; leaving it early would need ps_seg_free.
        for (ps_seg_t* segment = ps_seg_iter(decoder); segment; segment = ps_seg_next(segment)) {
            const char* word = ps_seg_word(segment);
            if (!word || isFiller(word))
                continue;
            int first = 0;
            int last = 0;
            ps_seg_frames(segment, &first, &last);
            // The last frame belongs to the word, hence the + 1: frames 30 to 59 span 0.30 to 0.60
            // s.
            found.push_back({plainWord(word), first / kFramesPerSecond, (last + 1) / kFramesPerSecond});
        }
        return found;
    }
};

namespace {

// The one decoder of each model folder, made on first use and kept.
std::shared_ptr<PocketSphinxEngine::Decoder> decoderFor(const QByteArray& models)
{
    // Guards the map alone; decoding takes the decoder's own lock. Making a Decoder loads nothing,
    // so this one is held briefly.
    static std::mutex lock;
    static std::map<QByteArray, std::shared_ptr<PocketSphinxEngine::Decoder>> decoders;
    const std::lock_guard hold(lock);
    // For a new folder operator[] adds a null entry, and the reference lets the new decoder be
    // stored straight into the map.
    std::shared_ptr<PocketSphinxEngine::Decoder>& decoder = decoders[models];
    if (!decoder)
        decoder = std::make_shared<PocketSphinxEngine::Decoder>(models);
    return decoder;
}

} // namespace

bool PocketSphinxEngine::hasModel(const QByteArray& models)
{
    // The acoustic model is a folder of several files; "mdef" alone is looked for as the sign that
    // it is there.
    return isFile(models + "/en-us/mdef") && isFile(models + "/en-us.lm.bin") && isFile(models + "/cmudict-en-us.dict");
}

QByteArray PocketSphinxEngine::installedModels() { return QByteArrayLiteral(TARNWICK_POCKETSPHINX_MODELS "/en-us"); }

PocketSphinxEngine::PocketSphinxEngine(QByteArray models) : decoder_(decoderFor(models)) {}

PocketSphinxEngine::~PocketSphinxEngine() = default;

std::vector<SpeechSegment> PocketSphinxEngine::segmentsOf(std::span<const Word> words, double offset)
{
    std::vector<SpeechSegment> segments;
    double lastEnd = 0;
    for (const Word& word : words) {
        if (word.text.isEmpty())
            continue;
        const double start = word.start + offset;
        // A word whose end lies before its start gets a length of zero, so the segment's end never
        // precedes its start.
        const double end = std::max(start, word.end + offset);
        if (segments.empty() || start - lastEnd > kLongestPause) {
            segments.push_back({start, end, word.text});
        } else {
            segments.back().text += u' ' + word.text;
            // The larger end is kept, so an overlapping word that ends earlier cannot shorten the
            // segment.
            segments.back().end = std::max(segments.back().end, end);
        }
        lastEnd = end;
    }
    return segments;
}

QCoro::Task<SpeechEngine::Result> PocketSphinxEngine::transcribeSegments(const std::vector<float>& samples,
                                                                         const QString& language, bool keepContext,
                                                                         double offset)
{
    (void)keepContext;  // each stretch is decoded on its own
    if (language != u"auto"_s && language != u"en"_s)
        throw Failure::englishOnly();
    // The work captures plain pointers and copies no samples, so the engine and the caller's
    // vector must both live until the task ends.
    Decoder* decoder = decoder_.get();
    const std::vector<float>* stretch = &samples;
    std::vector<Word> words = co_await onWorkPool([decoder, stretch] {
        const std::lock_guard hold(decoder->lock);
        decoder->load();
        return decoder->words(*stretch);
    });
    co_return Result{segmentsOf(words, offset), u"en"_s};
}

} // namespace tarnwick
