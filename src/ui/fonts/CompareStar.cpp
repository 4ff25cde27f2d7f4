#include "ui/fonts/CompareStar.h"

#include "core/theme/ThemeRoles.h"
#include "fonts/library/FontLibrary.h"
#include "platform/text/Localization.h"

namespace tarnwick {

CompareStar::CompareStar(FontLibrary& library, std::optional<FontFace> face, QWidget* parent)
    : SymbolButton(QStringLiteral("star"), kSize, {}, parent), library_(library), face_(std::move(face))
{
    setEnabled(face_.has_value());
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (face_)
            library_.toggleFavoriteFace(*face_);
    });
    connect(&library_, &FontLibrary::stateChanged, this, [this] { showStar(); });
    showStar();
}

bool CompareStar::isStarred() const { return face_ && starred(library_, *face_); }

bool CompareStar::starred(const FontLibrary& library, const FontFace& face)
{
    return library.state().favoriteFaces.value_or(QStringList()).contains(face.postScript);
}

QString CompareStar::help(const FontLibrary& library, const std::optional<FontFace>& face)
{
    if (!face)
        return localized(QStringLiteral("Downloading…"));
    return starred(library, *face) ? localized(QStringLiteral("Starred — remove from Compare"))
                                   : localized(QStringLiteral("Star to compare this style with others"));
}

void CompareStar::showStar()
{
    const bool starred = isStarred();
    if (starred)
        setSymbol(QStringLiteral("star.fill"), [] { return Theme::signalYellow(); });
    else
        setSymbol(QStringLiteral("star"), [] { return Theme::textDim().resolve(); });
    setHelp(help(library_, face_));
}

} // namespace tarnwick
