/*
 * Shows the picture a visual search is looking for, with its name and a button to remove it. The
 * chip keeps no copy of the picture: its changed signal leads to refresh, which reads the name and
 * visibility from the state, and the nested picture widget reads the image again at each paint.
 * Removal goes the other way, from the click to the state, and the chip itself changes only
 * through refresh. The form picks sizes and layout once, in the constructor, while compactness can
 * change later.
 */
#include "ui/visualsearch/PictureChip.h"

#include "core/theme/Theme.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/ThemeText.h"
#include "ui/visualsearch/VisualSearchState.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tarnwick {

// The picture filling its square, clipped to rounded corners.
class PictureChip::Picture : public QWidget {
public:
    Picture(VisualSearchState& state, double radius) : state_(state), radius_(radius) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The state may hold no picture when a paint arrives; the optional must not be read then.
        if (!state_.queryImage())
            return;
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        const double corner = Theme::radius(radius_);
        clip.addRoundedRect(QRectF(rect()), corner, corner);
        painter.setClipPath(clip);
        const QImage& image = *state_.queryImage();
        // Scaled to cover the square, so the longer side overflows evenly and is clipped. A 200 by
        // 100 picture in a 36-point square becomes 72 by 36, drawn from x = (36 - 72) / 2 = -18.
        const QSizeF filled = QSizeF(image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(QRectF(QPointF((width() - filled.width()) / 2, (height() - filled.height()) / 2), filled),
                          image);
    }

private:
    VisualSearchState& state_;
    double radius_;
};

namespace {

// A symbol in a plain, flat button of a fixed frame.
class SymbolButton : public QAbstractButton {
public:
    SymbolButton(const QString& symbol, double size, int frame) : symbol_(symbol), size_(size)
    {
        setFixedSize(frame, frame);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRectF box((width() - size_) / 2, (height() - size_) / 2, size_, size_);
        GlyphImage::paint(painter, box, symbol_, Theme::textDim().resolve(), false);
    }

private:
    QString symbol_;
    double size_;
};

// Hands over a function instead of a colour, so the theme's dim colour is resolved when it is
// called, not when the chip is built.
std::function<QColor()> dim()
{
    return [] { return Theme::textDim().resolve(); };
}

} // namespace

PictureChip::PictureChip(VisualSearchState& state, Form form, QWidget* parent)
    : QWidget(parent), state_(state), form_(form)
{
    // The layout is installed on the chip, which makes the chip the parent of the widgets added
    // below without one.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, form_ == Form::window ? 4 : 0, 0);
    row->setSpacing(form_ == Form::window ? 6 : 10);
    picture_ = new Picture(state_, form_ == Form::window ? 5 : 9);
    row->addWidget(picture_, 0, Qt::AlignVCenter);
    if (form_ == Form::window) {
        name_ = new ThemeText({.size = 12, .tracking = true, .elide = Qt::ElideMiddle});
        name_->setMaximumWidth(220);
        row->addWidget(name_, 1);
        remove_ = new SymbolButton(QStringLiteral("xmark.circle.fill"), 12, 16);
    } else {
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        name_ = new ThemeText({.size = 13, .weight = QFont::Medium, .tracking = true, .elide = Qt::ElideMiddle});
        // The name's own width is ignored in the layout, so a long file name is cut in the middle
        // instead of widening the chip.
        name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(name_);
        texts->addWidget(new ThemeText({.size = 11, .tracking = true, .ink = dim()},
                                       localized(QStringLiteral("This picture, or a part of it"))));
        row->addLayout(texts, 1);
        row->addSpacing(8);
        remove_ = new SymbolButton(QStringLiteral("xmark"), 12, 28);
    }
    remove_->setToolTip(localized(QStringLiteral("Remove the picture")));
    remove_->setAccessibleName(localized(QStringLiteral("Remove the picture")));
    row->addWidget(remove_, 0, Qt::AlignVCenter);
    connect(remove_, &QAbstractButton::clicked, this, [this] { state_.removePicture(); });
    connect(&state_, &VisualSearchState::changed, this, &PictureChip::refresh);
    hide();
    // Comes last because it gives the picture its size and calls refresh, which uses both picture_
    // and name_.
    setCompact(false);
}

// The side of the square in points; compactness counts in the tab form only, so a window chip
// stays at 26.
int PictureChip::pictureSide() const
{
    if (form_ == Form::window)
        return 26;
    return compact_ ? 30 : 36;
}

void PictureChip::setCompact(bool compact)
{
    compact_ = compact;
    picture_->setFixedSize(pictureSide(), pictureSide());
    refresh();
}

void PictureChip::refresh()
{
    // Never shown on its own, only inside its row.
    if (parentWidget())
        setVisible(state_.queryImage().has_value());
    name_->setText(state_.queryImageName());
    // The name may be cut in the label; the tooltip carries it whole.
    name_->setToolTip(state_.queryImageName());
    // A new picture can leave the size and visibility as they were, so the repaint is asked for
    // explicitly.
    picture_->update();
}

} // namespace tarnwick
