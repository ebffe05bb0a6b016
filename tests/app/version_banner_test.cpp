/*
 * Checks how BuildVersionBanner turns a dotted version text, including short, long, empty-part,
 * non-digit, empty and missing ones, into the banner.
 */
#include <gtest/gtest.h>

#include "app/version_banner.h"

namespace kv {
namespace {

TEST(BuildVersionBanner, FourNumbersTheLastFourDigitsWide) {
  struct Case {
    std::optional<std::string_view> version;
    const char* banner;
  } cases[] = {
      {"8.0.0.35", "Keldravista Version: 8.0.0.0035"},
      {"8.1", "Keldravista Version: 8.1.0.0000"},
      {"8.0.0", "Keldravista Version: 8.0.0.0000"},
      {"8.0.0.12345", "Keldravista Version: 8.0.0.12345"},
      {"9.2.1.7.4", "Keldravista Version: 9.2.1.0007"},  // a fifth part is not read
      {"8..1", "Keldravista Version: 8.1.0.0000"},
      {"8.0-beta.2", "Keldravista Version: 8.0.2.0000"},
      {"...", "Keldravista Version: ..."},  // no first part: the text as it is
      {"", "Keldravista Version: 8.0.x5?"},
      {std::nullopt, "Keldravista Version: 8.0.x1?"},
  };
  for (const Case& c : cases) EXPECT_EQ(BuildVersionBanner(c.version), c.banner) << c.version.value_or("(none)");
}

}  // namespace
}  // namespace kv
