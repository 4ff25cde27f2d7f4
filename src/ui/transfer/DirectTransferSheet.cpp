/*
 * Shows the transfer centre's current stage as one of several prebuilt cards and passes the user's
 * choices back to the centre. The sheet itself holds only what the centre does not: the file list
 * and its survey, the page, and the drafts for nickname, code and relay. Centre signals come in
 * through followStage and followProblem, while the child views, given the sheet at construction,
 * call its methods and can listen to its signals. Slow work such as reading sizes or pictures is
 * awaited from the work pool, and each such coroutine checks that the sheet still exists before
 * touching it again.
 */
#include "ui/transfer/DirectTransferSheet.h"

#include "core/files/FileFormatting.h"
#include "core/files/FolderPaths.h"
#include "core/panes/ToolTab.h"
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"
#include "platform/threads/OnWorkPool.h"
#include "media/images/QrCode.h"
#include "platform/text/Trimming.h"
#include "remote/transfers/OfferListing.h"
#include "remote/transfers/PairingCode.h"
#include "remote/transfers/RelaySocketUrl.h"
#include "state/AppState.h"
#include "state/opening/RevealCommands.h"
#include "ui/alerts/FilesChooser.h"
#include "ui/deck/DeckFlags.h"
#include "ui/deck/DeckCardBackground.h"
#include "ui/deck/DeckProgressCard.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/menus/MenuModel.h"
#include "ui/tools/ToolSources.h"
#include "ui/tools/ToolTabHeader.h"
#include "ui/transfer/ShareCodeView.h"
#include "remote/transfers/TransferLog.h"
#include "ui/transfer/TransferCompareView.h"
#include "ui/transfer/TransferDoneView.h"
#include "ui/transfer/TransferFailedView.h"
#include "ui/transfer/TransferFooter.h"
#include "ui/transfer/TransferOfferView.h"
#include "ui/transfer/TransferProgressCard.h"
#include "ui/transfer/TransferReceivePage.h"
#include "ui/transfer/TransferSendPage.h"
#include "ui/transfer/TransferStageLabel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QMimeData>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <sys/stat.h>

