/*
 * Asks what to do when a copy meets an existing file or folder, and returns the answer through a
 * coroutine. The comparison is read first; then the dialog is built, shown window-modal and its
 * answer taken. The choices are laid out as data and turned into buttons, each holding its own
 * answer and description. A click stores the answer and accepts the dialog, and Return and Escape
 * go through those same clicks. Hovering over a button swaps the text of the hint line, which
 * otherwise tells what Return does.
 */
#include "ui/kit/ConflictDialog.h"

#include "core/files/FolderPaths.h"
#include "core/files/ServerLocation.h"
#include "core/theme/AdaptiveColor.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "ui/alerts/WindowModal.h"
#include "ui/kit/PlainToolTip.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/ThemedControls.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

constexpr int kPadding = 18;
// The least width of the contents. The choice grid may grow beyond it, but the title and folder
// lines are still cut to this width.
constexpr int kContentWidth = ConflictDialog::kWidth - 2 * kPadding;

// Carries the theme's letter spacing, so widths measured with this font for eliding match what the
// label draws. The font is fixed once made: a theme change while the dialog is up renews the
// labels' inks, not their fonts.
QFont themed(double size, QFont::Weight weight = QFont::Normal)
{
    QFont font = Typography::contentFont(size, weight);
    font.setLetterSpacing(QFont::AbsoluteSpacing, ThemeStore::shared().current().tracking);
    return font;
}

// A line in the ink `colour` gives, asked again at every theme or
// appearance change while the question is up.
QLabel* label(const QString& text, const QFont& font, const std::function<QColor()>& colour, QWidget* parent)
{
    auto* made = new QLabel(text, parent);
    // File names reach these labels, and QLabel's automatic detection would take a name containing
    // tags for rich text.
    made->setTextFormat(Qt::PlainText);
    made->setFont(font);
    const auto restyle = [made, colour] {
        QPalette palette = made->palette();
        palette.setColor(QPalette::WindowText, colour());
        made->setPalette(palette);
    };
    restyle();
    // The label is the connection's context, so the callback with its bare pointer is disconnected
    // when the label is destroyed.
    QObject::connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, made, restyle);
    return made;
}

QColor textInk() { return Theme::text().resolve(); }
QColor dimInk() { return Theme::textDim().resolve(); }

// The rounded box behind the comparison rows.
class ComparisonBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double radius = Theme::radius(6);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(shape, Theme::resolved().glass ? Theme::glassCard().resolve() : Theme::elevated().resolve());
    }
};

} // namespace

QCoro::Task<ConflictAnswer> ConflictDialog::ask(ConflictQuestion question, QWidget* window)
{
    // The question is copied here, as the dialog still needs it after the wait.
    QCoro::Task<ConflictComparison> reading = readConflictComparison(question);
    // The reading ends before the dialog is made, so its rows and badges are final from the start
    // and never have to be filled in later.
    ConflictComparison comparison = co_await reading;
    // Held weakly: closing the window takes the dialog with it.
    const QPointer<ConflictDialog> dialog = new ConflictDialog(std::move(question), std::move(comparison), window);
    QCoro::Task<bool> finishing = finishedWindowModal(*dialog);
    // On this path the dialog isn't touched, as it may have gone with its window; the caller gets
    // a default-made answer.
    if (!co_await finishing)
        co_return ConflictAnswer{};
    const ConflictAnswer answer = dialog->answer();
    // The answer has been copied out by now. Deletion is deferred because this coroutine may
    // resume while one of the dialog's own signals is still being delivered.
    dialog->deleteLater();
    co_return answer;
}

