#include "ui/transfer/DirectTransferSheet.h"

#include "core/files/FileFormatting.h"
#include "core/files/FolderPaths.h"
#include "core/panes/ToolTab.h"
#include "core/theme/ThemeRoles.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"
#include "platform/threads/OnWorkPool.h"
#include "remote/transfers/OfferListing.h"
#include "state/AppState.h"
#include "ui/alerts/FilesChooser.h"
#include "ui/deck/DeckFlags.h"
#include "ui/deck/DeckFooter.h"
#include "ui/deck/DeckProgressCard.h"
#include "ui/deck/DeckSecondaryButton.h"
#include "ui/deck/ToolDeckScaffold.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/EnvironmentKeys.h"
#include "ui/kit/PillSwitch.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ViewEnvironment.h"
#include "ui/menus/MenuModel.h"
#include "ui/tools/ToolSources.h"
#include "ui/tools/ToolTabHeader.h"
#include "ui/transfer/TransferSendPage.h"
#include "ui/transfer/TransferStageLabel.h"

#include <QHBoxLayout>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <sys/stat.h>

namespace tarnwick {
namespace {

using Kind = DirectTransfer::Stage::Kind;

QVBoxLayout* stack(QWidget* box, int spacing)
{
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

QString detailOf(const QUrl& url)
{
    // One request for the kind and the size; what cannot be read is a
    // file of no bytes.
    struct stat status {};
    const bool read = ::stat(nativePath(url).constData(), &status) == 0;
    if (read && S_ISDIR(status.st_mode))
        return QStringLiteral("Folder");
    const QString extension = pathExtension(lastPathComponent(url)).toUpper();
    return (extension.isEmpty() ? QStringLiteral("File") : extension) + QStringLiteral(" · ")
           + formatBytes(read ? qint64(status.st_size) : 0);
}

} // namespace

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
    problemRow_ = new QWidget;
    auto* problem = new QHBoxLayout(problemRow_);
    problem->setContentsMargins(0, 0, 0, 0);
    problem->setSpacing(6);
    problem->addWidget(new GlyphImage(QStringLiteral("exclamationmark.triangle"), 12, Theme::warning()), 0,
                       Qt::AlignTop);
    problem_ = new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::warning(); }, .wraps = true});
    problem_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    problem_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    problem->addWidget(problem_, 1);
    idle->addWidget(problemRow_);
    send_ = new TransferSendPage(*this);
    idle->addWidget(send_);
    receive_ = new QWidget;
    stack(receive_, 20);
    idle->addWidget(receive_);
    deck_->addCard(idle_);

    connectingHolder_ = new QWidget;
    stack(connectingHolder_, 0);
    connecting_ = new DeckProgressCard(QString(), 0, QStringLiteral("Waiting for the other computer to answer."));
    connecting_->setIndeterminate(true);
    connecting_->title().setStyle([style = connecting_->title().style()]() mutable {
        style.elide = Qt::ElideMiddle;
        return style;
    }());
    connectingHolder_->layout()->addWidget(connecting_);
    deck_->addCard(connectingHolder_);

    auto* leading = new QWidget;
    auto* row = new QHBoxLayout(leading);
    row->setContentsMargins(0, 0, 0, 0);
    cancel_ = new DeckSecondaryButton(QStringLiteral("Cancel"), false, [this] {
        if (center_.busy())
            center_.cancel();
        else
            close();
    });
    row->addWidget(cancel_);
    row->addStretch(1);
    deck_->setFooter(new DeckFooter(leading, nullptr));

    if (tool)
        connect(tool, &ToolTab::sourcesChanged, this, [this] {
            if (isVisible())
                sourcesChanged();
        });
    connect(&center_, &DirectTransferCenter::stageChanged, this, &DirectTransferSheet::followStage);
    connect(&center_, &DirectTransferCenter::pausedChanged, this, &DirectTransferSheet::followStage);
    connect(&center_, &DirectTransferCenter::nearbyChanged, this, &DirectTransferSheet::followStage);
    connect(&center_, &DirectTransferCenter::aliasesChanged, this, &DirectTransferSheet::followStage);
    connect(&center_, &DirectTransferCenter::problemChanged, this, &DirectTransferSheet::followProblem);
    followPage();
    followProblem();
    followStage();
}

