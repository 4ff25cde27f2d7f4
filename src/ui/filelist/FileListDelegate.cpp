#include "ui/filelist/FileListDelegate.h"

#include "core/theme/ThemeRoles.h"
#include "ui/filelist/FileListController.h"

#include <QIcon>
#include <QPainter>

namespace tarnwick {
namespace {

using Kind = FileListColumn::Kind;

// Names, comments and field values read in the name's ink; sizes, dates
// and media values in the dimmer detail ink.
bool detailInk(Kind kind)
{
    return kind != Kind::name && kind != Kind::comment && kind != Kind::field;
}

QColor inkFor(Kind kind, bool active)
{
    if (active)
        return Theme::ink(&ThemePalette::selectionText, rgbColor(Theme::onAccentRGB()));
    if (detailInk(kind))
        return Theme::ink(&ThemePalette::fileTextDim,
                          Theme::adaptive(Theme::secondaryTextDarkRGB(), Theme::secondaryTextLightRGB()).resolve());
    return Theme::ink(&ThemePalette::fileText, Theme::text().resolve());
}

} // namespace

FileListDelegate::FileListDelegate(const FileListController& controller, QObject* parent)
    : QStyledItemDelegate(parent), controller_(controller)
{
}

void FileListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const std::optional<FileListState>& state = controller_.state();
    if (!state || index.column() >= controller_.columns().size())
        return;
    const FileListColumn& column = controller_.columns()[index.column()];
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const bool active = selected && state->focused;

    painter->save();
    if (selected)
        painter->fillRect(option.rect, active ? Theme::accent() : Theme::inactiveSelection().resolve());

    QRect content = option.rect.adjusted(kCellPadding, 0, -kCellPadding, 0);
    if (column.kind == Kind::name) {
        const int side = int(state->iconSize);
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        const QRect iconRect(content.left(), content.top() + (content.height() - side) / 2, side, side);
        icon.paint(painter, iconRect);
        content.setLeft(iconRect.right() + 1 + kIconGap);
    }

    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty() && content.width() > 0) {
        const QFont font = index.data(Qt::FontRole).value<QFont>();
        painter->setFont(font);
        painter->setPen(inkFor(column.kind, active));
        const Qt::TextElideMode elide = column.kind == Kind::name ? Qt::ElideMiddle : Qt::ElideRight;
        const QString shown = QFontMetrics(font).elidedText(text, elide, content.width());
        const auto alignment = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        painter->drawText(content, int(alignment) | Qt::TextSingleLine, shown);
    }
    painter->restore();
}

QSize FileListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const std::optional<FileListState>& state = controller_.state();
    const QSize text = QStyledItemDelegate::sizeHint(option, index);
    return {text.width() + 2 * kCellPadding, state ? FileListController::rowHeight(state->scale) : text.height()};
}

} // namespace tarnwick
