/*
 * Builds the table from both series inside a function-local static, then returns that same object.
 */
#include "ui/glyphs/BauhausGlyphs.h"

namespace tarnwick::Glyphs {

const Table& bauhaus()
{
    static const Table table = [] {
        Table built;
        built.reserve(64);
        addBauhausFirstSeries(built);
        addBauhausSecondSeries(built);
        return built;
    }();
    return table;
}

} // namespace tarnwick::Glyphs
