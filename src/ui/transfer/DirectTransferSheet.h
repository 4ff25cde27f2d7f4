#pragma once

#include "core/fileops/FilesQuestion.h"
#include "remote/transfers/DirectTransferCenter.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QStackedLayout;

namespace tarnwick {

class AppState;
class DeckProgressCard;
class MenuModel;
class PillSwitch;
class ThemeText;
class ToolDeckScaffold;
class ShareCodeView;
class ToolTab;
class TransferCompareView;
class TransferDoneView;
class TransferFailedView;
class TransferFooter;
class TransferOfferView;
class TransferProgressCard;
class TransferReceivePage;
class TransferSendPage;

// Direct transfer from computer to computer, as a sheet (no tool) or the
// body of a tool tab: the view of the transfer centre, which it reads and
// drives and which outlives it.
//
// Contract:
// - Each time it comes on screen the files are the tool's (toolSources),
//   unfiltered, and the centre is told the sheet opened (which starts
//   listening); while shown, new sources of the tab are added.
// - The files only grow by addFiles (file URLs not listed yet, in order)
//   and shrink by removeFile. Their total size, and each entry's detail
//   line, are surveyed on the work pool once per change of the list; until
//   that survey answers the total is unknown (the list's header shows "…").
//   A survey overtaken by a newer change is dropped.
// - The header label follows the stage, the pause and whether anyone is
//   nearby (transferStageLabel). While idle the content is the page switch
//   ("Send", "Receive"), the centre's problem and the page chosen; while
//   connecting, the waiting card for the display name; while waiting, the
//   code to share; then the codes to compare, the offer, the progress card,
//   the finished card or the failure. The footer follows the stage
//   (TransferFooter); closing goes through SheetDismissKey.
// - The two questions are answered once: confirmCodes and acceptOffer
//   answer what the centre still waits for and nothing else, so a second
//   click or Return finds nothing to answer.
// - Nicknames: one editor at a time (renaming), started with the
//   computer's nickname or empty; commitAlias hands the draft to the
//   centre, cancelRenaming drops it.
// Main thread.
class DirectTransferSheet : public QWidget {
    Q_OBJECT
public:
    using Nearby = DirectTransferCenter::Nearby;

    // What one survey of the files found.
    struct Survey {
        qint64 total = 0;
        QHash<QUrl, QString> details;
        QSet<QUrl> folders;
    };

    // Asks which files to add; the window-modal chooser unless replaced.
    using ChooseFiles = std::function<QCoro::Task<QList<QUrl>>(FileOps::FilesQuestion)>;

    DirectTransferSheet(AppState& app, DirectTransferCenter& center, ToolTab* tool, QWidget* parent = nullptr);
    ~DirectTransferSheet() override;

    DirectTransferCenter& center() const { return center_; }
    bool compact() const;

    const QList<QUrl>& files() const { return files_; }
    void addFiles(const QList<QUrl>& urls);
    void removeFile(const QUrl& url);
    // Adds what the user picks in the files chooser; nothing on cancel.
    QCoro::Task<> browseForFiles();
    void setFilesChooser(ChooseFiles chooser) { chooseFiles_ = std::move(chooser); }
    // Always takes the drop.
    bool filesDropped(const QList<QUrl>& urls);
    // None while the survey of the current list is out.
    std::optional<qint64> totalBytes() const;
    // "Folder", or the extension in capitals ("File" without one), " · "
    // and the size; none while the survey is out.
    std::optional<QString> fileDetail(const QUrl& url) const;
    // Whether the survey found a folder there; false while it is out.
    bool isFolder(const QUrl& url) const { return survey_ && survey_->folders.contains(url); }
    // Blocking: what the sheet's survey does on the work pool.
    static Survey survey(const QList<QUrl>& files);

    int page() const { return page_; }
    void setPage(int page);

    // The nickname when there is one, else the advertised name.
    QString displayName(const QString& networkName) const;
    const std::optional<QString>& renaming() const { return renaming_; }
    const QString& aliasDraft() const { return aliasDraft_; }
    void setAliasDraft(const QString& text) { aliasDraft_ = text; }
    void startRenaming(const QString& networkName);
    void commitAlias(const QString& networkName);
    void cancelRenaming();
    // Removes the nickname: the computer shows its advertised name again.
    void useNetworkName(const QString& networkName);
    // "Rename…", and "Use Network Name" only while it has a nickname.
    void nearbyRowMenu(MenuModel& menu, const Nearby& computer);

