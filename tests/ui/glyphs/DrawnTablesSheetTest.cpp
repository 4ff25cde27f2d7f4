#include "GlyphFixture.h"
#include "GlyphSheets.h"
#include "IllustrationSheet.h"
#include "ProgramSymbols.h"
#include "ui/glyphs/DrawnStyles.h"
#include "ui/glyphs/GlyphImage.h"
#include "support/CaseCopy.h"

#include <QFile>

namespace tarnwick {
namespace {

using test::GlyphTest;

class DrawnTablesSheetTest : public GlyphTest {
protected:
    void SetUp() override { Glyphs::registerDrawnStyles(); }

    // Every symbol of the program and of the style's table, on a selected
    // row too, kept for a person to look at.
    void drawSheets(const QString& theme, const QString& name)
    {
        useBuiltIn(theme);
        QStringList symbols = test::programSymbols();
        symbols += GlyphImage::styleTable(Theme::resolved().style)->keys();
        symbols.sort();
        symbols.removeDuplicates();
        test::drawGlyphSheets(symbols, name, true);
    }
};

TEST_F(DrawnTablesSheetTest, EverySymbolShowsInInstrumentAndTeenageDarkAndLight)
{
    drawSheets(QStringLiteral("instrument"), QStringLiteral("instrument"));
    drawSheets(QStringLiteral("teenage"), QStringLiteral("teenage"));
}

// The sheet is read once a process, on first use: only a fresh one has not
// read it yet.
TEST_F(DrawnTablesSheetTest, EverySymbolShowsInTeenageWithTheIllustrationSheet)
{
    if (test::ranInFreshCopy())
        return;
    const QString path = test::installIllustrationSheet();
    drawSheets(QStringLiteral("teenage"), QStringLiteral("teenage-artwork"));
    EXPECT_EQ(GlyphImage::styleTable(ThemeStyle::teenage)->size(), 69);
    QFile::remove(path);
}

} // namespace
} // namespace tarnwick
