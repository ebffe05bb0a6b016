#pragma once
// The JSON text of one document's result as a batch prints it: the command's
// object with what the batch adds.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "cli/options.h"

namespace kv::cli {

// `object` as text, with "stopped": true when the user stopped the command
// part-way, and "status" when given.
std::string DocumentJsonText(nlohmann::ordered_json object, bool stopped, std::optional<int> status);

// The object of a document the command could not work on at all (it could
// not be read, or its process failed): the command's members empty, the
// document's exit status, and what went wrong as "error".
std::string FailedDocumentJson(Command command, const std::string& document, int status,
                               const std::string& error);

// `object`, one command's object as the tool printed it, with "status" added
// as its last member; empty when `object` is none.
std::string WithStatus(const std::string& object, int status);

}  // namespace kv::cli
