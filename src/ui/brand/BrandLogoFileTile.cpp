#include "ui/brand/BrandLogoFileTile.h"

#include "core/files/FileItem.h"
#include "core/files/FolderPaths.h"
#include "core/theme/ControlInk.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "platform/text/Localization.h"
#include "platform/threads/AnswerOnMainThread.h"
#include "platform/threads/WorkPool.h"
#include "ui/brand/BrandGuardianState.h"
#include "ui/fileviews/ThumbView.h"
#include "ui/kit/ThemeText.h"
#include "ui/menus/ContextClickCatcher.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// The picture fits in the plate's full 64 points: the thumbnail is asked
// at that size, which the cache rounds to its own step.
constexpr double kRequestSize = BrandLogoFileTile::kThumbWidth;

QRectF plateArea() { return QRectF(0, 0, BrandLogoFileTile::kThumbWidth, BrandLogoFileTile::kThumbHeight); }

// Where the picture goes on the plate: fitted, keeping its shape, centred.
QRectF fitted(const QImage& picture)
{
    if (picture.isNull())
        return plateArea();
    return ThumbView::placed(QSizeF(picture.size()) / picture.devicePixelRatio(), plateArea(), false);
}

// The white plate and the picture on it.
class Plate : public QWidget {
public:
    explicit Plate(const ThumbView& thumb) : thumb_(thumb)
    {
        setFixedSize(int(BrandLogoFileTile::kThumbWidth), int(BrandLogoFileTile::kThumbHeight));
        connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const double radius = Theme::radius(BrandLogoFileTile::kPlateRadius);
        QPainterPath shape;
        shape.addRoundedRect(plateArea(), radius, radius);
        QColor white(Qt::white);
        white.setAlphaF(float(BrandLogoFileTile::kPlateOpacity));
        painter.fillPath(shape, white);
        if (const QImage picture = thumb_.picture(); !picture.isNull()) {
            painter.save();
            painter.setClipPath(shape);
            painter.drawImage(fitted(picture), picture);
            painter.restore();
        }
        // A white plate on a light card needs its edge to be made out.
        painter.setPen(QPen(Theme::controlOutline().resolve(), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(plateArea().adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    }

private:
    const ThumbView& thumb_;
};

} // namespace

BrandLogoFileTile::BrandLogoFileTile(BrandGuardianState& state, QString name, QUrl url, QWidget* parent)
    : QWidget(parent), state_(state), name_(std::move(name)), url_(std::move(url)), thumb_(new ThumbView(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSpacing);
    plate_ = new Plate(*thumb_);
    column->addWidget(plate_, 0, Qt::AlignHCenter);
    title_ = new ThemeText({.size = 11,
                            .tracking = true,
                            .elide = Qt::ElideRight,
                            .leastScale = kLeastNameScale},
                           nameWithoutExtension(url_));
    // A file's name is shown as it is, never as markup.
    title_->setTextFormat(Qt::PlainText);
    title_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    title_->setFixedWidth(kNameWidth);
    title_->setToolTip(name_);
    column->addWidget(title_, 0, Qt::AlignHCenter);

    connect(thumb_, &ThumbView::changed, this, [this] {
        answered_ = true;
        plate_->update();
        Q_EMIT pictureChanged();
    });
    // The file is looked at on the pool: a slow or hung disk must not hold
    // the window.
    const QPointer<BrandLogoFileTile> self(this);
    answerOnMainThread(
        workPool(), [file = url_] { return FileItem(file); },
        [self](FileItem item) {
            if (!self)
                return;
            self->thumb_->show(item, kRequestSize, false);
            Q_EMIT self->pictureChanged();
        });

    themedContextMenu(*this, [this](MenuModel& menu) {
        // The menu may outlive the tile, which the removal takes away, and
        // even the sheet.
        menu.item(localized(u"Remove"_s), true, [state = QPointer<BrandGuardianState>(&state_), name = name_] {
            if (state)
                state->removeLogo(name);
        });
    });
}

QImage BrandLogoFileTile::picture() const { return thumb_->picture(); }

QRectF BrandLogoFileTile::plateRect() const { return QRectF(plate_->geometry()); }

QRectF BrandLogoFileTile::pictureRect() const { return fitted(picture()).translated(plateRect().topLeft()); }

} // namespace tarnwick
