/*
 * Shows the edited picture, or the one before editing, and lays the panel overlays, badge, label
 * and spinner over it. The controller's signals and each resize lead to follow, which derives the
 * picture's rectangle from the shown bitmap and this widget's size, then hands that same rectangle
 * to the overlays; painting uses it too, so marks and picture line up. The overlays are placed by
 * hand, not by a layout. CanvasCapsule sizes itself from its text, so its text is set before it is
 * centred.
 */
#include "ui/photoeditor/PhotoCanvas.h"

#include "core/theme/Typography.h"
#include "media/photo/PhotoEditorController.h"
#include "media/photo/PhotoRenderer.h"
#include "platform/text/Localization.h"
#include "ui/kit/TurningArc.h"
#include "ui/photoeditor/CropOverlay.h"
#include "ui/photoeditor/EditWrites.h"
#include "ui/photoeditor/MarkupCanvas.h"
#include "ui/photoeditor/TransparencyGrid.h"

#include <QPainter>
#include <QPainterPath>

#include "core/theme/ThemeStore.h"

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

constexpr double kArc = 12;
constexpr double kArcGap = 6;
const PhotoRect kWhole{0, 0, 1, 1};

} // namespace

CanvasCapsule::CanvasCapsule(QFont::Weight weight, double fill, QSizeF padding, bool turning, QWidget* parent)
    : QWidget(parent), weight_(weight), fill_(fill), padding_(padding)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (turning)
        arc_ = new TurningArc(int(kArc), [] { return QColor(Qt::white); }, this);
}

QFont CanvasCapsule::font() const
{
    QFont font = Typography::contentFont(11, weight_);
    // Read from the current theme at each call; sizeHint and paintEvent both use this font, so the
    // measured width fits the painted text.
    font.setLetterSpacing(QFont::AbsoluteSpacing, ThemeStore::shared().current().tracking);
    return font;
}

void CanvasCapsule::setText(const QString& text)
{
    text_ = text;
    // The resize keeps the top-left corner, so a capsule that should stay centred needs centreAt
    // afterwards.
    resize(sizeHint());
    update();
}

void CanvasCapsule::centreAt(QPointF centre)
{
    // The font may have changed with the theme since setText, and half the size is about to be
    // subtracted. A width of 81 centred at x = 100 starts at 59.5, which rounds to 60.
    resize(sizeHint());
    move(QPoint(int(std::lround(centre.x() - width() / 2.0)), int(std::lround(centre.y() - height() / 2.0))));
    if (arc_)
        arc_->setGeometry(int(padding_.width()), (height() - int(kArc)) / 2, int(kArc), int(kArc));
}

QSize CanvasCapsule::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const double arc = arc_ ? kArc + kArcGap : 0;
    // With padding (10, 6), an arc, an advance of 50 and a line height of 14, this gives 50 + 18 +
    // 20 = 88 by 14 + 12 = 26. Rounding up keeps the last glyph from being cut.
    return QSizeF(std::ceil(metrics.horizontalAdvance(text_) + arc + 2 * padding_.width()),
                  std::ceil(std::max(metrics.height(), arc_ ? kArc : 0.0) + 2 * padding_.height()))
        .toSize();
}

void CanvasCapsule::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape(rect());
    QPainterPath capsule;
    // A radius of half the height makes the two ends semicircles.
    capsule.addRoundedRect(shape, shape.height() / 2, shape.height() / 2);
    painter.fillPath(capsule, QColor(0, 0, 0, int(std::lround(fill_ * 255))));
    painter.setPen(Qt::white);
    painter.setFont(font());
    const double arc = arc_ ? kArc + kArcGap : 0;
    painter.drawText(shape.adjusted(padding_.width() + arc, 0, -padding_.width(), 0), Qt::AlignVCenter | Qt::AlignLeft,
                     text_);
}

PhotoCanvas::PhotoCanvas(PhotoEditorController& editor, LayerCanvas::Handlers layers, QWidget* parent)
    : QWidget(parent), editor_(editor)
{
    setMinimumSize(kMinimumSide, kMinimumSide);
    crop_ = new CropOverlay({[this] { return shownCrop(editor_.edit().crop); },
                             [this](PhotoRect frame) { EditWrites::write(editor_, &PhotoEdit::crop, storedCrop(frame)); }},
                            this);
    markup_ = new MarkupCanvas(editor_, this);
    layers_ = new LayerCanvas(editor_, std::move(layers), this);
    busy_ = new CanvasCapsule(QFont::Normal, 0.6, {10, 6}, true, this);
    beforeLabel_ = new CanvasCapsule(QFont::DemiBold, 0.55, {8, 3}, false, this);
    beforeLabel_->setText(localized(u"Before"_s));
    spinner_ = new TurningArc(16, [] { return QColor(Qt::white); }, this);
    spinner_->setAttribute(Qt::WA_TransparentForMouseEvents);
    spinner_->resize(16, 16);

    // One slot serves all of these signals. It recomputes everything from the controller, so the
    // order in which they arrive does not matter.
    for (auto signal : {&PhotoEditorController::previewChanged, &PhotoEditorController::beforeImageChanged,
                        &PhotoEditorController::beforeChanged, &PhotoEditorController::panelChanged,
                        &PhotoEditorController::editChanged, &PhotoEditorController::thinkingChanged,
                        &PhotoEditorController::sourceChanged, &PhotoEditorController::aspectChanged})
        connect(&editor_, signal, this, &PhotoCanvas::follow);
    follow();
}

