#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The lists of names a command asks for: numbered ranges and subfolders
// made inside each folder. Pure; any thread.
namespace tarnwick::FileLexicon {

// The names of the first numeric range the command gives ("от 01 до 12",
// "1-500"), zero-padded to the lower bound's width when it starts with 0.
// None without a rising range of at most 500 names.
std::optional<QStringList> numberedNames(const QString& command);

// The subfolder names of a command that asks for the same subfolders inside
// each folder ("в каждой папке создай подпапки сорсы, рендеры и превью"),
// split at commas, semicolons and "и", "and", "a", trimmed of blanks and
// quotes; parts over 40 characters are dropped. None when nothing is left.
std::optional<QStringList> subfolderNames(const QString& command);

} // namespace tarnwick::FileLexicon
