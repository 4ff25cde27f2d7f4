/*
 * Shows one send through Úschovna from the form to the link, in a sheet of fixed size. The parts
 * for the form, packing, sending, result and failure are all built once into one column, and
 * followPhase() shows the part that fits the job's phase. Edits go straight to the sheet's
 * setters; signals from the sheet and its job come back through the follow methods, which read the
 * state afresh. The dialog keeps no form data of its own, and it refers to the sheet without
 * owning it, so the sheet must outlive it.
 */
#include "ui/uschovna/ReduvadaDialog.h"

#include "core/files/FileFormatting.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"
#include "ui/deck/ActiveToolDefaultAction.h"
#include "ui/kit/NoteEditor.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SheetButtonStyle.h"
#include "ui/kit/SheetField.h"
#include "ui/kit/SheetSection.h"
#include "ui/kit/SheetTextField.h"
#include "ui/kit/ThemeDivider.h"
#include "ui/kit/ThemeText.h"
#include "ui/theme/SegmentedChoice.h"
#include "ui/uschovna/ReduvadaSheet.h"
#include "ui/uschovna/ReduvadaTexts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnwick {
namespace {

using Kind = ReduvadaJob::Phase::Kind;
// Wide enough for "Language" in the desktop's fonts, which run wider than
// the 70 points the labels were drawn for.
constexpr int kLabelWidth = 80;
// What is left of the dialog's width after the 12-point margins on both sides, the label and the
// gap: kWidth - 24 - 80 - kSpacing. The margins are those of the constructor's upper column, so
// the two have to change together.
constexpr int kFieldWidth = ReduvadaDialog::kWidth - 2 * 12 - kLabelWidth - SheetField::kSpacing;

// Gives a function and not a colour, so the theme is asked at each call instead of once when the
// text is built.
std::function<QColor()> dim()
{
    return [] { return Theme::textDim().resolve(); };
}

std::function<QColor()> danger()
{
    return [] { return Theme::danger(); };
}

// The link's box: the message editor's surface, the elevated colour inside
// a 1-point stroke with the sheets' control corners.
class LinkBox : public QWidget {
protected:
    // A 1-point pen is centred on its path, so the path is moved in by half a point. In a box 200
    // wide it runs from 0.5 to 199.5 and the stroke covers 0 to 200; without the inset its outer
    // half would be clipped.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double radius = SheetButtonStyle::radius();
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        painter.fillPath(box, Theme::elevated().resolve());
        painter.setPen(QPen(Theme::stroke().resolve(), 1));
        painter.drawPath(box);
    }
};

// Makes a column without margins the layout of `box`, which then owns it; widgets added to the
// column become children of `box`.
QVBoxLayout* stack(QWidget* box, int spacing)
{
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

} // namespace