QRectF PhotoCanvas::fittedRect(QSizeF canvas, QSize bitmap)
{
    const double roomW = canvas.width() - 2 * kMargin;
    const double roomH = canvas.height() - 2 * kMargin;
    // Also keeps the divisions below from dividing by zero.
    if (roomW <= 0 || roomH <= 0 || bitmap.width() <= 0 || bitmap.height() <= 0)
        return {};
    // The smaller ratio wins, so both sides fit. In a canvas of 632 × 432 the room is 600 × 400; a
    // bitmap of 1200 × 400 gets min(1, 0.5) = 0.5, so it is 600 × 200 at (16, 116). Nothing caps
    // the ratio at 1: small bitmaps are enlarged.
    const double s = std::min(roomH / bitmap.height(), roomW / bitmap.width());
    const double width = bitmap.width() * s;
    const double height = bitmap.height() * s;
    return {(roomW - width) / 2 + kMargin, (roomH - height) / 2 + kMargin, width, height};
}

PhotoRect PhotoCanvas::shownCrop(const std::optional<PhotoRect>& crop)
{
    return crop.value_or(kWhole);
}

std::optional<PhotoRect> PhotoCanvas::storedCrop(const PhotoRect& frame)
{
    // Undoes shownCrop's substitution, so a frame pulled back to the full picture is stored as no
    // crop. The comparison is exact: a frame only slightly smaller stays a crop.
    if (frame == kWhole)
        return std::nullopt;
    return frame;
}

const QImage& PhotoCanvas::shownBitmap() const
{
    // Before mode can be on before its image is there; the preview then stands in, so the canvas
    // does not go blank.
    if (editor_.before() && !editor_.beforeImage().isNull())
        return editor_.beforeImage();
    return editor_.preview();
}

void PhotoCanvas::follow()
{
    const QImage& bitmap = shownBitmap();
    const bool shown = !bitmap.isNull();
    const bool after = !editor_.before();
    const QRectF picture = imageRect();
    const PhotoPanel panel = editor_.panel();

    crop_->setGeometry(rect());
    // Hidden overlays get the geometry and the rectangle too, so one shown by a later change of
    // panel is already in place.
    crop_->setFrame(picture);
    crop_->setRatio(editor_.cropRatio(bitmap.width(), bitmap.height()));
    // The three overlays cover the whole canvas and take the pointer, so the panel test lets at
    // most one be visible.
    crop_->setVisible(shown && after && panel == PhotoPanel::crop);
    crop_->update();
    markup_->setGeometry(rect());
    markup_->setImageRect(picture);
    markup_->setVisible(shown && after && panel == PhotoPanel::markup);
    layers_->setGeometry(rect());
    layers_->setImageRect(picture);
    layers_->setVisible(shown && after && panel == PhotoPanel::layers);

    spinner_->setVisible(!shown);
    spinner_->move(QPoint(int(width() / 2.0 - spinner_->width() / 2.0), int(height() / 2.0 - spinner_->height() / 2.0)));
    busy_->setText(editor_.thinking());
    // Comes after setText, whose resize would otherwise leave the badge off centre.
    busy_->centreAt({width() / 2.0, height() - 30.0});
    busy_->setVisible(!editor_.thinking().isEmpty());
    beforeLabel_->centreAt({44, 26});
    beforeLabel_->setVisible(editor_.before());
    // Raised above the overlays, which would otherwise paint over them.
    busy_->raise();
    beforeLabel_->raise();
    update();
}

void PhotoCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, int(std::lround(0.3 * 255))));
    const QImage& bitmap = shownBitmap();
    if (bitmap.isNull())
        return;
    const QRectF picture = imageRect();
    // A canvas with no room inside its margins gets only the dark ground.
    if (picture.isEmpty())
        return;
    // The board goes under the bitmap and shows through its transparent parts. Only the edit can
    // make it needed, so it is left out in before mode.
    if (!editor_.before() && PhotoRenderer::hasTransparency(editor_.edit()))
        painter.drawPixmap(picture.topLeft(), TransparencyGrid::board(picture.size().toSize(), devicePixelRatioF()));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(picture, bitmap);
}

void PhotoCanvas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The rectangle depends on this widget's size, and no layout moves the children.
    follow();
}

} // namespace tarnwick
