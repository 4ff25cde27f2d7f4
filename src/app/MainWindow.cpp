#include "app/MainWindow.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "platform/text/Localization.h"
#include "ui/panes/PaneSplit.h"

namespace tarnwick {

MainWindow::MainWindow(AppState& state, QWidget* parent)
    : QMainWindow(parent), state_(state), panes_(new PaneSplit(state, this))
{
    setWindowTitle(localized(QStringLiteral("Tarnwick")));
    setCentralWidget(panes_);
    panes_->setMinimumSize(kMinimumContent);
    resize(kDefaultSize);
    applyTheme();
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, [this] { applyTheme(); });
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { applyTheme(); });
    state_.setPrompter(&prompter_);
}

MainWindow::~MainWindow()
{
    // The state outlives the window and must not ask through its dialogs.
    state_.setPrompter(nullptr);
}

void MainWindow::applyTheme()
{
    setFont(Typography::font(13));
    QPalette tinted = palette();
    tinted.setColor(QPalette::Highlight, Theme::accent());
    tinted.setColor(QPalette::HighlightedText, rgbColor(Theme::onAccentRGB()));
    setPalette(tinted);
}

} // namespace tarnwick
