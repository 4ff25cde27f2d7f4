#pragma once

#include "core/files/FieldSchema.h"
#include "core/files/FieldValues.h"
#include "platform/threads/WorkPool.h"
#include "ui/PaneFixture.h"
#include "ui/fileviews/FileTableModel.h"
#include "ui/fileviews/FileTableView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>
#include <QTest>
#include <QThreadPool>

namespace tarnwick::test {

// A real folder of a job with a field list of two text fields and a choice
// field, shown in the left pane's declarative file table in a window,
// offscreen: the parent row, the folders Docs and Deck.rtfd (a package),
// then a-brief.txt, b-cover.png, c-notes.txt.
class FileTableTest : public PaneWidgetTest {
protected:
    void SetUp() override
    {
        temp.file("Work/" + QString(FieldSchema::kFileName),
                  R"({"fields": [{"id": "client", "name": "Client", "width": 110},)"
                  R"( {"id": "note", "name": "Note"},)"
                  R"( {"id": "state", "name": "State", "kind": "choice", "choices": [)"
                  R"({"name": "Done", "color": 13}, {"name": "Late", "color": -3}]}]})");
        temp.folder("Work/Docs");
        temp.folder("Work/Deck.rtfd");
        for (const char* name : {"a-brief.txt", "b-cover.png", "c-notes.txt"})
            temp.file(QStringLiteral("Work/") + name, "x");
        temp.file("Elsewhere/loose.txt", "loose");
        view = new FileTableView(state(), PaneSide::left, FileTableKind::files, &window);
        view->setGeometry(0, 0, 900, 500);
        showWindow(900, 500);
        state().setActiveSide(PaneSide::left);
        shown("Work");
    }

    // Lists the folder in the left tab, shows it and waits for its fields.
    TabModel& shown(const QString& folder)
    {
        TabModel& listed = list(PaneSide::left, folder);
        view->setTab(&listed, 16);
        settleFields();
        return listed;
    }

    static void settleFields()
    {
        workPool().waitForDone();
        settle();
    }

    TabModel& tab() { return *state().left().activeTab(); }
    QTableView& table() const { return view->table(); }
    FileTableModel& model() const { return view->model(); }

    int row(const QString& name) const
    {
        const std::optional<int> found = view->rowOf(url("Work/" + name));
        if (name == "..")
            return 0;
        EXPECT_TRUE(found) << name.toStdString();
        return found.value_or(-1);
    }
    int column(const QString& title) const
    {
        for (int at = 0; at < model().columnCount(); ++at) {
            if (model().headerData(at, Qt::Horizontal, Qt::DisplayRole).toString() == title)
                return at;
        }
        ADD_FAILURE() << "no column " << title.toStdString();
        return -1;
    }
    QString text(const QString& name, const QString& title, int role = Qt::DisplayRole) const
    {
        return model().data(model().index(row(name), column(title)), role).toString();
    }
    QPoint centre(const QString& name, const QString& title) const
    {
        return table().visualRect(model().index(row(name), column(title))).center();
    }
    void click(const QString& name, const QString& title, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(table().viewport(), Qt::LeftButton, modifiers, centre(name, title));
        settle();
    }
    void doubleClick(const QString& name)
    {
        QTest::mouseDClick(table().viewport(), Qt::LeftButton, {}, centre(name, "Name"));
        settle();
    }
    // A key pressed on the table; true when the table took it.
    bool key(int code, Qt::KeyboardModifiers modifiers = {}, const QString& text = {})
    {
        QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
        QApplication::sendEvent(&table(), &press);
        settle();
        return press.isAccepted();
    }

    FileTableView* view = nullptr;
};

} // namespace tarnwick::test
