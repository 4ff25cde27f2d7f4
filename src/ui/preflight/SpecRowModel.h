#pragma once

#include "checks/preflight/PreflightReport.h"
#include "checks/specs/SpecCheckResult.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include <optional>

namespace tarnwick {

// The rows of a spec check's result as the panel's row list shows them:
// per row its verdict, name, note, detail line and problem lines, worked
// out once when the result is shown, and whether it is opened (its name
// is the opened one, so rows of one name are opened together).
//
// Contract: `show` resets the model; `setSelected` announces only the
// rows whose opened state flips. Main thread.
class SpecRowModel : public QAbstractListModel {
    Q_OBJECT
public:
    struct Row {
        QString id;        // the row's name, which opens it
        QString name;
        QString note;      // the sheet's status or note cell
        QString detail;    // SpecPanelTexts::detailLine
        QString problems;  // SpecPanelTexts::problemsText
        Preflight::Status status = Preflight::Status::pass;
        bool missing = false;
        bool hasReport = false;
    };

    explicit SpecRowModel(QObject* parent = nullptr);

    void show(const QList<SpecCheck::RowResult>& rows, const std::optional<QString>& selected);
    void setSelected(const std::optional<QString>& selected);

    const Row& row(int at) const { return rows_.at(at); }
    bool isSelected(int at) const { return selected_ && rows_.at(at).id == *selected_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<Row> rows_;
    std::optional<QString> selected_;
};

} // namespace tarnwick
