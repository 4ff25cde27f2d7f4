#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace tarnwick {

class ThemeText;

// The inks and texts the Call Notes page draws with: small (12) and body
// (13) text in the content font with the theme's tracking, the dim ink,
// and the speakers' colours made readable on the current ground. Main
// thread.
namespace CallNotesLooks {

// sRGB 0.18, 0.66, 0.85: the other side of the call.
const QColor& otherSpeakerBlue();

QColor textInk();
QColor dimInk();
// The signal orange and the blue where they colour a text.
QColor meInk();
QColor themInk();
QColor dangerInk();
QColor savedInk();

// 12 points; wrapping texts break onto as many lines as they need.
ThemeText* smallText(const QString& text, std::function<QColor()> ink, bool wraps);
// 13 points, wrapping, selectable; rich text when `rich`.
ThemeText* bodyText(const QString& text, bool rich = false);

// A row of `items` on one line, `spacing` apart, centred vertically.
QWidget* row(double spacing, const QList<QWidget*>& items, bool stretch = true);
// A symbol before a wrapping text, on its first line.
QWidget* symbolLine(const QString& symbol, double size, std::function<QColor()> ink, ThemeText* text, double spacing);

// `text` in a colour as a rich-text run, escaped.
QString run(const QString& text, const QColor& ink, bool semibold = false);

} // namespace CallNotesLooks
} // namespace tarnwick