// The flags ask for a title bar without a close button, which leaves the choice to the buttons and
// their keys. The body reads question_ and comparison_, since the parameters have been moved from.
ConflictDialog::ConflictDialog(ConflictQuestion question, ConflictComparison comparison, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , question_(std::move(question))
    , comparison_(std::move(comparison))
{
    setWindowTitle(question_.isFolder ? localized(QStringLiteral("Folder already exists"))
                                      : localized(QStringLiteral("File already exists")));
    const auto restyle = [this] {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, Theme::base().resolve());
        palette.setColor(QPalette::WindowText, Theme::text().resolve());
        setPalette(palette);
    };
    restyle();
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, restyle);
    setAutoFillBackground(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(12);
    // The dialog's size follows its contents, so a wider choice grid or a taller hint resizes it
    // and the user can't.
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addWidget(header());
    if (!question_.isFolder)
        column->addWidget(comparisonBox());
    // Built before the hint line, whose width is taken from the grid.
    QWidget* choices = choiceGrid();
    column->addWidget(choices);
    hintLine_ = label(QString(), themed(11), dimInk, this);
    hintLine_->setObjectName(QStringLiteral("hint"));
    hintLine_->setWordWrap(true);
    // A floor under the height, so that swapping a short hint for a longer one moves the
    // fixed-size dialog less.
    hintLine_->setMinimumHeight(30);
    // The grid's width is already valid before any layout pass, because choiceGrid fixes it
    // explicitly. Without a fixed width the wrapped text would have a say in how wide the dialog
    // gets.
    hintLine_->setFixedWidth(choices->width());
    hintLine_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(hintLine_);
    // Needs hintLine_ to exist; the empty text selects the default hint.
    showHint(QString());
}

QWidget* ConflictDialog::header()
{
    auto* box = new QWidget(this);
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    const QString name = displayName(question_.dst);
    const QString title = question_.isFolder ? localized(QStringLiteral("A folder named “%1” already exists")).arg(name)
                                             : localized(QStringLiteral("“%1” already exists")).arg(name);
    const QFont titleFont = themed(14, QFont::DemiBold);
    // The title is broken with the very font it is drawn in. What the two lines cut off can still
    // be read in the tooltip.
    QLabel* titleLine = label(twoLineTitle(title, titleFont, kContentWidth), titleFont, textInk, box);
    titleLine->setObjectName(QStringLiteral("title"));
    titleLine->setToolTip(plainToolTip(title));
    rows->addWidget(titleLine);

    const QFont folderFont = themed(11);
    const QString folder = folderText();
    QLabel* folderLine = label(QFontMetrics(folderFont).elidedText(folder, Qt::ElideMiddle, kContentWidth), folderFont,
                               dimInk, box);
    folderLine->setObjectName(QStringLiteral("folder"));
    folderLine->setToolTip(plainToolTip(folder));
    folderLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    rows->addWidget(folderLine);
    return box;
}

QString ConflictDialog::folderText() const
{
    // A folder on a saved server is addressed through its saved-server
    // file, whose path says nothing of the server: it shows as the server's
    // name and the folder there.
    const QString folder = parentPath(question_.dst);
    if (question_.onServer) {
        if (const std::optional<ServerBrowser::Location> place = ServerBrowser::serverLocation(fileURL(folder))) {
            const QString name = ServerBrowser::serverName(place->server);
            // The server's top folder has an empty path and shows as the name alone; a folder
            // "photos" shows as the name, a slash and "photos".
            return place->path.isEmpty() ? name : name + u'/' + place->path;
        }
    }
    // Also reached for a folder on a server when no server location is found for it.
    return displayText(nativePath(folder));
}

// Returns the title unchanged if it fits on one line. Otherwise the first line takes as much as
// fits and the rest goes on a second one, elided in the middle so that the end of the title stays
// readable. The line break is part of the returned text, so the label needs no word wrap.
QString ConflictDialog::twoLineTitle(const QString& title, const QFont& font, int width)
{
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(title) <= width)
        return title;
    QTextLayout layout(title, font);
    QTextOption wrapping;
    // A long file name without spaces has no word boundary, so breaking anywhere must be allowed.
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrapping);
    layout.beginLayout();
    // Only one line is laid out; its text length tells how many characters fit.
    QTextLine first = layout.createLine();
    first.setLineWidth(width);
    layout.endLayout();
    // Takes at least one character, so the first line is not left empty when nothing fits.
    const int taken = std::max(1, first.textLength());
    const QString rest = title.mid(taken);
    // Trimming drops the space at which the line was broken.
    return title.left(taken).trimmed() + u'\n' + metrics.elidedText(rest, Qt::ElideMiddle, width);
}

