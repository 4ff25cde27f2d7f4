#pragma once

#include "fonts/google/GoogleFamily.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace tarnwick {

class FontManagerState;

// The Google Fonts catalogue as the rows of one list: a row per family the
// section shows (visibleGoogleFamilies of the search text and the
// category), and under each unfolded family a row per variant, by weight,
// the upright before the italic.
//
// Contract:
// - A change of the catalogue, the search or the category that changes
//   which families are shown resets the model; unfolding or folding a
//   family inserts or removes only its style rows (and says which family
//   unfolded); a change of what the rows show (downloads, the library's
//   faces, families, activation and state, the preview options) repaints
//   them all without a change of rows.
// - Display text: the family's name, the variant's style name.
// Main thread.
class GoogleFamilyModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum class Kind { family, style };
    struct Row {
        Kind kind = Kind::family;
        int family = 0; // into families()
        QString variant; // for a style row
        // The last row of the family's item, which the divider closes.
        bool endsItem = true;
    };

    explicit GoogleFamilyModel(FontManagerState& state, QObject* parent = nullptr);

    FontManagerState& state() const { return state_; }
    const QList<GoogleFamily>& families() const { return families_; }
    const Row& row(int index) const { return rows_[size_t(index)]; }
    const GoogleFamily& familyOf(int index) const { return families_[row(index).family]; }
    std::optional<int> rowOf(const QString& family) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

Q_SIGNALS:
    // What the rows show changed while the rows stayed.
    void looksChanged();
    // The family's style rows came on screen by unfolding it.
    void unfolded(const GoogleFamily& family);

private:
    void refresh();
    void unfold();
    void repaint();
    void appendRows(std::vector<Row>& rows, int family, bool open) const;
    void layRows();
    int firstRowOf(int family) const;

    FontManagerState& state_;
    QList<GoogleFamily> families_;
    QSet<QString> unfolded_;
    std::vector<Row> rows_;
};

} // namespace tarnwick