namespace tarnwick {
namespace {

using Kind = DirectTransfer::Stage::Kind;

// The layout belongs to the box it is built on, and box->layout() finds it again later, which the
// connecting card relies on.
QVBoxLayout* stack(QWidget* box, int spacing)
{
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

// A stage's content in the plain padded card of the sheet.
DeckCardBackground* card(QWidget* content, int spacing)
{
    auto* holder = new DeckCardBackground(deckCardBackground(false));
    holder->body().setSpacing(spacing);
    holder->body().addWidget(content);
    return holder;
}

// For example, a readable notes.txt gives "TXT · " and its size, and a file without an extension
// gives "File · " and its size. stat follows symbolic links, so a link to a folder is reported as
// a folder.
QString detailOf(const QUrl& url, bool& folder)
{
    // One request for the kind and the size; what cannot be read is a
    // file of no bytes.
    struct stat status {};
    const bool read = ::stat(nativePath(url).constData(), &status) == 0;
    folder = read && S_ISDIR(status.st_mode);
    if (folder)
        return QStringLiteral("Folder");
    const QString extension = pathExtension(lastPathComponent(url)).toUpper();
    return (extension.isEmpty() ? QStringLiteral("File") : extension) + QStringLiteral(" · ")
           + formatBytes(read ? qint64(status.st_size) : 0);
}

} // namespace

// Builds the view of each stage once and adds it to the deck; later stage changes only switch
// visibility, so the views keep their state between transfers. The default files chooser asks for
// window() when it runs, not here, because the sheet may be placed in its window only after
// construction.
DirectTransferSheet::DirectTransferSheet(AppState& app, DirectTransferCenter& center, ToolTab* tool, QWidget* parent)
    : QWidget(parent)
    , app_(app)
    , center_(center)
    , tool_(tool)
    , chooseFiles_([this](FileOps::FilesQuestion question) { return FilesChooser::present(question, window()); })
    , deck_(new ToolDeckScaffold(tool ? new ToolTabHeader(app, *tool) : nullptr, DeckHead{}, 20, 16, [](double) {}))
{
    auto* page = stack(this, 0);
    page->addWidget(deck_);

    idle_ = new QWidget;
    auto* idle = stack(idle_, 20);
    switch_ = new PillSwitch({QStringLiteral("Send"), QStringLiteral("Receive")}, PillSwitch::Style::light);
    connect(switch_, &PillSwitch::picked, this, &DirectTransferSheet::setPage);
    idle->addWidget(switch_);
    // The problem row sits between the switch and the two pages, so it can be read whichever page
    // is chosen.
    problemRow_ = new QWidget;
    auto* problem = new QHBoxLayout(problemRow_);
    problem->setContentsMargins(0, 0, 0, 0);
    problem->setSpacing(6);
    problem->addWidget(new GlyphImage(QStringLiteral("exclamationmark.triangle"), 12, Theme::warning()), 0,
                       Qt::AlignTop);
    problem_ = new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::warningInk().resolve(); }, .wraps = true});
    problem_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // With the Ignored policy the width of a long message is no demand on the layout: the label
    // takes what the row has left and wraps there instead of widening the sheet.
    problem_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    problem->addWidget(problem_, 1);
    idle->addWidget(problemRow_);
    send_ = new TransferSendPage(*this);
    idle->addWidget(send_);
    receive_ = new TransferReceivePage(*this);
    idle->addWidget(receive_);
    deck_->addCard(idle_);

    connectingHolder_ = new QWidget;
    stack(connectingHolder_, 0);
    connecting_ = new DeckProgressCard(QString(), 0, QStringLiteral("Waiting for the other computer to answer."));
    connecting_->setIndeterminate(true);
    // Starts from a copy of the title's own style and changes only the elision, so font and ink
    // stay as the card set them. Middle elision keeps both ends of a long computer name readable.
    connecting_->title().setStyle([style = connecting_->title().style()]() mutable {
        style.elide = Qt::ElideMiddle;
        return style;
    }());
    connectingHolder_->layout()->addWidget(connecting_);
    deck_->addCard(connectingHolder_);
    share_ = new ShareCodeView(*this);
    deck_->addCard(share_);

    compare_ = new TransferCompareView(*this);
    compareCard_ = card(compare_, 14);
    deck_->addCard(compareCard_);
    offer_ = new TransferOfferView(*this);
    offerCard_ = card(offer_, 12);
    deck_->addCard(offerCard_);
    progress_ = new TransferProgressCard(*this);
    progressCard_ = card(progress_, 12);
    deck_->addCard(progressCard_);
    done_ = new TransferDoneView(*this);
    deck_->addCard(done_);
    failed_ = new TransferFailedView(*this);
    deck_->addCard(failed_);
    footer_ = new TransferFooter(*this);

    // Without a tool there are no sources to follow. Changes that arrive while the sheet is hidden
    // can be skipped, because the next showEvent reads the tool's sources afresh.
    if (tool)
        connect(tool, &ToolTab::sourcesChanged, this, [this] {
            if (isVisible())
                sourcesChanged();
        });
    // All four signals lead to followStage since its output mixes them: the header label depends
    // on the pause and on nearby computers, and the connecting title on the nicknames.
    connect(&center_, &DirectTransferCenter::stageChanged, this, &DirectTransferSheet::followStage);
    connect(&center_, &DirectTransferCenter::pausedChanged, this, &DirectTransferSheet::followStage);
    connect(&center_, &DirectTransferCenter::nearbyChanged, this, &DirectTransferSheet::followStage);
    connect(&center_, &DirectTransferCenter::aliasesChanged, this, &DirectTransferSheet::followStage);
    connect(&center_, &DirectTransferCenter::problemChanged, this, &DirectTransferSheet::followProblem);
    // The signals report only later changes, so the widgets are brought in line with the present
    // page, problem and stage once here. Before this, every card would be showing at once.
    followPage();
    followProblem();
    followStage();
}

