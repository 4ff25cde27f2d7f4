/*
 * Turns the library's saved settings into a state and back. Reading loads the JSON through
 * JsonFile and type-checks the known keys; a state comes out only if they pass, otherwise the file
 * is set aside and the defaults are used. Saving builds one object from the fields, and a separate
 * step rewrites the stored paths when a folder moves. Reader and writer spell the keys
 * independently, so a key renamed in one must be renamed in the other and, where it appears, in
 * the list of later keys.
 */
#include "fonts/library/FontLibraryState.h"

#include "platform/store/JsonFile.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

const QString kMarker = u".bad-"_s;

// The texts of an array of texts; none for any other value.
std::optional<QStringList> texts(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    QStringList found;
    for (const QJsonValue& text : value.toArray()) {
        // One element that is not a string rejects the whole list, so a partly read list never
        // reaches the state. An empty array is valid and gives an empty list, not none.
        if (!text.isString())
            return std::nullopt;
        found.append(text.toString());
    }
    return found;
}

// The keys the first version did not write; a file without any of them is
// one of that version's.
const QStringList kLaterKeys{u"favorites"_s, u"collections"_s, u"collectionOrder"_s,
                             u"recent"_s,    u"previewText"_s, u"previewSize"_s};

// Gives up at the first value of the wrong type, so the caller gets a whole state or none. Unknown
// keys are ignored. An empty object has none of the later keys, so it counts as a first-version
// file and gives the defaults.
std::optional<FontLibraryState> decoded(const QJsonDocument& document)
{
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    // The first version read a missing list of its three as empty.
    const bool firstVersion = std::none_of(kLaterKeys.cbegin(), kLaterKeys.cend(),
                                           [&](const QString& key) { return object.contains(key); });
    FontLibraryState state;
    for (const auto& [key, field] : {std::pair{u"folders"_s, &FontLibraryState::folders},
                                     std::pair{u"files"_s, &FontLibraryState::files},
                                     std::pair{u"activated"_s, &FontLibraryState::activated}}) {
        if (firstVersion && !object.contains(key))
            continue;
        // For a missing key, value() is undefined and texts() gives none. So a file with "recent"
        // but no "folders" is refused here, while one holding just "files" skips the other two and
        // leaves them empty.
        const std::optional<QStringList> paths = texts(object.value(key));
        if (!paths)
            return std::nullopt;
        state.*field = *paths;
    }
    const QJsonValue faces = object.value(u"favoriteFaces"_s);
    // An empty array is kept as an empty list rather than none, and save() writes it out again, so
    // the two stay distinct between runs.
    if (!faces.isUndefined() && !faces.isNull()) {
        state.favoriteFaces = texts(faces);
        if (!state.favoriteFaces)
            return std::nullopt;
    }
    if (firstVersion)
        return state;
    for (const auto& [key, field] : {std::pair{u"favorites"_s, &FontLibraryState::favorites},
                                     std::pair{u"collectionOrder"_s, &FontLibraryState::collectionOrder},
                                     std::pair{u"recent"_s, &FontLibraryState::recent}}) {
        const std::optional<QStringList> names = texts(object.value(key));
        if (!names)
            return std::nullopt;
        state.*field = *names;
    }
    const QJsonValue collections = object.value(u"collections"_s);
    const QJsonValue text = object.value(u"previewText"_s);
    const QJsonValue size = object.value(u"previewSize"_s);
    // A missing key fails its type test like a wrong value does. A whole number such as 42 passes
    // isDouble().
    if (!collections.isObject() || !text.isString() || !size.isDouble())
        return std::nullopt;
    const QJsonObject named = collections.toObject();
    for (auto member = named.begin(); member != named.end(); ++member) {
        const std::optional<QStringList> families = texts(member.value());
        if (!families)
            return std::nullopt;
        state.collections.insert(member.key(), *families);
    }
    state.previewText = text.toString();
    state.previewSize = size.toDouble();
    return state;
}

} // namespace

FontLibraryState::Loaded FontLibraryState::read(const QString& path)
{
    const JsonFile file(path, kMarker);
    const JsonFile::Loaded loaded = file.load();
    if (loaded.leftInPlace)
        return {{}, true};
    if (loaded.document.isNull())
        return {};
    if (std::optional<FontLibraryState> state = decoded(loaded.document))
        return {std::move(*state)};
    // The JSON was readable but is no valid state. If setAside() gives no value, the flag goes up
    // and warns the caller not to save over the file.
    return {{}, !file.setAside().has_value()};
}

void FontLibraryState::save(const QString& path) const
{
    QJsonObject named;
    for (auto member = collections.cbegin(); member != collections.cend(); ++member)
        named.insert(member.key(), QJsonArray::fromStringList(member.value()));
    QJsonObject object{{u"folders"_s, QJsonArray::fromStringList(folders)},
                       {u"files"_s, QJsonArray::fromStringList(files)},
                       {u"activated"_s, QJsonArray::fromStringList(activated)},
                       {u"favorites"_s, QJsonArray::fromStringList(favorites)},
                       {u"collections"_s, named},
                       {u"collectionOrder"_s, QJsonArray::fromStringList(collectionOrder)},
                       {u"recent"_s, QJsonArray::fromStringList(recent)},
                       {u"previewText"_s, previewText},
                       {u"previewSize"_s, previewSize}};
    if (favoriteFaces)
        object.insert(u"favoriteFaces"_s, QJsonArray::fromStringList(*favoriteFaces));
    JsonFile(path, kMarker).save(QJsonDocument(object), QJsonDocument::Compact);
}

std::optional<FontLibraryState> FontLibraryState::rebased(const QString& from, const QString& to) const
{
    // The closing slash keeps the match to whole folder names: moving "/a/fonts" to "/b" turns
    // "/a/fonts/x.ttf" into "/b/x.ttf" but leaves "/a/fonts2/x.ttf" alone.
    const QString oldPrefix = from.endsWith(u'/') ? from : from + u'/';
    const QString newPrefix = to.endsWith(u'/') ? to : to + u'/';
    const auto moved = [&](QStringList paths) {
        for (QString& path : paths)
            if (path.startsWith(oldPrefix))
                path = newPrefix + path.mid(oldPrefix.size());
        return paths;
    };
    FontLibraryState result = *this;
    result.folders = moved(folders);
    result.files = moved(files);
    result.activated = moved(activated);
    // Comparing whole states serves as the test for a moved path, since the three path lists are
    // all that can differ. Equal `from` and `to` therefore also give none.
    if (result == *this)
        return std::nullopt;
    return result;
}

} // namespace tarnwick
