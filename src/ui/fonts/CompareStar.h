#pragma once

#include "fonts/library/FontFace.h"
#include "ui/kit/SymbolButton.h"

#include <optional>

namespace tarnwick {

class FontLibrary;

// The star beside a style in the font lists: filled yellow while the
// style itself is starred (a starred family's styles keep the hollow
// star), else hollow in the dim text; a click stars or unstars the style.
// Without a face (a Google Fonts style not downloaded yet) it is disabled
// and says "Downloading…". It follows the library's state. Main thread.
class CompareStar : public SymbolButton {
    Q_OBJECT
public:
    static constexpr double kSize = 10;

    CompareStar(FontLibrary& library, std::optional<FontFace> face, QWidget* parent = nullptr);

    // The style's own star is in the library's state.
    bool isStarred() const;
    static bool starred(const FontLibrary& library, const FontFace& face);
    // The star's help for the face, or for a style not downloaded yet.
    static QString help(const FontLibrary& library, const std::optional<FontFace>& face);

private:
    void showStar();

    FontLibrary& library_;
    std::optional<FontFace> face_;
};

} // namespace tarnwick
