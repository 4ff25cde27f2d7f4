/*
 * Shows one send as a deck page that mirrors the sheet: the widgets keep no state of their own
 * that counts, they write edits into the sheet and are filled again from its signals. File changes
 * rebuild the source card and refill the form, form changes refill the form, phase changes swap
 * the visible card and the footer, and progress changes update the progress card. The cards are
 * built once and then shown or hidden, while the source card and footer are replaced, so pointers
 * to their parts go stale. The footer has to exist before the form is refilled, because that step
 * writes into it.
 */
#include "ui/uschovna/ReduvadaPage.h"

#include "core/files/FileFormatting.h"
#include "core/files/FolderPaths.h"
#include "core/theme/ControlInk.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"
#include "ui/deck/DeckCard.h"
#include "ui/deck/DeckCardBackground.h"
#include "ui/deck/DeckColors.h"
#include "ui/deck/DeckField.h"
#include "ui/deck/DeckFlags.h"
#include "ui/deck/DeckFooter.h"
#include "ui/deck/DeckMainButton.h"
#include "ui/deck/DeckProgressCard.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/DeckSourceCard.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/Mono.h"
#include "ui/kit/NoteEditor.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/SignalColors.h"
#include "ui/kit/ThemeText.h"
#include "ui/tools/ToolTabHeader.h"
#include "ui/uschovna/ReduvadaSheet.h"
#include "ui/uschovna/ReduvadaTexts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

using Kind = ReduvadaJob::Phase::Kind;

std::function<QColor()> dim() { return DeckColors::role(Theme::textDim()); }

// The colour is captured by value, so text inked this way keeps the colour it was built with.
std::function<QColor()> fixed(const QColor& colour)
{
    return [colour] { return colour; };
}

// A symbol before a wrapping text, both in one colour.
QWidget* symbolLine(const QString& symbol, const QColor& ink, ThemeText* text)
{
    // The Ignored width policy keeps a long message from widening the page through its size hint;
    // the text takes the width left beside the symbol and wraps. Top alignment holds the symbol at
    // the first line when the text runs over several.
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new GlyphImage(symbol, 12, ink), 0, Qt::AlignTop);
    text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(text, 1);
    return line;
}

// Stacks the parts from top to bottom without margins, so that nested columns add no padding and
// only the spacings count. The box takes ownership of the parts. Its layout is a QVBoxLayout,
// which the constructor's cast on the form relies on.
QWidget* column(int spacing, std::initializer_list<QWidget*> parts)
{
    auto* box = new QWidget;
    auto* stack = new QVBoxLayout(box);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(spacing);
    for (QWidget* part : parts)
        stack->addWidget(part);
    return box;
}

} // namespace

// The sheet must already have its job when it makes the page, since the connections and the first
// fill read it here.
ReduvadaPage::ReduvadaPage(AppState& app, ToolTab& tool, ReduvadaSheet& sheet, QWidget* parent)
    : QWidget(parent)
    , sheet_(sheet)
    , scaffold_(new ToolDeckScaffold(new ToolTabHeader(app, tool), DeckHead{}, 20, 16, [](double) {}, this))
{
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(scaffold_);

    // The source card is replaced whenever the files change; this holder stays in the scaffold and
    // keeps the card's place above the others.
    sourceHolder_ = new QWidget;
    auto* holder = new QVBoxLayout(sourceHolder_);
    holder->setContentsMargins(0, 0, 0, 0);
    scaffold_->addCard(sourceHolder_);
    scaffold_->addCard(buildForm());
    scaffold_->addCard(buildProgress());
    scaffold_->addCard(buildLinkCard());
    scaffold_->addCard(buildFailureCard());

    // The form follows as well, because a new list or an arrived survey can change the check's
    // result and with it the problem line and the main button.
    connect(&sheet_, &ReduvadaSheet::filesChanged, this, [this] {
        followFiles();
        followForm();
    });
    connect(&sheet_, &ReduvadaSheet::formChanged, this, &ReduvadaPage::followForm);
    connect(&sheet_.job(), &ReduvadaJob::phaseChanged, this, &ReduvadaPage::followPhase);
    connect(&sheet_.job(), &ReduvadaJob::progressChanged, this, &ReduvadaPage::followProgress);
    DeckFlags::watch(*form_, [this] {
        static_cast<QVBoxLayout*>(form_->layout())->setSpacing(DeckFlags::compact(*form_) ? 16 : 20);
    });
    // The form is not filled directly here: followPhase makes the footer first and then calls
    // followForm, which would otherwise write through null footer pointers.
    followFiles();
    followPhase();
}