QWidget* ConflictDialog::comparisonBox()
{
    auto* box = new ComparisonBox(this);
    box->setObjectName(QStringLiteral("comparison"));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(3);
    const QFont regular = themed(11);
    const QFont badge = themed(11, QFont::DemiBold);
    int row = 0;
    for (const auto& [line, name] : {std::pair{&comparison_.destination, QStringLiteral("destination")},
                                     std::pair{&comparison_.source, QStringLiteral("source")}}) {
        // An empty badge still gets its label, so both rows fill the same four columns. The inks
        // are passed as functions, to be asked again when the theme changes.
        QLabel* cells[] = {label(line->label, regular, dimInk, box), label(line->size, regular, textInk, box),
                           label(line->date, regular, textInk, box), label(line->badge, badge, &Theme::accent, box)};
        const char* parts[] = {"Label", "Size", "Date", "Badge"};
        for (int cell = 0; cell < 4; ++cell) {
            // Gives names such as "destinationSize" and "sourceBadge".
            cells[cell]->setObjectName(name + QLatin1String(parts[cell]));
            grid->addWidget(cells[cell], row, cell, Qt::AlignLeft);
        }
        ++row;
    }
    // The badge column takes the spare width, which keeps the label, size and date columns close
    // together at the left.
    grid->setColumnStretch(3, 1);
    return box;
}

