#pragma once

#include "core/listing/DisplayRows.h"
#include "core/panes/TabModel.h"

#include <QList>
#include <QUrl>

namespace tarnwick {

// What the user's current selection allows, as the menus and the panes'
// quick buttons read it: the selected items and their URLs, whether the
// active tab shows the inside of an archive, which selected files are
// archives, whether one is a disk image, whether two files can be compared,
// and the active tab's lock.
//
// Contract: a plain value compared by what its readers read (every field
// but `items` and `rows`, which tell where it was read from), so the
// application state tells its readers only when something they read
// changed. A default value is the empty selection on a tab that can close.
struct MenuSelection {
    // The selected rows without the parent row, over the tab's own list:
    // no item is copied, and a reading of the same rows of the same list
    // keeps what an earlier one found in them.
    DisplayRows items;
    QList<QUrl> urls; // the items' URLs, in row order
    bool insideArchive = false;
    QList<QUrl> archives;
    bool comparable = false;
    bool hasImage = false;
    bool hasFile = false;
    bool hasDiskImage = false; // DiskImageNames, found with the archives
    bool slideshow = false;    // some row of the tab is an image
    bool tabCanClose = true;
    TabModel::Lock tabLock = TabModel::Lock::none;
    bool tabHasLockedHome = false;
    // The tab's rows, so that a reading over the same rows keeps slideshow.
    DisplayRows rows;

    // URLs kept from an earlier reading are its very list, so a big
    // selection read again compares at once.
    bool operator==(const MenuSelection& other) const
    {
        return insideArchive == other.insideArchive && comparable == other.comparable && hasImage == other.hasImage
               && hasFile == other.hasFile && hasDiskImage == other.hasDiskImage && slideshow == other.slideshow
               && tabCanClose == other.tabCanClose && tabLock == other.tabLock
               && tabHasLockedHome == other.tabHasLockedHome && archives == other.archives && urls == other.urls;
    }
};

} // namespace tarnwick
