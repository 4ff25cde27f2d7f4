/*
 * Decides what a custom field's cell shows and returns it as data; nothing is painted here.
 * `cell()` tests its cases in a fixed order, and the first that fits returns: the parent row, a
 * choice's pill, a text being edited, an empty value, plain text. The choice popover takes its
 * pills from `pill()` too, so a choice looks the same in both places.
 */
#include "ui/fileviews/FieldCell.h"

#include "core/theme/AdaptiveColor.h"
#include "core/theme/ColorMath.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/kit/RowStyle.h"
#include "ui/strips/StripText.h"

#include <algorithm>
#include <cmath>

namespace tarnwick::FieldCell {
namespace {

// The tertiary text of the platform: the text colour, faint.
QColor hintInk()
{
    QColor ink = Theme::text().resolve();
    ink.setAlphaF(0.26f);
    return ink;
}

} // namespace

int paletteIndex(qint64 color)
{
    // C++ keeps the sign of a remainder: -13 % 10 is -3, plus 10 is 7; 12 gives 2, then 12, then 2
    // again.
    return int(((color % 10) + 10) % 10);
}

FileListCell::Pill pill(const FieldDefinition& field, const QString& value)
{
    const auto choice =
        std::ranges::find_if(field.choices, [&](const FieldChoice& entry) { return entry.name == value; });
    const ThemeColor fill =
        Theme::choiceColors[size_t(paletteIndex(choice == field.choices.end() ? 0 : choice->color))].hex;
    return FileListCell::Pill{value, rgbColor(fill), rgbColor(Theme::textOnRGB(fill))};
}

QString accessibleName(const FieldDefinition& field, const QString& value)
{
    // Both texts go in with one `arg` call, so a "%2" inside a field's name stays as it is instead
    // of being replaced by the value.
    return localized(QStringLiteral("%1: %2"))
        .arg(field.name, value.isEmpty() ? localized(QStringLiteral("empty")) : value);
}

double height(const ListScale& scale)
{
    return ListCellSize::of(scale).height;
}

double placeholderSize(const ListScale& scale)
{
    return std::round(scale.font * 1.5);
}

FileListCell cell(const FileItem& item, const FieldDefinition& field, const QString& value, bool hovered,
                  bool editing, const RowContext& row)
{
    FileListCell cell;
    cell.mode = FileListCell::Mode::text;
    cell.scale = row.scale;
    cell.radius = Theme::cornerRadius();
    if (item.isParentLink) {
        cell.accessibleName = QStringLiteral(" ");
        return cell;
    }
    cell.accessibleName = accessibleName(field, value);
    // An empty choice falls through to the "+" below, and `editing` has no effect on a choice.
    if (field.kind == FieldDefinition::Kind::choice && !value.isEmpty()) {
        cell.mode = FileListCell::Mode::pill;
        cell.pill = pill(field, value);
        return cell;
    }
    if (field.kind == FieldDefinition::Kind::text && editing) {
        cell.editing = true;
        return cell;
    }
    if (value.isEmpty()) {
        cell.text = hovered ? QStringLiteral("+") : QString();
        cell.font = StripText::tracked(Typography::contentFont(placeholderSize(row.scale)));
        cell.ink = hintInk();
        return cell;
    }
    cell.text = value;
    cell.font = Typography::contentFont(row.scale.font);
    cell.ink = Theme::text().resolve();
    return cell;
}

} // namespace tarnwick::FieldCell
