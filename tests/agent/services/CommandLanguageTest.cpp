/*
 * Checks that a command's language is told from its letters: Cyrillic wins over Czech letters, and
 * English is the answer when neither decides.
 */
#include "agent/services/CommandLanguage.h"

#include <gtest/gtest.h>

namespace tarnwick::Agent {
namespace {

TEST(CommandLanguageTest, CyrillicFirstThenCzechLetters)
{
    const struct {
        const char* command;
        CommandLanguage language;
        CommandLanguage withAcuteU;
    } table[] = {
        {"smaž to, удали", CommandLanguage::russian, CommandLanguage::russian},
        {"Ž", CommandLanguage::czech, CommandLanguage::czech},
        {"vyber úkoly", CommandLanguage::english, CommandLanguage::czech},
        {"café résumé", CommandLanguage::english, CommandLanguage::english},
        {"", CommandLanguage::english, CommandLanguage::english},
    };
    for (const auto& row : table) {
        // Without the flag "ú" decides nothing, so "vyber úkoly" counts as English. With it the
        // same command is Czech, while "é" decides in neither call.
        EXPECT_EQ(commandLanguage(QString::fromUtf8(row.command)), row.language) << row.command;
        EXPECT_EQ(commandLanguage(QString::fromUtf8(row.command), true), row.withAcuteU) << row.command;
    }
}

} // namespace
} // namespace tarnwick::Agent
