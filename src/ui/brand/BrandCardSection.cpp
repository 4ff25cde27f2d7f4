/*
 * Stacks a caption and the rows given to it in one column without margins; the order of the addRow
 * calls is the order on screen.
 */
#include "ui/brand/BrandCardSection.h"

#include "ui/kit/Mono.h"

#include <QVBoxLayout>

namespace tarnwick {

BrandCardSection::BrandCardSection(const QString& heading, QWidget* parent)
    : QWidget(parent), column_(new QVBoxLayout(this)), caption_(new Mono(heading.toUpper()))
{
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(kSpacing);
    // A heading with markup in it shows literally.
    caption_->setTextFormat(Qt::PlainText);
    column_->addWidget(caption_);
}

void BrandCardSection::addRow(QWidget* row) { column_->addWidget(row); }

void BrandCardSection::setCaption(const QString& shown)
{
    if (caption_->text() != shown)
        caption_->setText(shown);
}

} // namespace tarnwick