// Each field reads from the sheet and writes back to it. An edit thus goes to the setter, which
// emits formChanged, which runs followForm; that finds the editor's text equal to the sheet's and
// leaves the editor alone, so the loop ends there.
QWidget* ReduvadaPage::buildForm()
{
    to_ = new DeckField(QStringLiteral("To"),
                        {[this] { return sheet_.to(); }, [this](const QString& text) { sheet_.setTo(text); }},
                        ReduvadaTexts::toPrompt(), false, false, true);
    auto* toNote = new ThemeText({.size = 12, .tracking = true, .ink = dim(), .wraps = true},
                                 localized(ReduvadaTexts::toNote()));
    toNote->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    from_ = new DeckField(QStringLiteral("From"),
                          {[this] { return sheet_.from(); }, [this](const QString& text) { sheet_.setFrom(text); }},
                          QStringLiteral("Your email"), false, false, false);
    auto* recipients = new DeckCard(QStringLiteral("Recipients"), nullptr, column(14, {column(6, {to_, toNote}), from_}));

    message_ = new NoteEditor;
    message_->setFixedHeight(84);
    message_->setNoteFont(Typography::contentFont(13));
    message_->setInset(7, 8);
    message_->setCornerRadius(Theme::radius(10));
    message_->setCardFill(DeckColors::role(Theme::text(), 0.05));
    message_->setAccessibleName(localized(QStringLiteral("Message")));
    connect(message_, &NoteEditor::textEdited, this, [this](const QString& text) { sheet_.setMessage(text); });
    // The placeholder is a child laid over the editor, outside any layout, hence the fixed
    // position. It lets mouse events through so that a click on it lands in the editor; followForm
    // hides it once the message has text.
    placeholder_ = new ThemeText({.size = 13, .tracking = true, .ink = DeckColors::role(Theme::promptInk())},
                                 localized(QStringLiteral("A note for the recipients (optional)")), message_);
    placeholder_->setAttribute(Qt::WA_TransparentForMouseEvents);
    placeholder_->move(12, 8);
    QStringList titles;
    // The titles go in table order, because the switch's index is used directly as the row of the
    // sheet's language table.
    for (const ReduvadaSheet::Language& language : ReduvadaSheet::languages())
        titles.append(language.title);
    language_ = new PillSwitch(titles, PillSwitch::Style::light);
    connect(language_, &PillSwitch::picked, this, [this](int index) {
        sheet_.setLanguageIndex(index);
        // The selection is read back from the sheet because setLanguageIndex emits nothing for the
        // row already chosen or one outside the table, and then followForm would not run to set
        // the switch.
        language_->setSelection(sheet_.languageIndex());
    });
    auto* languageTitle = new ThemeText({.size = 12, .tracking = true, .ink = dim()},
                                        localized(QStringLiteral("Email language")));
    auto* message = new DeckCard(QStringLiteral("Message"), nullptr,
                                 column(14, {message_, column(8, {languageTitle, language_})}));

    problem_ = new ThemeText({.size = 12, .tracking = true, .ink = fixed(Theme::danger()), .wraps = true});
    problemRow_ = symbolLine(QStringLiteral("exclamationmark.circle"), Theme::danger(), problem_);
    form_ = column(20, {recipients, message, problemRow_});
    return form_;
}

// Made empty; followProgress writes its title, fraction and note, and the same card serves both
// packing and sending.
QWidget* ReduvadaPage::buildProgress()
{
    progress_ = new DeckProgressCard(QString(), 0, QString());
    return progress_;
}

// Built once, before there is a link: followPhase fills in the address and followForm the note.
// The clipboard label is fixed text, which holds because the card shows only in the done phase,
// where the sheet copies the link.
QWidget* ReduvadaPage::buildLinkCard()
{
    auto* card = new DeckCardBackground({.fill = [] { return DeckColors::at(sentGreen(), 0.1); }, .padded = true});
    card->body().setSpacing(14);
    auto* top = new QHBoxLayout;
    top->setSpacing(0);
    top->addWidget(new Mono(QStringLiteral("LINK")), 0, Qt::AlignVCenter);
    top->addSpacing(8);
    top->addStretch(1);
    top->addWidget(new GlyphImage(QStringLiteral("checkmark"), 12, sentGreen()), 0, Qt::AlignVCenter);
    top->addSpacing(4);
    top->addWidget(new ThemeText({.size = 12, .tracking = true, .ink = fixed(sentGreen())},
                                 localized(QStringLiteral("On the clipboard"))),
                   0, Qt::AlignVCenter);
    card->body().addLayout(top);
    link_ = new ThemeText({.size = 13, .face = ThemeText::Face::monospaced, .wraps = true});
    link_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    link_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    card->body().addWidget(link_);
    linkNote_ = new ThemeText({.size = 12, .tracking = true, .ink = dim(), .wraps = true});
    linkNote_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    card->body().addWidget(linkNote_);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    // Both buttons read the link from the job when clicked. A link captured here would be the one
    // from before the send, as the card is built with the page.
    buttons->addWidget(new DeckSecondaryButton(QStringLiteral("Copy link"), true, [this] {
        ReduvadaSheet::copyLink(sheet_.job().phase().link);
    }));
    buttons->addWidget(new DeckSecondaryButton(QStringLiteral("Open in browser"), true, [this] {
        ReduvadaSheet::openLink(sheet_.job().phase().link);
    }));
    buttons->addStretch(1);
    card->body().addLayout(buttons);
    linkCard_ = card;
    return card;
}

