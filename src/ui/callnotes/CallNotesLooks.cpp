/*
 * Holds the inks and the small widget builders that the call notes views share. The ink functions
 * work out their colour at each call, and texts and symbols are given the function rather than a
 * colour, so they can ask again later. The builders return widgets without a parent, which the
 * caller has to place; items given to row or symbolLine become children of the widget made there.
 */
#include "ui/callnotes/CallNotesLooks.h"

#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "ui/deck/DeckSymbol.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"

#include <QFontMetrics>
#include <QHBoxLayout>

namespace tarnwick::CallNotesLooks {

// The plain colour, used as it is for the level bar's fill; themInk passes it through
// Theme::readable.
const QColor& otherSpeakerBlue()
{
    static const QColor blue = QColor::fromRgbF(0.18f, 0.66f, 0.85f);
    return blue;
}

QColor textInk() { return Theme::text().resolve(); }
QColor dimInk() { return Theme::textDim().resolve(); }
QColor meInk() { return Theme::readable(signalOrange()); }
QColor themInk() { return Theme::readable(otherSpeakerBlue()); }
QColor dangerInk() { return Theme::dangerText(); }
QColor savedInk() { return Theme::readable(doneGreen()); }

ThemeText* smallText(const QString& text, std::function<QColor()> ink, bool wraps)
{
    auto* shown = new ThemeText({.size = 12, .tracking = true, .ink = std::move(ink), .wraps = wraps}, text);
    // Only a wrapping text gives up its natural width and takes what the layout leaves it,
    // breaking lines to fit. A one-line text keeps the policy it was made with.
    if (wraps) {
        shown->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        shown->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        shown->setMinimumSize(1, 1);
    }
    return shown;
}

ThemeText* bodyText(const QString& text, bool rich)
{
    auto* shown = new ThemeText({.size = 13, .tracking = true, .ink = textInk, .wraps = true});
    // Set before the text, so the text is not first read in another format. As plain text "<b>"
    // shows as typed; for rich text the caller escapes what is not markup, as run does.
    shown->setTextFormat(rich ? Qt::RichText : Qt::PlainText);
    shown->setText(text);
    shown->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    shown->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The height is the one its width gives: a wrapping label's least
    // size would ask for the lines of its narrowest layout.
    shown->setMinimumSize(1, 1);
    return shown;
}

QWidget* row(double spacing, const QList<QWidget*>& items, bool stretch)
{
    auto* made = new QWidget;
    auto* line = new QHBoxLayout(made);
    line->setContentsMargins(0, 0, 0, 0);
    // The layout takes whole numbers, so a spacing of 10.5 is cut to 10.
    line->setSpacing(int(spacing));
    for (QWidget* item : items)
        line->addWidget(item, 0, Qt::AlignVCenter);
    // Collects the spare width at the end, so the items stay packed at the start.
    if (stretch)
        line->addStretch(1);
    return made;
}

QWidget* symbolLine(const QString& symbol, double size, std::function<QColor()> ink, ThemeText* text, double spacing)
{
    auto* made = new QWidget;
    auto* line = new QHBoxLayout(made);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(int(spacing));
    // On the text's first line: the symbol's box is as tall as that line.
    auto* mark = new DeckSymbol(symbol, size, std::move(ink));
    mark->setFixedHeight(QFontMetrics(text->styledFont()).height());
    line->addWidget(mark, 0, Qt::AlignTop);
    // The text takes all the width the symbol leaves, which a wrapping text needs to lay out its
    // lines.
    line->addWidget(text, 1);
    return made;
}

// Makes a coloured piece of markup for a rich bodyText. The text is escaped, so "a < b" shows as
// typed, and all three values go in through one arg call, so a "%1" inside the text is not
// replaced.
QString run(const QString& text, const QColor& ink, bool semibold)
{
    return QStringLiteral("<span style=\"color:%1;%2\">%3</span>")
        .arg(ink.name(QColor::HexRgb), semibold ? QStringLiteral("font-weight:600;") : QString(),
             text.toHtmlEscaped());
}

} // namespace tarnwick::CallNotesLooks
