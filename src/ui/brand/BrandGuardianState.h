#pragma once

#include "checks/brand/BrandGuide.h"
#include "checks/brand/BrandStore.h"
#include "checks/brand/LayoutReview.h"
#include "checks/brand/LayoutSample.h"
#include "checks/preflight/PreflightReport.h"
#include "core/fileops/ChoiceQuestion.h"
#include "core/fileops/FilesQuestion.h"
#include "core/jobs/CancelFlag.h"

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
//   layouts when the store has a current guide. An answer that comes after
//   a later finding (a reading that found the model, another probe asked
//   later) leaves `qwenReady` as that finding set it.
// - `saveGuide` writes the guide and reloads the list; a failed write
//   leaves the list and puts the failure's sentence in `notice`.
// - A state that goes away ends its run after the file under way; nothing
//   is written to it afterwards. It raises its stop flag, so a reading
//   under way reads no further page and asks the model nothing more.
// - Guide files: `dropOnGuideZone` takes pictures as logo files and asks
//   of PDFs whether they make a new brand or join the guide;
//   `takeGuideFiles` sorts chosen PDFs into guide parts (read into the
//   guide) and layouts (checked). What a file is, is found on the work
//   pool, never on the window's thread.
// - A reading (`startNewBrand`, `readGuide`) runs while `analyzing` holds
//   its line: mark colours, a card logo when the guide has no logo files,
//   then the model's analysis when the local server has the model, else
//   the text's guide with the editor open and a notice. Each end saves the
//   guide. While it runs the guide is locked: `editGuide` refuses the
//   card's edits (they would be overwritten by the result), the guide zone
//   refuses drops and a second reading is refused.
// Main thread.
class BrandGuardianState : public QObject {
    Q_OBJECT
public:
    static constexpr double kInitialTabHeight = 600;
    static constexpr double kInitialPaneWidth = 800;

    // What the view hosting the state knows: the layout files of the
    // current selection (the tool tab's sources or the active pane's
    // selected files, folders left out), the chooser of layout files, and
    // the question of several answers (the index of the button chosen,
    // the cancel button's when closed).
    struct Host {
        std::function<QList<QUrl>()> layouts = [] { return QList<QUrl>(); };
        std::function<QCoro::Task<QList<QUrl>>(FileOps::FilesQuestion)> chooseFiles;
        std::function<QCoro::Task<int>(FileOps::ChoiceQuestion)> askChoice;
    };

    BrandGuardianState(Host host, Defaults& defaults, BrandStore store,
                       BrandCheck::VisualReaders readers = defaultReaders(), QObject* parent = nullptr);
    ~BrandGuardianState() override;

    // The visual analysis the program's checks read pictures and videos with.
    static BrandCheck::VisualReaders defaultReaders();
    // A guide never saved, with a new id: "New brand" for a guide begun by
    // hand.
    static BrandGuide freshGuide(const QString& name);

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
    // A drop on a zone: the layouts zone checks (dropLayouts), the guide
    // zone takes the files (dropOnGuideZone) and then shows the guide page.
    void handleDrop(BrandDropZone zone, const QList<QUrl>& files);
    // Whether the guide was written.
    bool saveGuide();

    // Whether a reading runs (`analyzing` holds its line; follow
    // analyzingChanged): the card's fields are read-only meanwhile.
    bool reading() const { return analyzing_.has_value(); }
    // Whether the guide on the card is one of the saved guides (by id).
    bool guideIsSaved() const;
    // An edit of the card: the guide as the card changed it. Refused (false,
    // nothing changed) while a reading runs.
    bool editGuide(const BrandGuide& edited);

    // Reading PDFs into a guide. A new guide from the files (the first
    // file's text import, named by the files' guide name, their names as
    // its source), then read as below; the reports emptied, the editor
    // closed. False (nothing changed) for no files or while a reading runs.
    bool startNewBrand(const QList<QUrl>& files);
    // Reads the files into a copy of `into`, which replaces the guide on
    // the card when the reading ends. False (nothing changed) for no files
    // or while a reading runs.
    bool readGuide(const QList<QUrl>& files, const BrandGuide& into);
    // "Reading brand.pdf…", "Reading 3 documents…".
    static QString readingLine(const QList<QUrl>& files);

    // Guide files coming in. The chooser of PDFs (several, no folders),
    // its button and message localised; the chosen files sorted by name as
    // the file list sorts them; none when cancelled.
    QCoro::Task<QList<QUrl>> chooseGuideFiles(QString prompt, QString message);
    // "Import Brandbook…": the chosen PDFs start a new brand. Nothing while
    // a reading runs.
    QCoro::Task<> importBrandbook();
    // "Add Guide Part…": the chosen PDFs are sorted into guide parts and
    // layouts (takeGuideFiles). Nothing while a reading runs or for a guide
    // never saved.
    QCoro::Task<> addGuideParts();
    // Guide parts (BrandAnalyzer::looksLikeBrandGuide) are read into the
    // guide; layouts are checked against it, with a notice saying so (and
    // the review page when nothing was a guide part).
    QCoro::Task<> takeGuideFiles(QList<QUrl> files);
    // Whether the guide zone took the files: refused while a reading runs;
    // folders left out; pictures added as logo files; PDFs (sorted by name)
    // to the new-brand question, asked once the drop is over. Accepted
    // when there was a PDF or a picture.
    QCoro::Task<bool> dropOnGuideZone(QList<QUrl> files);
    // A new brand from the PDFs, or more of the guide: asked only when the
    // guide on the card is saved and the files' names do not tell
    // (BrandAnalyzer::isGuide).
    QCoro::Task<> askNewBrandOrPart(QList<QUrl> pdfs);
    // Copies the pictures among the files into the guide's folder as logo
    // files (off the window's thread), then saves the guide. A picture that
    // cannot be copied is skipped.
    QCoro::Task<> addLogoFiles(QList<QUrl> files);

