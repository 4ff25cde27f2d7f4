#include "GlyphFixture.h"
#include "GlyphSheets.h"
#include "ProgramSymbols.h"

namespace tarnwick {
namespace {

using test::GlyphTest;

class GlyphSheetTest : public GlyphTest {};

// The program's symbols in the bauhaus and the classic theme, kept for a
// person to look at.
TEST_F(GlyphSheetTest, EverySymbolShowsInBauhausAndClassicDarkAndLight)
{
    for (const char* theme : {"bauhaus", "graphite"}) {
        useBuiltIn(QLatin1String(theme));
        test::drawGlyphSheets(test::programSymbols(), QLatin1String(theme), false);
    }
}

} // namespace
} // namespace tarnwick
