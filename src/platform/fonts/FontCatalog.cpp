/*
 * Lists the installed fonts by family and turns PostScript names into usable fonts, both through
 * fontconfig queries. The table is built afresh at each call, while single names go through a
 * locked cache that building the table empties. A face is handed out only after Qt confirms that
 * it resolved to the family and style asked for.
 */
#include "platform/fonts/FontCatalog.h"

#include <QFontInfo>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <tuple>

namespace tarnwick::FontCatalog {
namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

// Fontconfig may hold several values under one object, such as a family name per language; they
// come back in its order, and an absent object gives an empty list.
QStringList texts(FcPattern* pattern, const char* object)
{
    QStringList values;
    FcChar8* value = nullptr;
    for (int index = 0; FcPatternGetString(pattern, object, index, &value) == FcResultMatch; ++index)
        values.append(QString::fromUtf8(reinterpret_cast<const char*>(value)));
    return values;
}

// A failed lookup leaves the value as it was, so the fallback stands when the pattern holds no
// integer there.
int integer(FcPattern* pattern, const char* object, int fallback)
{
    int value = fallback;
    FcPatternGetInteger(pattern, object, 0, &value);
    return value;
}

// The fonts matching `pattern`, with family, style, PostScript name and the
// traits members are ordered by.
std::unique_ptr<FcFontSet, FontSetDeleter> list(FcPattern* pattern)
{
    // The null ends the argument list. Listed fonts carry only the objects named here, so a trait
    // read later with integer() but not named would always be its fallback.
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(FcObjectSetBuild(
        FC_FAMILY, FC_STYLE, FC_POSTSCRIPT_NAME, FC_WEIGHT, FC_WIDTH, FC_SLANT, nullptr));
    return std::unique_ptr<FcFontSet, FontSetDeleter>(FcFontList(nullptr, pattern, objects.get()));
}

using Names = std::optional<std::pair<QString, QString>>;

// Artwork asks for the same few faces at every paint; fontconfig takes tens
// of microseconds an answer. Forgotten whenever the table is read afresh,
// which is after the program registers its own fonts.
struct NameCache {
    std::mutex mutex;
    QHash<QString, Names> byPostScriptName;
};

NameCache& nameCache()
{
    static NameCache cache;
    return cache;
}

// Takes the first match when several fonts share the name, and the first family and style it
// lists.
Names lookUp(const QString& postScriptName)
{
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(postScriptName.toUtf8().constData()));
    const auto fonts = list(pattern.get());
    if (!fonts || fonts->nfont == 0)
        return std::nullopt;
    const QStringList families = texts(fonts->fonts[0], FC_FAMILY);
    const QStringList styles = texts(fonts->fonts[0], FC_STYLE);
    if (families.isEmpty() || styles.isEmpty())
        return std::nullopt;
    return std::pair(families.front(), styles.front());
}

// The lock is let go during the slow query, so two threads may look the same name up at once; the
// later insert replaces the earlier. Names not found are cached as well, sparing repeated queries
// for a missing font.
Names familyAndStyle(const QString& postScriptName)
{
    NameCache& cache = nameCache();
    {
        const std::lock_guard guard(cache.mutex);
        if (const auto found = cache.byPostScriptName.constFind(postScriptName); found != cache.byPostScriptName.constEnd())
            return *found;
    }
    const Names names = lookUp(postScriptName);
    const std::lock_guard guard(cache.mutex);
    cache.byPostScriptName.insert(postScriptName, names);
    return names;
}

} // namespace

FontTable installed()
{
    FcInit();
    {
        // Misses are cached too: without this, a font registered since would still be reported as
        // missing.
        const std::lock_guard guard(nameCache().mutex);
        nameCache().byPostScriptName.clear();
    }
    std::unique_ptr<FcPattern, PatternDeleter> all(FcPatternCreate());
    const auto fonts = list(all.get());
    // The traits serve the sorting only; the table keeps just the member.
    struct Entry {
        FontMember member;
        int weight, width, slant;
    };
    QHash<QString, QList<Entry>> entries;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        const QStringList families = texts(font, FC_FAMILY);
        const QStringList styles = texts(font, FC_STYLE);
        const QStringList postScript = texts(font, FC_POSTSCRIPT_NAME);
        if (families.isEmpty() || styles.isEmpty() || postScript.isEmpty())
            continue;
        // A font is entered under each of its family names, with the style at the same position.
        // With three families and two styles, the third family gets min(2, 1) = 1, the second
        // style.
        for (qsizetype index = 0; index < families.size(); ++index) {
            // A name without a style of its own takes the last one listed.
            const QString& style = styles.at(std::min(index, styles.size() - 1));
            entries[families.at(index)].append({{postScript.front(), style},
                                                integer(font, FC_WEIGHT, FC_WEIGHT_REGULAR),
                                                integer(font, FC_WIDTH, FC_WIDTH_NORMAL),
                                                integer(font, FC_SLANT, FC_SLANT_ROMAN)});
        }
    }
    FontTable table;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        QList<Entry>& members = it.value();
        // Lighter faces come first, then wider ones, as the width is negated: at equal weight,
        // width 100 sorts as -100, ahead of 75 as -75. The PostScript name settles ties, which
        // keeps the order independent of fontconfig's.
        std::sort(members.begin(), members.end(), [](const Entry& a, const Entry& b) {
            return std::tuple(a.weight, -a.width, a.slant, a.member.postScriptName)
                 < std::tuple(b.weight, -b.width, b.slant, b.member.postScriptName);
        });
        QList<FontMember>& listed = table.members[it.key()];
        // A face found twice, as when two files hold it, is listed once, at its first place in the
        // sorted order.
        for (const Entry& entry : members)
            if (!listed.contains(entry.member))
                listed.append(entry.member);
        table.families.append(it.key());
    }
    // The hash yields families in no fixed order.
    std::sort(table.families.begin(), table.families.end());
    return table;
}

std::optional<QFont> face(const QString& postScriptName, double pointSize)
{
    const auto names = familyAndStyle(postScriptName);
    if (!names || pointSize <= 0)
        return std::nullopt;
    QFont font(names->first);
    font.setStyleName(names->second);
    font.setPointSizeF(pointSize);
    // Qt silently substitutes another font when it cannot match the request, so the resolved
    // family and style must equal those asked for, or the caller gets none.
    const QFontInfo made(font);
    if (made.family() != names->first || made.styleName() != names->second)
        return std::nullopt;
    return font;
}

std::optional<QString> familyOf(const QString& postScriptName)
{
    const auto names = familyAndStyle(postScriptName);
    return names ? std::optional(names->first) : std::nullopt;
}

} // namespace tarnwick::FontCatalog
