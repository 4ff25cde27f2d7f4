/*
 * Checks the on-device recogniser from the inside out: whether a model folder is complete, how
 * timed words are grouped into segments, which requests are refused, and a real sentence from
 * speech to text. The first two parts call static functions and need no model. The refusals arrive
 * as SpeechEngine::Failure thrown through runTask. The last test needs flite, ffmpeg and an
 * installed model, and is skipped when flite is missing.
 */
#include "llm/speech/PocketSphinxEngine.h"

#include "support/RunTask.h"
#include "support/SpokenSentence.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace tarnwick {
namespace {

using Word = PocketSphinxEngine::Word;

TEST(PocketSphinxTest, AModelIsThereOnlyWithItsAcousticModelLanguageModelAndDictionary)
{
    const QStringList parts{QStringLiteral("en-us/mdef"), QStringLiteral("en-us.lm.bin"),
                            QStringLiteral("cmudict-en-us.dict")};
    // At -1 no part is left out, the one round where a model must be found; rounds 0 to 2 each
    // leave out one part. The files hold just an x, so their presence is what counts, not their
    // content.
    for (int missing = -1; missing < int(parts.size()); ++missing) {
        test::TempFolder models;
        for (int index = 0; index < int(parts.size()); ++index)
            if (index != missing)
                models.file(parts[index], QByteArray("x"));
        EXPECT_EQ(PocketSphinxEngine::hasModel(QFile::encodeName(models.path())), missing < 0) << missing;
    }
    EXPECT_FALSE(PocketSphinxEngine::hasModel(QByteArrayLiteral("/nonexistent/models")));
}

// Words more than 0.6 s apart start a new segment; the offset moves all.
TEST(PocketSphinxTest, WordsAreJoinedUntilAPauseOfMoreThanSixTenths)
{
    // After "morning" the pause is 1.9 - 1.4 = 0.5 s, which joins. From "you" to "later" it is 3.2
    // - 2.5 = 0.7 s, which splits. The word without text must not count: measured from its end at
    // 2.7, the pause would be 0.5 s and "later" would join.
    const std::vector<Word> words{{"good", 0.5, 0.8}, {"morning", 0.9, 1.4}, {"thank", 1.9, 2.3},
                                  {"you", 2.3, 2.5},  {"", 2.6, 2.7},        {"later", 3.2, 3.6}};
    const std::vector<SpeechSegment> segments = PocketSphinxEngine::segmentsOf(words, 10);
    // A pause of 0.5 s joins; one of 0.7 s begins another segment.
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].text, "good morning thank you");
    // Compared with a tolerance because adding the offset to such fractions is not exact in a
    // double.
    EXPECT_NEAR(segments[0].start, 10.5, 1e-9);
    EXPECT_NEAR(segments[0].end, 12.5, 1e-9);
    EXPECT_EQ(segments[1].text, "later");
    EXPECT_NEAR(segments[1].start, 13.2, 1e-9);
    EXPECT_NEAR(segments[1].end, 13.6, 1e-9);
    EXPECT_TRUE(PocketSphinxEngine::segmentsOf({}, 0).empty());
}

TEST(PocketSphinxTest, AnotherLanguageThanEnglishIsRefused)
{
    // Where no model is installed, this holds only if the language is checked before the model is
    // looked for.
    PocketSphinxEngine engine;
    const std::vector<float> samples(16000, 0.0f);
    try {
        (void)test::runTask(engine.transcribeSegments(samples, QStringLiteral("cs"), false, 0));
        FAIL() << "Czech was taken";
    } catch (const SpeechEngine::Failure& failure) {
        EXPECT_EQ(failure.kind(), SpeechEngine::Failure::Case::englishOnly);
        EXPECT_EQ(failure.message(),
                  "The on-device recogniser understands English only — choose OpenAI in Settings ▸ AI Agent.");
    }
}

TEST(PocketSphinxTest, AMissingModelSaysWhatToInstall)
{
    test::TempFolder temp;
    // The folder exists but is empty, so the model is what is missing, not the path.
    PocketSphinxEngine engine(temp.folder(QStringLiteral("empty")).toUtf8());
    const std::vector<float> samples(16000, 0.1f);
    try {
        (void)test::runTask(engine.transcribeSegments(samples, QStringLiteral("auto"), false, 0));
        FAIL() << "decoded without a model";
    } catch (const SpeechEngine::Failure& failure) {
        EXPECT_EQ(failure.kind(), SpeechEngine::Failure::Case::noModel);
        EXPECT_EQ(failure.message(), "No speech recogniser is set up — choose OpenAI in Settings ▸ AI Agent, or "
                                     "install pocketsphinx-en-us.");
    }
}

// A spoken sentence, heard on this computer.
TEST(PocketSphinxTest, ASpokenSentenceComesBackInItsSpan)
{
    if (QStandardPaths::findExecutable(QStringLiteral("flite")).isEmpty())
        GTEST_SKIP() << "flite is not installed (sudo apt install flite)";
    test::TempFolder temp;
    const QString wav = temp / QStringLiteral("sentence.wav");
    ASSERT_TRUE(test::speakSentence(wav));
    QProcess ffmpeg;
    // Decodes to what the engine takes: one channel, 16000 samples a second, raw 32-bit
    // little-endian floats on standard output.
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-v", "error", "-i", wav, "-ac", "1", "-ar", "16000", "-f", "f32le", "-"});
    ASSERT_TRUE(ffmpeg.waitForFinished(30000));
    const QByteArray bytes = ffmpeg.readAllStandardOutput();
    std::vector<float> samples(size_t(bytes.size()) / sizeof(float));
    // Copied rather than cast, as a byte array promises no alignment for floats. The bytes are
    // taken as they are, which suits a little-endian machine.
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
    const double spoken = double(samples.size()) / 16000;

    PocketSphinxEngine engine;
    const SpeechEngine::Result result = test::runTask(engine.transcribeSegments(samples, QStringLiteral("auto"), false, 7));
    EXPECT_EQ(result.language, "en");
    ASSERT_FALSE(result.segments.empty());
    QStringList heard;
    for (const SpeechSegment& segment : result.segments) {
        EXPECT_GE(segment.start, 7);
        // The offset of 7 is part of each time, and 0.05 s is allowed for rounding at the end.
        EXPECT_LE(segment.end, 7 + spoken + 0.05);
        EXPECT_LE(segment.start, segment.end);
        heard << segment.text.split(u' ');
    }
    // Recognition is not exact, so half of the sentence's words are enough: of nine, five must be
    // heard.
    EXPECT_GE(test::sentenceWordsHeard(heard) * 2, test::sentenceWords()) << heard.join(u' ').toStdString();
}

} // namespace
} // namespace tarnwick
