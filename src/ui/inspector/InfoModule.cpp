#include "ui/inspector/InfoModule.h"

#include "core/theme/ThemeRoles.h"
#include "ui/kit/PointerSelectable.h"
#include "ui/kit/ThemeText.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnwick {
namespace {

constexpr int kKeyWidth = 82;
// What a value gets beside the key in the narrowest column.
constexpr int kOneLineWidth = 140;

// The header: chevron and title, the whole line one flat button.
class ModuleHeader : public QAbstractButton {
public:
    ModuleHeader(const QString& title, QWidget* parent) : QAbstractButton(parent), title_(title)
    {
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(title);
        setFocusPolicy(Qt::TabFocus);
    }
    bool open = true;

    QSize sizeHint() const override { return {120, 16}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = Theme::textDim().resolve();
        QPen pen(ink, 1.4);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        const QPointF centre(5, height() / 2.0);
        QPolygonF chevron = open ? QPolygonF{{centre.x() - 3, centre.y() - 1.5}, {centre.x(), centre.y() + 1.5},
                                             {centre.x() + 3, centre.y() - 1.5}}
                                 : QPolygonF{{centre.x() - 1.5, centre.y() - 3}, {centre.x() + 1.5, centre.y()},
                                             {centre.x() - 1.5, centre.y() + 3}};
        painter.drawPolyline(chevron);
        QFont font = this->font();
        font.setPointSizeF(10);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QRectF(14, 0, width() - 14, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         title_.toUpper());
    }

private:
    QString title_;
};

ThemeText* plainText(double size, bool dim, QWidget* parent)
{
    ThemeText::Style style;
    style.size = size;
    style.face = ThemeText::Face::interface;
    style.tracking = true;
    if (dim)
        style.ink = [] { return Theme::textDim().resolve(); };
    return new ThemeText(style, {}, parent);
}

constexpr int kRowSpacing = 6;

// A key–value line, its two texts placed by the line itself rather than by
// a layout: a value set anew that keeps its height (one line, the same
// number of lines) leaves the column it stands in as laid out; only a value
// that needs another height has the column laid out again.
class InfoRow : public QWidget {
public:
    InfoRow(ThemeText& key, ThemeText& value, QWidget* parent) : QWidget(parent), key_(key), value_(value)
    {
        key.setParent(this);
        value.setParent(this);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    // Asked anew each time: a value set while the line is hidden tells no
    // one that it wraps now.
    bool hasHeightForWidth() const override { return value_.wordWrap(); }

    // The value takes the width the column gives, as wide as it may be.
    QSize sizeHint() const override { return {kKeyWidth + kRowSpacing, heightAt(width())}; }
    QSize minimumSizeHint() const override { return sizeHint(); }
    int heightForWidth(int width) const override { return heightAt(width); }

protected:
    bool event(QEvent* event) override
    {
        // A text inside changed: placed again, and the column told only
        // when the line needs another height.
        if (event->type() == QEvent::LayoutRequest) {
            place();
            if (heightAt(width()) != height())
                updateGeometry();
        }
        return QWidget::event(event);
    }

    void resizeEvent(QResizeEvent*) override { place(); }

private:
    int valueWidth(int width) const { return std::max(0, width - kKeyWidth - kRowSpacing); }

    int valueHeight(int width) const
    {
        const int wanted = value_.wordWrap() ? value_.heightForWidth(valueWidth(width)) : value_.sizeHint().height();
        return std::min(wanted, value_.maximumHeight());
    }

    int heightAt(int width) const { return std::max(key_.sizeHint().height(), valueHeight(width)); }

    void place()
    {
        key_.setGeometry(0, 0, kKeyWidth, key_.sizeHint().height());
        value_.setGeometry(kKeyWidth + kRowSpacing, 0, valueWidth(width()), valueHeight(width()));
    }

    ThemeText& key_;
    ThemeText& value_;
};

} // namespace

InfoModule::InfoModule(const QString& title, bool expanded, QWidget* parent)
    : QWidget(parent), title_(title), expanded_(expanded), header_(new ModuleHeader(title, this)),
      contentArea_(new QWidget(this)), contentLayout_(new QVBoxLayout(contentArea_))
{
    contentLayout_->setContentsMargins(0, 0, 0, 0);
    contentLayout_->setSpacing(4);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    column->addWidget(header_);
    column->addWidget(contentArea_);
    static_cast<ModuleHeader*>(header_)->open = expanded;
    contentArea_->setVisible(expanded);
    connect(header_, &QAbstractButton::clicked, this, [this] { setExpanded(!expanded_); });
}

void InfoModule::setExpanded(bool expanded)
{
    if (expanded == expanded_)
        return;
    expanded_ = expanded;
    static_cast<ModuleHeader*>(header_)->open = expanded;
    contentArea_->setVisible(expanded);
    header_->update();
    Q_EMIT toggled(expanded);
}

ThemeText* InfoModule::addRow(const QString& key, const QString& value)
{
    ThemeText* keyText = plainText(10, true, contentArea_);
    keyText->setText(key);
    keyText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ThemeText* valueText = plainText(10, false, contentArea_);
    setValue(*valueText, value);
    selectableUnderPointer(*valueText);
    valueText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // At most three lines of a long value.
    valueText->setMaximumHeight(valueText->fontMetrics().lineSpacing() * 3 + 2);
    contentLayout_->addWidget(new InfoRow(*keyText, *valueText, contentArea_));
    return valueText;
}

void InfoModule::setValue(ThemeText& value, const QString& text)
{
    // Only a value that cannot fit one line wraps: a wrapping text answers
    // its heights by laying its words out, at every width asked.
    const bool wraps = value.fontMetrics().horizontalAdvance(text) > kOneLineWidth;
    if (value.style().wraps != wraps) {
        ThemeText::Style style = value.style();
        style.wraps = wraps;
        value.setStyle(style);
    }
    value.setText(text);
}

void InfoModule::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    const double radius = Theme::cornerRadius();
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(shape, Theme::elevated().resolve());
}

} // namespace tarnwick
