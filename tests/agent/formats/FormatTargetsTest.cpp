/*
 * Checks how a spoken or typed command names the format to convert to, and how that name is cut
 * out again. targetFormat finds the format and removingTargetFormat returns the rest of the
 * command, so both have to settle on the same place in the text. The commands are Russian and
 * English, with inflected and colloquial words.
 */
#include "agent/formats/FormatTargets.h"

#include <gtest/gtest.h>

namespace tarnwick::Agent {
namespace {

TEST(FormatTargetsTest, TheLastFormatACommandNamesIsItsTarget)
{
    const struct {
        const char* command;
        std::optional<QString> format;
    } table[] = {
        {"конвертни в джипег", QStringLiteral("jpg")},
        {"convert to webp and then to png", QStringLiteral("png")},
        {"сделай гифку", QStringLiteral("gif")},
        {"экспорт в формат эксель", QStringLiteral("xlsx")},
        {"save as format tiff", QStringLiteral("tiff")},
        {"сделай субтитры", QStringLiteral("srt")},
        // A phrase beats a word that comes after it.
        {"to mp3 from the wav files", QStringLiteral("mp3")},
        // "into" is no "to", and a preposition before a non-format word
        // leaves the words to decide.
        {"put into folder as pdf", QStringLiteral("pdf")},
        {"go to town", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& row : table)
        EXPECT_EQ(targetFormat(QString::fromUtf8(row.command)), row.format) << row.command;
}

TEST(FormatTargetsTest, RemovingTheTargetLeavesTheDescription)
{
    // The format goes together with its preposition and one space takes their place. The spaces on
    // either side stay, which makes three in the middle of a sentence. Only the last format is
    // cut: "png and png" keeps the first. A command without a format comes back unchanged.
    const struct {
        const char* command;
        const char* removed;
    } table[] = {
        {"переведи в jpg все фото", "переведи   все фото"},
        {"convert to webp and then to png please", "convert to webp and then   please"},
        {"сделай гифку из видео", "сделай   из видео"},
        {"png and png", "png and  "},
        {"nothing to see", "nothing to see"},
    };
    for (const auto& row : table)
        EXPECT_EQ(removingTargetFormat(QString::fromUtf8(row.command)), QString::fromUtf8(row.removed)) << row.command;
}

} // namespace
} // namespace tarnwick::Agent
