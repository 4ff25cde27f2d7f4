#include "ui/commands/TagSwatch.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace tarnwick {
namespace {

constexpr double kSide = 13;
// Drawn at twice the size, so the circle stays round on dense screens too.
constexpr double kScale = 2;

QIcon makeSwatch(FinderTag tag)
{
    QPixmap picture(int(kSide * kScale), int(kSide * kScale));
    picture.setDevicePixelRatio(kScale);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tagColor(tag.rawValue()));
    painter.drawEllipse(QRectF(0, 0, kSide, kSide).adjusted(0.5, 0.5, -0.5, -0.5));
    return QIcon(picture);
}

} // namespace

const QIcon& tagSwatch(FinderTag tag)
{
    // Kept to the end of the process; never destroyed after the application.
    static auto* const made = new QHash<QString, QIcon>;
    const QString name = tag.rawValue();
    auto found = made->find(name);
    if (found == made->end())
        found = made->insert(name, makeSwatch(tag));
    return *found;
}

} // namespace tarnwick
