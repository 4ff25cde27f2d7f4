#pragma once

#include "checks/brand/BrandGuide.h"
#include "checks/brand/BrandStore.h"
#include "checks/brand/LayoutReview.h"
#include "checks/brand/LayoutSample.h"
#include "checks/preflight/PreflightReport.h"
#include "core/fileops/FilesQuestion.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {

class Defaults;

// The two places files can be dropped on the brand guardian.
enum class BrandDropZone { guide, layouts };

// The one state of the brand guardian, shown as the window's sheet or in a
// tool tab: the saved guides and the guide being worked on, the reports of
// the latest check run and its progress, the editor's entry texts, the
// reading line, the notice, whether the local model is ready, the page,
// the drop zone under the pointer, the widths the views measured, the
// files of the latest run, the opened fixes and the layout being
// previewed. Every field has its own change signal, emitted only when a
// write changes it.
//
// Contract:
// - Made with the store's guides and its current guide, or an unsaved
//   guide "New brand" with a new id when the store has none.
// - `checkLayouts` takes the given files, or the host's layouts, and
//   refuses (false, nothing changed) an empty list and any run asked for
//   while one runs: overlapping runs would each flip `running` and write
//   their own reports. A run checks a copy of the guide one file after the
//   other (BrandCheck::check, its measuring on the work pool), with the
//   model's review only when `qwenReady` was true when it started, and
//   sets `reports` to the run's own list after every file. `checking`
//   names the file ("2 of 5: poster.pdf" for several).
// - `probe` asks the configured local model server whether it answers and
//   holds the vision model, sets `qwenReady`, then checks the host's
//   layouts when the store has a current guide.
// - `saveGuide` writes the guide and reloads the list; a failed write
//   leaves the list and puts the failure's sentence in `notice`.
// - A state that goes away ends its run after the file under way; nothing
//   is written to it afterwards.
// Main thread.
class BrandGuardianState : public QObject {
    Q_OBJECT
public:
    static constexpr double kInitialTabHeight = 600;
    static constexpr double kInitialPaneWidth = 800;

    // What the view hosting the state knows: the layout files of the
    // current selection (the tool tab's sources or the active pane's
    // selected files, folders left out), the chooser of layout files, and
    // what a drop on the guide zone does (true when it took the files).
    struct Host {
        std::function<QList<QUrl>()> layouts = [] { return QList<QUrl>(); };
        std::function<QCoro::Task<QList<QUrl>>(FileOps::FilesQuestion)> chooseFiles;
        std::function<bool(const QList<QUrl>&)> dropOnGuide = [](const QList<QUrl>&) { return false; };
    };

    BrandGuardianState(Host host, Defaults& defaults, BrandStore store,
                       BrandCheck::VisualReaders readers = defaultReaders(), QObject* parent = nullptr);
    ~BrandGuardianState() override;

    // The visual analysis the program's checks read pictures and videos with.
    static BrandCheck::VisualReaders defaultReaders();

    const QList<BrandGuide>& guides() const { return guides_; }
    const BrandGuide& guide() const { return guide_; }
    const QList<Preflight::Report>& reports() const { return reports_; }
    bool running() const { return running_; }
    const QString& checking() const { return checking_; }
    bool editing() const { return editing_; }
    const QString& newColor() const { return newColor_; }
    const QString& newFont() const { return newFont_; }
    const QString& newLegal() const { return newLegal_; }
    const std::optional<QString>& analyzing() const { return analyzing_; }
    const std::optional<QString>& notice() const { return notice_; }
    bool qwenReady() const { return qwenReady_; }
    bool showTints() const { return showTints_; }
    const std::optional<BrandDropZone>& dropZone() const { return dropZone_; }
    double tabHeight() const { return tabHeight_; }
    int page() const { return page_; }
    double paneWidth() const { return paneWidth_; }
    const QList<QUrl>& lastChecked() const { return lastChecked_; }
    const QSet<QString>& openFix() const { return openFix_; }
    const std::optional<QUrl>& previewURL() const { return previewURL_; }

    const BrandStore& store() const { return *store_; }