DirectTransferSheet::~DirectTransferSheet() = default;

bool DirectTransferSheet::compact() const { return DeckFlags::compact(*this); }

// Since files_ grows inside the loop, duplicates within one call are caught too: with a and b
// listed, adding b, c, c leaves a, b, c and starts a single survey. surveyFiles runs up to its
// first wait before it returns, so the old total is already gone when filesChanged is emitted and
// no listener can pair the new list with the old size.
void DirectTransferSheet::addFiles(const QList<QUrl>& urls)
{
    bool added = false;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile() || files_.contains(url))
            continue;
        files_.append(url);
        added = true;
    }
    if (!added)
        return;
    surveyFiles();
    Q_EMIT filesChanged();
}

void DirectTransferSheet::removeFile(const QUrl& url)
{
    // An URL that is not listed changes nothing, so it neither overtakes a running survey nor
    // signals.
    if (files_.removeAll(url) == 0)
        return;
    surveyFiles();
    Q_EMIT filesChanged();
}

bool DirectTransferSheet::filesDropped(const QList<QUrl>& urls)
{
    addFiles(urls);
    return true;
}

QCoro::Task<> DirectTransferSheet::browseForFiles()
{
    // The sheet can be destroyed while the chooser is open, so this guard is tested after the wait
    // and before any member is used. A cancelled chooser gives an empty list, which addFiles
    // ignores.
    const QPointer<DirectTransferSheet> self(this);
    const QString home = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    QCoro::Task<QList<QUrl>> choosing = chooseFiles_(
        {fileURL(home), localized(QStringLiteral("Add")), localized(QStringLiteral("Files and folders to send"))});
    const QList<QUrl> chosen = co_await choosing;
    if (self)
        addFiles(chosen);
}

std::optional<qint64> DirectTransferSheet::totalBytes() const
{
    return survey_ ? std::optional<qint64>(survey_->total) : std::nullopt;
}

std::optional<QString> DirectTransferSheet::fileDetail(const QUrl& url) const
{
    // A URL outside the surveyed list also answers none; a bare lookup would give an empty text
    // that looks like a real detail line.
    if (!survey_ || !survey_->details.contains(url))
        return std::nullopt;
    return survey_->details.value(url);
}

// Static and fed by argument, so it can run on a pool thread without reading the sheet. The total
// is summed from the entries an offer of these files would hold, not from the detail lines, which
// give no size for a folder.
DirectTransferSheet::Survey DirectTransferSheet::survey(const QList<QUrl>& files)
{
    Survey found;
    QList<QByteArray> chosen;
    for (const QUrl& file : files) {
        chosen.append(nativePath(file));
        bool folder = false;
        found.details.insert(file, detailOf(file, folder));
        if (folder)
            found.folders.insert(file);
    }
    for (const DirectTransfer::OfferItem& item : DirectTransfer::offerEntries(chosen))
        found.total += item.entry.size;
    return found;
}

QCoro::Task<> DirectTransferSheet::surveyFiles()
{
    const QPointer<DirectTransferSheet> self(this);
    // The number is raised before the empty list is handled, so clearing the list also retires a
    // survey still running. If survey 1 answers after a second change has made the count 2, then 1
    // differs from 2 and its result is dropped.
    const quint64 generation = ++surveys_;
    survey_.reset();
    if (files_.isEmpty()) {
        // An empty list needs no disk access: it is answered at once with a known total of 0,
        // which is distinct from the unknown total of a survey still out.
        survey_ = Survey{};
        Q_EMIT surveyed();
        co_return;
    }
    // The worker gets its own copy, because files_ may change on the main thread while the survey
    // runs.
    const QList<QUrl> files = files_;
    QCoro::Task<Survey> surveying = onWorkPool([files] { return survey(files); });
    Survey found = co_await surveying;
    // A newer list has its own survey under way.
    if (!self || generation != surveys_)
        co_return;
    survey_ = std::move(found);
    Q_EMIT surveyed();
}

