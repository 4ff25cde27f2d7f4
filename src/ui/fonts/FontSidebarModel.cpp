/*
 * Flattens the library and the manager's state into one list of rows: fixed sections, collections,
 * providers, folders and single files, in that order. Nothing is patched in place: each connected
 * signal builds the list anew and resets the model, so row numbers and Row references hold only
 * until the next change. The naming rows are mere placeholders for a field laid over them, and
 * appear at the end of the group that the new name belongs to.
 */
#include "ui/fonts/FontSidebarModel.h"

#include "fonts/library/FontLibrary.h"
#include "platform/text/Localization.h"
#include "ui/fonts/FontManagerState.h"

#include <algorithm>

namespace tarnwick {
namespace {

using Kind = FontLibrarySection::Kind;
using Row = FontSidebarModel::Row;
using Dot = FontSidebarModel::Dot;
using Type = FontSidebarModel::Type;

Row naming(const QString& placeholder)
{
    Row row;
    row.type = Type::naming;
    row.title = localized(placeholder);
    return row;
}

Row heading(const QString& title)
{
    Row row;
    row.type = Type::heading;
    // Upper case comes after the lookup, since the translation is keyed by the title as written.
    row.title = localized(title).toUpper();
    return row;
}

} // namespace

FontSidebarModel::FontSidebarModel(FontManagerState& state, QObject* parent)
    : QAbstractListModel(parent), state_(state)
{
    FontLibrary& library = state_.library();
    // Counts, dots and folders can all depend on these signals, so each one rebuilds everything. A
    // change of the current section is not among them, as it changes no row.
    connect(&library, &FontLibrary::familiesChanged, this, [this] { rebuild(); });
    connect(&library, &FontLibrary::stateChanged, this, [this] { rebuild(); });
    connect(&library, &FontLibrary::activatedChanged, this, [this] { rebuild(); });
    connect(&state_, &FontManagerState::collapsedFoldersChanged, this, [this] { rebuild(); });
    connect(&state_, &FontManagerState::namingChanged, this, [this] { rebuild(); });
    // Assigned without a reset: no view can be attached during construction.
    rows_ = build();
}

int FontSidebarModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant FontSidebarModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const Row& row = rows_.at(index.row());
    if (role == Qt::DisplayRole)
        return row.title;
    // The type is checked along with the kind, because headings and naming rows also carry a
    // section value that nobody set.
    if (role == Qt::ToolTipRole && row.section.kind == Kind::google && row.type == Type::section)
        return localized(QStringLiteral("Google Fonts catalog — files are downloaded when shown or activated"));
    return {};
}

std::optional<int> FontSidebarModel::rowOf(const FontLibrarySection& section) const
{
    for (int index = 0; index < rows_.size(); ++index)
        if ((rows_.at(index).type == Type::section || rows_.at(index).type == Type::folder) &&
            rows_.at(index).section == section)
            return index;
    return std::nullopt;
}

void FontSidebarModel::rebuild()
{
    // Built before the reset begins, so views are told only when the new rows are ready and the
    // old ones stay valid until then.
    QList<Row> next = build();
    beginResetModel();
    rows_ = std::move(next);
    endResetModel();
}

QList<Row> FontSidebarModel::build() const
{
    const FontLibrary& library = state_.library();
    QList<Row> rows;
    // Fixed titles are looked up; the user's names are shown as they are.
    const auto fixed = [](const char* title) { return localized(QString::fromUtf8(title)); };
    const auto section = [&](const QString& title, Dot dot, FontLibrarySection of) {
        Row row;
        row.title = title;
        row.dot = dot;
        // Has to come before the next line, which moves the section away.
        row.count = library.families(of).size();
        row.section = std::move(of);
        rows.append(std::move(row));
    };
    section(fixed("All"), Dot::none, FontLibrarySection::of(Kind::all));
    section(fixed("Recent"), Dot::none, FontLibrarySection::of(Kind::recent));
    section(fixed("Favorites"), Dot::dim, FontLibrarySection::of(Kind::favorites));
    section(fixed("Active"), Dot::green, FontLibrarySection::of(Kind::active));
    section(fixed("Inactive"), Dot::dim, FontLibrarySection::of(Kind::inactive));

    rows.append(heading(QStringLiteral("Collections")));
    for (const QString& name : library.state().collectionOrder) {
        const FontLibrarySection of = FontLibrarySection::ofCollection(name);
        const QList<FontFamily> families = library.families(of);
        // One active face in any family lights the whole collection; an empty collection stays
        // dim.
        const bool lit = std::any_of(families.cbegin(), families.cend(),
                                     [&](const FontFamily& family) { return library.isAnyActive(family.faces); });
        section(name, lit ? Dot::green : Dot::dim, of);
    }

    if (state_.naming() == FontManagerState::Naming::collection)
        rows.append(naming(QStringLiteral("Collection name")));

    rows.append(heading(QStringLiteral("Providers")));
    const FontLibrarySection google = FontLibrarySection::of(Kind::google);
    section(fixed("Google"), library.families(google).isEmpty() ? Dot::dim : Dot::green, google);

    rows.append(heading(QStringLiteral("Folders")));
    // Answers whether the row is collapsed, so the loop below knows to leave out the subfolders.
    const auto folder = [&](const QUrl& url, int depth) {
        Row row;
        row.type = Type::folder;
        // Without the strip, a folder URL ending in a slash has an empty file name: "/a/Fonts/"
        // would show no title instead of "Fonts".
        row.title = url.adjusted(QUrl::StripTrailingSlash).fileName();
        row.section = FontLibrarySection::ofFolder(url);
        row.count = library.families(row.section).size();
        row.depth = depth;
        row.hasChevron = depth == 0;
        // The local path is the key that the sidebar's chevron click puts into or takes out of the
        // set, so both sides must form it alike. Subfolders never count as collapsed.
        row.collapsed = depth == 0 && state_.collapsedFolders().contains(url.toLocalFile());
        rows.append(row);
        return row.collapsed;
    };
    // Only one level is unfolded: a watched folder with three subfolders gives four rows when
    // expanded and one when collapsed.
    for (const QUrl& watched : library.folderURLs()) {
        if (folder(watched, 0))
            continue;
        // Already in the standard order of their names.
        for (const QUrl& subfolder : library.subfolders(watched))
            folder(subfolder, 1);
    }

    if (state_.naming() == FontManagerState::Naming::folder)
        rows.append(naming(QStringLiteral("Folder name")));

    // Present only while the library holds single files; it has no heading of its own and so ends
    // the folders group.
    if (!library.state().files.isEmpty())
        section(fixed("Single files"), Dot::none, FontLibrarySection::of(Kind::files));
    return rows;
}

} // namespace tarnwick
