/*
 * Shows what a conversion will take as its input, and offers a newer selection of the pane in its
 * place. refresh() draws everything from the model, the file facts and the offer callback, and
 * keeps the offer it got, so that a click takes what the pill showed. restyle() handles only what
 * hangs on the layout flags, and runs when they change as well as at the end of each refresh.
 * Opening or closing the file list refreshes too, since the disclosure's title changes with it.
 */
#include "ui/media/convert/ConvertSourceHeader.h"

#include "core/panes/TabModel.h"
#include "core/theme/ThemeRoles.h"
#include "media/convert/ConvertSheetModel.h"
#include "platform/text/Localization.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckFlags.h"
#include "ui/kit/ConvertThumb.h"
#include "ui/kit/Disclosure.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/media/convert/ConvertFileFacts.h"
#include "ui/media/convert/ConvertFileList.h"
#include "ui/media/convert/ConvertPill.h"
#include "ui/kit/ToolProgressBar.h"
#include "ui/media/convert/ConvertViewText.h"

#include <QHBoxLayout>
#include <QSet>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {

std::optional<ConvertSelectionOffer> ConvertSelectionOffer::of(TabModel* paneTab, const QList<QUrl>& sources,
                                                               bool running)
{
    if (!paneTab || paneTab->toolTab() || running)
        return std::nullopt;
    QList<QUrl> files;
    for (const FileItem& item : paneTab->selectedItems())
        files.append(item.url);
    // Compared as sets, so order and duplicates don't count: with a and b as sources, selecting b
    // and a offers nothing, while selecting a, b and c offers three files.
    if (files.isEmpty() || QSet<QUrl>(files.begin(), files.end()) == QSet<QUrl>(sources.begin(), sources.end()))
        return std::nullopt;
    return ConvertSelectionOffer{files, paneTab};
}

ConvertSourceHeader::ConvertSourceHeader(ConvertSheetModel& model, const ConvertFileFacts& facts,
                                         SmallSwitch::Binding showFiles, Offer offer, Take take, QWidget* parent)
    : QWidget(parent),
      model_(model),
      facts_(facts),
      offer_(std::move(offer)),
      take_(std::move(take)),
      row_(new QHBoxLayout),
      title_(new ThemeText({.size = 13, .weight = QFont::Medium, .tracking = true, .elide = Qt::ElideMiddle})),
      details_(new ThemeText(
          {.size = 11, .tracking = true, .ink = DeckColors::role(Theme::textDim()), .elide = Qt::ElideMiddle})),
      pill_(new ConvertPill(QString(), false)),
      bar_(new ToolProgressBar([] { return signalOrange(); })),
      disclosure_(new Disclosure(
          u"Show files"_s, showFiles,
          [this] { return new ConvertFileList(model_, facts_, ViewEnvironment::value<FormWideKey>(*this)); }))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(9);
    row_->setSpacing(11);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    // Ignored leaves the text's own width out of the layout, so a long file name is cut in the
    // middle and doesn't widen the view.
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    details_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(title_);
    texts->addWidget(details_);
    row_->addLayout(texts, 1);
    row_->addSpacing(8);
    row_->addWidget(pill_, 0, Qt::AlignVCenter);
    column->addLayout(row_);
    column->addWidget(bar_);
    column->addWidget(disclosure_);

    pill_->setToolTip(localized(u"Convert the files now selected in the pane"_s));
    connect(pill_, &QAbstractButton::clicked, this, [this] {
        if (shownOffer_ && take_)
            take_(*shownOffer_);
    });
    connect(disclosure_, &Disclosure::toggled, this, &ConvertSourceHeader::refresh);
    DeckFlags::watch(*this, [this] { restyle(); });
    restyle();
    refresh();
}

// The cast passes null through, and restyle() relies on that while the list is closed.
ConvertFileList* ConvertSourceHeader::fileList() const { return qobject_cast<ConvertFileList*>(disclosure_->body()); }

void ConvertSourceHeader::restyle()
{
    if (thumb_)
        thumb_->setSide(DeckFlags::narrow(*this) ? 30 : 36);
    if (ConvertFileList* list = fileList())
        list->setWide(ViewEnvironment::value<FormWideKey>(*this));
}

void ConvertSourceHeader::refresh()
{
    const QList<QUrl> items = model_.items();
    const ConversionJob& job = model_.job();

    // The thumbnail exists only while there is a file to show, and its URL is set again only when
    // the first file changes.
    if (items.isEmpty()) {
        delete thumb_;
        thumb_ = nullptr;
    } else if (!thumb_) {
        thumb_ = new ConvertThumb(items.first(), DeckFlags::narrow(*this) ? 30 : 36);
        row_->insertWidget(0, thumb_, 0, Qt::AlignVCenter);
    } else if (thumb_->url() != items.first()) {
        thumb_->setUrl(items.first());
    }

    title_->setText(ConvertViewText::sourceTitle(model_.group(), items));
    // The model's details are used only for a single file, and only once the model has them;
    // otherwise an empty optional goes on to sourceDetails().
    const std::optional<QString> details =
        items.size() == 1 && model_.details().contains(items.first())
            ? std::optional<QString>(model_.details().value(items.first()))
            : std::nullopt;
    details_->setText(ConvertViewText::sourceDetails(items, details, facts_.total(items)));

    shownOffer_ = offer_ ? offer_() : std::nullopt;
    const qsizetype sources = model_.sources().size();
    // The offer wins over the count: with three sources and five newly selected files the pill
    // reads "Use selection (5)", and without an offer "3 selected". With fewer than two sources
    // and no offer the old text stays, but the pill is hidden below.
    if (shownOffer_) {
        pill_->setText(pseudoMarked(localizedNumbers(u"Use selection (%lld)"_s, {qint64(shownOffer_->files.size())})));
        pill_->setHighlighted(true);
    } else if (sources >= 2) {
        pill_->setText(pseudoMarked(localizedNumbers(u"%lld selected"_s, {qint64(sources)})));
        pill_->setHighlighted(false);
    }
    // Only an offer can be clicked; the plain count is a label.
    pill_->setEnabled(shownOffer_.has_value());
    pill_->setVisible(shownOffer_ || sources >= 2);
    pill_->updateGeometry();

    bar_->setVisible(items.size() == 1 && job.running());
    bar_->setFraction(job.fileProgress());

    disclosure_->setVisible(items.size() >= 2);
    disclosure_->refresh();
    disclosure_->setTitle(disclosure_->isOpen() ? u"Hide files"_s : u"Show files"_s);
    restyle();
}

} // namespace tarnwick