    // Raised when the state goes: what still runs for it stops.
    const std::shared_ptr<CancelFlag>& stopFlag() const { return stop_; }
    // The reports' texts, one empty line between two.
    QString reportText() const;

    void revealFix(const QString& key);
    void openPreview(const QUrl& file);
    void closePreview();

    // The guide actions of the header's menu.
    //
    // `selectGuide` puts the guide on the card, makes it the store's
    // current one (the store's listeners told, even when it already was)
    // and empties the reports; the editor and the page stay as they are.
    void selectGuide(const BrandGuide& guide);
    // An unsaved guide "New brand" in the open editor on the guide page;
    // the store is not touched.
    void newBrand();
    // "Done Editing" saves the guide (a failure in `notice`) and closes
    // the editor, "Edit Guide" opens it; the guide page either way.
    void toggleEditing();
    // Whether the open editor holds edits the saved guide lacks (its save
    // time aside); for a guide never saved, anything beyond the blank "New
    // brand". A closed editor holds none.
    bool hasUnsavedEdits() const;
    // Before the guide on the card is replaced: with unsaved edits, asks
    // "Save changes to “Acme”?" (Save, Don't Save, Cancel). Whether to go
    // on: Save goes on once the guide is written (a failed write stays),
    // Don't Save goes on, Cancel and a question already open stay.
    QCoro::Task<bool> leaveEdits();
    // The menu's choices that replace the guide on the card, each after
    // leaveEdits: another saved guide (as stored after a Save of the
    // same guide), a new brand, a brand book to import.
    QCoro::Task<> chooseGuide(BrandGuide guide);
    QCoro::Task<> chooseNewBrand();
    QCoro::Task<> chooseBrandbook();

    // The editor's colour entry: the first colour `newColor` names
    // (typedColour), named "Colour 4" (the place it takes) when the search
    // gave it no name, appended to the guide, and the entry emptied. A text
    // naming no colour, or a colour of a hex the guide already has, changes
    // nothing, the entry included, as does a reading under way. Whether it
    // was added.
    bool addColor();
    // Takes out every colour of exactly this hex text. These edits, like
    // all of the card's, are refused while a reading runs (editGuide).
    void removeColor(const BrandGuide::Color& color);
    // The editor's font entry: `newFont` trimmed of spaces and tabs is
    // appended to the guide's fonts as typed (a family listed twice stays
    // twice) and the entry emptied; a blank entry changes nothing. Whether
    // it was added.
    bool addFont();
    // The guide without font families.
    void clearFonts();
    // The editor's legal line entry, as the font entry: `newLegal` trimmed
    // and appended, a copy of a line already listed included.
    bool addLegalLine();
    // Takes out every legal line equal to `line`.
    void removeLegalLine(const QString& line);
    // The guide's ΔE limit, as the editor's slider sets it.
    void setColorTolerance(double tolerance);
    // The logo files and the least logo width.
    //
    // Takes every entry of exactly this name (with its extension) out of the
    // guide's logo files and saves the guide at once, editor open or not;
    // the image file stays in the guide's folder. When the save fails the
    // guide keeps the name (the card goes on showing the logo) and the
    // failure's sentence is in `notice`. Whether it was removed and saved;
    // refused while a reading runs, like every edit of the card.
    bool removeLogo(const QString& name);
    // The least logo width in pixels, none for no limit; saved with the
    // editor's other edits.
    void setMinLogoWidth(std::optional<qint64> pixels);
    // The first colour the brand import's search finds in a typed text,
    // named by the search: the text trimmed of spaces and tabs, and read as
    // a hex when, without its "#"s, it is six hex digits ("f40009"). A
    // Pantone name alone is no colour. None when nothing is found.
    static std::optional<BrandGuide::Color> typedColour(const QString& typed);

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
    quint64 beginReading(const QList<QUrl>& files);
    void applyProgress(quint64 reading, const QString& line);
    static QCoro::Task<> newBrandTask(QPointer<BrandGuardianState> state, QList<QUrl> files, quint64 reading);
    static QCoro::Task<> readingTask(QPointer<BrandGuardianState> state, QList<QUrl> files, BrandGuide guide,
                                     quint64 reading);
    QCoro::Task<> dropOnGuide(QList<QUrl> files);

    void setGuides(const QList<BrandGuide>& guides);
    void setRunning(bool running);
    void setChecking(const QString& text);
    void setLastChecked(const QList<QUrl>& files);
    void setPreviewURL(const std::optional<QUrl>& file);

    Host host_;
    Defaults& defaults_;
    std::shared_ptr<const BrandStore> store_;
    BrandCheck::VisualReaders readers_;
    std::shared_ptr<CancelFlag> stop_ = std::make_shared<CancelFlag>();
    // Which reading the progress lines belong to: a line arriving after its
    // reading ended changes nothing.
    quint64 readings_ = 0;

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
    // Each probe and each direct finding takes the next number; `qwenReady`
    // holds the finding of `qwenFoundBy_`, so a probe asked earlier never
    // overrides it with a stale answer.
    quint64 qwenAsked_ = 0;
    quint64 qwenFoundBy_ = 0;
    bool showTints_ = false;
    std::optional<BrandDropZone> dropZone_;
    double tabHeight_ = kInitialTabHeight;
    int page_ = 0;
    double paneWidth_ = kInitialPaneWidth;
    QList<QUrl> lastChecked_;
    QSet<QString> openFix_;
    std::optional<QUrl> previewURL_;
    // The unsaved-edits question is open.
    bool askingToSave_ = false;
};

} // namespace tarnwick
