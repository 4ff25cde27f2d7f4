#include "GlyphFixture.h"
#include "GlyphSheets.h"
#include "ProgramSymbols.h"

namespace tarnwick {
namespace {

using test::GlyphTest;

class GlyphSheetTest : public GlyphTest {};

// The program's symbols in the bauhaus theme and the themes of the classic
// and mono styles, kept for a person to look at.
TEST_F(GlyphSheetTest, EverySymbolShowsInBauhausClassicAndMonoDarkAndLight)
{
    for (const char* theme : {"bauhaus", "graphite", "digicoral", "mono-flat"}) {
        useBuiltIn(QLatin1String(theme));
        test::drawGlyphSheets(test::programSymbols(), QLatin1String(theme), false);
    }
}

} // namespace
} // namespace tarnwick
