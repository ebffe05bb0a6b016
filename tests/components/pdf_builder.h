#pragma once
// The components' own fixtures beside the shared PDF builder.
#include <string>

#include "support/pdf_builder.h"
#include "support/test_files.h"

namespace kv::test {

// A page of 600 x 800 points per rotation 0, 90, 180, 270, -90, 450 and a
// last unrotated one with the crop box [50 100 550 700]. Page i carries the
// signature field "f<i>" (from 0) with the widget [100 200 300 250] (written
// corner-swapped) and a seal record stream "record <i>".
std::string RotatedFieldsDocument();

// Writes `content` as `name` in the test process's temporary folder; its path.
std::string WriteTemp(const std::string& name, const std::string& content);

}  // namespace kv::test
