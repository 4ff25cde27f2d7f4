/*
 * Turns a run's report into a column of widgets. `card` walks the report's parts in a fixed order
 * and hands the entries to small row builders; these return widgets without a parent, and adding
 * them to the card's layout makes the card their owner. The texts and the symbol of a check row
 * come from the public functions, which build no widgets and so can be called alone. An empty list
 * adds no rows.
 */
#include "ui/command/RunReportCard.h"

#include "agent/services/AgentFolderItems.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/command/AssistantCardStyle.h"
#include "ui/glyphs/GlyphImage.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tarnwick::RunReportCard {
namespace {

namespace Style = AssistantCardStyle;

// Both the cut in `card` and the count in `moreFailures` use this limit, so the rows shown and the
// number left over add up to the total.
constexpr qsizetype kFailuresShown = 6;

// A symbol at the size of its text followed by the text.
QWidget* symbolLine(const QString& symbol, const std::optional<QColor>& ink, const QString& text, double size, Style::Ink textInk)
{
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // Aligned to the top, the symbol stays beside the first line when the text wraps.
    row->addWidget(new GlyphImage(symbol, size, ink), 0, Qt::AlignTop);
    auto* label = new ThemeText({.size = size, .ink = std::move(textInk), .wraps = true}, text);
    row->addWidget(label, 1);
    return line;
}

QColor toneColor(CheckSymbol::Tone tone)
{
    switch (tone) {
    case CheckSymbol::Tone::accent: return Theme::accent();
    case CheckSymbol::Tone::warning: return Theme::warning();
    case CheckSymbol::Tone::danger: return Theme::danger();
    }
    return Theme::accent();
}

QWidget* checkRow(const Preflight::Report& check)
{
    auto* row = new QWidget;
    auto* columns = new QHBoxLayout(row);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(6);
    const CheckSymbol status = checkSymbol(check);
    columns->addWidget(new GlyphImage(QString::fromLatin1(status.symbol), 11, toneColor(status.tone)), 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(1);
    lines->addWidget(Style::label(checkTitle(check), 11, QFont::Medium, Style::text(), true));
    const QString items = checkItems(check);
    // An empty label would still take a line's height and the spacing, so a check without warnings
    // or failures keeps its title alone.
    if (!items.isEmpty())
        lines->addWidget(Style::label(items, 10, QFont::Normal, Style::textDim(), true));
    columns->addLayout(lines, 1);
    return row;
}

QWidget* descriptionRow(const Agent::Described& described)
{
    auto* row = new QWidget;
    auto* lines = new QVBoxLayout(row);
    lines->setContentsMargins(0, 2, 0, 0);
    lines->setSpacing(1);
    lines->addWidget(Style::label(Agent::itemName(described.url), 11, QFont::Medium, Style::text(), true));
    lines->addWidget(Style::label(described.text.description, 11, QFont::Normal, Style::text(), true));
    if (!described.text.tags.isEmpty())
        lines->addWidget(
            Style::label(described.text.tags.join(QStringLiteral(" · ")), 10, QFont::Normal, Style::textDim(), true));
    return row;
}

QWidget* explanationBox(const QString& explanation)
{
    auto* box = new Style::SoftFill;
    auto* padding = new QVBoxLayout(box);
    padding->setContentsMargins(8, 8, 8, 8);
    padding->addWidget(Style::label(explanation, 12, QFont::Normal, Style::text(), true));
    return box;
}

} // namespace

CheckSymbol checkSymbol(const Preflight::Report& check)
{
    switch (check.overallStatus()) {
    case Preflight::Status::pass: return {"checkmark.circle.fill", CheckSymbol::Tone::accent};
    case Preflight::Status::info: return {"info.circle", CheckSymbol::Tone::accent};
    case Preflight::Status::warn: return {"exclamationmark.triangle.fill", CheckSymbol::Tone::warning};
    case Preflight::Status::fail: return {"xmark.circle.fill", CheckSymbol::Tone::danger};
    }
    return {"info.circle", CheckSymbol::Tone::accent};
}

QString checkTitle(const Preflight::Report& check)
{
    // Both values go into one `arg` call, which replaces the markers in a single pass; with two
    // chained calls a file name holding "%2" would be filled in by the summary.
    return localized(QStringLiteral("%1 — %2")).arg(Agent::itemName(check.url), check.summary());
}

QString checkItems(const Preflight::Report& check)
{
    QStringList lines;
    for (const Preflight::Item& item : check.items) {
        // Relies on the order of the status values: what sorts before `warn` is left out.
        if (item.status < Preflight::Status::warn)
            continue;
        QString line = item.name + QStringLiteral(": ") + item.value;
        if (!item.fix.isEmpty())
            line += QStringLiteral(" — ") + item.fix;
        lines.append(line);
        // Counted after the append: with fail, pass, warn, warn, fail the lines are the first,
        // third and fourth item, and the fifth is not looked at.
        if (lines.size() == 3)
            break;
    }
    return lines.join(u'\n');
}

QString moreFailures(qsizetype failures)
{
    // Six failures or fewer give an empty text, which `card` tests for; twelve give "…and 6 more".
    if (failures <= kFailuresShown)
        return {};
    return localizedNumbers(QStringLiteral("…and %lld more"), {failures - kFailuresShown});
}

QWidget* card(const Agent::Report& report, QWidget* parent)
{
    auto* card = new QWidget(parent);
    auto* parts = new QVBoxLayout(card);
    parts->setContentsMargins(0, 0, 0, 0);
    parts->setSpacing(4);
    for (const QString& line : report.lines)
        parts->addWidget(symbolLine(QStringLiteral("checkmark"), std::nullopt, line, 12, Style::text()));
    if (report.explanation)
        parts->addWidget(explanationBox(*report.explanation));
    for (const Preflight::Report& check : report.checks)
        parts->addWidget(checkRow(check));
    for (const Agent::Described& described : report.descriptions)
        parts->addWidget(descriptionRow(described));
    // `mid` returns the whole list when it holds fewer than six.
    for (const QString& failure : report.failures.mid(0, kFailuresShown))
        parts->addWidget(symbolLine(QStringLiteral("xmark"), Theme::danger(), failure, 11, Style::danger()));
    const QString more = moreFailures(report.failures.size());
    if (!more.isEmpty())
        parts->addWidget(Style::note(more, Style::danger()));
    // Takes up spare height, so the rows stay packed at the top of a tall card.
    parts->addStretch(1);
    return card;
}

} // namespace tarnwick::RunReportCard
