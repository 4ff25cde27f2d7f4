/*
 * Lays the editor's top bar out by hand, without a layout object, and mirrors the controller's
 * state in its labels. Changes of edit, source, status or failure run follow(), which refreshes
 * the size and status texts and then calls relayout(); a resize calls relayout() alone. That
 * function compares measured ideal widths with the current width, picks one of three arrangements,
 * sets the children's geometry and fixes the bar's height to match. The full file name is read
 * from the controller for every measurement, because the name label may hold a shortened form.
 */
#include "ui/photoeditor/PhotoTopBar.h"

#include "core/theme/ThemeRoles.h"
#include "media/photo/PhotoEditorController.h"
#include "platform/text/Localization.h"
#include "ui/kit/AdaptiveChoice.h"
#include "ui/kit/FlowLayout.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/ThemeText.h"
#include "ui/photoeditor/SheetSymbolButton.h"

#include <QFontMetricsF>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

constexpr double kTitleGap = 8;
constexpr double kRowGap = 10;
// In one row this comes on top of a kRowGap on either side, so title and picker stand at least 10
// + 8 + 10 = 28 apart.
constexpr double kLeastGap = 8;
constexpr double kButtonGap = 6;
constexpr double kLineGap = 8;

// Measures the given content, not the label's current text. Rounding up and adding 2 leaves slack:
// an advance of 80.3 gives 83.
double naturalWidth(const ThemeText& text, const QString& content)
{
    return std::ceil(QFontMetricsF(text.styledFont()).horizontalAdvance(content)) + 2;
}

} // namespace

PhotoTopBar::PhotoTopBar(PhotoEditorController& editor, bool withClose, QWidget* parent)
    : QWidget(parent)
    , editor_(editor)
    , name_(new ThemeText({.size = 13, .weight = QFont::Medium, .tracking = true}, {}, this))
    , size_(new ThemeText({.size = 11, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }}, {}, this))
    , status_(new ThemeText({.size = 11, .tracking = true, .ink = [] { return Theme::accent(); }}, {}, this))
    , before_(new SheetSymbolButton(u"eye"_s, localized(u"Before / after (B)"_s), SheetButtonStyle::Weight::normal, 14,
                                    this))
    , undo_(new SheetSymbolButton(u"arrow.uturn.backward"_s, localized(u"Undo"_s), SheetButtonStyle::Weight::normal,
                                  14, this))
    , redo_(new SheetSymbolButton(u"arrow.uturn.forward"_s, localized(u"Redo"_s), SheetButtonStyle::Weight::normal,
                                  14, this))
    , reset_(new SheetButton(localized(u"Reset"_s), SheetButtonStyle::Weight::normal, this))
    , saveCopy_(new SheetButton(localized(u"Save Copy"_s), SheetButtonStyle::Weight::normal, this))
    , save_(new SheetButton(localized(u"Save"_s), SheetButtonStyle::Weight::primary, this))
{
    QList<AdaptiveChoice::Option> panels;
    for (const PhotoPanel panel : kPhotoPanels)
        panels.append({QVariant::fromValue(int(panel)), title(panel)});
    picker_ = new AdaptiveChoice({[this] { return QVariant::fromValue(int(editor_.panel())); },
                                  [this](const QVariant& value) { editor_.setPanel(PhotoPanel(value.toInt())); }},
                                 panels, AdaptiveChoice::Wide::segmented, this);
    if (withClose)
        close_ = new SheetButton(localized(u"Close"_s), SheetButtonStyle::Weight::normal, this);
    // The vertical policy is fixed because relayout() sets the height itself.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    for (auto signal : {&PhotoEditorController::editChanged, &PhotoEditorController::sourceChanged,
                        &PhotoEditorController::statusChanged, &PhotoEditorController::failedChanged})
        connect(&editor_, signal, this, &PhotoTopBar::follow);
    connect(&editor_, &PhotoEditorController::panelChanged, picker_, &AdaptiveChoice::refresh);
    // Needs the picker and the optional Close button to exist already, since it measures and
    // places them.
    follow();
}

