/*
 * Maps a finding's status to a symbol and its colours, and lays a finding out as a check row or as
 * a fact cell. Both layouts sit on a widget that paints its own bottom line and repaints when the
 * theme changes. The dim and status inks of texts are passed as functions, whereas symbol inks are
 * resolved once, when the view is made. Nothing is kept between calls, and the widgets come back
 * without a parent, so the caller has to put them in a layout or own them.
 */
#include "ui/preflight/PreflightItemViews.h"

#include "core/theme/ControlInk.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick::PreflightItemViews {
namespace {

using Preflight::Status;

ThemeText* dimText(double size, const QString& text)
{
    return new ThemeText({.size = size, .tracking = true, .ink = [] { return Theme::textDim().resolve(); },
                          .wraps = true},
                         text);
}

// A part with a line of the stroke colour along its bottom.
class Ruled : public QWidget {
public:
    Ruled() { connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); }); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRectF(0, height() - 1, width(), 1), Theme::stroke().resolve());
    }
};

} // namespace

QString statusSymbol(Status status)
{
    switch (status) {
    case Status::pass: return u"checkmark.circle.fill"_s;
    case Status::info: return u"info.circle"_s;
    case Status::warn: return u"exclamationmark.triangle.fill"_s;
    case Status::fail: return u"xmark.circle.fill"_s;
    }
    // Reached only by a value outside the four. The switch has no default case, so a compiler can
    // warn when a status is added and not handled here.
    return {};
}

QColor statusInk(Status status)
{
    switch (status) {
    case Status::pass: return Theme::outlineInk(matchGreen());
    case Status::info: return Theme::textDim().resolve();
    case Status::warn: return Theme::outlineInk(Theme::warning());
    case Status::fail: return Theme::outlineInk(Theme::danger());
    }
    return {};
}

QColor valueInk(Status status)
{
    switch (status) {
    case Status::pass:
    case Status::info: return Theme::text().resolve();
    case Status::warn: return Theme::warningInk().resolve();
    case Status::fail: return Theme::dangerText();
    }
    return {};
}

QWidget* checkRow(const Preflight::Item& item, bool compact)
{
    auto* row = new Ruled;
    auto* line = new QHBoxLayout(row);
    // The bottom margin is one more than the top one because the last pixel row belongs to the
    // line that Ruled paints.
    line->setContentsMargins(0, 10, 0, 11);
    line->setSpacing(12);
    auto* symbol = new GlyphImage(statusSymbol(item.status), 12, statusInk(item.status));
    symbol->setFixedWidth(16);
    // Top alignment keeps the symbol, and the name after it, beside the first line of a value that
    // wraps.
    line->addWidget(symbol, 0, Qt::AlignTop);
    auto* name = dimText(12, localized(item.name));
    // The fixed width lines up the values of successive rows: they start at 16 + 12 + 170 + 12 =
    // 210, or at 150 when compact, however long the name is.
    name->setFixedWidth(compact ? 110 : 170);
    line->addWidget(name, 0, Qt::AlignTop);
    auto* found = new QVBoxLayout;
    found->setContentsMargins(0, 0, 0, 0);
    found->setSpacing(2);
    // The ink function is kept after this call returns, so it captures a copy of the status and
    // not the item reference.
    const Status status = item.status;
    found->addWidget(new ThemeText(
        {.size = 13, .tracking = true, .ink = [status] { return valueInk(status); }, .wraps = true}, item.value));
    if (!item.expected.isEmpty())
        found->addWidget(dimText(11, localizedFilled(u"Expected: %@"_s, {item.expected})));
    // The stretch gives the value all the width that the symbol and the name leave.
    line->addLayout(found, 1);
    return row;
}

QWidget* factCell(const Preflight::Item& item)
{
    auto* cell = new Ruled;
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 14, 0, 11);
    column->setSpacing(6);
    column->addWidget(dimText(12, localized(item.name)));
    column->addWidget(
        new ThemeText({.size = 13, .tracking = true, .wraps = true}, item.value.isEmpty() ? u"—"_s : item.value));
    return cell;
}

QWidget* allClearLine(const QString& profileName)
{
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new GlyphImage(u"checkmark.circle"_s, 16, Theme::outlineInk(matchGreen())), 0, Qt::AlignVCenter);
    row->addWidget(new ThemeText({.size = 13, .tracking = true, .wraps = true},
                                 localizedFilled(u"Nothing to fix — it fits %@."_s, {profileName})),
                   1, Qt::AlignVCenter);
    return line;
}

} // namespace tarnwick::PreflightItemViews
