/*
 * Checks the choices made before a voice command can run: which speech model file counts as
 * installed, which vision model and language apply, and what is left of a transcript once noise is
 * removed. The settings tests write to a Defaults store in the test's temporary folder and then
 * ask VoiceCommand for the outcome. The language goes through two steps, first the stored setting
 * and then the resolving of "auto", and each has its own table. The transcript test needs no
 * settings and so does without the fixture.
 */
#include "agent/backends/VoiceCommand.h"

#include "platform/files/NativePath.h"
#include "platform/store/AppFolders.h"
#include "platform/store/Defaults.h"

#include "support/ByteFiles.h"
#include "support/TempHome.h"

#include <QDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

class VoiceCommandTest : public TempHomeTest {
protected:
    // temp belongs to the base class, so it is already built when this initializer uses it.
    Defaults defaults{temp / "defaults.json"};
};

TEST_F(VoiceCommandTest, AWhisperModelCountsOnlyAboveAMillionBytesAndALinkKeepsItsOwnName)
{
    // A folder whose name is no UTF-8, as only its bytes reach it.
    ByteFiles files(temp.folder("models"));
    // The folder comes first because the files and links below are placed inside it.
    files.makeFolder(kLatin1Folder);
    const QByteArray folder = kLatin1Folder;
    // These two files straddle the limit: 1000000 bytes is still refused, one byte more is
    // accepted.
    files.write(folder + "/exact.bin", QByteArray(1000000, 'x'));
    files.write(folder + "/above.bin", QByteArray(1000001, 'x'));
    files.write("elsewhere.bin", QByteArray(2000000, 'x'));
    // The size that counts is that of the file the link leads to, here 2000000 bytes, as a link
    // itself takes only a few. The answer must still be the link's own URL, not that of
    // elsewhere.bin.
    ASSERT_EQ(::symlink(files.native("elsewhere.bin").constData(), files.native(folder + "/link.bin").constData()), 0);
    // A relative target is looked up from the link's own folder, and symlink does not need it to
    // exist yet, so small.bin can be written afterwards. Its 4 bytes are too few, link or not.
    ASSERT_EQ(::symlink("small.bin", files.native(folder + "/small-link.bin").constData()), 0);
    files.write(folder + "/small.bin", "tiny");
    ASSERT_EQ(::symlink("nowhere.bin", files.native(folder + "/dangling.bin").constData()), 0);

    const QUrl models = files.at(folder);
    EXPECT_EQ(VoiceCommand::installedWhisperModel("exact.bin", models), std::nullopt);
    EXPECT_EQ(VoiceCommand::installedWhisperModel("above.bin", models), files.at(folder + "/above.bin"));
    EXPECT_EQ(VoiceCommand::installedWhisperModel("link.bin", models), files.at(folder + "/link.bin"));
    EXPECT_EQ(VoiceCommand::installedWhisperModel("small-link.bin", models), std::nullopt);
    EXPECT_EQ(VoiceCommand::installedWhisperModel("dangling.bin", models), std::nullopt);
    EXPECT_EQ(VoiceCommand::installedWhisperModel("missing.bin", models), std::nullopt);
}

TEST_F(VoiceCommandTest, TheWhisperFolderIsInTheApplicationDataAndNotMadeHere)
{
    const QUrl folder = VoiceCommand::whisperFolder();
    EXPECT_EQ(localPath(folder), AppFolders::applicationDataPath() + "/whisper");
    // Asking for the path must leave the disk as it was.
    EXPECT_FALSE(QDir(localPath(folder)).exists());
}