// Describes the buttons as rows of data, then builds them in one pass. A folder gets three rows; a
// file gets three, or four when it can be resumed. An empty optional in a row leaves that cell
// blank, and a choice whose "all" is unset lets the checkbox decide at the click.
QWidget* ConflictDialog::choiceGrid()
{
    using Weight = SheetButtonStyle::Weight;
    const QString stopHelp = localized(QStringLiteral("Stops copying. What’s already copied stays."));
    // Its "all" is fixed to false, so the folder checkbox has no effect on stopping.
    const Choice stop{"Stop", ConflictChoice::stop, false, Weight::normal, Qt::Key_Escape, stopHelp};
    std::vector<std::vector<std::optional<Choice>>> rows;
    if (question_.isFolder) {
        const QString name = displayName(question_.dst);
        // Apart from Stop, the folder choices leave "all" open, because one checkbox answers it
        // for them. File choices have separate buttons for one and for all instead.
        rows = {
            {Choice{"Add Missing Files", ConflictChoice::merge, std::nullopt, Weight::primary, Qt::Key_Return,
                    localized(QStringLiteral("Copies only what isn’t in the folder yet. Nothing there is replaced."))},
             Choice{"Update with Newer", ConflictChoice::update, std::nullopt, Weight::normal, Qt::Key_unknown,
                    localized(QStringLiteral("Adds what’s missing and replaces files that are older than the ones "
                                             "you’re copying."))},
             Choice{"Replace Whole Folder", ConflictChoice::replace, std::nullopt, Weight::danger, Qt::Key_unknown,
                    question_.onServer
                        ? localized(QStringLiteral(
                              "The folder on the server is deleted and this one is uploaded in its place."))
                        : localized(QStringLiteral("The folder there goes to the Trash and this one takes its place."))}},
            {Choice{"Ask for Each File", ConflictChoice::askEach, std::nullopt, Weight::normal, Qt::Key_unknown,
                    localized(QStringLiteral("Adds what’s missing and asks about every file that is in both folders."))},
             Choice{"Keep Both", ConflictChoice::keepBoth, std::nullopt, Weight::normal, Qt::Key_unknown,
                    localized(QStringLiteral("Copies the folder under a free name, e.g. “") + name +
                              QStringLiteral(" 2”."))},
             Choice{"Skip", ConflictChoice::skip, std::nullopt, Weight::normal, Qt::Key_unknown,
                    localized(QStringLiteral("Leaves this folder out."))}},
            {stop},
        };
    } else {
        // This row takes over Return and the primary look, which Keep Both below gives up under
        // the same condition. The two tests must stay opposite, or Return would have two buttons
        // or none, and defaultHint must name the same button.
        if (question_.canResume) {
            rows.push_back(
                {Choice{"Resume", ConflictChoice::resume, false, Weight::primary, Qt::Key_Return,
                        localized(QStringLiteral("Continues the interrupted copy from where it stopped."))},
                 Choice{"Resume All", ConflictChoice::resume, true, Weight::normal, Qt::Key_unknown,
                        localized(QStringLiteral("Resumes this and every next unfinished file."))},
                 std::nullopt});
        }
        rows.push_back(
            {Choice{"Replace", ConflictChoice::replace, false, Weight::normal, Qt::Key_unknown,
                    question_.onServer
                        ? localized(QStringLiteral("Replaces this file on the server — the old one is deleted there."))
                        : localized(QStringLiteral("Replaces this file. The old one goes to the Trash."))},
             Choice{"Replace All", ConflictChoice::replace, true, Weight::normal, Qt::Key_unknown,
                    localized(QStringLiteral("Replaces this and every next file with the same name."))},
             Choice{"Skip", ConflictChoice::skip, false, Weight::normal, Qt::Key_unknown,
                    localized(QStringLiteral("Leaves the file in the folder as it is."))}});
        rows.push_back(
            {Choice{"Replace if Newer", ConflictChoice::update, false, Weight::normal, Qt::Key_unknown,
                    localized(QStringLiteral("Replaces only if the file you’re copying is newer."))},
             Choice{"All if Newer", ConflictChoice::update, true, Weight::normal, Qt::Key_unknown,
                    localized(QStringLiteral("For this and every next file: replace only older ones."))},
             Choice{"Skip All", ConflictChoice::skip, true, Weight::normal, Qt::Key_unknown,
                    localized(QStringLiteral("Leaves this and every next file with the same name as they are."))}});
        rows.push_back({Choice{"Keep Both", ConflictChoice::keepBoth, false,
                               question_.canResume ? Weight::normal : Weight::primary,
                               question_.canResume ? Qt::Key_unknown : Qt::Key_Return,
                               localized(QStringLiteral("Copies under a free name, e.g. “photo 2.jpg”."))},
                        stop, std::nullopt});
    }

    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    for (int row = 0; row < int(rows.size()); ++row) {
        for (int cell = 0; cell < int(rows[size_t(row)].size()); ++cell) {
            if (const auto& choice = rows[size_t(row)][size_t(cell)])
                grid->addWidget(choiceButton(*choice), row, cell);
        }
    }
    for (int cell = 0; cell < 3; ++cell)
        grid->setColumnStretch(cell, 1);
    // Three equal columns, each wide enough for the longest title: a
    // translation or a theme's wider face widens the dialog, never cuts a
    // choice ("Update with Ne…").
    int widest = 0;
    // Adding the buttons to the grid made them children of the box, so they can be found here. The
    // checkbox is no SheetButton and doesn't count.
    for (const SheetButton* button : box->findChildren<SheetButton*>())
        widest = std::max(widest, button->sizeHint().width());
    // With a widest button of 150 points, the columns and the two gaps of 8 need 3 × 150 + 2 × 8 =
    // 466 points; the box takes that or the content width, whichever is greater.
    box->setFixedWidth(std::max(kContentWidth, 3 * widest + 2 * grid->horizontalSpacing()));
    if (question_.isFolder) {
        allFolders_ = new QCheckBox(localized(QStringLiteral("Same for all folders")), box);
        allFolders_->setFont(themed(11));
        ThemedControls::adopt(*allFolders_);
        // Placed in the last row beside Stop, across the two columns which that row leaves free.
        grid->addWidget(allFolders_, int(rows.size()) - 1, 1, 1, 2, Qt::AlignLeft | Qt::AlignVCenter);
    }
    return box;
}

