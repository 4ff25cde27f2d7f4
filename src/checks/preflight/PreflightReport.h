#pragma once

#include "checks/preflight/PreflightKind.h"

#include <QList>
#include <QString>
#include <QUrl>

// The result of checking one file, as far as the agent's run and its card
// read it: the verdict of each measured item, the worst of them and the
// verdict line. Plain values; any thread.
namespace tarnwick::Preflight {

// How an item fares, from best to worst; the order is what `worst` means.
enum class Status { pass, info, warn, fail };

// One measured property of the file and its verdict.
struct Item {
    QString code;     // the check's stable name
    QString name;     // what is measured, for the reader
    QString value;    // what was found
    Status status = Status::pass;
    QString expected; // what the profile asks for
    QString fix;      // how to put it right; empty when nothing is to fix
    QString note;

    friend bool operator==(const Item&, const Item&) = default;
};

struct Report {
    QUrl url;
    Kind kind = Kind::image;
    QString profileName;
    QList<Item> items;

    // The worst status among the items; pass for a report without items.
    Status overallStatus() const;
    qsizetype warnCount() const;
    qsizetype failCount() const;
    // The one-line verdict: "PASS" (pass or info), "PASS with 2 warnings",
    // "FAIL (1 error)"; a failing report counts only its failing items.
    // The count phrase is localised, the words around it are not.
    QString summary() const;

    friend bool operator==(const Report&, const Report&) = default;
};

} // namespace tarnwick::Preflight