    // Whether the guide holds colours, fonts, legal lines or logo files to
    // check against.
    bool canCheck() const;
    // The host's layout files now.
    QList<QUrl> currentLayouts() const;
    // The items of a status over all reports.
    qsizetype count(Preflight::Status status) const;

    // The first appearance: with no current guide in the store the editor
    // opens on the guide page; then the probe.
    void appear();
    QCoro::Task<> probe();
    // Whether a run started.
    bool checkLayouts(std::optional<QList<QUrl>> files = std::nullopt);
    // The files of the latest run again, else the host's layouts.
    bool checkAgain();
    // The chooser of layouts, then a run of what it gave.
    QCoro::Task<> chooseLayoutsToCheck();
    // Dropped layouts without folders, checked when the guide has something
    // to check against and neither a run nor a reading goes on; the page
    // stays. Whether a run started.
    QCoro::Task<bool> dropLayouts(QList<QUrl> files);
    void handleDrop(BrandDropZone zone, const QList<QUrl>& files);
    void saveGuide();
    // The reports' texts, one empty line between two.
    QString reportText() const;

    void revealFix(const QString& key);
    void openPreview(const QUrl& file);
    void closePreview();

    void setGuide(const BrandGuide& guide);
    void setReports(const QList<Preflight::Report>& reports);
    void setEditing(bool editing);
    void setNewColor(const QString& text);
    void setNewFont(const QString& text);
    void setNewLegal(const QString& text);
    void setAnalyzing(const std::optional<QString>& line);
    void setNotice(const std::optional<QString>& notice);
    void setQwenReady(bool ready);
    void setShowTints(bool show);
    void setDropZone(const std::optional<BrandDropZone>& zone);
    void setTabHeight(double height);
    void setPage(int page);
    void setPaneWidth(double width);

    // The key of a finding in `openFix`: the file's path, the code and the
    // name, run together.
    static QString findingKey(const Preflight::Report& report, const Preflight::Item& item);
    // "poster.pdf" for a run of one file, else "2 of 5: poster.pdf".
    static QString progressText(qsizetype position, qsizetype total, const QUrl& file);

Q_SIGNALS:
    void guidesChanged();
    void guideChanged();
    void reportsChanged();
    void runningChanged();
    void checkingChanged();
    void editingChanged();
    void newColorChanged();
    void newFontChanged();
    void newLegalChanged();
    void analyzingChanged();
    void noticeChanged();
    void qwenReadyChanged();
    void showTintsChanged();
    void dropZoneChanged();
    void tabHeightChanged();
    void pageChanged();
    void paneWidthChanged();
    void lastCheckedChanged();
    void openFixChanged();
    void previewURLChanged();

private:
    static QCoro::Task<> run(QPointer<BrandGuardianState> state, QList<QUrl> files, BrandGuide guide,
                             std::shared_ptr<const BrandStore> store, BrandCheck::VisualReaders readers,
                             BrandCheck::ReviewAsk ask);
    BrandCheck::ReviewAsk reviewAsk() const;
    QString modelName() const;

    void setGuides(const QList<BrandGuide>& guides);
    void setRunning(bool running);
    void setChecking(const QString& text);
    void setLastChecked(const QList<QUrl>& files);
    void setPreviewURL(const std::optional<QUrl>& file);

    Host host_;
    Defaults& defaults_;
    std::shared_ptr<const BrandStore> store_;
    BrandCheck::VisualReaders readers_;

    QList<BrandGuide> guides_;
    BrandGuide guide_;
    QList<Preflight::Report> reports_;
    bool running_ = false;
    QString checking_;
    bool editing_ = false;
    QString newColor_;
    QString newFont_;
    QString newLegal_;
    std::optional<QString> analyzing_;
    std::optional<QString> notice_;
    bool qwenReady_ = false;
    bool showTints_ = false;
    std::optional<BrandDropZone> dropZone_;
    double tabHeight_ = kInitialTabHeight;
    int page_ = 0;
    double paneWidth_ = kInitialPaneWidth;
    QList<QUrl> lastChecked_;
    QSet<QString> openFix_;
    std::optional<QUrl> previewURL_;
};

} // namespace tarnwick
