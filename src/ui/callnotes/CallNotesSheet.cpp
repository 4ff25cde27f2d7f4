/*
 * Builds the call notes view once and then keeps it in step with its page, which holds the state.
 * The constructor makes the page, giving it callbacks into the app, then lays out every row as a
 * card and connects the page's changed signal to follow(). From then on control runs one way
 * round: a widget calls a setter on the page, the page reports a change, and follow() reads the
 * page and its job again and sets texts and visibility. Only the source card and the recorded
 * file's tile are remade on the way, each when its file differs from the one last shown.
 */
#include "ui/callnotes/CallNotesSheet.h"

#include "capture/transcripts/TranscriptSegments.h"
#include "core/fileops/FolderQuestion.h"
#include "core/fileops/Prompter.h"
#include "core/files/FolderPaths.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/ThemeRoles.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "ui/callnotes/CallNotesFooter.h"
#include "ui/callnotes/CallNotesLanguageRow.h"
#include "ui/callnotes/CallNotesLooks.h"
#include "ui/callnotes/CallNotesRecordCard.h"
#include "ui/callnotes/CallNotesResults.h"
#include "ui/deck/DeckCardBackground.h"
#include "ui/deck/DeckFileTile.h"
#include "ui/deck/DeckFooter.h"
#include "ui/deck/DeckProgressCard.h"
#include "ui/deck/DeckSourceCard.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/FirstAppear.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/tools/HostTab.h"
#include "ui/tools/ToolSources.h"
#include "ui/tools/ToolTabHeader.h"
#include "ui/tools/ToolTabJob.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {

using Kind = CallRecorder::Phase::Kind;
using JobPhase = CallNotesJob::Phase;
using namespace CallNotesLooks;

namespace {

// The start address is taken by value because a coroutine keeps its own copy of such a parameter
// while it is suspended. The prompter is only referred to, so it has to outlive the question. An
// empty result is passed on as it came.
QCoro::Task<std::optional<QUrl>> askFolder(FileOps::Prompter& prompter, QUrl start)
{
    FileOps::FolderQuestion question;
    question.startFolder = start;
    question.confirmTitle = localized(u"Save Here"_s);
    QCoro::Task<std::optional<QUrl>> asking = prompter.ask(std::move(question));
    std::optional<QUrl> chosen = co_await asking;
    co_return chosen;
}

// A symbol and a wrapping small text in the danger colour.
QWidget* dangerLine(const QString& symbol, ThemeText*& text)
{
    // The text starts empty and is handed back through the reference, so that follow() can fill it
    // later while the caller keeps the whole line for showing and hiding.
    text = smallText(QString(), dangerInk, true);
    return symbolLine(symbol, 12, dangerInk, text, 6);
}

} // namespace

