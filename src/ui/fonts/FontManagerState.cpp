/*
 * Holds what the font manager's views share, such as section, search, mode, selection and compare
 * size, and carries out the actions that change several of these at once. The setters pass their
 * field, the new value and the field's signal to storeObserved, and the compound actions go
 * through the setters. The list size and the preview text live in the library's state instead. A
 * reveal pending in the library is applied on its own signal, on a change of the families and from
 * appeared.
 */
#include "ui/fonts/FontManagerState.h"

#include "core/panes/ObservedField.h"
#include "core/theme/ThemeRoles.h"
#include "fonts/google/GoogleFonts.h"
#include "fonts/library/FontLibrary.h"
#include "platform/text/Localization.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace tarnwick {

FontManagerState::FontManagerState(FontLibrary& library, GoogleFonts& google, QObject* parent)
    : QObject(parent), library_(library), google_(google)
{
    connect(&library_, &FontLibrary::pendingRevealChanged, this, [this] { applyReveal(); });
    connect(&library_, &FontLibrary::familiesChanged, this, [this] { applyReveal(); });
}

void FontManagerState::setSection(const FontLibrarySection& value)
{
    storeObserved(this, section_, value, &FontManagerState::sectionChanged);
}

void FontManagerState::setQuery(const QString& value) { storeObserved(this, query_, value, &FontManagerState::queryChanged); }

void FontManagerState::setExpanded(const QSet<QString>& value)
{
    storeObserved(this, expanded_, value, &FontManagerState::expandedChanged);
}

void FontManagerState::setMode(Mode value)
{
    // Compare is not remembered, so leaving it can return to the last browsing mode.
    if (value != Mode::compare)
        browseMode_ = value;
    storeObserved(this, mode_, value, &FontManagerState::modeChanged);
}

void FontManagerState::setCompareSize(double value)
{
    storeObserved(this, compareSize_, value, &FontManagerState::compareSizeChanged);
}

void FontManagerState::setCompareOverlay(bool value)
{
    storeObserved(this, compareOverlay_, value, &FontManagerState::compareOverlayChanged);
}

void FontManagerState::setLightPreview(bool value)
{
    storeObserved(this, lightPreview_, value, &FontManagerState::lightPreviewChanged);
}

void FontManagerState::setCentered(bool value)
{
    storeObserved(this, centered_, value, &FontManagerState::centeredChanged);
}

void FontManagerState::setShowGlyphs(bool value)
{
    storeObserved(this, showGlyphs_, value, &FontManagerState::showGlyphsChanged);
}

void FontManagerState::setSelected(const std::optional<FontFamily>& value)
{
    storeObserved(this, selected_, value, &FontManagerState::selectedChanged);
}

void FontManagerState::setAddMenu(bool value) { storeObserved(this, addMenu_, value, &FontManagerState::addMenuChanged); }

void FontManagerState::setNaming(const std::optional<Naming>& value)
{
    storeObserved(this, naming_, value, &FontManagerState::namingChanged);
}

void FontManagerState::setDraftName(const QString& value)
{
    storeObserved(this, draftName_, value, &FontManagerState::draftNameChanged);
}

void FontManagerState::setCollapsedFolders(const QSet<QString>& value)
{
    storeObserved(this, collapsedFolders_, value, &FontManagerState::collapsedFoldersChanged);
}

void FontManagerState::setGoogleCategory(const QString& value)
{
    storeObserved(this, googleCategory_, value, &FontManagerState::googleCategoryChanged);
}

void FontManagerState::setScrollTarget(const std::optional<QString>& value)
{
    storeObserved(this, scrollTarget_, value, &FontManagerState::scrollTargetChanged);
}

// Drops the selected family, which the new section may not list, and goes back from compare to the
// last browsing mode.
void FontManagerState::select(const FontLibrarySection& section)
{
    setSection(section);
    setSelected(std::nullopt);
    if (mode_ == Mode::compare)
        setMode(browseMode_);
}

// Opens the section the reveal names, then the family if it names one. While a scan runs and the
// family is missing, the reveal stays pending, and each later call starts from the top and sets
// the section and search again.
void FontManagerState::applyReveal()
{
    const std::optional<FontLibraryReveal> reveal = library_.pendingReveal();
    if (!reveal)
        return;
    setSection(reveal->section);
    if (mode_ == Mode::compare)
        setMode(browseMode_);
    // A search left in place could hide the family from visibleFamilies.
    setQuery({});
    if (!reveal->family) {
        library_.setPendingReveal(std::nullopt);
        return;
    }
    const QList<FontFamily>& families = library_.families();
    const auto found = std::find_if(families.cbegin(), families.cend(),
                                    [&](const FontFamily& family) { return family.name == *reveal->family; });
    if (found != families.cend()) {
        // Copied, as the calls below may change the library's list that found points into.
        const FontFamily family = *found;
        setSelected(family);
        library_.noteRecent(family.name);
        QSet<QString> unfolded = expanded_;
        // Inserted rather than toggled, so a family already unfolded stays so.
        unfolded.insert(family.name);
        setExpanded(unfolded);
        // Set after the section, search and unfolding, so that the family's row can be there to
        // scroll to.
        setScrollTarget(family.name);
        library_.setPendingReveal(std::nullopt);
        return;
    }
    // A scan still running may bring the family: the families' change
    // tries again.
    if (!library_.scanning())
        library_.setPendingReveal(std::nullopt);
}

