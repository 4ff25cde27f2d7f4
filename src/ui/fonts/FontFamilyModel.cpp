/*
 * Turns the state's visible families into a flat list of rows and keeps it in step in three ways.
 * A different list of families resets the model, a change of the expanded names inserts or removes
 * rows in place, and other changes only announce new data. Rows hold indexes into families_, so
 * the two must be replaced together. unfolded_ records what the rows show now, which unfold
 * compares with what the state wants.
 */
#include "ui/fonts/FontFamilyModel.h"

#include "fonts/library/FontLibrary.h"
#include "ui/fonts/FontManagerState.h"

namespace tarnwick {

FontFamilyModel::FontFamilyModel(FontManagerState& state, bool showsStyles, QObject* parent)
    : QAbstractListModel(parent), state_(state), showsStyles_(showsStyles)
{
    FontLibrary& library = state_.library();
    const auto refreshing = [this] { refresh(); };
    connect(&library, &FontLibrary::familiesChanged, this, refreshing);
    connect(&library, &FontLibrary::stateChanged, this, refreshing);
    // The active and inactive sections list by activation.
    connect(&library, &FontLibrary::activatedChanged, this, refreshing);
    connect(&state_, &FontManagerState::sectionChanged, this, refreshing);
    connect(&state_, &FontManagerState::queryChanged, this, refreshing);
    connect(&state_, &FontManagerState::expandedChanged, this, [this] { unfold(); });
    const auto repainting = [this] { repaint(); };
    connect(&state_, &FontManagerState::selectedChanged, this, repainting);
    connect(&state_, &FontManagerState::lightPreviewChanged, this, repainting);
    connect(&state_, &FontManagerState::centeredChanged, this, repainting);
    connect(&state_, &FontManagerState::showGlyphsChanged, this, repainting);
    families_ = state_.visibleFamilies();
    if (showsStyles_)
        unfolded_ = state_.expanded();
    layRows();
}

// The pointer reaches into families_ and holds only until refresh replaces that list.
const FontFace* FontFamilyModel::faceOf(int index) const
{
    const Row& shown = row(index);
    return shown.kind == Kind::style ? &families_[shown.family].faces[shown.face] : nullptr;
}

std::optional<int> FontFamilyModel::rowOf(const QString& family) const
{
    for (int index = 0; index < int(rows_.size()); ++index)
        if (rows_[size_t(index)].kind == Kind::family && families_[rows_[size_t(index)].family].name == family)
            return index;
    return std::nullopt;
}

int FontFamilyModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant FontFamilyModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()) || role != Qt::DisplayRole)
        return {};
    const Row& shown = row(index.row());
    switch (shown.kind) {
    case Kind::family: return families_[shown.family].name;
    case Kind::style: return families_[shown.family].faces[shown.face].style;
    case Kind::actions: return {};
    }
    return {};
}

// An unfolded family of three faces gives five rows: its own, three styles and the actions. Of
// these just the last has endsItem set; a folded family's own row has it.
void FontFamilyModel::appendRows(std::vector<Row>& rows, int family, bool unfolded) const
{
    rows.push_back({Kind::family, family, -1, !unfolded});
    if (!unfolded)
        return;
    const auto faces = int(families_[family].faces.size());
    for (int face = 0; face < faces; ++face)
        rows.push_back({Kind::style, family, face, false});
    rows.push_back({Kind::actions, family, -1, true});
}

void FontFamilyModel::layRows()
{
    rows_.clear();
    rows_.reserve(size_t(families_.size()));
    for (int family = 0; family < families_.size(); ++family)
        appendRows(rows_, family, unfolded_.contains(families_[family].name));
}

int FontFamilyModel::firstRowOf(int family) const
{
    for (int index = 0; index < int(rows_.size()); ++index)
        if (rows_[size_t(index)].family == family)
            return index;
    return int(rows_.size());
}

void FontFamilyModel::refresh()
{
    QList<FontFamily> visible = state_.visibleFamilies();
    // Equal lists keep their rows, as a reset would make views drop their current item and
    // selection.
    if (visible == families_) {
        unfold();
        repaint();
        return;
    }
    beginResetModel();
    families_ = std::move(visible);
    unfolded_ = showsStyles_ ? state_.expanded() : QSet<QString>();
    layRows();
    endResetModel();
}

// Compares the wanted and the shown state of each listed family and touches only those that
// differ. Names in unfolded_ of families not listed stay until the next reset.
void FontFamilyModel::unfold()
{
    if (!showsStyles_)
        return;
    const QSet<QString>& wanted = state_.expanded();
    for (int family = 0; family < families_.size(); ++family) {
        const QString& name = families_[family].name;
        const bool now = wanted.contains(name);
        if (now == unfolded_.contains(name))
            continue;
        // Looked up afresh for each family, since rows inserted or removed above it have moved it.
        const int first = firstRowOf(family);
        // Counts the rows below the family's own: one per face and the actions row. With three
        // faces and the family at row 4, rows 5 to 8 come or go.
        const auto styles = int(families_[family].faces.size()) + 1;
        if (now) {
            beginInsertRows({}, first + 1, first + styles);
            std::vector<Row> made;
            appendRows(made, family, true);
            // The family's row stays in place but no longer ends its item.
            rows_[size_t(first)] = made.front();
            rows_.insert(rows_.begin() + first + 1, made.begin() + 1, made.end());
            unfolded_.insert(name);
            endInsertRows();
        } else {
            beginRemoveRows({}, first + 1, first + styles);
            rows_.erase(rows_.begin() + first + 1, rows_.begin() + first + 1 + styles);
            rows_[size_t(first)].endsItem = true;
            unfolded_.remove(name);
            endRemoveRows();
        }
        // The insert and remove signals do not cover the family's own row, whose endsItem has
        // changed.
        Q_EMIT dataChanged(index(first), index(first));
    }
}

void FontFamilyModel::repaint()
{
    // An empty list has no last row to name; looksChanged goes out all the same.
    if (!rows_.empty())
        Q_EMIT dataChanged(index(0), index(int(rows_.size()) - 1));
    Q_EMIT looksChanged();
}

} // namespace tarnwick