// The widgets are switched before the signal, so a listener to pageChanged finds the new page
// already in place.
void DirectTransferSheet::setPage(int page)
{
    if (page == page_)
        return;
    page_ = page;
    followPage();
    Q_EMIT pageChanged();
}

QString DirectTransferSheet::displayName(const QString& networkName) const
{
    return center_.aliases().value(networkName, networkName);
}

void DirectTransferSheet::startRenaming(const QString& networkName)
{
    // The draft is filled before the signal, so an editor opened by renamingChanged can read its
    // starting text. Starting on another computer replaces the draft and thereby ends the earlier
    // edit without saving it.
    aliasDraft_ = center_.aliases().value(networkName);
    renaming_ = networkName;
    Q_EMIT renamingChanged();
}

void DirectTransferSheet::commitAlias(const QString& networkName)
{
    center_.setAlias(aliasDraft_, networkName);
    renaming_.reset();
    Q_EMIT renamingChanged();
}

void DirectTransferSheet::cancelRenaming()
{
    renaming_.reset();
    Q_EMIT renamingChanged();
}

void DirectTransferSheet::useNetworkName(const QString& networkName) { center_.setAlias(QString(), networkName); }

void DirectTransferSheet::nearbyRowMenu(MenuModel& menu, const Nearby& computer)
{
    // The menu actions run later, when the reference to the computer may no longer be valid, so
    // they capture a copy of its name.
    const QString name = computer.name;
    menu.item(QStringLiteral("Rename…"), true, [this, name] { startRenaming(name); });
    if (center_.aliases().contains(name))
        menu.item(QStringLiteral("Use Network Name"), true, [this, name] { useNetworkName(name); });
}

// Typing leaves codeProblem_ alone: the last message stays until the next submitCode clears or
// replaces it.
void DirectTransferSheet::setCodeText(const QString& text)
{
    if (text == codeText_)
        return;
    codeText_ = text;
    Q_EMIT codeChanged();
}

void DirectTransferSheet::submitCode()
{
    // The old problem is cleared first, so a successful attempt leaves none behind. A missing
    // relay is reported before the code is even tried, and the single codeChanged at the end
    // covers both the field and the problem.
    codeProblem_.reset();
    if (!center_.relayURL())
        codeProblem_ = QStringLiteral("Add the relay address below first — codes work through it.");
    else if (center_.join(codeText_))
        codeText_.clear();
    else
        codeProblem_ = QStringLiteral("That does not look like a transfer code. It has 16 letters and digits, like "
                                      "ABCD-EFGH-JKMN-PQRS.");
    Q_EMIT codeChanged();
}

void DirectTransferSheet::pasteCode()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // Trimming drops the line end or spaces often copied along with a code. Going through
    // setCodeText means that pasting the text already in the field signals nothing.
    if (data && data->hasText())
        setCodeText(data->text().trimmed());
}

QCoro::Task<> DirectTransferSheet::importQRPicture()
{
    const QPointer<DirectTransferSheet> self(this);
    const QString home = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    QCoro::Task<QList<QUrl>> choosing =
        chooseFiles_({fileURL(home), pseudoMarked(localized(QStringLiteral("Read"))),
                      pseudoMarked(localized(QStringLiteral("A picture of the sender’s QR code"))), true});
    const QList<QUrl> chosen = co_await choosing;
    if (!self || chosen.isEmpty())
        co_return;
    // Only the first chosen picture is read, and its path is copied out so that the worker needs
    // nothing of the sheet.
    const QUrl picture = chosen.front();
    const QByteArray path = nativePath(picture);
    // Decoding a picture reads the disk and may take a while on a large one.
    QCoro::Task<std::optional<QString>> reading = onWorkPool([path]() -> std::optional<QString> {
        QImageReader reader(pathText(path));
        const QImage image = reader.read();
        // A file that cannot be decoded as an image ends like a picture without a QR code: no
        // message, and the problem below names the file.
        if (image.isNull())
            return std::nullopt;
        return qrCodeMessage(image);
    });
    const std::optional<QString> message = co_await reading;
    if (!self)
        co_return;
    // The message is checked before it replaces the field, so a QR code holding something else,
    // such as a web address, leaves the typed text alone. codeText_ is set directly because
    // submitCode emits codeChanged in any case.
    if (message && DirectTransfer::normalizedPairingCode(*message)) {
        codeText_ = *message;
        submitCode();
        co_return;
    }
    codeProblem_ = QStringLiteral("No transfer code was found in “") + lastPathComponent(picture)
                   + QStringLiteral("”. Choose the picture with the sender’s QR code.");
    Q_EMIT codeChanged();
}

