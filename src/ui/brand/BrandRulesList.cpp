/*
 * Builds one row per rule, a mark beside wrapping text, then sets how far down the marks sit from
 * the text's font. The constructor sorts the rules and builds the rows once; placeMarks() runs at
 * its end and again on theme, font and style changes, moving marks without rebuilding rows. It
 * relies on three lists filled in step, so one index finds a row's mark, mark box and text.
 */
#include "ui/brand/BrandRulesList.h"

#include "core/theme/ControlInk.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "ui/brand/BrandCardPieces.h"
#include "ui/deck/DeckSymbol.h"
#include "ui/kit/ThemeText.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

constexpr int kRowSpacing = 3;
constexpr int kMarkGap = 5;

} // namespace

BrandRulesList::BrandRulesList(const QList<BrandGuide::Rule>& rules, QWidget* parent)
    : QWidget(parent), rules_(BrandCardPieces::dosFirst(rules))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, kRowSpacing, 0, 0);
    column->setSpacing(kRowSpacing);
    for (const BrandGuide::Rule& rule : rules_) {
        const bool dont = BrandCardPieces::isDont(rule);
        // Marks are shapes, not words: they stand apart by 3:1.
        auto* mark = new DeckSymbol(dont ? u"xmark"_s : u"checkmark"_s, kMarkSide, [dont] {
            return Theme::outlineInk(dont ? Theme::danger() : Theme::accent());
        });
        auto* text = new ThemeText({.size = 11, .tracking = true, .wraps = true}, rule.text);
        // Rule text is shown literally: a "<" or "&" in it is not read as markup.
        text->setTextFormat(Qt::PlainText);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(kMarkGap);
        auto* markBox = new QVBoxLayout;
        markBox->setSpacing(0);
        markBox->addWidget(mark);
        // The stretch keeps the mark at the top when the text beside it wraps; without it the
        // margin set in placeMarks() would not decide where the mark sits.
        markBox->addStretch(1);
        row->addLayout(markBox);
        row->addWidget(text, 1);
        column->addLayout(row);
        markBoxes_.append(markBox);
        marks_.append(mark);
        texts_.append(text);
    }
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, &BrandRulesList::placeMarks);
    placeMarks();
}

ThemeText* BrandRulesList::groupLabel(const QString& topic, qsizetype count)
{
    return new ThemeText({.size = 13, .tracking = true}, BrandCardPieces::rulesGroupLabel(topic, count));
}

void BrandRulesList::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        placeMarks();
}

void BrandRulesList::placeMarks()
{
    // The mark's foot on the first baseline: it sits as far down as the
    // text's ascent reaches past it.
    for (qsizetype row = 0; row < marks_.size(); ++row) {
        const ThemeText& text = *texts_[row];
        const double baseline = text.contentsMargins().top() + QFontMetricsF(text.styledFont()).ascent();
        // With an ascent of 11 and no top margin the baseline is at 11, so the box gets 11 - 8 = 3
        // above the mark; a baseline above 8 would give a negative margin and is held at 0.
        const int top = std::max(0, int(std::lround(baseline - kMarkSide)));
        markBoxes_[row]->setContentsMargins(0, top, 0, 0);
    }
}

} // namespace tarnwick
