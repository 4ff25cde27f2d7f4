#pragma once

#include "platform/store/Defaults.h"
#include "support/TempHome.h"
#include "ui/filelist/TableColumnMemory.h"
#include "ui/filelist/TableColumns.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QWidget>

#include <memory>

namespace tarnwick::test {

// A plain table in a window of its own, over a standard item model whose
// column titles are the list's, with the real standard Defaults of a
// temporary home. The table has no frame and no row header, so its width,
// its viewport's and the space for the columns are one number.
class PlainTableTest : public TempHomeTest {
protected:
    struct Column {
        QString title;
        int width;
        double minimum = 20;
        double maximum = 1000;
    };

    PlainTableTest()
    {
        table = new QTableView(&window);
        table->setFrameShape(QFrame::NoFrame);
        table->verticalHeader()->hide();
        table->setModel(&model);
        table->horizontalHeader()->setMinimumSectionSize(1);
    }

    // Replaces the model's columns; every column gets a few short rows.
    void columns(const QList<Column>& wanted)
    {
        model.clear();
        model.setColumnCount(int(wanted.size()));
        model.setRowCount(3);
        for (int column = 0; column < wanted.size(); ++column) {
            const Column& each = wanted[column];
            model.setHeaderData(column, Qt::Horizontal, each.title);
            model.setHeaderData(column, Qt::Horizontal, each.minimum, TableColumns::minimumWidthRole);
            model.setHeaderData(column, Qt::Horizontal, each.maximum, TableColumns::maximumWidthRole);
            for (int row = 0; row < 3; ++row)
                model.setItem(row, column, new QStandardItem(QStringLiteral("cell")));
            table->horizontalHeader()->resizeSection(column, each.width);
        }
    }

    // Shows the window with the table `width` pixels wide.
    void showAt(int width)
    {
        window.resize(std::max(width, 100) + 20, 300);
        table->setGeometry(0, 0, width, 280);
        window.show();
        settle();
    }

    std::unique_ptr<TableColumnMemory> remember(const QString& name, Defaults& defaults = Defaults::standard())
    {
        auto memory = std::make_unique<TableColumnMemory>(window, [this] { return table.data(); }, defaults);
        memory->setTableName(name);
        settle();
        return memory;
    }

    static void settle()
    {
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
    }

    int width(int column) const { return TableColumns::width(*table, column); }
    bool hidden(int column) const { return table->horizontalHeader()->isSectionHidden(column); }
    // Where the shown columns end.
    int columnsEnd() const { return table->horizontalHeader()->length(); }

    QWidget window;
    QStandardItemModel model;
    QPointer<QTableView> table;
};

} // namespace tarnwick::test