ReduvadaDialog::ReduvadaDialog(ReduvadaSheet& sheet, QWidget* parent) : QWidget(parent), sheet_(sheet)
{
    setFixedSize(kWidth, kHeight);
    // A click on an empty part of the sheet takes the focus out of a field, while Tab still skips
    // the sheet itself.
    setFocusPolicy(Qt::ClickFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* top = new QWidget;
    auto* parts = new QVBoxLayout(top);
    parts->setContentsMargins(12, 12, 12, 12);
    parts->setSpacing(18);
    auto* header = new QVBoxLayout;
    header->setSpacing(4);
    header->addWidget(new ThemeText({.size = 13, .weight = QFont::DemiBold, .face = ThemeText::Face::interface,
                                     .tracking = true},
                                    localized(QStringLiteral("Send via Úschovna"))));
    subtitle_ = new ThemeText({.size = 11, .tracking = true, .ink = dim(), .elide = Qt::ElideMiddle});
    // The width is ignored so that a long file name is elided in the middle instead of asking for
    // more than the fixed width. The other long texts below do the same, some of them wrapping.
    subtitle_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(subtitle_);
    parts->addLayout(header);
    // The build methods fill the member pointers that the follow methods use without a null check,
    // so all of them, buildBar() included, run before the first follow call.
    parts->addWidget(buildForm());
    parts->addWidget(buildPacking());
    parts->addWidget(buildSending());
    parts->addWidget(buildResult());
    failure_ = new ThemeText({.size = 12, .tracking = true, .ink = danger(), .wraps = true});
    failure_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    parts->addWidget(failure_);
    column->addWidget(top);
    column->addStretch(1);
    column->addWidget(new ThemeDivider(Qt::Horizontal));
    column->addWidget(buildBar());

    // New files change the subtitle, and the form is read again too, since its problem and whether
    // it can be sent are the sheet's to decide.
    connect(&sheet_, &ReduvadaSheet::filesChanged, this, [this] {
        followFiles();
        followForm();
    });
    connect(&sheet_, &ReduvadaSheet::formChanged, this, &ReduvadaDialog::followForm);
    // Connected once, to the job object the sheet returns now; a sheet that put another job in its
    // place would leave the dialog deaf to it.
    connect(&sheet_.job(), &ReduvadaJob::phaseChanged, this, &ReduvadaDialog::followPhase);
    connect(&sheet_.job(), &ReduvadaJob::progressChanged, this, &ReduvadaDialog::followProgress);
    followFiles();
    // Also fills the form and the progress, as followPhase() ends with both.
    followPhase();
}

QWidget* ReduvadaDialog::buildForm()
{
    to_ = new SheetTextField(localized(ReduvadaTexts::toPrompt()), false);
    // textEdited comes only from the user's typing, not from setText(), so followForm() can write
    // to the field without sending the text back to the sheet.
    connect(to_, &QLineEdit::textEdited, this, [this](const QString& text) { sheet_.setTo(text); });
    // The fields take the row beside their labels.
    to_->setMinimumWidth(kFieldWidth);
    from_ = new SheetTextField(localized(QStringLiteral("Your email")), false);
    from_->setMinimumWidth(kFieldWidth);
    connect(from_, &QLineEdit::textEdited, this, [this](const QString& text) { sheet_.setFrom(text); });
    auto* recipients = new QWidget;
    QVBoxLayout* rows = stack(recipients, 10);
    rows->addWidget(new SheetField(QStringLiteral("To"), ReduvadaTexts::toNote(), kLabelWidth, {to_}));
    // Kept as a member because followForm() shows and hides its note.
    fromRow_ = new SheetField(QStringLiteral("From"), QStringLiteral("Recipients see it as the sender."), kLabelWidth,
                              {from_});
    rows->addWidget(fromRow_);

    message_ = new NoteEditor;
    message_->setFixedHeight(64);
    message_->setMinimumWidth(kFieldWidth);
    message_->setNoteFont(Typography::contentFont(13));
    message_->setInset(4, 3);
    message_->setCornerRadius(SheetButtonStyle::radius());
    message_->setCardFill([] { return Theme::elevated().resolve(); });
    connect(message_, &NoteEditor::textEdited, this, [this](const QString& text) { sheet_.setMessage(text); });
    // The titles keep the order of languages(), so a segment's index is the index the sheet's
    // languageIndex() and setLanguageIndex() work with.
    QStringList titles;
    for (const ReduvadaSheet::Language& language : ReduvadaSheet::languages())
        titles.append(localized(language.title));
    // The control reads and writes the choice through these two functions; followForm() only has
    // to ask it to repaint.
    language_ = new SegmentedChoice(titles, {[this] { return sheet_.languageIndex(); },
                                             [this](int index) { sheet_.setLanguageIndex(index); }});
    language_->setFixedWidth(240);
    auto* message = new QWidget;
    QVBoxLayout* messageRows = stack(message, 10);
    messageRows->addWidget(new SheetField(QStringLiteral("Text"), std::nullopt, kLabelWidth, {message_}));
    messageRows->addWidget(new SheetField(QStringLiteral("Language"), QStringLiteral("Of the email recipients get."),
                                          kLabelWidth, {language_}));

    problem_ = new ThemeText({.size = 11, .tracking = true, .ink = danger(), .wraps = true});
    problem_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    form_ = new QWidget;
    QVBoxLayout* form = stack(form_, 18);
    form->addWidget(new SheetSection(QStringLiteral("Recipients"), recipients));
    form->addWidget(new SheetSection(QStringLiteral("Message"), message));
    form->addWidget(problem_);
    return form_;
}

QWidget* ReduvadaDialog::buildPacking()
{
    packing_ = new QWidget;
    QVBoxLayout* column = stack(packing_, 10);
    auto* bar = new QProgressBar;
    // An empty range turns the bar into Qt's busy indicator, as packing reports no amount here.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(6);
    column->addWidget(bar);
    packingText_ = new ThemeText({.size = 12, .tracking = true, .ink = dim(), .wraps = true});
    packingText_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(packingText_);
    return packing_;
}

QWidget* ReduvadaDialog::buildSending()
{
    sending_ = new QWidget;
    QVBoxLayout* column = stack(sending_, 10);
    bar_ = new QProgressBar;
    // Counts in thousandths, the scale followProgress() multiplies by; both have to change
    // together.
    bar_->setRange(0, 1000);
    bar_->setTextVisible(false);
    bar_->setFixedHeight(6);
    QPalette palette = bar_->palette();
    palette.setColor(QPalette::Highlight, Theme::accent());
    bar_->setPalette(palette);
    column->addWidget(bar_);
    auto* row = new QHBoxLayout;
    amounts_ = new ThemeText({.size = 12, .tracking = true, .ink = dim()});
    rate_ = new ThemeText({.size = 12, .tracking = true, .ink = dim()});
    row->addWidget(amounts_);
    row->addStretch(1);
    row->addWidget(rate_);
    column->addLayout(row);
    file_ = new ThemeText({.size = 11, .tracking = true, .ink = dim(), .elide = Qt::ElideMiddle});
    file_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(file_);
    return sending_;
}

QWidget* ReduvadaDialog::buildResult()
{
    result_ = new QWidget;
    QVBoxLayout* column = stack(result_, 12);
    resultText_ = new ThemeText({.size = 13, .tracking = true, .wraps = true});
    resultText_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(resultText_);
    auto* box = new LinkBox;
    auto* inside = new QVBoxLayout(box);
    inside->setContentsMargins(8, 6, 8, 6);
    link_ = new ThemeText({.size = 12, .face = ThemeText::Face::monospaced, .wraps = true});
    // Lets the user select part of the link by hand, besides the copy button.
    link_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    link_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    inside->addWidget(link_);
    column->addWidget(box);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    copy_ = new SheetButton(localized(QStringLiteral("Copy Link")), SheetButtonStyle::Weight::normal);
    // The link is read from the phase at the moment of the click, not when the button is built, as
    // there is none yet at that time.
    connect(copy_, &QAbstractButton::clicked, this, [this] { ReduvadaSheet::copyLink(sheet_.job().phase().link); });
    open_ = new SheetButton(localized(QStringLiteral("Open in Browser")), SheetButtonStyle::Weight::normal);
    connect(open_, &QAbstractButton::clicked, this, [this] { ReduvadaSheet::openLink(sheet_.job().phase().link); });
    buttons->addWidget(copy_);
    buttons->addWidget(open_);
    buttons->addStretch(1);
    column->addLayout(buttons);
    return result_;
}

// Puts the buttons of all phases into one right-aligned row. They stay there for good;
// followPhase() shows those that fit, and hidden ones take no room in the row.
QWidget* ReduvadaDialog::buildBar()
{
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    row->addStretch(1);
    // Captures by reference, which is fine because it is called only inside this method; the
    // action itself is copied into the connection and lives on with the button.
    const auto button = [&](const QString& title, SheetButtonStyle::Weight weight, auto action) {
        auto* made = new SheetButton(localized(title), weight);
        connect(made, &QAbstractButton::clicked, this, action);
        row->addWidget(made);
        return made;
    };
    cancel_ = button(QStringLiteral("Cancel"), SheetButtonStyle::Weight::normal, [this] { sheet_.close(); });
    send_ = button(QStringLiteral("Send"), SheetButtonStyle::Weight::primary, [this] { sheet_.send(); });
    stop_ = button(QStringLiteral("Stop"), SheetButtonStyle::Weight::normal, [this] { sheet_.stop(); });
    done_ = button(QStringLiteral("Done"), SheetButtonStyle::Weight::primary, [this] { sheet_.close(); });
    close_ = button(QStringLiteral("Close"), SheetButtonStyle::Weight::normal, [this] { sheet_.close(); });
    tryAgain_ = button(QStringLiteral("Try Again"), SheetButtonStyle::Weight::primary, [this] { sheet_.retry(); });
    // Send is enabled only in the idle phase and Done only in the done phase, so at most one of
    // the two can answer at a time.
    new ActiveToolDefaultAction(*send_);
    new ActiveToolDefaultAction(*done_);
    auto* escape = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Escape), this);
    // The shortcut works only while the focus is on the dialog or inside it, which is why
    // followPhase() takes the focus back when the focused field disappears.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        // Cancel belongs to the form, Stop to a busy sheet and Close to a failure. isVisibleTo()
        // asks whether the button is hidden within the dialog, whatever the state of the window
        // around it.
        for (SheetButton* button : {cancel_, stop_, close_})
            if (button->isVisibleTo(this))
                button->click();
    });
    return bar;
}