QWidget* ReduvadaPage::buildFailureCard()
{
    auto* card = new DeckCardBackground({.fill = [] { return DeckColors::at(Theme::danger(), 0.1); }, .padded = true});
    failure_ = new ThemeText({.size = 12, .tracking = true, .ink = fixed(Theme::danger()), .wraps = true});
    card->body().addWidget(symbolLine(QStringLiteral("xmark.circle.fill"), Theme::danger(), failure_));
    failureCard_ = card;
    return card;
}

// Runs twice for a changed list that is not empty: first with the size unknown, then again when
// the survey answers. A reference taken from sourceCard() is therefore valid only until the next
// change of files.
void ReduvadaPage::followFiles()
{
    const QList<QUrl>& files = sheet_.files();
    // On the first call this deletes null, which does nothing. Later the destroyed card leaves the
    // holder's layout by itself, so the new one added below stands alone.
    delete source_;
    source_ = new DeckSourceCard(files.isEmpty() ? std::nullopt : std::optional<QUrl>(files.first()), QString(),
                                 QString(), QStringLiteral("paperplane"), 8);
    source_->title().setText(ReduvadaTexts::filesTitle(files));
    // The test asks whether a size is known, not whether it is above 0: a surveyed total of 0 is
    // formatted like any other, and the dots stand for a survey still out.
    QString note = sheet_.totalSize() ? formatBytes(*sheet_.totalSize()) : QStringLiteral("…");
    if (sheet_.folderCount() > 0)
        note += localized(QStringLiteral(" · folders go as zip"));
    source_->note().setText(note);
    sourceHolder_->layout()->addWidget(source_);
}

// Brings the widgets in line with the sheet after an edit, a survey or a new phase. It needs the
// footer of the current phase, so buildFooter must have run.
void ReduvadaPage::followForm()
{
    // Text is pushed into an editor only when it differs, so typing, which has already reached the
    // sheet, does not have its own text set again under the cursor.
    if (to_->editor().text() != sheet_.to())
        to_->refresh();
    if (from_->editor().text() != sheet_.from())
        from_->refresh();
    if (message_->text() != sheet_.message())
        message_->setText(sheet_.message());
    placeholder_->setVisible(sheet_.message().isEmpty());
    language_->setSelection(sheet_.languageIndex());
    const std::optional<Reduvada::Failure> problem = sheet_.problem();
    problem_->setText(problem ? problem->message() : QString());
    // An untouched form shows no complaint even while the check fails; the main button is disabled
    // all the same, since canSend looks at the check alone. The fields are not trimmed here, so a
    // single space already counts as input.
    problemRow_->setVisible(problem && (!sheet_.to().isEmpty() || !sheet_.from().isEmpty()));

    const int recipients = sheet_.recipientCount();
    const Kind kind = sheet_.job().phase().kind;
    // The other phases keep the line that buildFooter gave them.
    if (kind == Kind::idle)
        footerLine_->setText(ReduvadaTexts::recipientLine(recipients));
    // Idle and busy share one button whose label depends on the recipients: 2 give "Send", 0 give
    // "Get link". It is enabled only when idle. Done and failed have buttons with their own label
    // and action, which must not be overwritten here.
    if (kind == Kind::idle || sheet_.busy()) {
        main_->setText(localized(recipients > 0 ? QStringLiteral("Send") : QStringLiteral("Get link")));
        main_->setActionEnabled(kind == Kind::idle && sheet_.canSend());
        main_->updateGeometry();
    }
    linkNote_->setText(ReduvadaTexts::linkNote(recipients));
}

// Applies a new phase to the whole page: head, visible card, texts and footer. For idle the head
// stays default-made.
void ReduvadaPage::followPhase()
{
    const ReduvadaJob::Phase& phase = sheet_.job().phase();
    DeckHead head;
    switch (phase.kind) {
    case Kind::idle: break;
    case Kind::packing: head = {pseudoMarked(localized(QStringLiteral("PACKING"))), signalOrange()}; break;
    case Kind::sending: head = {pseudoMarked(localized(QStringLiteral("SENDING"))), signalOrange()}; break;
    case Kind::done: head = {pseudoMarked(localized(QStringLiteral("SENT"))), sentGreen()}; break;
    case Kind::failed: head = {pseudoMarked(localized(QStringLiteral("FAILED"))), Theme::danger()}; break;
    }
    scaffold_->setHead(head);
    form_->setVisible(phase.kind == Kind::idle);
    progress_->setVisible(sheet_.busy());
    linkCard_->setVisible(phase.kind == Kind::done);
    failureCard_->setVisible(phase.kind == Kind::failed);
    link_->setText(phase.link.toString(QUrl::FullyEncoded));
    // The phase's text has two uses: it is the failure's message here, and the name in the title
    // while packing. It is set in any phase, but the card holding it is visible only after a
    // failure.
    failure_->setText(phase.text);
    // The order matters: followForm sets the label and state of the main button and the idle line,
    // so it has to come after the new footer is made, or it would write to the previous one.
    buildFooter();
    followProgress();
    followForm();
}

