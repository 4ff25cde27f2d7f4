/*
 * GoogleTest finds these overloads by argument-dependent lookup and prints failures and outcomes
 * as text instead of raw bytes, so they stay in this namespace. They are inline because several
 * test sources may include them.
 */
#pragma once

#include "core/fileops/FileOpsFailure.h"
#include "core/fileops/ItemCopyTask.h"

#include <ostream>

namespace tarnwick::FileOps {

// Readable failure lists in test messages.
inline void PrintTo(const ItemFailure& failure, std::ostream* out)
{
    *out << '{' << failure.url.toLocalFile().toStdString() << ", \"" << failure.message.toStdString() << "\"}";
}

inline void PrintTo(const CopyOutcome& outcome, std::ostream* out)
{
    // The number of outcome.ending is the index, so the words must follow the order of its
    // enumerators.
    constexpr const char* endings[] = {"arrived", "failed", "cancelled"};
    *out << '{' << endings[int(outcome.ending)] << ", \"" << outcome.message.value_or("-").toStdString()
         << "\", " << (outcome.sourceStays ? "source stays" : "-") << ", ";
    if (outcome.made)
        *out << outcome.made->device << ':' << outcome.made->inode;
    else
        *out << "nothing made";
    *out << '}';
}

} // namespace tarnwick::FileOps
