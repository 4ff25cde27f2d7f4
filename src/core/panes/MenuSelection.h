#pragma once

#include "core/files/FileItem.h"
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
// Contract: a plain value compared field by field (the URLs through the
// items they come from), so the application state tells its readers only
// when something they read changed. A default value is
// the empty selection on a tab that can close.
struct MenuSelection {
    QList<FileItem> items;
    QList<QUrl> urls;
    bool insideArchive = false;
    QList<QUrl> archives;
    bool comparable = false;
    bool hasImage = false;
    bool hasFile = false;
    bool hasDiskImage = false; // DiskImageNames, found with the archives
    bool slideshow = false;
    bool tabCanClose = true;
    TabModel::Lock tabLock = TabModel::Lock::none;
    bool tabHasLockedHome = false;

    // The URLs are the items' own whenever items are given, so equal items
    // stand for equal URLs: a big selection's are not compared twice.
    bool operator==(const MenuSelection& other) const
    {
        const bool urlsFromItems = urls.size() == items.size() && other.urls.size() == other.items.size();
        return insideArchive == other.insideArchive && comparable == other.comparable && hasImage == other.hasImage
               && hasFile == other.hasFile && hasDiskImage == other.hasDiskImage && slideshow == other.slideshow
               && tabCanClose == other.tabCanClose && tabLock == other.tabLock
               && tabHasLockedHome == other.tabHasLockedHome && archives == other.archives && items == other.items
               && (urlsFromItems || urls == other.urls);
    }
};

} // namespace tarnwick
