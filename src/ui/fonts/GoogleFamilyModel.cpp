/*
 * Lays the visible families and the styles of the unfolded ones out as one flat vector of rows,
 * and keeps it in step with the state. Rows refer to families by index, so a changed list replaces
 * both together inside a model reset. unfolded_ records what is laid out; its difference from the
 * state's expanded set tells which families gain or lose style rows. Changes of looks alone leave
 * the rows and only send signals.
 */
#include "ui/fonts/GoogleFamilyModel.h"

#include "fonts/google/GoogleCatalogFilter.h"
#include "fonts/google/GoogleFonts.h"
#include "fonts/library/FontLibrary.h"
#include "ui/fonts/FontManagerState.h"

namespace tarnwick {
namespace {

QList<GoogleFamily> visible(const FontManagerState& state)
{
    return visibleGoogleFamilies(state.google().catalog(), state.query(), state.googleCategory());
}

} // namespace

GoogleFamilyModel::GoogleFamilyModel(FontManagerState& state, QObject* parent)
    : QAbstractListModel(parent), state_(state)
{
    GoogleFonts& google = state_.google();
    const auto refreshing = [this] { refresh(); };
    connect(&google, &GoogleFonts::catalogChanged, this, refreshing);
    connect(&state_, &FontManagerState::queryChanged, this, refreshing);
    connect(&state_, &FontManagerState::googleCategoryChanged, this, refreshing);
    connect(&state_, &FontManagerState::expandedChanged, this, [this] { unfold(); });
    const auto repainting = [this] { repaint(); };
    connect(&google, &GoogleFonts::downloadingChanged, this, repainting);
    connect(&google, &GoogleFonts::downloadedChanged, this, repainting);
    FontLibrary& library = state_.library();
    connect(&library, &FontLibrary::facesChanged, this, repainting);
    connect(&library, &FontLibrary::familiesChanged, this, repainting);
    connect(&library, &FontLibrary::activatedChanged, this, repainting);
    connect(&library, &FontLibrary::stateChanged, this, repainting);
    connect(&state_, &FontManagerState::lightPreviewChanged, this, repainting);
    connect(&state_, &FontManagerState::centeredChanged, this, repainting);
    // No reset signals are needed here, since no view can be attached while the constructor runs.
    families_ = visible(state_);
    unfolded_ = state_.expanded();
    layRows();
}

std::optional<int> GoogleFamilyModel::rowOf(const QString& family) const
{
    for (int index = 0; index < int(rows_.size()); ++index)
        if (rows_[size_t(index)].kind == Kind::family && families_[rows_[size_t(index)].family].family == family)
            return index;
    return std::nullopt;
}

// A flat list has rows only under the invalid root index; a valid parent must report none, or
// views would take rows for parents.
int GoogleFamilyModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant GoogleFamilyModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()) || role != Qt::DisplayRole)
        return {};
    const Row& shown = row(index.row());
    return shown.kind == Kind::family ? families_[shown.family].family : GoogleFamily::styleName(shown.variant);
}

// An open family of three variants gives four rows, of which only the last ends the item. A folded
// family, or one without variants, gives a single header that ends the item itself.
void GoogleFamilyModel::appendRows(std::vector<Row>& rows, int family, bool open) const
{
    // A copy, so that sorting leaves the order in families_ alone.
    QStringList variants = families_[family].variants;
    const bool styles = open && !variants.isEmpty();
    rows.push_back({Kind::family, family, QString(), !styles});
    if (!styles)
        return;
    GoogleFamily::sortVariants(variants);
    for (const QString& variant : variants)
        rows.push_back({Kind::style, family, variant, false});
    rows.back().endsItem = true;
}

void GoogleFamilyModel::layRows()
{
    rows_.clear();
    rows_.reserve(size_t(families_.size()));
    for (int family = 0; family < families_.size(); ++family)
        appendRows(rows_, family, unfolded_.contains(families_[family].family));
}

// The first row with the family's index is its header, because appendRows puts that before the
// styles.
int GoogleFamilyModel::firstRowOf(int family) const
{
    for (int index = 0; index < int(rows_.size()); ++index)
        if (rows_[size_t(index)].family == family)
            return index;
    return int(rows_.size());
}

void GoogleFamilyModel::refresh()
{
    QList<GoogleFamily> shown = visible(state_);
    // With the same families a reset would only make views drop their selection and current row,
    // so just the folding is brought up to date.
    if (shown == families_) {
        unfold();
        return;
    }
    beginResetModel();
    families_ = std::move(shown);
    unfolded_ = state_.expanded();
    layRows();
    endResetModel();
}

void GoogleFamilyModel::unfold()
{
    const QSet<QString>& wanted = state_.expanded();
    for (int family = 0; family < families_.size(); ++family) {
        const GoogleFamily& shown = families_[family];
        const bool now = wanted.contains(shown.family);
        // Families already laid out as wanted are skipped, so a call without a change sends
        // nothing.
        if (now == unfolded_.contains(shown.family))
            continue;
        // Looked up afresh for each family, because rows inserted or removed for an earlier one
        // shift those after it.
        const int first = firstRowOf(family);
        const auto styles = int(shown.variants.size());
        if (now)
            unfolded_.insert(shown.family);
        else
            unfolded_.remove(shown.family);
        // Without variants the range to insert or remove would end before it starts, which Qt does
        // not allow; only the mark in unfolded_ changes.
        if (styles > 0) {
            std::vector<Row> made;
            appendRows(made, family, now);
            if (now) {
                // A header at row 5 with 3 variants announces rows 6 to 8. The header is replaced
                // as well, since its endsItem turns false once styles follow it.
                beginInsertRows({}, first + 1, first + styles);
                rows_[size_t(first)] = made.front();
                rows_.insert(rows_.begin() + first + 1, made.begin() + 1, made.end());
                endInsertRows();
            } else {
                beginRemoveRows({}, first + 1, first + styles);
                rows_.erase(rows_.begin() + first + 1, rows_.begin() + first + 1 + styles);
                rows_[size_t(first)] = made.front();
                endRemoveRows();
            }
        }
        // Inserting and removing do not report the header's own change. It is sent after the end
        // call, when the model is consistent again.
        Q_EMIT dataChanged(index(first), index(first));
        if (now)
            Q_EMIT unfolded(shown);
    }
}

void GoogleFamilyModel::repaint()
{
    // An empty list has no first or last index to send, but looksChanged still goes out.
    if (!rows_.empty())
        Q_EMIT dataChanged(index(0), index(int(rows_.size()) - 1));
    Q_EMIT looksChanged();
}

} // namespace tarnwick
