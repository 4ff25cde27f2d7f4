/*
 * Lays out a folder's icon, name and date in a centred column. The texts are set once in the
 * constructor, and name() and date() read them back from the labels. The icon is fetched again by
 * restyle() on each theme change, which is why the view keeps its own copy of the item.
 */
#include "ui/preview/FolderSummary.h"

#include "core/artwork/IconCache.h"
#include "core/files/FileFormatting.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "ui/kit/ThemeText.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tarnwick {

FolderSummary::FolderSummary(const FileItem& folder, QWidget* parent)
    : QWidget(parent), folder_(folder), icon_(new QLabel(this))
{
    ThemeText::Style nameStyle;
    nameStyle.size = 14;
    nameStyle.weight = QFont::DemiBold;
    nameStyle.tracking = true;
    nameStyle.wraps = true;
    name_ = new ThemeText(nameStyle, folder.name, this);
    // Aligned to the top so that a longer name loses its last lines, not its first, when the
    // maximum height cuts it.
    name_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Two lines at most: the height of two, cut below.
    name_->setMaximumHeight(QFontMetrics(name_->styledFont()).lineSpacing() * 2);
    ThemeText::Style dateStyle;
    dateStyle.size = 11;
    dateStyle.tracking = true;
    dateStyle.ink = [] { return Theme::textDim().resolve(); };
    // distantPast() marks a date that is not known, so it shows as a dash and not as a real day.
    const QString date =
        folder.dateModified == distantPast() ? QStringLiteral("—") : fileDateFormatter.string(folder.dateModified);
    date_ = new ThemeText(dateStyle, date, this);
    date_->setAlignment(Qt::AlignCenter);
    icon_->setAlignment(Qt::AlignCenter);
    icon_->setFixedHeight(kIconSize);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(10);
    // This stretch and the one after the date share the spare height equally, which keeps the
    // group in the middle.
    column->addStretch();
    column->addWidget(icon_);
    column->addWidget(name_);
    column->addWidget(date_);
    column->addStretch();

    // With this as the context object the connection ends with the widget, so the shared notifier
    // cannot call into a deleted one.
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { restyle(); });
    restyle();
}

QString FolderSummary::name() const { return name_->text(); }
QString FolderSummary::date() const { return date_->text(); }

void FolderSummary::restyle()
{
    // The label holds a finished pixmap that does not follow the theme by itself, so a new one is
    // set.
    icon_->setPixmap(IconCache::shared().icon(folder_, false, kIconSize).pixmap(kIconSize, kIconSize));
}

} // namespace tarnwick
