#include "ui/preflight/PreflightItemViews.h"

#include "core/theme/ControlInk.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/Mono.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/preflight/PreflightCardBox.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick::PreflightItemViews {
namespace {

using Preflight::Status;

ThemeText* dimText(double size, const QString& text, bool wraps)
{
    return new ThemeText({.size = size, .tracking = true, .ink = [] { return Theme::textDim().resolve(); },
                          .wraps = wraps},
                         text);
}

// A row with a line of the stroke colour along its bottom.
class RuledRow : public QWidget {
public:
    RuledRow()
    {
        connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRectF(0, height() - 1, width(), 1), Theme::stroke().resolve());
    }
};

} // namespace

QString statusMark(Status status)
{
    switch (status) {
    case Status::pass: return u"✓"_s;
    case Status::info: return u"·"_s;
    case Status::warn: return u"⚠"_s;
    case Status::fail: return u"✕"_s;
    }
    return {};
}

QColor statusInk(Status status)
{
    switch (status) {
    case Status::pass: return Theme::readable(matchGreen());
    case Status::info: return Theme::textDim().resolve();
    case Status::warn: return Theme::readable(signalOrange());
    case Status::fail: return Theme::dangerText();
    }
    return {};
}

QWidget* issueCard(const Preflight::Item& item)
{
    auto* card = new PreflightCardBox;
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(6);
    const bool blocking = item.status == Status::fail;
    column->addWidget(new Mono(localized(blocking ? u"BLOCKING"_s : u"WARNING"_s), statusInk(item.status)));
    column->addWidget(
        new ThemeText({.size = 13, .weight = QFont::Medium, .tracking = true, .wraps = true}, localized(item.name)));
    if (!item.value.isEmpty())
        column->addWidget(dimText(12, item.value, true));
    return card;
}

QWidget* checkRow(const Preflight::Item& item)
{
    auto* row = new RuledRow;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 10, 0, 11);
    line->setSpacing(12);
    const Status status = item.status;
    line->addWidget(new ThemeText({.size = 13, .tracking = true, .ink = [status] { return statusInk(status); }},
                                  statusMark(status)),
                    0, Qt::AlignTop);
    auto* name = new ThemeText({.size = 13, .tracking = true, .wraps = true}, localized(item.name));
    line->addWidget(name, 1, Qt::AlignTop);
    auto* value = dimText(12, item.value, true);
    value->setAlignment(Qt::AlignRight | Qt::AlignTop);
    line->addWidget(value, 1, Qt::AlignTop);
    return row;
}

QWidget* factCell(const Preflight::Item& item)
{
    auto* cell = new QWidget;
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 14, 0, 0);
    column->setSpacing(6);
    column->addWidget(dimText(11, localized(item.name), true));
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
