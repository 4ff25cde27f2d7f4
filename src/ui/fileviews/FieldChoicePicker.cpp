/*
 * Fills the popover of a choice field with a column of flat buttons that paint themselves. The
 * constructor does the work once: it makes a pill for each choice and, when the file has a value,
 * the button that clears it. Each button holds its own copy of the callback, so a click needs
 * neither the field nor the value again. The popover is not closed here; that is left to the
 * callback's owner.
 */
#include "ui/fileviews/FieldChoicePicker.h"

#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/filelist/FileListCell.h"
#include "ui/fileviews/FieldCell.h"
#include "ui/strips/StripText.h"

#include <QFrame>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace tarnwick {
namespace {

// A flat button drawn as a label: a choice's pill, or the dim "Clear".
class PickerButton : public QAbstractButton {
public:
    PickerButton(const QString& text, std::optional<FileListCell::Pill> pill, QWidget* parent)
        : QAbstractButton(parent), pill_(std::move(pill))
    {
        setText(text);
        setAccessibleName(text);
        setCursor(Qt::PointingHandCursor);
        // Asks the member, as the parameter has been moved from.
        setFont(StripText::tracked(pill_ ? FileListCell::pillFont() : Typography::contentFont(11)));
    }

    QSize sizeHint() const override
    {
        const double across = pill_ ? 8 : 4;
        const double down = pill_ ? 3 : 2;
        // Rounded up so that the text is not cut: 30.2 pixels of text make a pill of 30.2 + 16 =
        // 46.2, so 47 wide.
        return {int(std::ceil(FileListCell::textWidth(text(), font()) + 2 * across)),
                int(std::ceil(fontMetrics().height() + 2 * down))};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(font());
        if (pill_) {
            const double radius = Theme::cornerRadius();
            QPainterPath shape;
            shape.addRoundedRect(QRectF(rect()), radius, radius);
            painter.fillPath(shape, pill_->fill);
            painter.setPen(pill_->ink);
        } else {
            painter.setPen(Theme::textDim().resolve());
        }
        // Set after the pill is filled, so a press fades the text only.
        painter.setOpacity(isDown() ? 0.7 : 1);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    std::optional<FileListCell::Pill> pill_;
};

} // namespace

FieldChoicePicker::FieldChoicePicker(const FieldDefinition& field, const QString& value, Pick pick, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(4);
    for (const FieldChoice& choice : field.choices) {
        auto* button = new PickerButton(choice.name, FieldCell::pill(field, choice.name), this);
        // The name is copied, as `choice` refers into the caller's field, which may be gone by the
        // time of the click.
        connect(button, &QAbstractButton::clicked, this, [pick, name = choice.name] { pick(name); });
        column->addWidget(button, 0, Qt::AlignLeft);
        choices_.append(button);
    }
    // Leaves `clear_` null, which is how `clearButton()` reports that there is nothing to clear.
    if (value.isEmpty())
        return;
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    column->addWidget(divider);
    clear_ = new PickerButton(localized(QStringLiteral("Clear")), std::nullopt, this);
    connect(clear_, &QAbstractButton::clicked, this, [pick] { pick(QString()); });
    column->addWidget(clear_, 0, Qt::AlignLeft);
}

} // namespace tarnwick
