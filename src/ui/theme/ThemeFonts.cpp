/*
 * Answers which font families can be offered and what to warn about one, from a single font table
 * kept for the life of the process. The list and the Cyrillic test read the same table, so they
 * agree on what is installed.
 */
#include "ui/theme/ThemeFonts.h"

#include "platform/fonts/FontCatalog.h"
#include "platform/text/LocalizedStandardCompare.h"

#include <QRawFont>

#include <algorithm>

namespace tarnwick::ThemeFonts {
namespace {

// The families with the faces they had when the list was gathered, so the
// Cyrillic test never asks fontconfig for the whole list again.
const FontTable& table()
{
    // A function-local static is initialised once even when several threads arrive together, and
    // the table is const afterwards, so later reads need no lock.
    static const FontTable fonts = [] {
        FontTable all = FontCatalog::installed();
        all.families.removeIf([](const QString& family) { return family.startsWith(u'.'); });
        std::stable_sort(all.families.begin(), all.families.end(), [](const QString& first, const QString& second) {
            return localizedStandardCompare(first, second) < 0;
        });
        return all;
    }();
    return fonts;
}

} // namespace

const QStringList& installedFamilies() { return table().families; }

bool hasCyrillic(const QString& family)
{
    const QList<FontMember> members = table().membersOf(family);
    if (members.isEmpty())
        return true;
    const std::optional<QFont> face = FontCatalog::face(members.first().postScriptName, 12);
    if (!face)
        return true;
    const QRawFont raw = QRawFont::fromFont(*face);
    if (!raw.isValid())
        return true;
    return raw.supportsCharacter(char32_t(0x0416)) && raw.supportsCharacter(char32_t(0x0434));
}

std::optional<QString> fontNote(const QString& family)
{
    // This test has to come first: a family that is not installed has no faces, and hasCyrillic()
    // answers true for it, which would leave it without a note.
    if (!installedFamilies().contains(family))
        return QStringLiteral("Not installed — the system font is used instead");
    if (!hasCyrillic(family))
        return QStringLiteral("No Cyrillic — Russian names fall back to the system font");
    return std::nullopt;
}

} // namespace tarnwick::ThemeFonts