void DirectTransferSheet::setRelayText(const QString& text)
{
    if (text == relayText_)
        return;
    relayText_ = text;
    Q_EMIT relayChanged();
}

void DirectTransferSheet::editRelay()
{
    // The field starts from the stored setting, empty when there is none, so text typed earlier
    // but not saved is discarded.
    relayText_ = app_.d().text(QString::fromLatin1(DirectTransferCenter::kRelayKey)).value_or(QString());
    editingRelay_ = true;
    Q_EMIT relayChanged();
}

void DirectTransferSheet::saveRelayText()
{
    // A refused text leaves the editor open with the text in it. Blank text passes the check and
    // is handed to the centre like an address; the card then stays visible for as long as the
    // centre has no relay URL, even though editing has ended.
    if (!canSaveRelay())
        return;
    center_.setRelay(relayText_);
    editingRelay_ = false;
    Q_EMIT relayChanged();
}

bool DirectTransferSheet::canSaveRelay() const
{
    return trimmedOfSpacesAndTabs(relayText_).isEmpty() || DirectTransfer::relaySocketURL(relayText_).has_value();
}

bool DirectTransferSheet::showsRelayCard() const { return editingRelay_ || !center_.relayURL(); }

QCoro::Task<> DirectTransferSheet::chooseSaveFolder()
{
    const QPointer<DirectTransferSheet> self(this);
    QCoro::Task<std::optional<QUrl>> choosing = app_.prompter().ask(
        FileOps::FolderQuestion{center_.folder(), pseudoMarked(localized(QStringLiteral("Save Here"))),
                                pseudoMarked(localized(QStringLiteral("Where incoming files are saved")))});
    const std::optional<QUrl> folder = co_await choosing;
    // A dismissed chooser yields no folder, and the centre keeps the one it has.
    if (self && folder)
        center_.setFolder(*folder);
}

QCoro::Task<> DirectTransferSheet::forgetPeer(DirectTransfer::TransferPeers::Saved peer)
{
    const QPointer<DirectTransferSheet> self(this);
    const DirectTransfer::TransferPeers peers = center_.peers();
    // Forgetting and reading back share one job, so the list returned is certain to be read after
    // the removal. The job holds its own copy of the store object and of the id.
    QCoro::Task<QList<DirectTransfer::TransferPeers::Saved>> forgetting = onWorkPool([peers, id = peer.id] {
        peers.forget(id);
        return peers.load();
    });
    const QList<DirectTransfer::TransferPeers::Saved> left = co_await forgetting;
    if (self)
        center_.setPaired(left);
}