// The host's callbacks are made while members are still being set up, but they only capture `this`
// and read app_ and tool_ when called. In the body the order matters: follow() uses the widgets
// without checking them, so build() has to come before both the connection and the first follow().
CallNotesSheet::CallNotesSheet(AppState& app, ToolTab* tool, CallNotesPage::Services services, QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , tool_(tool)
    , page_(new CallNotesPage(host(app), std::move(services), this))
    // The page asks for no closing when its work ends.
    , tabJob_(new ToolTabJob(*this, false, [] { return false; }, [this] { page_->close(); }))
{
    build();
    connect(page_, &CallNotesPage::changed, this, &CallNotesSheet::follow);
    onFirstAppear(*this, [this] { page_->pickInitialFile(); });
    // Sets the first state by hand, since the rows are otherwise updated only when the page
    // reports a change.
    follow();
}

// Defined here because the unique_ptr to CallNotesFooter needs the full type to delete it, and the
// header only declares that class.
CallNotesSheet::~CallNotesSheet() = default;

CallNotesPage::Host CallNotesSheet::host(AppState& app)
{
    CallNotesPage::Host host;
    host.sources = [this] { return toolSources(app_, tool_); };
    host.resultTab = [this] { return resultTab(); };
    host.frontSourceSide = [this] {
        if (tool_)
            app_.setActiveSide(tool_->sourceSide());
    };
    // The dismiss action is looked up at the moment of the call, from where the widget then
    // stands, and run at once.
    host.dismiss = [this] { ViewEnvironment::value<SheetDismissKey>(*this)(); };
    host.chooseFolder = [&app](QUrl start) { return askFolder(app.prompter(), start); };
    host.copy = [](const QString& text) { QGuiApplication::clipboard()->setText(text); };
    return host;
}

TabModel* CallNotesSheet::resultTab() const { return hostTab(app_, tool_); }

// The order of the addCard calls is the order of the rows. Each row is made here once, whether or
// not it applies yet; follow() decides what shows.
void CallNotesSheet::build()
{
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    // Without a tool tab there is no tab header, and the view takes its fixed sheet size below; in
    // a tab it fills the space it is given.
    DeckHeader* header = tool_ ? new ToolTabHeader(app_, *tool_) : nullptr;
    scaffold_ = new ToolDeckScaffold(header, DeckHead{}, 20, 16, [](double) {});
    frame->addWidget(scaffold_);
    if (!tool_)
        setFixedSize(kWidth, kHeight);

    modeSwitch_ = new PillSwitch({u"This file"_s, u"Record a call"_s}, PillSwitch::Style::light);
    // Index 0 is "This file". follow() uses the same numbering when it sets the selection, so the
    // two must change together.
    connect(modeSwitch_, &PillSwitch::picked, this, [this](int index) { page_->setUseFile(index == 0); });
    scaffold_->addCard(modeSwitch_);

    // A lasting holder keeps the source card's place among the rows, because followSource()
    // deletes the card and makes a new one. recordedTileHolder_ does the same for the recorded
    // file's tile.
    sourceHolder_ = new QWidget;
    auto* holder = new QVBoxLayout(sourceHolder_);
    holder->setContentsMargins(0, 0, 0, 0);
    scaffold_->addCard(sourceHolder_);
    recordCard_ = new CallNotesRecordCard(*page_);
    scaffold_->addCard(recordCard_);

    recordedRow_ = new DeckCardBackground({.outline = false, .padded = true});
    auto* recorded = new QWidget;
    auto* recordedLine = new QHBoxLayout(recorded);
    recordedLine->setContentsMargins(0, 0, 0, 0);
    recordedLine->setSpacing(14);
    recordedTileHolder_ = new QWidget;
    recordedTileHolder_->setLayout(new QVBoxLayout);
    recordedTileHolder_->layout()->setContentsMargins(0, 0, 0, 0);
    recordedLine->addWidget(recordedTileHolder_, 0, Qt::AlignVCenter);
    recordedName_ = new ThemeText({.size = 13, .weight = QFont::Medium, .tracking = true, .ink = textInk,
                                   .elide = Qt::ElideMiddle});
    // Ignoring the width hint lets a long file name be cut in the middle instead of widening the
    // row.
    recordedName_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    recordedNote_ = new ThemeText({.size = 11, .tracking = true, .ink = dimInk, .elide = Qt::ElideMiddle});
    recordedNote_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* names = new QWidget;
    auto* nameColumn = new QVBoxLayout(names);
    nameColumn->setContentsMargins(0, 0, 0, 0);
    nameColumn->setSpacing(4);
    nameColumn->addWidget(recordedName_);
    nameColumn->addWidget(recordedNote_);
    recordedLine->addWidget(names, 1, Qt::AlignVCenter);
    recordedRow_->body().addWidget(recorded);
    scaffold_->addCard(recordedRow_);

    problemLine_ = dangerLine(u"exclamationmark.circle.fill"_s, problemText_);
    scaffold_->addCard(problemLine_);
    languageRow_ = new CallNotesLanguageRow(*page_);
    scaffold_->addCard(languageRow_);
    progress_ = new DeckProgressCard(QString(), 0, page_->progressNote());
    scaffold_->addCard(progress_);
    failureLine_ = dangerLine(u"xmark.circle.fill"_s, failureText_);
    scaffold_->addCard(failureLine_);
    results_ = new CallNotesResults(
        {[this] { return page_->showTranscript(); }, [this](bool open) { page_->setShowTranscript(open); }});
    scaffold_->addCard(results_);

    privacyText_ = smallText(QString(), dimInk, true);
    scaffold_->addCard(symbolLine(u"laptopcomputer"_s, 13, dimInk, privacyText_, 10));
    // The footer is no card: follow() hands its widget to the scaffold, the first time from the
    // constructor.
    footer_ = std::make_unique<CallNotesFooter>(*page_);
}

void CallNotesSheet::followSource()
{
    if (sourceCard_ && shownSource_ == page_->file())
        return;
    shownSource_ = page_->file();
    // Deleting the card also takes it out of the holder's layout. The pointer is cleared at once,
    // because the early return above and sourceCard() both rely on it being null when there is no
    // card.
    delete sourceCard_;
    sourceCard_ = nullptr;
    if (!shownSource_)
        return;
    sourceCard_ = new DeckSourceCard(shownSource_, displayName(*shownSource_),
                                     localized(u"A recording to transcribe and sum up"_s), u"text.bubble"_s, 8);
    sourceHolder_->layout()->addWidget(sourceCard_);
}

void CallNotesSheet::followRecorded()
{
    const std::optional<CallRecorder::Recording>& recording = page_->recording();
    const std::optional<QUrl> combined = recording ? std::optional(recording->combined) : std::nullopt;
    // Compares the combined file's address, so the many calls from follow() during one recording's
    // life don't remake the tile. Going from a recording to none also counts as a change and
    // empties the holder.
    if (combined == shownRecording_)
        return;
    shownRecording_ = combined;
    // takeAt hands over only the layout item; the tile itself still belongs to the holder, so both
    // are deleted.
    while (QLayoutItem* item = recordedTileHolder_->layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!recording)
        return;
    recordedTileHolder_->layout()->addWidget(new DeckFileTile(recording->combined, std::nullopt));
    recordedName_->setText(displayName(recording->combined));
    recordedNote_->setText(localized(u"%1 · saved in “%2”"_s)
                               .arg(ClipFinder::timeText(recording->duration),
                                    displayName(fileURL(parentPath(recording->combined)))));
}

// Runs on each change of the page and sets everything from its present state, keeping no memory of
// what changed. Anything added here has to bear being set again with the same value.
void CallNotesSheet::follow()
{
    const CallNotesPage& page = *page_;
    const CallNotesJob& job = page.job();
    const bool busy = page.busy();
    const bool works = job.works();
    scaffold_->setHead(page.head());
    tabJob_->setBusy(busy);

    // Busy without a working job means only the recorder is at work, and then the switch goes.
    // With busy and works both true it stays, but disabled by the line below.
    modeSwitch_->setVisible(page.file() && !page.recording() && (!busy || works));
    modeSwitch_->setSelection(page.useFile() ? 0 : 1);
    modeSwitch_->setEnabled(!busy);
    followSource();
    sourceHolder_->setVisible(page.usesFile());
    recordCard_->setVisible(!page.usesFile() && !page.recording());
    recordCard_->follow();
    followRecorded();
    // The row fills the gap between a finished recording and its notes: it hides while the job
    // works, returns if the job ends without notes, and goes once notes exist.
    recordedRow_->setVisible(page.recording() && !job.notes() && !works);

    problemLine_->setVisible(page.problem().has_value());
    problemText_->setText(page.problem().value_or(QString()));
    languageRow_->follow();
    progress_->setVisible(works);
    progress_->title().setText(job.detail());
    progress_->setFraction(job.progress());
    failureLine_->setVisible(job.phase() == JobPhase::failed);
    failureText_->setText(job.failure());
    results_->show(job.notes(), job.lines(), page.notesLanguageCode());
    // Transcript lines alone are enough to show the results, so they can be read even when there
    // are no notes.
    results_->setVisible(job.notes() || !job.lines().empty());
    privacyText_->setText(page.privacyLine());
    progress_->note().setText(page.progressNote());

    // A null pointer means the footer in place stays. The refresh comes afterwards so that a newly
    // set footer is filled too.
    if (DeckFooter* footer = footer_->remade())
        scaffold_->setFooter(footer);
    footer_->refresh();
}

void CallNotesSheet::paintEvent(QPaintEvent*)
{
    // Only the sheet paints its own background; in a tool tab this widget draws nothing itself.
    if (tool_)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), Theme::base().resolve());
}

} // namespace tarnwick
