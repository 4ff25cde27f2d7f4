/*
 * Changes the user's stars, collections, recent families and preview text. Each change is made on
 * a copy of the state, which `commit` then puts in place, signalling only if it differs, and
 * saves. Face stars and family stars are separate lists, and `unstar` decides between them before
 * handing over to the matching toggle.
 */
#include "fonts/library/FontLibrary.h"

#include "platform/text/Trimming.h"

namespace tarnwick {
namespace {

constexpr qsizetype kMostRecent = 100;

} // namespace

void FontLibrary::toggleFavoriteFace(const FontFace& face)
{
    FontLibraryState next = state_;
    // The list may be absent; toggling a star makes it present, even if it ends up empty.
    QStringList starred = next.favoriteFaces.value_or(QStringList());
    if (const qsizetype at = starred.indexOf(face.postScript); at >= 0)
        starred.removeAt(at);
    else
        starred.append(face.postScript);
    next.favoriteFaces = starred;
    commit(std::move(next));
}

void FontLibrary::toggleFavorite(const QString& family)
{
    FontLibraryState next = state_;
    if (next.favorites.contains(family))
        next.favorites.removeAll(family);
    else
        next.favorites.append(family);
    commit(std::move(next));
}

void FontLibrary::unstar(const FontFace& face)
{
    // The toggle removes here because the star was just found; without this check it would add
    // one.
    if (state_.favoriteFaces.value_or(QStringList()).contains(face.postScript)) {
        toggleFavoriteFace(face);
        return;
    }
    // The face may be listed through its family's star, so the family is looked up among the
    // published ones. The search ends at the first family holding the PostScript name, whether
    // starred or not.
    for (const FontFamily& family : families_)
        for (const FontFace& member : family.faces)
            if (member.postScript == face.postScript) {
                if (state_.favorites.contains(family.name))
                    toggleFavorite(family.name);
                return;
            }
}

void FontLibrary::clearFavorites()
{
    FontLibraryState next = state_;
    // Set to an empty list, which is a different value from an absent one.
    next.favoriteFaces = QStringList();
    next.favorites.clear();
    commit(std::move(next));
}

void FontLibrary::createCollection(const QString& name)
{
    const QString trimmed = trimmedOfSpacesAndTabs(name);
    if (trimmed.isEmpty() || state_.collections.contains(trimmed))
        return;
    FontLibraryState next = state_;
    // The collection and its place in the order are separate fields and must be added, and in
    // `deleteCollection` removed, together.
    next.collections.insert(trimmed, {});
    next.collectionOrder.append(trimmed);
    commit(std::move(next));
}

void FontLibrary::deleteCollection(const QString& name)
{
    FontLibraryState next = state_;
    next.collections.remove(name);
    next.collectionOrder.removeAll(name);
    commit(std::move(next));
}

void FontLibrary::addToCollection(const QString& family, const QString& collection)
{
    // An unknown collection is turned away here, as the subscript below would otherwise create it
    // without a place in `collectionOrder`.
    const auto members = state_.collections.constFind(collection);
    if (members == state_.collections.cend() || members->contains(family))
        return;
    FontLibraryState next = state_;
    next.collections[collection].append(family);
    commit(std::move(next));
}

void FontLibrary::noteRecent(const QString& family)
{
    FontLibraryState next = state_;
    // Removing first moves a known family to the front rather than repeating it: noting C in A, B,
    // C gives C, A, B. Past the limit the entries at the end, the least recent, drop off.
    next.recent.removeAll(family);
    next.recent.prepend(family);
    if (next.recent.size() > kMostRecent)
        next.recent.resize(kMostRecent);
    commit(std::move(next));
}

void FontLibrary::setPreviewText(const QString& text)
{
    FontLibraryState next = state_;
    next.previewText = text;
    commit(std::move(next));
}

} // namespace tarnwick