    // The code field and its problem, shown under it.
    const QString& codeText() const { return codeText_; }
    void setCodeText(const QString& text);
    const std::optional<QString>& codeProblem() const { return codeProblem_; }
    // Joins the room of the typed code; the field empties once the centre
    // has started, else the problem says why not and the text stays.
    void submitCode();
    // The clipboard's text, trimmed, in place of the field's; no text on
    // the clipboard leaves the field.
    void pasteCode();
    // Reads the code of a chosen picture's first QR code on the work pool
    // and submits it as read; otherwise the problem names the file.
    QCoro::Task<> importQRPicture();

    // The relay card's field and whether the user opened it.
    const QString& relayText() const { return relayText_; }
    void setRelayText(const QString& text);
    bool editingRelay() const { return editingRelay_; }
    void editRelay();
    void saveRelayText();
    // Save is refused only for a text with more than spaces and tabs that
    // makes no relay address.
    bool canSaveRelay() const;
    // The relay card shows while there is no relay address or the user
    // opened it.
    bool showsRelayCard() const;

    // The folder for incoming files, through the prompter's folder chooser.
    QCoro::Task<> chooseSaveFolder();
    // Forgets every record of the peer's key and reads the list back, on
    // the work pool.
    QCoro::Task<> forgetPeer(DirectTransfer::TransferPeers::Saved peer);

    // Clears the clipboard and puts the text on it.
    static void copyToClipboard(const QString& text);

    // The answers to the centre's questions: the codes match; the offer is
    // taken into the centre's folder as it is at that moment.
    void confirmCodes();
    void acceptOffer();
    // Sends the files to whoever joins the room of a new code.
    void getCode();
    // After a result: back to the idle pages (nothing while a run is under
    // way), and the same then closing.
    void newTransfer();
    void closeFinished();
    // Shows what the finished receive brought in the pane the tool tab came
    // from, else the active one; which of the items are still there is
    // looked up on the work pool. The sheet stays.
    QCoro::Task<> showInPane();
    // The transfer log's lines in memory, joined by line feeds.
    static void copyDiagnostics();

    void sheetOpened();
    void sourcesChanged();
    void close();

    ToolDeckScaffold& deck() const { return *deck_; }
    PillSwitch& pageSwitch() const { return *switch_; }
    ThemeText& problemLabel() const { return *problem_; }
    TransferSendPage& sendPage() const { return *send_; }
    TransferReceivePage& receivePage() const { return *receive_; }
    ShareCodeView& shareView() const { return *share_; }
    DeckProgressCard& connectingCard() const { return *connecting_; }
    QWidget& idleContent() const { return *idle_; }
    TransferCompareView& compareView() const { return *compare_; }
    QWidget& compareCard() const { return *compareCard_; }
    TransferOfferView& offerView() const { return *offer_; }
    QWidget& offerCard() const { return *offerCard_; }
    TransferProgressCard& progressCard() const { return *progress_; }
    QWidget& progressHolder() const { return *progressCard_; }
    TransferDoneView& doneView() const { return *done_; }
    TransferFailedView& failedView() const { return *failed_; }
    TransferFooter& footer() const { return *footer_; }

Q_SIGNALS:
    void filesChanged();
    void pageChanged();
    // The survey of the current list answered.
    void surveyed();
    void renamingChanged();
    void codeChanged();
    void relayChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> surveyFiles();
    void followStage();
    void followPage();
    void followProblem();

    AppState& app_;
    DirectTransferCenter& center_;
    QPointer<ToolTab> tool_;
    QList<QUrl> files_;
    std::optional<Survey> survey_;
    quint64 surveys_ = 0;
    int page_ = 0;
    std::optional<QString> renaming_;
    QString aliasDraft_;
    ChooseFiles chooseFiles_;
    QString codeText_;
    std::optional<QString> codeProblem_;
    QString relayText_;
    bool editingRelay_ = false;

    ToolDeckScaffold* deck_;
    QWidget* idle_ = nullptr;
    PillSwitch* switch_ = nullptr;
    QWidget* problemRow_ = nullptr;
    ThemeText* problem_ = nullptr;
    TransferSendPage* send_ = nullptr;
    TransferReceivePage* receive_ = nullptr;
    ShareCodeView* share_ = nullptr;
    QWidget* connectingHolder_ = nullptr;
    DeckProgressCard* connecting_ = nullptr;
    QWidget* compareCard_ = nullptr;
    TransferCompareView* compare_ = nullptr;
    QWidget* offerCard_ = nullptr;
    TransferOfferView* offer_ = nullptr;
    QWidget* progressCard_ = nullptr;
    TransferProgressCard* progress_ = nullptr;
    TransferDoneView* done_ = nullptr;
    TransferFailedView* failed_ = nullptr;
    TransferFooter* footer_ = nullptr;
};

} // namespace tarnwick
