/*
 * Turns a version text into the about box's banner. The text is split at dots into up to four
 * numbers, and the last number is printed four digits wide. A missing or empty version gets a
 * fixed banner, and a text with no parts appears in the banner as it stands.
 */
#include "app/version_banner.h"

#include <array>
#include <cstdio>

#include "base/leading_int.h"

namespace kv {
namespace {

constexpr const char* kBannerStart = "Keldravista Version: ";
// Built without any version, and with an empty one.
constexpr const char* kNoVersion = "Keldravista Version: 8.0.x1?";
constexpr const char* kEmptyVersion = "Keldravista Version: 8.0.x5?";

}  // namespace

std::string BuildVersionBanner(std::optional<std::string_view> versionText) {
  if (!versionText) return kNoVersion;
  if (versionText->empty()) return kEmptyVersion;

  // Up to four parts between dots; runs of dots count as one separator.
  std::array<std::int32_t, 4> parts{};
  std::size_t found = 0;
  std::string_view rest = *versionText;
  while (found < parts.size() && !rest.empty()) {
    std::size_t dot = rest.find('.');
    std::string_view part = rest.substr(0, dot);
    if (!part.empty()) parts[found++] = LeadingInt(part);
    if (dot == std::string_view::npos) break;
    rest.remove_prefix(dot + 1);
  }
  // A text of dots only, such as "..", has no part, so the banner carries it unchanged.
  if (found == 0) return kBannerStart + std::string(*versionText);

  char numbers[64];
  // Parts that were not found stay 0, so "8..1" gives 8.1.0.0000; a fifth part is never read.
  std::snprintf(numbers, sizeof numbers, "%d.%d.%d.%04d", parts[0], parts[1], parts[2], parts[3]);
  return kBannerStart + std::string(numbers);
}

std::string BuildVersionBanner() {
#ifdef KV_VERSION
  return BuildVersionBanner(std::string_view(KV_VERSION));
#else
  return BuildVersionBanner(std::nullopt);
#endif
}

}  // namespace kv
