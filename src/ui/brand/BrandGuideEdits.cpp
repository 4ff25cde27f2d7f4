#include "ui/brand/BrandGuardianState.h"

#include "checks/brand/ColourSpecs.h"
#include "platform/text/Localization.h"
#include "platform/text/Trimming.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// How far apart the values of one colour may stand in a typed line: the
// whole field, as one line of a guide names one colour.
constexpr qsizetype kEntryWindow = 160;

bool isSixHexDigits(const QString& text)
{
    return text.size() == 6 && std::ranges::all_of(text, [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
           });
}

// An entry of the editor's text lists: the typed text trimmed, appended
// to the guide's list as it is (a copy of a listed text too), and the
// entry emptied; a blank one, or one refused while a reading runs, changes
// nothing and stays typed.
bool appendTyped(BrandGuardianState& state, const QString& typed, QList<QString> BrandGuide::*list,
                 void (BrandGuardianState::*empty)(const QString&))
{
    const QString text = trimmedOfSpacesAndTabs(typed);
    if (text.isEmpty())
        return false;
    BrandGuide edited = state.guide();
    (edited.*list).append(text);
    if (!state.editGuide(edited))
        return false;
    (state.*empty)(QString());
    return true;
}

} // namespace

std::optional<BrandGuide::Color> BrandGuardianState::typedColour(const QString& typed)
{
    QString text = trimmedOfSpacesAndTabs(typed);
    // A bare hex value is a hex too; the search wants its "#".
    if (const QString digits = QString(text).remove(u'#'); isSixHexDigits(digits))
        text = u'#' + digits;
    const QList<BrandImport::Spec> specs = BrandImport::swatchSpecs(BrandImport::specs(text), text);
    const QList<BrandGuide::Color> found = BrandImport::named(BrandImport::colors(specs, kEntryWindow), std::nullopt);
    if (found.isEmpty())
        return std::nullopt;
    return found.front();
}

bool BrandGuardianState::addColor()
{
    std::optional<BrandGuide::Color> colour = typedColour(newColor_);
    if (!colour)
        return false;
    if (std::ranges::any_of(guide_.colors, [&](const BrandGuide::Color& had) { return had.hex == colour->hex; }))
        return false;
    if (colour->name.isEmpty())
        colour->name = pseudoMarked(localized(u"Colour %1"_s).arg(guide_.colors.size() + 1));
    BrandGuide edited = guide_;
    edited.colors.append(*std::move(colour));
    // Refused while a reading runs: the field keeps what was typed.
    if (!editGuide(edited))
        return false;
    setNewColor(QString());
    return true;
}

void BrandGuardianState::removeColor(const BrandGuide::Color& color)
{
    BrandGuide edited = guide_;
    edited.colors.removeIf([&](const BrandGuide::Color& had) { return had.hex == color.hex; });
    editGuide(edited);
}

bool BrandGuardianState::addFont()
{
    return appendTyped(*this, newFont_, &BrandGuide::fonts, &BrandGuardianState::setNewFont);
}

void BrandGuardianState::clearFonts()
{
    BrandGuide edited = guide_;
    edited.fonts.clear();
    editGuide(edited);
}

bool BrandGuardianState::addLegalLine()
{
    return appendTyped(*this, newLegal_, &BrandGuide::legalText, &BrandGuardianState::setNewLegal);
}

void BrandGuardianState::removeLegalLine(const QString& line)
{
    BrandGuide edited = guide_;
    edited.legalText.removeAll(line);
    editGuide(edited);
}

void BrandGuardianState::setColorTolerance(double tolerance)
{
    BrandGuide edited = guide_;
    edited.colorTolerance = tolerance;
    editGuide(edited);
}

bool BrandGuardianState::removeLogo(const QString& name)
{
    const BrandGuide before = guide_;
    BrandGuide edited = guide_;
    edited.logoFiles.removeAll(name);
    if (!editGuide(edited))
        return false;
    if (saveGuide())
        return true;
    // The store still lists the logo: the card must not look as if it had
    // gone. The editor's other edits stay with it.
    setGuide(before);
    return false;
}

void BrandGuardianState::setMinLogoWidth(std::optional<qint64> pixels)
{
    BrandGuide edited = guide_;
    edited.minLogoWidthPx = pixels;
    editGuide(edited);
}

} // namespace tarnwick