void DirectTransferSheet::copyToClipboard(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

void DirectTransferSheet::confirmCodes() { center_.answerCode(true); }

void DirectTransferSheet::acceptOffer() { center_.answerOffer(center_.folder()); }

void DirectTransferSheet::getCode() { center_.sendThroughRelay(files_); }

void DirectTransferSheet::newTransfer() { center_.setStageIdle(); }

void DirectTransferSheet::closeFinished()
{
    // The centre is reset first, because closing may take the sheet away along with its tab.
    center_.setStageIdle();
    close();
}

QCoro::Task<> DirectTransferSheet::showInPane()
{
    const QPointer<DirectTransferSheet> self(this);
    const DirectTransfer::Stage& stage = center_.stage();
    // Only a finished receive has something to show: after a send the files listed are the user's
    // own, and in other stages nothing is complete.
    if (stage.kind != Kind::done || stage.sending)
        co_return;
    // The side and the items are copied before the wait. The stage is a reference into the centre
    // and may have moved on by then, and switching panes meanwhile must not redirect the result.
    const PaneSide side = tool_ ? tool_->sourceSide() : app_.activeSide();
    const QList<QUrl> items = stage.files;
    // Received items may have been moved or deleted since, on any disk.
    QCoro::Task<QList<QUrl>> looking = onWorkPool([items] {
        QList<QUrl> there;
        for (const QUrl& item : items) {
            struct stat status {};
            // lstat looks at the entry itself, so a received symbolic link counts as present even
            // when its target does not exist; stat would drop it.
            if (::lstat(nativePath(item).constData(), &status) == 0)
                there.append(item);
        }
        return there;
    });
    const QList<QUrl> there = co_await looking;
    if (self)
        app_.revealing().reveal(there, app_.pane(side));
}

void DirectTransferSheet::copyDiagnostics() { copyToClipboard(transferLogLines().join(u'\n')); }

void DirectTransferSheet::sheetOpened()
{
    // The list is the selection of this opening, never an older one.
    files_.clear();
    addFiles(toolSources(app_, tool_));
    // With nothing to add, addFiles returns without a survey or a signal, so the emptied list has
    // to be announced here. Otherwise the views would keep showing the files and total of the
    // previous opening.
    if (files_.isEmpty()) {
        surveyFiles();
        Q_EMIT filesChanged();
    }
    center_.sheetOpened();
}

// This only adds: a file that has left the tool's sources stays listed until removeFile or the
// next opening.
void DirectTransferSheet::sourcesChanged() { addFiles(toolSources(app_, tool_)); }

void DirectTransferSheet::close()
{
    const SheetDismissKey::Value& dismiss = ViewEnvironment::value<SheetDismissKey>(*this);
    // Where the surroundings provide no dismiss action, closing does nothing.
    if (dismiss)
        dismiss();
}

void DirectTransferSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    sheetOpened();
}

// Visibility is worked out from the one stage kind for each card in turn, so showing a card always
// hides the others and no earlier stage has to be remembered.
void DirectTransferSheet::followStage()
{
    const DirectTransfer::Stage& stage = center_.stage();
    deck_->setHead(transferStageLabel(stage, center_.paused(), !center_.nearby().isEmpty()));
    idle_->setVisible(stage.kind == Kind::idle);
    share_->setVisible(stage.kind == Kind::waiting);
    // The meaning of stage.text depends on the kind: here it is the code to share, while
    // connecting it is the other computer's network name. With the nickname "Studio" for
    // "studio-pc", the English title reads "Connecting to Studio…".
    if (stage.kind == Kind::waiting)
        share_->showCode(stage.text);
    connectingHolder_->setVisible(stage.kind == Kind::connecting);
    compareCard_->setVisible(stage.kind == Kind::code);
    offerCard_->setVisible(stage.kind == Kind::offer);
    progressCard_->setVisible(stage.kind == Kind::moving);
    done_->setVisible(stage.kind == Kind::done);
    failed_->setVisible(stage.kind == Kind::failed);
    if (stage.kind == Kind::connecting)
        connecting_->title().setText(localizedFilled(QStringLiteral("Connecting to %@…"), {displayName(stage.text)}));
}

void DirectTransferSheet::followPage()
{
    // Any page number other than 0 counts as Receive, for the switch and for the pages alike.
    switch_->setSelection(page_ == 0 ? 0 : 1);
    send_->setVisible(page_ == 0);
    receive_->setVisible(page_ != 0);
}

void DirectTransferSheet::followProblem()
{
    const std::optional<QString>& problem = center_.problem();
    problem_->setText(problem.value_or(QString()));
    // Hiding the whole row takes the warning glyph away with the text, so no gap is left above the
    // page.
    problemRow_->setVisible(problem.has_value());
}

} // namespace tarnwick