void FontManagerState::appeared()
{
    // The scan is asked for before applyReveal, which gives up a reveal whose family is missing
    // when no scan runs.
    if (library_.families().isEmpty() && !library_.scanning())
        library_.rescan();
    applyReveal();
    google_.loadCatalog(false);
}

void FontManagerState::chooseFamily(const FontFamily& family)
{
    setSelected(family);
    library_.noteRecent(family.name);
}

void FontManagerState::selectFamily(const FontFamily& family)
{
    chooseFamily(family);
    QSet<QString> unfolded = expanded_;
    // remove tells whether the name was there, so one call unfolds the family and the next folds
    // it.
    if (!unfolded.remove(family.name))
        unfolded.insert(family.name);
    setExpanded(unfolded);
}

double FontManagerState::currentSize() const
{
    return mode_ == Mode::compare ? compareSize_ : library_.state().previewSize;
}

// The size is rounded but not limited here: 23.6 becomes 24. Outside compare mode it goes into a
// copy of the library's whole state, which is then put back and saved.
void FontManagerState::setCurrentSize(double value)
{
    const double size = whole(value);
    if (mode_ == Mode::compare) {
        setCompareSize(size);
        return;
    }
    FontLibraryState next = library_.state();
    next.previewSize = size;
    library_.setState(next);
    library_.save();
}

double FontManagerState::currentUpper() const { return mode_ == Mode::compare ? kMostCompareSize : kMostListSize; }

// Only the current mode's size goes back to its default; the preview text does so in either mode.
void FontManagerState::resetPreview()
{
    if (mode_ == Mode::compare) {
        setCompareSize(kCompareSize);
    } else {
        FontLibraryState next = library_.state();
        next.previewSize = kListSize;
        library_.setState(next);
        library_.save();
    }
    library_.setPreviewText(kPangram);
}

QList<FontFamily> FontManagerState::visibleFamilies() const
{
    QList<FontFamily> shown;
    for (const FontFamily& family : library_.families(section_))
        if (family.matches(query_))
            shown.append(family);
    return shown;
}

// The magnification counts from the gesture's start, so the first call fixes the base. From 40,
// 1.5 gives 60 and then 2 gives 80, before the limits; scaling the current size would give 120.
void FontManagerState::zoomChanged(double magnification)
{
    const double base = zoomBase_.value_or(compareSize_);
    storeObserved(this, zoomBase_, std::optional(base), &FontManagerState::zoomBaseChanged);
    setCompareSize(std::clamp(whole(magnification * base), kLeastSize, kMostCompareSize));
}

// Without this the next gesture would scale the old base, not the size reached.
void FontManagerState::zoomEnded()
{
    storeObserved(this, zoomBase_, std::optional<double>(), &FontManagerState::zoomBaseChanged);
}

QString FontManagerState::compareText() const
{
    const QString& text = library_.state().previewText;
    return text.isEmpty() ? kCompareFallback : text;
}

double FontManagerState::whole(double value) { return std::round(value); }

// Cuts the fraction off, so 13.9 shows 13. A value that is not finite or does not fit 64 bits
// shows the default list size, as converting it would be undefined.
QString FontManagerState::sizeLabel(double size)
{
    // 2^63 is the first double beyond a signed 64-bit integer.
    constexpr double kBeyond = 9223372036854775808.0;
    const bool representable = std::isfinite(size) && std::trunc(size) < kBeyond && std::trunc(size) >= -kBeyond;
    const qint64 shown = representable ? qint64(std::trunc(size)) : qint64(kListSize);
    return localizedNumbers(QStringLiteral("%lld px"), {shown});
}

QColor FontManagerState::previewInk() const { return lightPreview_ ? QColor(Qt::black) : Theme::text().resolve(); }

QColor FontManagerState::dimInk() const
{
    constexpr QRgb kDimOnWhite = 0x666666;
    return lightPreview_ ? QColor::fromRgb(kDimOnWhite) : Theme::textDim().resolve();
}

QColor FontManagerState::previewSurface() const
{
    return lightPreview_ ? QColor(Qt::white) : Theme::pane().resolve();
}

// The colours repeat after six: index 6 gives the first again. The index must not be negative, as
// the remainder would keep its sign.
QColor FontManagerState::paletteColor(qsizetype index)
{
    static constexpr std::array<QRgb, 6> kPalette{0x2F80ED, 0xEB5757, 0x27AE60, 0xF2994A, 0x9B51E0, 0x00A3A3};
    return QColor::fromRgb(kPalette[size_t(index % qsizetype(kPalette.size()))]);
}

} // namespace tarnwick
