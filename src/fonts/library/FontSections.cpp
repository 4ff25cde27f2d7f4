/*
 * Answers which families and folders the font manager shows for a section, using only the lists of
 * the last published scan and the saved state; nothing here reads the disk. Sections built from
 * stored names keep the order of those names, while the others filter the library and keep its
 * order. A filter picks whole families: one fitting face brings in all the family's faces. The
 * comparison of starred fonts works on single faces instead.
 */
#include "fonts/library/FontLibrary.h"

#include "platform/files/NativePath.h"
#include "platform/text/LocalizedStandardCompare.h"

#include <QDir>

#include <algorithm>
#include <functional>

namespace tarnwick {
namespace {

// The first family of that name, in library order.
const FontFamily* familyNamed(const QList<FontFamily>& families, const QString& name)
{
    const auto found = std::find_if(families.cbegin(), families.cend(),
                                    [&name](const FontFamily& family) { return family.name == name; });
    return found == families.cend() ? nullptr : &*found;
}

// The families named, in the names' order, each name that has none skipped.
QList<FontFamily> familiesNamed(const QList<FontFamily>& families, const QStringList& names)
{
    QList<FontFamily> found;
    // Names may outlive their fonts, as when a folder is removed, so an unknown name is no error.
    // A name listed twice gives its family twice.
    for (const QString& name : names)
        if (const FontFamily* family = familyNamed(families, name))
            found.append(*family);
    return found;
}

QList<FontFamily> familiesWhere(const QList<FontFamily>& families, const std::function<bool(const FontFace&)>& holds)
{
    QList<FontFamily> found;
    for (const FontFamily& family : families)
        if (std::any_of(family.faces.cbegin(), family.faces.cend(), holds))
            found.append(family);
    return found;
}

QString folderPrefix(const QUrl& folder)
{
    // With the slash, "/f/Sans" covers "/f/Sans/a.ttf" but not "/f/Sans2/a.ttf".
    const QString path = localPath(folder);
    return path.endsWith(u'/') ? path : path + u'/';
}

} // namespace

bool FontLibrary::isSystemFont(const QUrl& file) const { return registration_.isSystemFont(localPath(file)); }

bool FontLibrary::isAnyActive(const QList<FontFace>& faces) const
{
    // One active face is enough for the whole group, and a system font counts as active without
    // being in the activated list. An empty list is not active.
    return std::any_of(faces.cbegin(), faces.cend(), [this](const FontFace& face) {
        return activated_.contains(localPath(face.file)) || isSystemFont(face.file);
    });
}

QList<FontFamily> FontLibrary::families(const Section& section) const
{
    using Kind = Section::Kind;
    switch (section.kind) {
    case Kind::all:
        return families_;
    case Kind::recent:
        return familiesNamed(families_, state_.recent);
    case Kind::favorites: {
        // A family is listed if it is starred whole or if one of its faces is starred, and only
        // once if both hold. No starred faces yet is treated as an empty list.
        const QStringList starred = state_.favoriteFaces.value_or(QStringList());
        QList<FontFamily> found;
        for (const FontFamily& family : families_)
            if (state_.favorites.contains(family.name)
                || std::any_of(family.faces.cbegin(), family.faces.cend(),
                               [&starred](const FontFace& face) { return starred.contains(face.postScript); }))
                found.append(family);
        return found;
    }
    case Kind::active:
    case Kind::inactive: {
        QList<FontFamily> found;
        // Both sections share one test with opposite outcomes, so each family is in exactly one of
        // them. A family with one active and three inactive faces is under active.
        for (const FontFamily& family : families_)
            if (isAnyActive(family.faces) == (section.kind == Kind::active))
                found.append(family);
        return found;
    }
    case Kind::collection:
        return state_.collections.contains(section.collection)
                   ? familiesNamed(families_, state_.collections.value(section.collection))
                   : QList<FontFamily>();
    case Kind::folder:
    case Kind::google: {
        // This check must stay ahead of front(), which is not allowed on an empty list. Only the
        // first built-in root makes up this section.
        if (section.kind == Kind::google && places_.builtInRoots.isEmpty())
            return {};
        const QString prefix =
            folderPrefix(section.kind == Kind::folder ? section.folder : fileURL(places_.builtInRoots.front()));
        return familiesWhere(families_,
                             [&prefix](const FontFace& face) { return localPath(face.file).startsWith(prefix); });
    }
    case Kind::files:
        return familiesWhere(families_, [this](const FontFace& face) {
            return state_.files.contains(localPath(face.file));
        });
    }
    // Reached only by a kind outside the enumerators, since each case above returns.
    return {};
}

// Derived from the paths of the known faces, so a subfolder appears only if a font was found
// somewhere below it. For "/f", the faces "/f/a/x.ttf", "/f/b/c/y.ttf" and "/f/z.ttf" give "/f/a"
// and "/f/b".
QList<QUrl> FontLibrary::subfolders(const QUrl& folder) const
{
    const QString prefix = folderPrefix(folder);
    QSet<QString> names;
    for (const FontFace& face : faces_) {
        const QString path = localPath(face.file);
        if (!path.startsWith(prefix))
            continue;
        const QStringList parts = path.sliced(prefix.size()).split(u'/', Qt::SkipEmptyParts);
        // The last part is the file's own name.
        if (parts.size() > 1)
            names.insert(parts.front());
    }
    // The set removes repeats but has no order of its own, so the names are sorted before they are
    // returned.
    QStringList sorted(names.cbegin(), names.cend());
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return localizedStandardCompare(a, b) < 0; });
    QList<QUrl> found;
    for (const QString& name : sorted)
        found.append(fileURL(folderPrefix(folder) + name));
    return found;
}

// Starred faces come first, in the order starred, then one representative for each starred family
// that none of those faces belongs to. With the face "A-Bold" and the families A and B starred,
// the result is A-Bold and B's representative. Stars whose font is not in the library are skipped.
QList<FontFace> FontLibrary::comparisonFaces(const QStringList& starredFaces, const QStringList& starredFamilies,
                                             const QList<FontFamily>& families)
{
    // The family of the first face of each PostScript name, in library order.
    QHash<QString, std::pair<const FontFace*, const FontFamily*>> byPostScript;
    // The map holds pointers into `families`, which stays unchanged for the whole call; the faces
    // returned are copies.
    for (const FontFamily& family : families)
        for (const FontFace& face : family.faces)
            if (!byPostScript.contains(face.postScript))
                byPostScript.insert(face.postScript, {&face, &family});
    QList<FontFace> found;
    QSet<QString> covered;
    for (const QString& name : starredFaces) {
        const auto face = byPostScript.constFind(name);
        if (face == byPostScript.cend())
            continue;
        found.append(*face->first);
        // Coverage goes by family name and only through faces that were found, so a family whose
        // starred face is gone still gets its representative.
        covered.insert(face->second->name);
    }
    for (const QString& name : starredFamilies)
        if (!covered.contains(name))
            if (const FontFamily* family = familyNamed(families, name))
                found.append(family->representative());
    return found;
}

QList<FontFace> FontLibrary::starredFaces() const
{
    return comparisonFaces(state_.favoriteFaces.value_or(QStringList()), state_.favorites, families_);
}

} // namespace tarnwick