DirectTransferSheet::~DirectTransferSheet() = default;

bool DirectTransferSheet::compact() const { return DeckFlags::compact(*this); }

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
    if (!survey_ || !survey_->details.contains(url))
        return std::nullopt;
    return survey_->details.value(url);
}

DirectTransferSheet::Survey DirectTransferSheet::survey(const QList<QUrl>& files)
{
    Survey found;
    QList<QByteArray> chosen;
    for (const QUrl& file : files) {
        chosen.append(nativePath(file));
        found.details.insert(file, detailOf(file));
    }
    for (const DirectTransfer::OfferItem& item : DirectTransfer::offerEntries(chosen))
        found.total += item.entry.size;
    return found;
}

QCoro::Task<> DirectTransferSheet::surveyFiles()
{
    const QPointer<DirectTransferSheet> self(this);
    const quint64 generation = ++surveys_;
    survey_.reset();
    if (files_.isEmpty()) {
        survey_ = Survey{};
        Q_EMIT surveyed();
        co_return;
    }
    const QList<QUrl> files = files_;
    QCoro::Task<Survey> surveying = onWorkPool([files] { return survey(files); });
    Survey found = co_await surveying;
    // A newer list has its own survey under way.
    if (!self || generation != surveys_)
        co_return;
    survey_ = std::move(found);
    Q_EMIT surveyed();
}

void DirectTransferSheet::setPage(int page)
{
    if (page == page_)
        return;
    page_ = page;
    followPage();
}

QString DirectTransferSheet::displayName(const QString& networkName) const
{
    return center_.aliases().value(networkName, networkName);
}

void DirectTransferSheet::startRenaming(const QString& networkName)
{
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
    const QString name = computer.name;
    menu.item(QStringLiteral("Rename…"), true, [this, name] { startRenaming(name); });
    if (center_.aliases().contains(name))
        menu.item(QStringLiteral("Use Network Name"), true, [this, name] { useNetworkName(name); });
}

void DirectTransferSheet::sheetOpened()
{
    // The list is the selection of this opening, never an older one.
    files_.clear();
    addFiles(toolSources(app_, tool_));
    if (files_.isEmpty()) {
        surveyFiles();
        Q_EMIT filesChanged();
    }
    center_.sheetOpened();
}

void DirectTransferSheet::sourcesChanged() { addFiles(toolSources(app_, tool_)); }

void DirectTransferSheet::close()
{
    const SheetDismissKey::Value& dismiss = ViewEnvironment::value<SheetDismissKey>(*this);
    if (dismiss)
        dismiss();
}

void DirectTransferSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    sheetOpened();
}

void DirectTransferSheet::followStage()
{
    const DirectTransfer::Stage& stage = center_.stage();
    deck_->setHead(transferStageLabel(stage, center_.paused(), !center_.nearby().isEmpty()));
    idle_->setVisible(stage.kind == Kind::idle);
    connectingHolder_->setVisible(stage.kind == Kind::connecting);
    if (stage.kind == Kind::connecting)
        connecting_->title().setText(localizedFilled(QStringLiteral("Connecting to %@…"), {displayName(stage.text)}));
}

void DirectTransferSheet::followPage()
{
    switch_->setSelection(page_ == 0 ? 0 : 1);
    send_->setVisible(page_ == 0);
    receive_->setVisible(page_ != 0);
}

void DirectTransferSheet::followProblem()
{
    const std::optional<QString>& problem = center_.problem();
    problem_->setText(problem.value_or(QString()));
    problemRow_->setVisible(problem.has_value());
}

} // namespace tarnwick
