/*
 * Builds the font manager's split of sidebar, middle and information column, and keeps it in step
 * with the view state, the library and the theme. The view state is made before the views that
 * read it, and the views are told of changes through signals. Those signals carry no decision of
 * their own: showContent, showInfo and showLook each read the current state afresh, so they may
 * run repeatedly and in any order once the views exist. The first showing sets the column widths
 * and then lets the state start its work.
 */
#include "ui/fonts/FontManagerWindow.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "fonts/library/FontLibrary.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "ui/fonts/FamilyInfoColumn.h"
#include "ui/fonts/FamilyActions.h"
#include "ui/fonts/FontCompareView.h"
#include "ui/fonts/FontFamilyGrid.h"
#include "ui/fonts/FontFamilyList.h"
#include "ui/fonts/FontManagerState.h"
#include "ui/fonts/FontSidebar.h"
#include "ui/fonts/FontToolbar.h"
#include "ui/fonts/GoogleFamilyActions.h"
#include "ui/fonts/GoogleFontsSection.h"
#include "ui/kit/FirstAppear.h"
#include "ui/kit/ThemeDivider.h"
#include "ui/kit/ToolEmptyState.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnwick {
namespace {

// A plain child widget paints its Window colour only with auto-fill on, so both are set. The
// palette starts as the widget's own, which leaves its other roles as they were.
void fill(QWidget& widget, const QColor& color)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, color);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

} // namespace

// Members are initialised in the header's order, whatever the order here. googleActions_ is built
// from *actions_, so actions_ must stay declared above it.
FontManagerWindow::FontManagerWindow(AppState& app, FontLibrary& library, GoogleFonts& google, QWidget* parent)
    : QWidget(parent)
    , state_(new FontManagerState(library, google, this))
    , split_(new QSplitter(Qt::Horizontal, this))
    , sidebar_(new QScrollArea(split_))
    , rows_(new FontSidebar(*state_, app, sidebar_))
    , actions_(std::make_unique<FamilyActions>(*state_, app))
    , googleActions_(std::make_unique<GoogleFamilyActions>(*actions_))
{
    auto* whole = new QHBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(split_);
    split_->setChildrenCollapsible(false);
    split_->setHandleWidth(1);

    sidebar_->setFrameShape(QFrame::NoFrame);
    sidebar_->setWidgetResizable(true);
    sidebar_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sidebar_->setMinimumWidth(kSidebarLeast);
    sidebar_->setMaximumWidth(kSidebarMost);
    sidebar_->setWidget(rows_);
    split_->addWidget(sidebar_);
    split_->addWidget(makeMiddle(app));
    info_ = new FamilyInfoColumn(*actions_, split_);
    split_->addWidget(info_);
    // The indexes follow the order of the addWidget calls: 0 sidebar, 1 middle, 2 information
    // column. Width the window gains goes to the middle.
    split_->setStretchFactor(0, 0);
    split_->setStretchFactor(1, 1);
    split_->setStretchFactor(2, 0);

    connect(state_, &FontManagerState::modeChanged, this, [this] { showContent(); });
    connect(state_, &FontManagerState::sectionChanged, this, [this] { showContent(); });
    connect(&library, &FontLibrary::familiesChanged, this, [this] { showContent(); });
    connect(&library, &FontLibrary::stateChanged, this, [this] { showContent(); });
    connect(state_, &FontManagerState::selectedChanged, this, [this] { showInfo(); });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { showLook(); });
    // The signals report only later changes, so the starting state is applied by hand. This needs
    // contents_ and info_, which are set above.
    showContent();
    showInfo();
    showLook();
    // Waits for the first showing, since width() is not the laid-out width before it. At 1200 the
    // middle asks for max(480, 940) = 940, at 600 for 480, and the splitter fits the sum to its
    // room.
    onFirstAppear(*this, [this] {
        // The sidebar at its ideal width once there is a width to share.
        split_->setSizes({kSidebarIdeal, std::max(kMiddleLeast, width() - kSidebarIdeal), FamilyInfoColumn::kWidth});
        state_->appeared();
    });
}

// Left to the QWidget destructor, the views would go after the unique_ptr members, and after
// state_, which is an older child than split_. Deleting split_ here also takes it off the child
// list, so it is not deleted twice.
FontManagerWindow::~FontManagerWindow()
{
    // The views go while the state and the actions they use are still there.
    delete split_;
}

QWidget* FontManagerWindow::makeMiddle(AppState& app)
{
    // No fixed least width: beside the sidebar and the information column
    // in a default window the middle has less than its ideal, and then its
    // toolbar's least width (its rows rearranged) is what it must keep.
    auto* middle = new QWidget(split_);
    auto* column = new QVBoxLayout(middle);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    toolbar_ = new FontToolbar(*state_, app.bars(), middle);
    column->addWidget(toolbar_);
    column->addWidget(new ThemeDivider(Qt::Horizontal, middle));
    contents_ = new QStackedWidget(middle);
    compare_ = new FontCompareView(*state_, contents_);
    list_ = new FontFamilyList(*actions_, contents_);
    grid_ = new FontFamilyGrid(*actions_, contents_);
    google_ = new GoogleFontsSection(*googleActions_, contents_);
    empty_ = new ToolEmptyState(
        QStringLiteral("textformat"), localized(QStringLiteral("No font folders yet")),
        localized(QStringLiteral("Add a folder with fonts (Add in the left column). Fonts stay in place; activation "
                                 "links them for you, across logins, and other programs see them after their own "
                                 "font rescan.")),
        contents_);
    // The stack can switch only to pages it holds, so a page that showContent may choose has to be
    // added here.
    contents_->addWidget(compare_);
    contents_->addWidget(list_);
    contents_->addWidget(grid_);
    contents_->addWidget(google_);
    contents_->addWidget(empty_);
    column->addWidget(contents_, 1);
    return middle;
}

QWidget* FontManagerWindow::content() const { return contents_->currentWidget(); }

// The order of the cases decides. Compare mode wins over the section, and the Google section wins
// over list or grid mode and over an empty library. A library with families but no folder still
// gets the list or grid.
void FontManagerWindow::showContent()
{
    const FontLibrary& library = state_->library();
    if (state_->mode() == FontManagerState::Mode::compare)
        contents_->setCurrentWidget(compare_);
    else if (state_->section().kind == FontLibrarySection::Kind::google)
        contents_->setCurrentWidget(google_);
    else if (!library.state().folders.isEmpty() || !library.families().isEmpty())
        contents_->setCurrentWidget(state_->mode() == FontManagerState::Mode::grid ? static_cast<QWidget*>(grid_)
                                                                                    : list_);
    else
        contents_->setCurrentWidget(empty_);
}

void FontManagerWindow::showInfo() { info_->setVisible(state_->showInfo() && state_->selected().has_value()); }

// The palettes hold resolved colours, which do not follow the theme, so this runs again at each
// theme change. The sidebar's colour goes on the viewport, the part of a scroll area that lies
// behind its content.
void FontManagerWindow::showLook()
{
    fill(*this, Theme::base().resolve());
    fill(*sidebar_->viewport(), Theme::sidebar().resolve());
    fill(*empty_, Theme::pane().resolve());
}

} // namespace tarnwick
