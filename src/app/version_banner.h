#pragma once
// The about box's banner: "Keldravista Version: " and the program's version
// as four numbers, the last one four digits wide. When the version is missing
// the banner says so with a fallback text instead of failing.
#include <optional>
#include <string>
#include <string_view>

namespace kv {

// From the version compiled into the program.
std::string BuildVersionBanner();

// From a version text such as "8.0.0.35"; nullopt stands for a program built
// without a version.
std::string BuildVersionBanner(std::optional<std::string_view> versionText);

}  // namespace kv
