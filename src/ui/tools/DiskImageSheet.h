#pragma once

#include "actions/diskimages/DiskImageMaking.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QGridLayout;
class QLineEdit;

namespace tarnwick {

class AdaptiveChoice;
class AppState;
class DeckField;
class DeckMainButton;
class DeckOptionCard;
class DeckSecondaryButton;
class DeckSourceCard;
class TabModel;
class ThemeText;
class ToolDeckScaffold;
class ToolTab;
class ToolTabJob;

// Packs the files a tool works on into one disk image in the folder of a
// pane tab: a small form of fixed width as a sheet (no tool), a deck page
// in a tool tab.
//
// Contract:
// - Sources are toolSources, the destination tab the tool's source tab
//   while it lives, else the active pane's active tab; both are looked up
//   at each use. The name is DiskImage::defaultName of the sources, set
//   once, on the first appearance.
// - Create is possible while nothing runs, the name is not empty (spaces
//   are a name) and there is a source. `create` does nothing at all when
//   the destination tab is no plain local folder; otherwise it runs
//   DiskImage::make with the name, the format and the sources as they are
//   then on the work pool. Nothing cancels it: a closed view's job still
//   selects the image in the destination tab (if that tab lives) and
//   lists it again. Success closes the view (SheetDismissKey); a failure
//   shows its sentence and keeps everything as it was.
// - In a tool tab the running job marks the tab busy; the head reads
//   "CREATING" (signal orange) while running, "FAILED" (danger) after a
//   failure until the next Create.
// Main thread.
class DiskImageSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSheetWidth = 480;
    static constexpr double kInitialPaneWidth = 800;

    // `tool` writes the images; the real xorriso unless a test says.
    DiskImageSheet(AppState& app, ToolTab* tool, QString imageTool = DiskImage::kTool, QWidget* parent = nullptr);

    const QString& name() const { return name_; }
    void setName(const QString& name);
    DiskImage::Format format() const { return format_; }
    void setFormat(DiskImage::Format format);
    bool running() const { return running_; }
    const std::optional<QString>& error() const { return error_; }
    double paneWidth() const { return paneWidth_; }

    QList<QUrl> sources() const;
    TabModel* destinationTab() const;
    bool canCreate() const;
    // "From Holiday.mov · Holiday Photos": the tool page head's subtitle.
    QString deckSubtitle() const;
    // "From Holiday.mov", "From 3 items".
    QString sourceLine() const;
    static QString cardTitle(DiskImage::Format format);
    static QString cardLine(DiskImage::Format format);
    static QString cardSymbol(DiskImage::Format format);

    void create();

    // Sheet form (none in a tool tab).
    ThemeText* sourceText() const { return sourceText_; }
    QLineEdit* nameField() const { return nameField_; }
    AdaptiveChoice* formatChoice() const { return formatChoice_; }
    QAbstractButton* createButton() const { return createButton_; }
    QAbstractButton* cancelButton() const { return cancelButton_; }
    // Tool page (none as a sheet).
    ToolDeckScaffold* scaffold() const { return scaffold_; }
    DeckSourceCard* sourceCard() const { return sourceCard_; }
    DeckField* nameDeckField() const { return nameDeckField_; }
    const QList<DeckOptionCard*>& formatCards() const { return formatCards_; }
    QGridLayout* formatGrid() const { return formatGrid_; }
    ThemeText* footerText() const { return footerText_; }
    DeckSecondaryButton* footerCancel() const { return footerCancel_; }
    DeckMainButton* mainButton() const { return mainButton_; }
    // Both.
    ThemeText& errorText() const { return *errorText_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    static QCoro::Task<> making(QPointer<DiskImageSheet> self, QPointer<TabModel> tab, DiskImage::Request request,
                                DiskImage::Format format, QString tool);
    void finish(const std::optional<QString>& failure);
    void buildSheet();
    void buildPage();
    QWidget* errorRow(double size);
    void placeFormatCards();
    void follow();
    void dismiss();

    AppState& app_;
    QPointer<ToolTab> tool_;
    QString imageTool_;
    QString name_;
    DiskImage::Format format_ = DiskImage::Format::compressed;
    bool running_ = false;
    std::optional<QString> error_;
    double paneWidth_ = kInitialPaneWidth;
    QList<QUrl> shownSources_;
    ToolTabJob* tabJob_;

    ThemeText* sourceText_ = nullptr;
    QLineEdit* nameField_ = nullptr;
    AdaptiveChoice* formatChoice_ = nullptr;
    QAbstractButton* createButton_ = nullptr;
    QAbstractButton* cancelButton_ = nullptr;
    ToolDeckScaffold* scaffold_ = nullptr;
    QWidget* sourceHolder_ = nullptr;
    DeckSourceCard* sourceCard_ = nullptr;
    DeckField* nameDeckField_ = nullptr;
    QList<DeckOptionCard*> formatCards_;
    QGridLayout* formatGrid_ = nullptr;
    QWidget* working_ = nullptr;
    ThemeText* workingText_ = nullptr;
    QWidget* idle_ = nullptr;
    ThemeText* footerText_ = nullptr;
    DeckSecondaryButton* footerCancel_ = nullptr;
    DeckMainButton* mainButton_ = nullptr;
    QWidget* errorRow_ = nullptr;
    ThemeText* errorText_ = nullptr;
};

} // namespace tarnwick
