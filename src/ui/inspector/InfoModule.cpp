#include "ui/inspector/InfoModule.h"

#include "core/theme/ThemeRoles.h"
#include "ui/kit/PointerSelectable.h"
#include "ui/kit/ThemeText.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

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
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    ThemeText* keyText = plainText(10, true, contentArea_);
    keyText->setText(key);
    keyText->setFixedWidth(kKeyWidth);
    keyText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ThemeText* valueText = plainText(10, false, contentArea_);
    valueText->setText(value);
    // Only a value that cannot fit one line wraps: a wrapping label asks for
    // its height at a guessed width and would leave gaps under short values.
    if (valueText->fontMetrics().horizontalAdvance(value) > kOneLineWidth) {
        ThemeText::Style style = valueText->style();
        style.wraps = true;
        valueText->setStyle(style);
    }
    selectableUnderPointer(*valueText);
    valueText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    valueText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // At most three lines of a long value.
    valueText->setMaximumHeight(valueText->fontMetrics().lineSpacing() * 3 + 2);
    row->addWidget(keyText, 0, Qt::AlignTop);
    row->addWidget(valueText, 1, Qt::AlignTop);
    contentLayout_->addLayout(row);
    return valueText;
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
