/*
 * Lays the tool page out as a column of cards over one CompressSheetModel and keeps them in step
 * with it. The sheet's changed signal runs follow(), which redraws the whole page, while the job's
 * meter and active signals run followProgress(), which touches just the file card and the footer.
 * Input goes the other way: a pick in the group switch is written to the sheet, and follow() then
 * reads back what the sheet accepted. The text helpers are static and work from their arguments,
 * so they can be called without a page.
 */
#include "ui/compress/CompressDeck.h"

#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "ui/compress/CompressFileCard.h"
#include "ui/compress/CompressOptionsSection.h"
#include "ui/compress/CompressRunFooter.h"
#include "ui/compress/CompressTargetCard.h"
#include "ui/deck/DeckCard.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckExpandRow.h"
#include "ui/deck/DeckProblemsSlot.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/tools/ToolTabHeader.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {

using CompressSheet::Group;

std::optional<QString> CompressDeck::deckState(const CompressionJob& job)
{
    // The order of the tests sets the priority: while the job runs, results it already holds are
    // not announced, and a finished run with nine outcomes and one failure reads "1 FAILED", not
    // "DONE".
    if (job.running())
        return pseudoMarked(localized(u"REDUCING"_s));
    if (!job.failures().isEmpty())
        return pseudoMarked(localizedNumbers(u"%lld FAILED"_s, {qint64(job.failures().size())}));
    if (!job.outcomes().isEmpty())
        return pseudoMarked(localized(u"DONE"_s));
    return std::nullopt;
}

QString CompressDeck::methodExplanation(Group group, bool lockResolution, Compressor::ImageMethod method)
{
    switch (group) {
    case Group::images:
        // The lock is tested before the method because it overrides it: with the resolution
        // locked, either image method gets this text. compressesPictures() applies the same rule
        // to the output names.
        if (lockResolution)
            return u"Resolution is locked: JPEG and HEIC are re-saved at the quality that fits the target, PNG and "
                   u"TIFF only as JPEG — the pixel size never changes. If even the lowest quality is too big, the "
                   u"file keeps full resolution and is marked as missing the target."_s;
        if (method == Compressor::ImageMethod::compression)
            return u"JPEG and HEIC are re-saved at the quality that fits the target. PNG and TIFF are lossless: "
                   u"they shrink only as JPEG, or with Resolution. If even the lowest quality is too big, the file "
                   u"is marked as missing the target."_s;
        return u"Pictures are scaled down until the file fits; JPEG and HEIC are saved at "_s + QString::number(85) +
               u"% quality, PNG and TIFF stay lossless."_s;
    case Group::video:
        return lockResolution ? u"Bitrate is computed from the target size and duration; the picture keeps its "
                                u"size, so a tight target lowers quality instead."_s
                              : u"Bitrate is computed from the target size and duration; the picture is "
                                u"downscaled only when bits per pixel get too low."_s;
    case Group::pdf:
        return lockResolution ? u"Images inside keep their pixel size and are only JPEG-compressed; text and vectors "
                                u"stay sharp. If the lowest quality is still too big, the file is marked as missing "
                                u"the target."_s
                              : u"Images inside are resampled and JPEG-compressed; text and vectors stay sharp."_s;
    case Group::office:
        return lockResolution ? u"Images and embedded video inside the package are recompressed at their own pixel "
                                u"size; PNG and TIFF inside stay as they are. Slides, text and layout are "
                                u"untouched."_s
                              : u"Images and embedded video inside the package are recompressed; slides, text and "
                                u"layout are untouched. Vector graphics (EMF/WMF) stay as they are."_s;
    }
    // Each case above returns, and the switch has no default, so a compiler can warn when a new
    // group lacks its text. Getting here is undefined behaviour.
    Q_UNREACHABLE();
}

QString CompressDeck::groupSwitchTitle(Group group, qsizetype count)
{
    return CompressSheet::title(group) + u" · "_s + QString::number(count);
}

CompressDeck* CompressDeck::forTool(AppState& app, ToolTab& tool)
{
    // The callbacks hold `app` by reference and look up the active side at each call, so they
    // follow the user from pane to pane. `app` therefore has to outlive the deck.
    CompressSheet::Host host{&tool,
                             [&app] {
                                 // Kept in a local so that begin() and end() come from the same
                                 // set. A QSet has no dependable order, so neither has the
                                 // returned list.
                                 const QSet<QUrl> chosen = app.pane(app.activeSide()).activeTab()->selectedURLs();
                                 return QList<QUrl>(chosen.begin(), chosen.end());
                             },
                             [&app] { return app.pane(app.activeSide()).activeTab(); },
                             [&app] { return app.pane(app.otherSide()).activeTab(); }};
    CompressSheet::Services services;
    services.defaults = &app.d();
    services.journal = &app.journal();
    // No folder chooser is passed, so the destination card falls back to FolderChooser::present.
    // No parent is passed either: the caller has to place the page.
    return new CompressDeck(std::move(host), std::move(services), new ToolTabHeader(app, tool));
}