// One file is shown by its title, other counts as a number of items. The total may not be known
// yet and then reads "…": three files without a total give "3 items  ·  …".
void ReduvadaDialog::followFiles()
{
    const QList<QUrl>& files = sheet_.files();
    const QString size = sheet_.totalSize() ? formatBytes(*sheet_.totalSize()) : QStringLiteral("…");
    subtitle_->setText(pseudoMarked(files.size() == 1 ? ReduvadaTexts::filesTitle(files) + QStringLiteral("  ·  ") + size
                                                      : localizedFilled(QStringLiteral("%@ items  ·  %@"),
                                                                        {QString::number(files.size()), size})));
}

// Brings the fields and what depends on them in line with the sheet. It runs after each change of
// the form, so also while the user types, and at the end of followPhase(), because the Send button
// depends on the phase as well.
void ReduvadaDialog::followForm()
{
    // Written only when it differs: setText() moves the cursor to the end and clears the undo
    // history, which would disturb typing in the middle of an address.
    if (to_->text() != sheet_.to())
        to_->setText(sheet_.to());
    if (from_->text() != sheet_.from())
        from_->setText(sheet_.from());
    if (message_->text() != sheet_.message())
        message_->setText(sheet_.message());
    language_->update();
    // The note speaks of recipients, so it shows only once there is at least one.
    fromRow_->note()->setVisible(sheet_.recipientCount() > 0);
    const std::optional<Reduvada::Failure> problem = sheet_.problem();
    problem_->setText(problem ? problem->message() : QString());
    problem_->setVisible(problem.has_value());
    // Both conditions are needed: a complete form stays complete while the job runs, and the phase
    // test is what disables the hidden button then.
    send_->setEnabled(sheet_.job().phase().kind == Kind::idle && sheet_.canSend());
    // Set here and not in followPhase() because it depends on the form's recipients. With none,
    // the text leaves out whom it was sent to.
    resultText_->setText(sheet_.recipientCount() > 0
                             ? localizedFilled(QStringLiteral("Sent to %@. The link is on the clipboard."),
                                               {countPhrase(sheet_.recipientCount(), QStringLiteral("recipient"),
                                                            QStringLiteral("recipients"))})
                             : localized(QStringLiteral("Sent. The link is on the clipboard.")));
}