// Fills the progress card for the current phase. It also runs when the card is hidden, as
// followPhase calls it for any phase, and so it must cope with a job that has no progress.
void ReduvadaPage::followProgress()
{
    const ReduvadaJob::Phase& phase = sheet_.job().phase();
    if (phase.kind == Kind::packing) {
        progress_->title().setText(localizedFilled(QStringLiteral("Packing “%@”…"), {phase.text}));
        progress_->setIndeterminate(true);
        progress_->note().setText(localized(QStringLiteral("Úschovna takes files, not folders — this one goes as a zip.")));
        return;
    }
    // The card is reused after packing, so the indeterminate state has to be cleared before a
    // fraction can stand.
    progress_->setIndeterminate(false);
    const std::optional<Reduvada::Progress>& progress = sheet_.job().progress();
    if (!progress) {
        progress_->title().setText(localized(QStringLiteral("Sending…")));
        progress_->setFraction(0);
        progress_->note().setText(localized(QStringLiteral("Connecting to Úschovna…")));
        return;
    }
    progress_->title().setText(localizedFilled(QStringLiteral("Sending %@…"), {progress->file}));
    // Guards the division for an empty total: 50 of 200 gives 0.25, while a total of 0 gives 0.
    progress_->setFraction(progress->total >= 1 ? double(progress->sent) / double(progress->total) : 0);
    QString note = ReduvadaTexts::amounts(*progress);
    if (progress->bytesPerSecond > 0)
        note += QStringLiteral("  ·  ") + ReduvadaTexts::rate(*progress);
    progress_->note().setText(note);
}

// Makes a fresh footer for the phase and points secondary_, footerLine_ and main_ at its parts.
// Callers should fetch these again after a phase change. Idle leaves its line empty for followForm
// to fill, and failed leaves it empty for good.
void ReduvadaPage::buildFooter()
{
    const Kind kind = sheet_.job().phase().kind;
    auto* leading = new QWidget;
    auto* row = new QHBoxLayout(leading);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    // Done has no secondary button, so the pointer must be cleared or it would still name the one
    // from the previous footer.
    secondary_ = nullptr;
    const auto secondary = [&](const QString& title, std::function<void()> action) {
        secondary_ = new DeckSecondaryButton(title, false, std::move(action));
        row->addWidget(secondary_, 0, Qt::AlignVCenter);
    };
    switch (kind) {
    case Kind::idle: secondary(QStringLiteral("Cancel"), [this] { sheet_.close(); }); break;
    case Kind::packing:
    case Kind::sending: secondary(QStringLiteral("Stop"), [this] { sheet_.stop(); }); break;
    case Kind::done: break;
    case Kind::failed: secondary(QStringLiteral("Close"), [this] { sheet_.close(); }); break;
    }
    footerLine_ = new ThemeText({.size = 12, .tracking = true, .ink = kind == Kind::done ? fixed(sentGreen()) : dim(),
                                 .elide = Qt::ElideRight});
    if (sheet_.busy())
        footerLine_->setText(localized(QStringLiteral("Keep the tab open until it's sent")));
    else if (kind == Kind::done)
        footerLine_->setText(localized(QStringLiteral("Sent")));
    row->addWidget(footerLine_, 1, Qt::AlignVCenter);

    switch (kind) {
    case Kind::done:
        main_ = new DeckMainButton(QStringLiteral("Done"), true, std::nullopt, false, [this] { sheet_.close(); });
        break;
    case Kind::failed:
        main_ = new DeckMainButton(QStringLiteral("Try again"), true, QStringLiteral("arrow.clockwise"), false,
                                   [this] { sheet_.retry(); });
        break;
    // Idle, packing and sending land here. Label and enabled state are provisional, as followForm
    // sets both right after; while the job runs, send itself also refuses to start.
    default:
        main_ = new DeckMainButton(QStringLiteral("Send"), false, QStringLiteral("paperplane"), false,
                                   [this] { sheet_.send(); });
        break;
    }
    scaffold_->setFooter(new DeckFooter(leading, main_));
}

} // namespace tarnwick
