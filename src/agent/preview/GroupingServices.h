#pragma once

#include "agent/planner/AgentSimulation.h"
#include "agent/planner/AgentSizeBucket.h"
#include "agent/preview/AgentPreview.h"
#include "agent/preview/LookedAtTargets.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

// The pieces of an organize step's preview that stand on their own: which
// items it sorts, which pictures grouping by content looks at, how clusters
// of similar pictures become file lists, whether a group name is given
// already, and the wording of size buckets. Pure but for the folder test of
// organizableItems and organizableTargets, which is the simulated state's
// and reads the disk.
// Nothing fails; empty inputs give empty results. Any thread.
namespace tarnwick::Agent {

// The items, in order, an organize step moves: every item that is no folder
// in the simulated state (one neither on disk nor planned included), and
// every folder that is a package document (isPackageDocument). Reads the
// disk (stat): off the main thread.
QList<QUrl> organizableItems(const Simulation& simulation, const QList<QUrl>& items);
// The same items looked at and keyed (keyTargets), each looked at once.
QList<LookedAtTarget> organizableTargets(const Simulation& simulation, const QList<QUrl>& items);

// The files, in order, the vision model describes (VisionLM::canDescribe)
// that are no PDF: what grouping by content looks at.
QList<QUrl> describablePictures(const QList<QUrl>& files);

// The clusters, in order, of two or more positions: a picture alone forms
// no group.
QList<QList<int>> multiFileClusters(const QList<QList<int>>& clusters);

// The picture at each position of the cluster, in the cluster's order.
// Every position indexes `pictures`.
QList<QUrl> filesAt(const QList<int>& cluster, const QList<QUrl>& pictures);

// Whether a name given so far equals `name` ignoring letter case.
bool nameInUse(const QString& name, const QHash<QUrl, QString>& given);

// One label per bucket, in order: the name in curly quotes, a blank and
// its bounds ("“Small” up to 1 MB", "“Medium” 1–10 MB", "“Large” over
// 10 MB"; nothing after the blank when both bounds are open).
QStringList sizeBucketLabels(const QList<SizeBucket>& buckets);

// The last path component of each group's folder, lower-cased, in order.
QStringList lowercasedFolderNames(const QList<Group>& groups);

// The buckets, in order, whose folder name (the name made safe by
// safeFolderName, lower-cased) is none of `folderNames`: those that receive
// no file. A name that gives no folder name never receives one.
QList<SizeBucket> unfilledBuckets(const QList<SizeBucket>& buckets, const QSet<QString>& folderNames);

// Each bucket's name in curly quotes, in order.
QStringList quotedNames(const QList<SizeBucket>& buckets);

} // namespace tarnwick::Agent
