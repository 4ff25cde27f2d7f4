#pragma once

#include "fonts/library/FontLibrarySection.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

namespace tarnwick {

class FontManagerState;

// The rows of the font manager's left column, from the library and the
// view state: the five fixed sections, the collections under their
// heading, the Google provider, the watched folders as a two-level tree
// and, while the library holds single files, their row.
//
// Contract:
// - Counts are the lengths of FontLibrary::families of the row's section.
// - Dots: Favorites and Inactive dim; Active green; a collection green
//   once any face of one of its families is active; Google green once
//   its catalogue holds a family; the other rows none.
// - A watched folder (stored order) is followed, unless its path is in
//   the collapsed folders, by its subfolders that hold fonts, sorted by
//   name, at depth 1; those have no chevron.
// - While a collection is being named, a naming row follows the
//   collections; while a library folder is, one follows the folders.
// - Built again whenever the library's families, state, activations, the
//   naming or the collapsed folders change. Fixed titles and headings are
//   localised (headings in capitals); the user's names are shown as
//   written.
// Main thread.
class FontSidebarModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum class Type { heading, section, folder, naming };
    enum class Dot { none, dim, green };

    struct Row {
        Type type = Type::section;
        QString title;
        qsizetype count = 0;
        Dot dot = Dot::none;
        FontLibrarySection section;
        int depth = 0;
        bool collapsed = false;
        bool hasChevron = false;
    };

    explicit FontSidebarModel(FontManagerState& state, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const QList<Row>& rows() const { return rows_; }
    const Row& row(int index) const { return rows_.at(index); }
    // The row that selects `section`, if listed.
    std::optional<int> rowOf(const FontLibrarySection& section) const;

    FontManagerState& state() const { return state_; }

private:
    void rebuild();
    QList<Row> build() const;

    FontManagerState& state_;
    QList<Row> rows_;
};

} // namespace tarnwick
