// The custom fields editor over a folder with a list of its own, to be
// looked at under Xvfb: "sheet" shows the sheet, "page" the tool tab's page
// (add the width in points, such as "page 469"). Add "dark" (or "light")
// for the appearance and a path ending in ".png" to save a picture of the
// window and quit.
#include "core/files/FieldSchema.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "core/theme/AppearanceMode.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "state/AppState.h"
#include "state/tools/ToolTabs.h"
#include "ui/fields/FieldsSheet.h"
#include "ui/fields/FieldsSheetModel.h"
#include "ui/theme/ApplyAppearance.h"
#include "ui/tools/ToolTabView.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

using namespace tarnwick;
using namespace Qt::StringLiterals;

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool page = arguments.contains(u"page"_s);
    int width = 800;
    QString picture;
    for (const QString& argument : arguments) {
        if (argument.toInt() > 0)
            width = argument.toInt();
        if (argument.endsWith(u".png"_s))
            picture = argument;
    }
    Theme::applyAppearance(arguments.contains(u"dark"_s) ? AppearanceMode::dark : AppearanceMode::light);

    QTemporaryDir temporary;
    const QString folder = temporary.filePath(u"Clients/Northwind Traders — Spring Campaign 2025"_s);
    QDir().mkpath(folder);
    FieldSchema::write({{u"c1a2b3d4"_s, u"Client"_s, FieldDefinition::Kind::text, {}, 120},
                        {u"s5e6f7a8"_s, u"Stage"_s, FieldDefinition::Kind::choice,
                         {{u"Draft"_s, 0}, {u"Review"_s, 1}, {u"Approved"_s, 2}}, 120}},
                       fileURL(folder));
    Defaults defaults(temporary.filePath(u"defaults.json"_s));
    AppState state(Clock::system(), defaults);
    state.pane(PaneSide::left).activeTab()->navigate(fileURL(folder));

    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    FieldsSheet* sheet = nullptr;
    if (page) {
        window.setWindowTitle(u"Custom fields page"_s);
        state.toolTabs().openToolTab(ToolTab::Kind::fields, QList<QUrl>{}, PaneSide::left);
        auto* view = new ToolTabView(state, *state.pane(PaneSide::left).activeTab());
        column->addWidget(view);
        window.resize(width, 900);
        sheet = qobject_cast<FieldsSheet*>(view->body());
    } else {
        window.setWindowTitle(u"Custom fields"_s);
        sheet = new FieldsSheet(state, nullptr);
        column->addWidget(sheet);
    }
    window.show();
    if (!picture.isEmpty()) {
        QTimer::singleShot(2200, [&] {
            window.grab().save(picture);
            QCoreApplication::quit();
        });
    }
    return QApplication::exec();
}
