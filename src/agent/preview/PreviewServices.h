#pragma once

#include "agent/planner/AgentStepOptions.h"
#include "core/files/FieldSchema.h"

#include <QList>
#include <QString>
#include <QUrl>

// Small questions single tool previews ask of their files, their options
// and a folder's field schema. Pure (nothing reads the disk); any thread.
namespace tarnwick::Agent {

// Whether describing the files needs the picture model: some file the
// vision model can describe is no document the document index reads (a
// photograph is one, a PDF never). False for an empty list.
bool needsPictureModel(const QList<QUrl>& files);

// Whether the schema already holds the field a set-field step writes: some
// definition's name equals the options' `field` ignoring letter case.
bool schemaHasField(const QList<FieldDefinition>& fields, const StepOptions& options);

// Where a conversion writes each file, in order: beside it, its name less
// the last extension with `extension` appended ("photo.heic" gives
// "photo.png", "notes.tar.gz" "notes.tar.png", "README" "README.png").
QList<QUrl> convertedURLs(const QList<QUrl>& files, const QString& extension);

} // namespace tarnwick::Agent