SheetButton* ConflictDialog::choiceButton(const Choice& choice)
{
    auto* button = new SheetButton(localized(QString::fromUtf8(choice.title)), choice.weight);
    // With its width hint ignored, a long title can't make its own column wider than the others;
    // choiceGrid reserves room for the longest title instead.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    button->setToolTip(plainToolTip(choice.description));
    // The filter and the entry below belong together: eventFilter finds a button's hint by looking
    // the button up in descriptions_.
    button->installEventFilter(this);
    descriptions_.insert(button, choice.description);
    // Remembered for keyPressEvent. If several choices had the same key, the last one built would
    // win.
    if (choice.key == Qt::Key_Return)
        returnButton_ = button;
    if (choice.key == Qt::Key_Escape)
        stopButton_ = button;
    // The choice is captured by value, because the rows it comes from are gone once choiceGrid
    // returns.
    connect(button, &QAbstractButton::clicked, this, [this, choice] {
        // The checkbox is read at the click, and a file question has none, which counts as false.
        // With the box ticked, Skip for a folder gives skip with all true, while Stop keeps its
        // own false. The answer is set before accept(), since ask may read it as soon as the
        // dialog finishes.
        answer_ = {choice.choice, choice.all.value_or(allFolders_ && allFolders_->isChecked())};
        accept();
    });
    return button;
}

// Tells what Return does, so it must agree with the button that choiceGrid gives that key. The
// order of the tests matters: the second server test is reached by folders alone, and the last
// text is left for a folder that isn't on a server.
QString ConflictDialog::defaultHint() const
{
    if (question_.canResume)
        return localized(QStringLiteral(
            "The file there is smaller — probably an interrupted copy. Return resumes it from where it stopped."));
    if (question_.onServer && !question_.isFolder)
        return localized(QStringLiteral(
            "Return keeps both: the copy gets a free name. The server has no Trash: replaced files are gone."));
    if (question_.onServer)
        return localized(QStringLiteral("Return adds the missing files — nothing on the server is replaced. The "
                                        "server has no Trash: replaced files are gone."));
    if (!question_.isFolder)
        return localized(
            QStringLiteral("Return keeps both: the copy gets a free name. Replaced files go to the Trash."));
    return localized(QStringLiteral(
        "Return adds the missing files — nothing in the folder is replaced. Replaced files go to the Trash."));
}

QString ConflictDialog::hint() const
{
    // Reads the line itself, because hint_ is empty while the default text is showing.
    return hintLine_->text();
}

void ConflictDialog::showHint(const QString& text)
{
    // Holds the hovered button's description, or nothing when the default shows; eventFilter
    // compares against it when the pointer leaves a button.
    hint_ = text;
    hintLine_->setText(hint_.isEmpty() ? defaultHint() : hint_);
}

bool ConflictDialog::eventFilter(QObject* watched, QEvent* event)
{
    const auto described = descriptions_.constFind(watched);
    if (described != descriptions_.cend()) {
        if (event->type() == QEvent::Enter)
            showHint(*described);
        // Moving straight onto another button keeps that one's text.
        else if (event->type() == QEvent::Leave && hint_ == *described)
            showHint(QString());
    }
    // Hover events are only watched here and then passed on, so the buttons still receive them.
    return QDialog::eventFilter(watched, event);
}

void ConflictDialog::keyPressEvent(QKeyEvent* event)
{
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the number pad arrives with the keypad modifier, so that one is let through for
    // Return and Enter alone. With Shift, Ctrl or Alt held, a key goes on to QDialog.
    if (event->modifiers() == Qt::NoModifier || (event->modifiers() == Qt::KeypadModifier && isReturn)) {
        if (isReturn && returnButton_) {
            // Clicking the button, rather than answering here, makes Return follow the same path
            // as the mouse, including the folder checkbox.
            returnButton_->click();
            return;
        }
        // Caught before QDialog sees it, which would reject the dialog without storing an answer;
        // the click records Stop and accepts.
        if (event->key() == Qt::Key_Escape && stopButton_) {
            stopButton_->click();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

} // namespace tarnwick
