/*
 * Walks through all tools to make sure that each has a symbol and shares it with no other, and
 * compares a few symbols with their exact names.
 */
#include "agent/planner/AgentTool.h"

#include <QSet>

#include <gtest/gtest.h>

namespace tarnwick::Agent {
namespace {

TEST(AgentToolSymbolTest, EveryToolHasASymbolOfItsOwn)
{
    QSet<QString> seen;
    for (const Tool::Value tool : Tool::allCases) {
        const QString symbol = Tool(tool).symbol();
        EXPECT_FALSE(symbol.isEmpty()) << Tool(tool).rawValue().toStdString();
        EXPECT_FALSE(seen.contains(symbol)) << symbol.toStdString() << " is shared";
        seen.insert(symbol);
    }
    // Without a repeated symbol the set is as large as the list of tools, so this number has to go
    // up with each tool added.
    EXPECT_EQ(seen.size(), 37);
}

TEST(AgentToolSymbolTest, TheSymbolsAreTheDesignsNames)
{
    const std::pair<Tool::Value, const char*> cases[] = {
        {Tool::createFolders, "folder.badge.plus"},
        {Tool::untag, "tag.slash"},
        {Tool::copyLink, "doc.on.clipboard"},
        {Tool::compare, "rectangle.split.2x1"},
        {Tool::resize, "arrow.up.left.and.down.right.and.arrow.up.right.and.down.left"},
        {Tool::deactivateFont, "textformat.alt"},
        {Tool::ask, "questionmark.bubble"},
    };
    for (const auto& [tool, symbol] : cases)
        EXPECT_EQ(Tool(tool).symbol(), QLatin1String(symbol)) << Tool(tool).rawValue().toStdString();
}

} // namespace
} // namespace tarnwick::Agent
