#pragma once

#include "fonts/library/FontFace.h"
#include "ui/kit/ActivationSwitch.h"
#include "ui/kit/ThemeText.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class QAbstractItemView;
class QEvent;
class QHelpEvent;
class QModelIndex;

class QPainter;

namespace tarnwick {

class FontLibrary;

// What the family rows and cards draw alike: switches, stars and a face's
// preview, painted by their delegates rather than made as widgets.
namespace FamilyPainting {

// The switch of `level`, `size` high and 1.75 × as wide, its left at `at`,
// centred on `middle`.
QRectF switchRect(double left, double middle, double size);
void paintSwitch(QPainter& painter, const QRectF& track, ActivationSwitch::Level level);
// The switch's help when it has none of its own.
QString switchHelp(ActivationSwitch::Level level);

// A symbol `side` points square, centred on `middle`, its left at `left`.
QRectF symbolRect(double left, double middle, double side);
void paintSymbol(QPainter& painter, const QRectF& rect, const QString& symbol, const QColor& ink);

// A left button's press, release or double click on a row: taken (so the
// view neither selects nor edits), and where a plain release happened,
// which is when a click acts.
struct Click {
    bool taken = false;
    std::optional<QPointF> release;
};
Click leftClick(const QEvent& event, const QModelIndex& index);
// Answers a row's help event with `help` at the pointer, or hides the tip
// where the row has none; the event is taken either way.
bool showHelp(const QHelpEvent& event, QAbstractItemView& view, const QString& help);

// The interface font at `size` with the theme's tracking; the content font
// when `content`.
QFont trackedFont(double size, QFont::Weight weight = QFont::Normal, bool content = false);

// The texts of the family rows: the name (content font 13 semibold), the
// small facts (11), the codes at the right (10), all tracked, and the text
// buttons (11).
QFont rowNameFont();
QFont rowSmallFont(QFont::Weight weight = QFont::Normal);
QFont rowCodeFont();
QFont rowButtonFont();
// The width of the text in whole points, rounded up.
double advance(const QFont& font, const QString& text);
// A count as the rows write it: "4".
QString countText(qsizetype count);
// The colour at `opacity` of its own.
QColor faded(QColor color, double opacity);

// The font views' captions as labels: the interface font at 11, tracked,
// in the ink asked at each restyle.
ThemeText::Style captionStyle(std::function<QColor()> ink);

// The library's sample text, or the face's family name when it is empty.
QString previewText(const FontLibrary& library, const FontFace& face);
// The height of one line of a preview at `size`.
double lineHeight(double size);
// How many lines, 1 or at most `lines`, the text takes at `size` in `width`.
int previewLines(const QString& text, double size, double width, int lines);
// The text in the face's font at `size` (the system font when the face
// cannot be drawn), wrapped into `box` and cut at its edges.
void paintPreview(QPainter& painter, const QRectF& box, FontLibrary& library, const FontFace& face, double size,
                  const QString& text, const QColor& ink, bool centered);
// The same in the system font, where there is no face to draw yet.
void paintPlaceholder(QPainter& painter, const QRectF& box, double size, const QString& text, const QColor& ink,
                      bool centered);

} // namespace FamilyPainting
} // namespace tarnwick