QString PhotoTopBar::elidedName(const QString& name, const QFont& font, double width)
{
    const QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(name) <= width)
        return name;
    // The extension runs from the last dot. A name without a dot, or with its only dot in front,
    // counts as all base name and is cut as a whole.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0)
        return metrics.elidedText(name, Qt::ElideMiddle, width);
    const QString extension = name.mid(dot);
    // With a width of 100 and an extension 30 wide, the base name is cut to 70. If not even an
    // ellipsis fits beside the extension, the whole name is cut instead.
    const double room = width - metrics.horizontalAdvance(extension);
    if (room <= metrics.horizontalAdvance(u"…"_s))
        return metrics.elidedText(name, Qt::ElideMiddle, width);
    return metrics.elidedText(name.left(dot), Qt::ElideMiddle, room) + extension;
}

QList<QAbstractButton*> PhotoTopBar::buttons() const
{
    // The order is the one on screen from left to right; relayout() walks it backwards to place
    // from the right edge.
    QList<QAbstractButton*> all{before_, undo_, redo_, reset_, saveCopy_, save_};
    if (close_)
        all.append(close_);
    return all;
}

void PhotoTopBar::follow()
{
    // A default QSize is -1 × -1, so after a failure the test below empties the text, as it does
    // for 0 × 0.
    const QSize output = editor_.failed() ? QSize() : editor_.outputSize();
    size_->setText(output.width() > 0 || output.height() > 0
                       ? localized(u"%1 × %2"_s).arg(output.width()).arg(output.height())
                       : QString());
    size_->setVisible(!size_->text().isEmpty());
    status_->setText(editor_.status());
    status_->setVisible(!editor_.status().isEmpty());
    // New texts change the ideal widths without any resize, so the arrangement has to be chosen
    // again here.
    relayout();
}

// Uses the controller's full name. Measuring the label would make the ideal width shrink once the
// name was cut, and the arrangement would then depend on the previous one.
double PhotoTopBar::titleWidth() const
{
    double width = naturalWidth(*name_, editor_.fileName());
    for (const ThemeText* part : {size_, status_}) {
        if (!part->text().isEmpty())
            width += kTitleGap + naturalWidth(*part, part->text());
    }
    return width;
}

double PhotoTopBar::buttonsWidth() const
{
    double width = 0;
    const QList<QAbstractButton*> all = buttons();
    for (const QAbstractButton* button : all)
        width += button->sizeHint().width();
    // One gap fewer than buttons: six buttons have 5 × 6 = 30 between them, seven have 36.
    return width + kButtonGap * double(all.size() - 1);
}

double PhotoTopBar::oneRowWidth() const
{
    return 2 * kSidePadding + titleWidth() + kRowGap + kLeastGap + kRowGap + picker_->sizeHint().width() + kRowGap +
           buttonsWidth();
}

// The wider of the two rows counts. With a title of 200, a picker of 240 and buttons of 400, two
// rows need 24 + 648 = 672, while one row needs 62 + 840 = 902.
double PhotoTopBar::twoRowsWidth() const
{
    return 2 * kSidePadding + std::max(titleWidth(), picker_->sizeHint().width() + kLeastGap + buttonsWidth());
}

int PhotoTopBar::rowHeight() const
{
    return std::max({name_->sizeHint().height(), picker_->sizeHint().height(), int(SheetButtonStyle::kHeight)});
}

QSize PhotoTopBar::sizeHint() const
{
    return QSize(int(std::ceil(oneRowWidth())), int(2 * kEndPadding) + rowHeight());
}

QSize PhotoTopBar::minimumSizeHint() const
{
    // A width of 0 lets the parent narrow the bar below every ideal width, which is how the
    // narrower arrangements are reached.
    return QSize(0, minimumHeight());
}

void PhotoTopBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

// Size and status take their full widths first and the name gets what is left. With a room of 200
// and a size text 60 wide, the name has 200 - 68 = 132 at most.
void PhotoTopBar::placeTitle(double x, double mid, double room)
{
    double others = 0;
    for (const ThemeText* part : {size_, status_}) {
        if (!part->text().isEmpty())
            others += kTitleGap + naturalWidth(*part, part->text());
    }
    const double nameRoom = std::max(0.0, std::min(naturalWidth(*name_, editor_.fileName()), room - others));
    // Takes off the slack naturalWidth() added; a name given its full natural width still fits and
    // stays uncut.
    name_->setText(elidedName(editor_.fileName(), name_->styledFont(), nameRoom - 2));
    auto place = [mid](QWidget& widget, double left, double width) {
        const int height = widget.sizeHint().height();
        widget.setGeometry(int(std::lround(left)), int(std::lround(mid - height / 2.0)), int(std::ceil(width)),
                           height);
    };
    place(*name_, x, nameRoom);
    double at = x + nameRoom;
    for (ThemeText* part : {size_, status_}) {
        if (part->text().isEmpty())
            continue;
        const double width = naturalWidth(*part, part->text());
        place(*part, at + kTitleGap, width);
        at += kTitleGap + width;
    }
}