TEST_F(VoiceCommandTest, TheLocalModelIsTheSettingElseChosenByMemoryAndWhatIsInstalled)
{
    // An installed model beats the choice by memory: with only qwen3-vl:8b there, even a small
    // machine gets it. Where both are installed or no list is given, small decides between 4b and
    // 8b. An empty list, or one with unrelated models, falls back to the choice by memory too.
    const struct {
        bool small;
        std::optional<QStringList> installed;
        QString model;
    } cases[] = {
        {true, QStringList{"qwen3-vl:8b"}, "qwen3-vl:8b"},
        {false, QStringList{}, "qwen3-vl:8b"},
        {true, std::nullopt, "qwen3-vl:4b"},
        {false, std::nullopt, "qwen3-vl:8b"},
        {false, QStringList{"qwen3-vl:4b"}, "qwen3-vl:4b"},
        {true, QStringList{"qwen3-vl:4b", "qwen3-vl:8b"}, "qwen3-vl:4b"},
        {false, QStringList{"llama3:latest"}, "qwen3-vl:8b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VoiceCommand::visionModelName(defaults, c.small, c.installed), c.model)
            << c.small << ' ' << c.installed.value_or(QStringList{"<none>"}).join(',').toStdString();

    // A stored name wins although it is not among the installed models, and the spaces and tabs
    // around it are dropped.
    defaults.set(VoiceCommand::kModelKey, " \tllava:13b \t");
    EXPECT_EQ(VoiceCommand::visionModelName(defaults, true, QStringList{"qwen3-vl:4b"}), "llava:13b");
    // A setting of nothing but blanks counts as not set, so the choice by memory is back.
    defaults.set(VoiceCommand::kModelKey, " \t ");
    EXPECT_EQ(VoiceCommand::visionModelName(defaults, true, std::nullopt), "qwen3-vl:4b");
}

TEST_F(VoiceCommandTest, TheLanguageSettingIsOneOfFourElseRussianOrEnglish)
{
    // A stored value is matched whole but without regard to case: "EN-US" is taken as en-US, while
    // "ru" is not recognized and falls through to the preferred languages. There a bare "ru" does
    // count, and Russian wins even when it comes second. Czech is not picked this way: a Czech
    // user without a setting gets en-US.
    const struct {
        std::optional<QString> stored;
        QStringList preferred;
        QString setting;
    } cases[] = {
        {"de-DE", {"en-GB", "ru-RU"}, "ru-RU"},
        {std::nullopt, {"cs-CZ"}, "en-US"},
        {std::nullopt, {"ru"}, "ru-RU"},
        {"auto", {"ru-RU"}, "auto"},
        {"cs-CZ", {"en-US"}, "cs-CZ"},
        {"en-US", {"ru-RU"}, "en-US"},
        {"EN-US", {}, "en-US"},
        {"ru", {}, "en-US"},
    };
    for (const auto& c : cases) {
        // All rows share one store, so a row without a stored value has to overwrite what the row
        // before it left.
        defaults.set(VoiceCommand::kLanguageKey, c.stored ? QVariant(*c.stored) : QVariant());
        EXPECT_EQ(VoiceCommand::languageSetting(defaults, c.preferred), c.setting)
            << c.stored.value_or("<none>").toStdString();
    }
    // A number is no language, so the preferred languages decide.
    defaults.set(VoiceCommand::kLanguageKey, 7);
    EXPECT_EQ(VoiceCommand::languageSetting(defaults, {"ru-RU"}), "ru-RU");
}

TEST_F(VoiceCommandTest, AutoResolvesToRussianThenCzechThenEnglish)
{
    // The order of the preferred languages does not matter: Russian wins over an English entry
    // before it. Czech, which the default setting passes over, is found here. A setting other than
    // "auto" comes back unchanged.
    const struct {
        QString setting;
        QStringList preferred;
        QString resolved;
    } cases[] = {
        {"auto", {"cs-CZ", "en-US"}, "cs-CZ"},
        {"auto", {"en-US", "ru-RU", "cs-CZ"}, "ru-RU"},
        {"auto", {"de-DE"}, "en-US"},
        {"auto", {}, "en-US"},
        {"en-US", {"ru-RU"}, "en-US"},
        {"cs-CZ", {}, "cs-CZ"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VoiceCommand::resolvedLanguage(c.setting, c.preferred), c.resolved)
            << c.setting.toStdString() << ' ' << c.preferred.join(',').toStdString();
}

TEST(CleanTranscriptTest, MarksAndExtraSpaceGoAndShortNoiseGivesNothing)
{
    // Holds the word "subtitles" but is too long to be noise. The assertion below keeps it at 80
    // characters or more, so that shortening the text cannot quietly change what the row tests.
    const QString longSubtitles =
        "Open the folder with the renders from yesterday and move them to the archive, subtitles by the team";
    ASSERT_GE(longSubtitles.size(), 80);
    // No value and an empty text are different outcomes. A short stock phrase gives no value, in
    // any case of letters, while a transcript that holds only a bracketed mark or blanks is
    // cleaned down to "". Marks go only when they are closed.
    const struct {
        QString transcript;
        std::optional<QString> clean;
    } cases[] = {
        {"[music] open (quietly)  folder", "open folder"},
        {"open *laughs* the\n\tfolder ", "open the folder"},
        {"Thanks for watching!", std::nullopt},
        {"THANK YOU FOR WATCHING.", std::nullopt},
        {"Продолжение следует...", std::nullopt},
        {"[Субтитры сделал DimaTorzok]", ""},
        {longSubtitles, longSubtitles},
        {"   ", ""},
        {"unclosed [bracket stays", "unclosed [bracket stays"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VoiceCommand::cleanTranscript(c.transcript), c.clean) << c.transcript.toStdString();
}

} // namespace