// Switches the dialog to the job's phase: the part to show, its texts, the buttons, then the
// focus. The focus is moved only if the dialog is visible, so the first call from the constructor
// leaves it alone.
void ReduvadaDialog::followPhase()
{
    const ReduvadaJob::Phase& phase = sheet_.job().phase();
    form_->setVisible(phase.kind == Kind::idle);
    packing_->setVisible(phase.kind == Kind::packing);
    sending_->setVisible(phase.kind == Kind::sending);
    result_->setVisible(phase.kind == Kind::done);
    failure_->setVisible(phase.kind == Kind::failed);
    // The texts are filled in whatever the phase, as those that don't fit are hidden. phase.text
    // has two uses: the name of what is being packed, and the message after a failure.
    packingText_->setText(
        localizedFilled(QStringLiteral("Packing “%@” into a zip — Úschovna takes files, not folders."), {phase.text}));
    // Fully encoded, so spaces and letters outside ASCII appear as percent codes and a link
    // selected by hand is a complete URL.
    link_->setText(phase.link.toString(QUrl::FullyEncoded));
    failure_->setText(phase.text);
    // A hidden button stays out of Return's way by being disabled too.
    cancel_->setVisible(phase.kind == Kind::idle);
    send_->setVisible(phase.kind == Kind::idle);
    // Goes by the sheet's busy() and not by a single kind, unlike the buttons around it.
    stop_->setVisible(sheet_.busy());
    done_->setVisible(phase.kind == Kind::done);
    done_->setEnabled(phase.kind == Kind::done);
    close_->setVisible(phase.kind == Kind::failed);
    tryAgain_->setVisible(phase.kind == Kind::failed);
    // The field that held the focus may have gone with the form; the sheet
    // keeps it, so Return and Ctrl+Esc still reach its buttons.
    if (isVisible() && (!focusWidget() || !focusWidget()->isVisible()))
        setFocus(Qt::OtherFocusReason);
    // Comes after the phase is shown: it enables Send for the new phase and words the result from
    // the recipients.
    followForm();
    followProgress();
}

// Has three cases: no progress yet shows the connecting text and an empty bar; progress without a
// total shows its amounts, but the bar stays at 0; progress with a total moves the bar.
void ReduvadaDialog::followProgress()
{
    const std::optional<Reduvada::Progress>& progress = sheet_.job().progress();
    // A total of 0 would divide by zero below, so it counts as unknown.
    const bool known = progress && progress->total > 0;
    // 1,500,000 of 6,000,000 bytes is 0.25, so the bar stands at 250 of 1000. The clamp holds it
    // at 1000 if more is sent than the total says.
    bar_->setValue(known ? int(std::clamp(double(progress->sent) / double(progress->total), 0.0, 1.0) * 1000) : 0);
    amounts_->setText(progress ? ReduvadaTexts::amounts(*progress) : localized(QStringLiteral("Connecting to Úschovna…")));
    rate_->setText(progress ? ReduvadaTexts::rate(*progress) : QString());
    // The rate's text can be empty even when there is progress; the label then goes away instead
    // of standing empty.
    rate_->setVisible(!rate_->text().isEmpty());
    file_->setText(progress ? progress->file : QString());
    file_->setVisible(progress.has_value());
}

// The painter is a temporary that ends with the statement, so painting is finished before the
// method returns and the child widgets draw on top.
void ReduvadaDialog::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), Theme::base().resolve()); }

} // namespace tarnwick