void PhotoTopBar::relayout()
{
    const double width = this->width();
    const double inner = width - 2 * kSidePadding;
    arrangement_ = oneRowWidth() <= width    ? Arrangement::oneRow
                   : twoRowsWidth() <= width ? Arrangement::twoRows
                                             : Arrangement::threeRows;
    const int row = rowHeight();
    const int pickerWidth = picker_->sizeHint().width();
    const int pickerHeight = picker_->sizeHint().height();
    // Works leftwards from `right`: a last button 60 wide ending at 1108 starts at 1048, and the
    // one before it ends at 1042.
    auto placeButtons = [this](double right, double mid) {
        const QList<QAbstractButton*> all = buttons();
        double x = right;
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            const QSize hint = (*it)->sizeHint();
            x -= hint.width();
            (*it)->setGeometry(int(std::lround(x)), int(std::lround(mid - hint.height() / 2.0)), hint.width(),
                               hint.height());
            x -= kButtonGap;
        }
    };
    const double top = kEndPadding;
    int height = 0;
    switch (arrangement_) {
    case Arrangement::oneRow: {
        const double mid = top + row / 2.0;
        const double right = width - kSidePadding;
        placeButtons(right, mid);
        // The picker sits against the buttons, so spare width collects between the title and the
        // picker.
        const double pickerRight = right - buttonsWidth() - kRowGap;
        picker_->setGeometry(int(std::lround(pickerRight - pickerWidth)), int(std::lround(mid - pickerHeight / 2.0)),
                             pickerWidth, pickerHeight);
        // The room left is at least titleWidth(), because this case is chosen only when
        // oneRowWidth() fits, so the name stays whole here.
        placeTitle(kSidePadding, mid, pickerRight - pickerWidth - kRowGap - kLeastGap - kRowGap - kSidePadding);
        height = int(2 * kEndPadding) + row;
        break;
    }
    case Arrangement::twoRows: {
        const int titleRow = name_->sizeHint().height();
        placeTitle(kSidePadding, top + titleRow / 2.0, inner);
        const double second = top + titleRow + kLineGap;
        const int secondRow = std::max(pickerHeight, int(SheetButtonStyle::kHeight));
        const double mid = second + secondRow / 2.0;
        picker_->setGeometry(int(kSidePadding), int(std::lround(mid - pickerHeight / 2.0)), pickerWidth, pickerHeight);
        placeButtons(width - kSidePadding, mid);
        height = int(std::ceil(second + secondRow + kEndPadding));
        break;
    }
    case Arrangement::threeRows: {
        const int titleRow = name_->sizeHint().height();
        placeTitle(kSidePadding, top + titleRow / 2.0, inner);
        double y = top + titleRow + kLineGap;
        // The picker may be wider than the bar here, so it is narrowed to the inner width, and to
        // 0 when the padding alone exceeds the bar.
        const int shownPicker = std::max(0, std::min(pickerWidth, int(inner)));
        picker_->setGeometry(int(kSidePadding), int(std::lround(y)), shownPicker, picker_->sizeHint().height());
        y += picker_->height() + kLineGap;
        QList<QSizeF> sizes;
        const QList<QAbstractButton*> all = buttons();
        for (const QAbstractButton* button : all)
            sizes.append(QSizeF(button->sizeHint()));
        const QRectF bounds(kSidePadding, y, std::max(0.0, inner), 0);
        const QList<QPointF> corners = FlowLayout::place(sizes, kButtonGap, bounds);
        for (qsizetype index = 0; index < all.size(); ++index)
            all[index]->setGeometry(QRectF(corners[index], sizes[index]).toRect());
        // Takes the same sizes, gap and width as the placing above, so the height matches the
        // wrapped rows.
        y += FlowLayout::fit(sizes, kButtonGap, std::max(0.0, inner)).height();
        height = int(std::ceil(y + kEndPadding));
        break;
    }
    }
    // Fixing the height can bring a resize event and with it another pass, which finds the height
    // settled and stops here. The second test catches a height that matches by chance but is not
    // fixed yet.
    if (height != this->height() || minimumHeight() != height)
        setFixedHeight(height);
}

} // namespace tarnwick
