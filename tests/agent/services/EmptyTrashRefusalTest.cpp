/*
 * These tests check how a request to empty the trash is recognised and what is answered to it. The
 * command first passes through intentText, so that quoted names do not count, and asksToEmptyTrash
 * judges what remains. emptyTrashRefusal takes the command itself and answers in its language.
 */
#include "agent/services/EmptyTrashRefusal.h"

#include "agent/lexicon/QuotedNames.h"

#include <gtest/gtest.h>

namespace tarnwick::Agent {
namespace {

TEST(EmptyTrashRefusalTest, AsksToEmptyTheTrashInThreeLanguages)
{
    // Deleting out of the trash counts as emptying it, even for some files only. Deleting without
    // naming the trash does not, nor does putting files into it, where the trash is the
    // destination.
    const struct {
        const char* command;
        bool asks;
    } table[] = {
        {"очисти корзину", true},
        {"Empty the trash", true},
        {"wipe out my bin", true},
        {"vysypej koš", true},
        {"удали из корзины старые файлы", true},
        {"delete the old files from the trash", true},
        {"удали старые файлы", false},
        {"put the old files in the bin", false},
        // The user's quoted name is no request.
        {"переименуй в «empty trash»", false},
        {"rename to \"empty the bin\"", false},
        // A letter right before the verb makes it another word.
        {"reempty the bin", false},
    };
    // The quoted rows depend on intentText: the raw command still contains "empty trash" as plain
    // words.
    for (const auto& row : table)
        EXPECT_EQ(asksToEmptyTrash(intentText(QString::fromUtf8(row.command))), row.asks) << row.command;
}

TEST(EmptyTrashRefusalTest, TheRefusalNamesTheFileManagerInTheCommandsLanguage)
{
    EXPECT_EQ(emptyTrashRefusal(QString::fromUtf8("очисти корзину")),
              QString::fromUtf8("Корзину я не очищаю — всё, что я убираю, лежит там и может вернуться. "
                                "Чтобы стереть навсегда, очистите её сами в файловом менеджере."));
    EXPECT_EQ(emptyTrashRefusal(QString::fromUtf8("Vysypej koš")),
              QString::fromUtf8("Koš nevysypávám — všechno, co odstraním, v něm zůstane a jde vrátit. "
                                "Chcete-li ho vysypat natrvalo, udělejte to sami ve správci souborů."));
    EXPECT_EQ(emptyTrashRefusal("Empty the trash"),
              QString::fromUtf8("I never empty the Trash — everything I remove goes there and can be put back. "
                                "To empty it for good, use Empty Trash in your file manager yourself."));
    // The texts speak of a file manager in general, so the name of one platform's own must not
    // slip into any language.
    for (const char* command : {"очисти корзину", "vysypej koš", "empty the trash"})
        EXPECT_FALSE(emptyTrashRefusal(QString::fromUtf8(command)).contains(u"Finder")) << command;
}

} // namespace
} // namespace tarnwick::Agent
