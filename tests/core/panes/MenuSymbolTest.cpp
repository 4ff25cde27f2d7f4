/*
 * Checks the lookup from a menu title to a symbol name with one table of titles, where
 * std::nullopt stands for a title that has no symbol.
 */
#include "core/panes/MenuSymbol.h"

#include <gtest/gtest.h>

using namespace tarnwick;

namespace {

TEST(MenuSymbolTest, AnExactTitleWinsThenTheFirstMatchingBeginningElseNothing)
{
    // Several rows share a beginning, so they show which rule wins. "Move to Trash" gets trash
    // from its exact title, while "Move to Downloads" falls back to the symbol for its beginning.
    // In the same way "Open in Terminal" and "Open in Other Pane" have symbols of their own and
    // "Open in Kate" takes the general one. Giving a beginning precedence over exact titles would
    // break these rows.
    const struct {
        QString title;
        std::optional<QString> symbol;
    } cases[] = {
        {QStringLiteral("Copy to Other Pane"), QStringLiteral("arrow.right.doc.on.clipboard")},
        {QStringLiteral("Copy to Desktop"), QStringLiteral("arrow.right.doc.on.clipboard")},
        {QStringLiteral("Move to Other Pane"), QStringLiteral("arrow.right.square")},
        {QStringLiteral("Move to Trash"), QStringLiteral("trash")},
        {QStringLiteral("Move to Downloads"), QStringLiteral("arrow.right.square")},
        {QStringLiteral("Copy Link to Folder"), QStringLiteral("link")},
        {QStringLiteral("Copy Google Drive Link (view)"), QStringLiteral("link")},
        {QStringLiteral("Extract Here"), QStringLiteral("arrow.up.bin")},
        {QStringLiteral("Open in Other Pane"), QStringLiteral("rectangle.split.2x1")},
        {QStringLiteral("Open in Terminal"), QStringLiteral("terminal")},
        {QStringLiteral("Open in Kate"), QStringLiteral("arrow.up.forward.square")},
        {QStringLiteral("Paste"), QStringLiteral("doc.on.clipboard")},
        {QStringLiteral("Other…"), QStringLiteral("ellipsis.circle")},
        {QString::fromUtf8(kRevealInFileManagerTitle), QStringLiteral("folder")},
        // Titles compare exactly: no case folding, no missing space.
        {QStringLiteral("Reveal in Finder"), std::nullopt},
        {QStringLiteral("paste"), std::nullopt},
        {QStringLiteral("Copy to"), std::nullopt},
        {QStringLiteral("Other..."), std::nullopt},
        {QStringLiteral("Get Info"), std::nullopt},
        {QString(), std::nullopt},
    };
    // The title is printed on failure, since the rows have no other label.
    for (const auto& step : cases)
        EXPECT_EQ(menuSymbol(step.title), step.symbol) << step.title.toStdString();
}

} // namespace
