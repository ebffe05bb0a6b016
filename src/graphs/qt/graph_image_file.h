#pragma once
// Pictures of the plots the graph window shows, as the window draws them:
// PNG, SVG or PDF by the file's extension, and the file dialog that asks for
// one (or for a CSV of the series).
#include <QString>
#include <optional>
#include <span>

#include "app/string_table.h"

class QWidget;

namespace kv {

class CGraph;

// False for another extension or when the file could not be written.
bool SaveGraphPicture(std::span<CGraph* const> plots, const QString& path);

// The file to save the shown graph in, or nothing on Cancel.
std::optional<QString> AskGraphFilePath(QWidget* parent, Language language);

}  // namespace kv
