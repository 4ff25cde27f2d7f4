#pragma once

#include "fonts/library/FontFamily.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>

#include <optional>
#include <vector>

namespace tarnwick {

class FontManagerState;

// The families the font manager lists, as the rows of one list: a row per
// visible family of the section (the search applied), and, with styles
// shown, under each unfolded family a row per face in face order and then
// its action row.
//
// Contract:
// - The rows follow the view state and the library: a change of the
//   section, the search, the families or the library's state that changes
//   which families are visible resets the model; unfolding or folding a
//   family inserts or removes only its rows; anything else that changes
//   what rows show (selection, activation, preview options) repaints them
//   all without a change of rows (dataChanged).
// - Display text: the family's name, the face's style name, none for the
//   action row.
// Main thread.
class FontFamilyModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum class Kind { family, style, actions };
    struct Row {
        Kind kind = Kind::family;
        int family = 0; // into families()
        int face = -1;  // into the family's faces, for a style row
        // The last row of the family's item, which the divider closes.
        bool endsItem = true;
    };

    FontFamilyModel(FontManagerState& state, bool showsStyles, QObject* parent = nullptr);

    FontManagerState& state() const { return state_; }
    const QList<FontFamily>& families() const { return families_; }
    const Row& row(int index) const { return rows_[size_t(index)]; }
    const FontFamily& familyOf(int index) const { return families_[row(index).family]; }
    // The face of a style row; none for the other rows.
    const FontFace* faceOf(int index) const;
    // The family row of the family of that name; none when it is not listed.
    std::optional<int> rowOf(const QString& family) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

Q_SIGNALS:
    // What the rows show changed while the rows stayed: their heights may
    // have changed too.
    void looksChanged();

private:
    void refresh();
    void unfold();
    void repaint();
    void appendRows(std::vector<Row>& rows, int family, bool unfolded) const;
    // The rows of every family, unfolded as unfolded_ says.
    void layRows();
    int firstRowOf(int family) const;

    FontManagerState& state_;
    bool showsStyles_;
    QList<FontFamily> families_;
    // Names whose styles the rows show now.
    QSet<QString> unfolded_;
    std::vector<Row> rows_;
};

} // namespace tarnwick
