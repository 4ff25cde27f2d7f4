#pragma once

#include "ui/kit/SmallSwitch.h"

#include <QList>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;

namespace tarnwick {

class ConvertFileFacts;
class ConvertFileList;
class ConvertPill;
class ToolProgressBar;
class ConvertSheetModel;
class ConvertThumb;
class Disclosure;
class TabModel;
class ThemeText;

// A newer selection in the pane the tool came from, offered in its place.
struct ConvertSelectionOffer {
    QList<QUrl> files;
    QPointer<TabModel> from;

    // The offer a pane tab makes: its selected files in display order, when
    // there are some, their set differs from the tool's sources and no run
    // is going on; none for a tab that hosts a tool, or no tab.
    static std::optional<ConvertSelectionOffer> of(TabModel* paneTab, const QList<QUrl>& sources, bool running);
};

// What the convert view will convert: the first file's thumbnail, its name
// or the group's count, and a details line; beside them the offer of a
// newer pane selection ("Use selection (%lld)"), else "%lld selected" for
// two sources or more; under them the one file's progress while it
// converts, or, for two files or more, "Show files" / "Hide files" over
// the file list.
//
// Contract:
// - `offer` is asked at each refresh; taking it runs `take`.
// - Sizes come from `facts` (never read here); the details line is
//   ConvertViewText::sourceDetails.
// - Thumbnail 30 when narrow, else 36; the title takes 2 lines when
//   compact, the details 3 when narrow and 2 when compact (else 1 each),
//   both cut in the middle. Flags through the view environment.
// Main thread.
class ConvertSourceHeader : public QWidget {
    Q_OBJECT
public:
    using Offer = std::function<std::optional<ConvertSelectionOffer>()>;
    using Take = std::function<void(const ConvertSelectionOffer&)>;

    ConvertSourceHeader(ConvertSheetModel& model, const ConvertFileFacts& facts, SmallSwitch::Binding showFiles,
                        Offer offer, Take take, QWidget* parent = nullptr);

    void refresh();

    ConvertThumb* thumb() const { return thumb_; }
    ThemeText& title() const { return *title_; }
    ThemeText& details() const { return *details_; }
    // Shown as the offer (highlighted) or the count of sources, or hidden.
    ConvertPill& pill() const { return *pill_; }
    ToolProgressBar& bar() const { return *bar_; }
    Disclosure& disclosure() const { return *disclosure_; }
    // The open list; none while closed.
    ConvertFileList* fileList() const;

private:
    void restyle();

    ConvertSheetModel& model_;
    const ConvertFileFacts& facts_;
    Offer offer_;
    Take take_;
    std::optional<ConvertSelectionOffer> shownOffer_;
    QHBoxLayout* row_;
    ConvertThumb* thumb_ = nullptr;
    ThemeText* title_;
    ThemeText* details_;
    ConvertPill* pill_;
    ToolProgressBar* bar_;
    Disclosure* disclosure_;
};

} // namespace tarnwick