// Members are initialised in the order the header declares them, not the order written here. The
// sheet has to come before the cards that take `*sheet_`, destination_ before destinationCard_,
// and howText_ before how_.
CompressDeck::CompressDeck(CompressSheet::Host host, CompressSheet::Services services, DeckHeader* header,
                           CompressDestinationCard::ChooseFolder choose, QWidget* parent)
    : QWidget(parent)
    , sheet_(std::make_unique<CompressSheetModel>(std::move(host), std::move(services)))
    , deck_(new ToolDeckScaffold(header, DeckHead{}, kSpacing, kCompactSpacing, [](double) {}, this))
    , groups_(new PillSwitch({}, PillSwitch::Style::light))
    , fileCard_(new CompressFileCard(*sheet_, {[this] { return showFiles_; }, [this](bool open) { showFiles_ = open; }}))
    , problems_(new DeckProblemsSlot(kProblemRows))
    , target_(new CompressTargetCard(*sheet_))
    , options_(new CompressOptionsSection(*sheet_))
    , destination_(new CompressDestinationCard(*sheet_, std::move(choose)))
    , destinationCard_(new DeckCard(u"Save destination"_s, &destination_->folderButton(), destination_))
    , howText_(new ThemeText({.size = 12, .tracking = true, .ink = DeckColors::role(Theme::textDim()), .wraps = true}))
    , how_(new DeckExpandRow(std::nullopt, u"How the target works"_s, true,
                             {[this] { return showHow_; }, [this](bool open) { showHow_ = open; }}, howText_))
    , footer_(new CompressRunFooter(*sheet_))
{
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(deck_);
    // Ignoring the width hint keeps a long sentence from widening the page; it wraps to the width
    // it is given.
    howText_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    deck_->addCard(groups_);
    deck_->addCard(fileCard_);
    deck_->addCard(problems_);
    deck_->addCard(new DeckCard(std::nullopt, nullptr, target_));
    deck_->addCard(options_);
    deck_->addCard(destinationCard_);
    deck_->addCard(how_);
    deck_->setFooter(footer_);

    connect(groups_, &PillSwitch::picked, this, [this](int index) {
        // The index counts the segments on show, not the values of Group: with only images and pdf
        // present, index 1 means pdf.
        if (index >= 0 && index < shownGroups_.size())
            sheet_->setGroup(shownGroups_.at(index));
        // Called even if the sheet kept its old group, so that the switch goes back to what the
        // sheet holds.
        follow();
    });
    connect(sheet_.get(), &CompressSheetModel::changed, this, &CompressDeck::follow);
    const CompressionJob& job = sheet_->job();
    // These two signals reach only the cards that show progress. The head's word, the problems and
    // the disabled switch are set in follow(), so a run's start and end get there through the
    // sheet's changed signal.
    connect(&job, &CompressionJob::meterChanged, this, &CompressDeck::followProgress);
    connect(&job, &CompressionJob::activeChanged, this, &CompressDeck::followProgress);
    follow();
}

DeckProblems* CompressDeck::problems() const { return problems_->problems(); }

CompressDeck::~CompressDeck()
{
    // Runs while the sheet and the cards still exist. After this body sheet_ is destroyed first,
    // and QWidget deletes the child cards later, so a card's destructor must not use its reference
    // to the sheet.
    sheet_->disappear();
}

void CompressDeck::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the page becomes visible again, so the sheet has to cope
    // with repeated calls.
    sheet_->loadSources();
}

void CompressDeck::followProgress()
{
    fileCard_->followProgress();
    footer_->followProgress();
}

void CompressDeck::follow()
{
    const CompressSheetModel& sheet = *sheet_;
    const CompressionJob& job = sheet.job();

    // Built afresh on each pass, so the orange of a running job does not carry over into the head
    // of a finished one.
    DeckHead head;
    head.state = deckState(job);
    if (job.running())
        head.stateColor = signalOrange();
    if (!(head == deck_->head()))
        deck_->setHead(head);

    const QList<Group> present = sheet.presentGroups();
    QStringList titles;
    for (const Group group : present)
        titles.append(groupSwitchTitle(group, sheet.groups().value(group).size()));
    // The titles carry the file counts, so they are compared too: going from "Images · 12" to
    // "Images · 13" renews them though the groups are the same. shownGroups_ changes together with
    // the titles, which keeps the index of a pick pointing at the right group.
    if (present != shownGroups_ || titles != groups_->titles()) {
        shownGroups_ = present;
        groups_->setTitles(titles);
    }
    groups_->setVisible(present.size() >= 2);
    // indexOf() gives -1 when the sheet's group is not among those present; the first segment is
    // selected then.
    groups_->setSelection(std::max<qsizetype>(0, present.indexOf(sheet.group())));
    groups_->setEnabled(!job.running());

    fileCard_->follow();

    problems_->show(job.failures(), job.running());

    target_->follow();
    options_->follow();
    destination_->follow();
    howText_->setText(methodExplanation(sheet.group(), sheet.lockResolution(), sheet.imageMethod()));
    footer_->follow();
}

} // namespace tarnwick
