/*
 * Reverses one recorded change at a time. undoChange hands the entry's value to the undo overload
 * for its type, which works on the disk and answers a line only for a failure the user should hear
 * of. Font entries take a separate path through undoFontChange, because they need the font
 * library; isFontChange tells callers which of the two to use. The overloads act on the paths and
 * old values stored in the entry, so entries that build on each other must be undone newest first.
 */
#include "agent/run/UndoChanges.h"

#include "agent/run/FontRunHelpers.h"
#include "agent/services/AgentFolderItems.h"
#include "core/fileops/MoveBack.h"
#include "core/files/FieldSchema.h"
#include "core/files/FolderPaths.h"
#include "core/files/FieldValues.h"
#include "core/files/FinderComment.h"
#include "core/files/FinderTags.h"
#include "files/rename/SingleRename.h"
#include "platform/files/DirectoryContents.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/trash/Trash.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

QString quoted(const QUrl& url) { return u"“"_s + itemName(url) + u"”"_s; }

std::optional<QString> undo(const Entries::CreatedFolder& entry)
{
    // Hidden entries count: a folder holding only those is the user's now.
    const DirectoryContents contents = directoryContents(localPath(entry.folder));
    // A folder that could not be read (error not 0) is left alone just like one with something in
    // it, and neither gives a line. Files the run put in after making the folder have had their
    // undo by now, as later entries are turned back first.
    if (contents.error == 0 && contents.names.isEmpty()) {
        try {
            trashItemReturningURL(entry.folder);
        } catch (const TrashError&) {
            // It stays where it is.
        }
    }
    return std::nullopt;
}

std::optional<QString> undo(const Entries::Moved& entry)
{
    // Asked before the move, so that an occupied old place gets its own sentence and the item
    // stays where the run put it.
    if (entryExists(entry.from))
        return quoted(entry.from) + u" — the old place is taken now."_s;
    try {
        FileCopier::move(entry.to, entry.from, {}, {});
        return std::nullopt;
    } catch (const Error& error) {
        // The old folder gone since: made again (with any missing folder
        // above it) and the move tried once more. Looked at only after a
        // failure, so the common undo costs one look and one rename.
        const QUrl folder = fileURL(parentPath(entry.from));
        // If the old folder exists, the failure had another cause and a second try is pointless.
        // Otherwise makeFolders must answer 0 before the retry. Either way out reports the first
        // move's error.
        if (entryExists(folder) || makeFolders(nativePath(folder)) != 0)
            return itemName(entry.to) + u": "_s + error.message();
    }
    try {
        FileCopier::move(entry.to, entry.from, {}, {});
    } catch (const Error& error) {
        return itemName(entry.to) + u": "_s + error.message();
    }
    return std::nullopt;
}

std::optional<QString> undo(const Entries::Copied& entry)
{
    try {
        trashItemReturningURL(entry.item);
    } catch (const TrashError&) {
        // A failed trashing matters only while the copy is still there; one that is already gone
        // is as good as undone.
        if (entryExists(entry.item))
            return u"Couldn't remove the copy "_s + quoted(entry.item) + u"."_s;
    }
    return std::nullopt;
}

std::optional<QString> undo(const Entries::Renamed& entry)
{
    // Only the last name of the old path is passed: the item is renamed where it is now, not moved
    // to another folder.
    const SingleRename::Result renamed = SingleRename::rename(entry.to, itemName(entry.from));
    if (const auto* problem = std::get_if<SingleRename::Problem>(&renamed))
        return itemName(entry.to) + u": "_s + problem->message();
    return std::nullopt;
}

std::optional<QString> undo(const Entries::Tagged& entry)
{
    const QString path = localPath(entry.file);
    // The flag tells which way the run went. An added tag is taken off; a removed one is put back
    // at the end of the list, unless it is there again, so its former position is not restored.
    if (entry.added) {
        removeFinderTag(entry.tag, {path});
        return std::nullopt;
    }
    QStringList tags = finderTags(path);
    if (!tags.contains(entry.tag)) {
        tags.append(entry.tag);
        setFinderTags(tags, path);
    }
    return std::nullopt;
}

std::optional<QString> undo(const Entries::Trashed& entry)
{
    // Whatever now stands in the old place wins, so the trashed item is not moved over it.
    if (entryExists(entry.from))
        return quoted(entry.from) + u" is back in its place already — the Trash copy stays."_s;
    try {
        moveBack(entry.to, entry.from);
    } catch (const Error&) {
        return u"Couldn't take "_s + quoted(entry.from) + u" out of the Trash."_s;
    }
    return std::nullopt;
}

std::optional<QString> undo(const Entries::Commented& entry)
{
    writeFinderComment(entry.old, localPath(entry.file));
    return std::nullopt;
}

std::optional<QString> undo(const Entries::FieldSet& entry)
{
    setFieldValue(entry.old, entry.id, entry.file);
    return std::nullopt;
}

std::optional<QString> undo(const Entries::FieldCreated& entry)
{
    // A list that does not read is the user's to mend; rewriting it from
    // nothing would drop every other field.
    std::optional<FieldSchema> schema = FieldSchema::own(entry.folder);
    if (!schema)
        return u"Couldn't read the field list in "_s + quoted(entry.folder) + u"."_s;
    // Matched by id, so a field renamed since is still found and the others keep their order. If
    // the id is gone already, the list is written back as it was.
    schema->fields.removeIf([&entry](const FieldDefinition& field) { return field.id == entry.id; });
    try {
        FieldSchema::write(schema->fields, entry.folder);
    } catch (const Error&) {
        // The field stays listed.
    }
    return std::nullopt;
}

// std::visit needs an undo for each type an entry can hold. The plain overloads above win for
// their own types, so this one takes what is left, such as the font cases. A new entry type
// without its own overload would also land here and be passed over without a line.
template <typename FontCase>
std::optional<QString> undo(const FontCase&)
{
    return std::nullopt;
}

} // namespace

bool isFontChange(const Entry& entry)
{
    // These are the same three types undoFontChange handles. Keep both lists in step: a type named
    // only here would reach that function and match no branch.
    return entry.as<Entries::ActivatedFont>() || entry.as<Entries::DeactivatedFont>()
        || entry.as<Entries::AddedFont>();
}

std::optional<QString> undoChange(const Entry& entry)
{
    return std::visit([](const auto& change) { return undo(change); }, entry.value());
}

void undoFontChange(const Entry& entry, FontLibrary& library)
{
    if (const auto* activated = entry.as<Entries::ActivatedFont>())
        setFontActive(library, activated->font, false);
    else if (const auto* deactivated = entry.as<Entries::DeactivatedFont>())
        setFontActive(library, deactivated->font, true);
    else if (const auto* added = entry.as<Entries::AddedFont>())
        forgetAddedFont(library, added->font);
}

} // namespace tarnwick::Agent
