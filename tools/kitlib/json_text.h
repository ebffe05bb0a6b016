#pragma once
// Reading JSON for the kit's descriptions and for the tests, on nlohmann/json:
// strict parsing with a readable error, and lenient typed reads of optional
// members (absent, or of another kind, gives the fallback).
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kv::kitjson {

// Members keep the order they were written in.
using Json = nlohmann::ordered_json;

inline constexpr int kMaxJsonDepth = 64;  // arrays and objects inside each other

// `text` as one JSON value, or nullopt with the reason in `error`. Stricter
// than the library alone: a byte-order mark is no JSON and nesting is capped;
// of two members with one name the first counts, as it did for the kit.
inline std::optional<Json> ParseJsonText(std::string_view text, std::string* error = nullptr) {
  auto fail = [error](std::string reason) -> std::optional<Json> {
    if (error) *error = std::move(reason);
    return std::nullopt;
  };
  if (text.substr(0, 3) == "\xef\xbb\xbf") return fail("a byte-order mark at offset 0");
  std::vector<std::set<std::string>> namesSeen;  // per open object
  auto check = [&namesSeen](int depth, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::array_start:
      case Json::parse_event_t::object_start:
        if (depth >= kMaxJsonDepth) throw std::length_error("nesting deeper than " + std::to_string(kMaxJsonDepth));
        if (event == Json::parse_event_t::object_start) namesSeen.emplace_back();
        return true;
      case Json::parse_event_t::object_end:
        namesSeen.pop_back();
        return true;
      case Json::parse_event_t::key:
        return namesSeen.back().insert(parsed.get<std::string>()).second;  // false drops a repeated member
      default:
        return true;
    }
  };
  try {
    return Json::parse(text, check);
  } catch (const Json::exception& e) {
    return fail(e.what());
  } catch (const std::length_error& e) {
    return fail(e.what());
  }
}

// The member `key` of an object; the null value when absent or when `object`
// is no object.
inline const Json& Member(const Json& object, std::string_view key) {
  static const Json kNull;
  if (!object.is_object()) return kNull;
  auto found = object.find(key);
  return found == object.end() ? kNull : *found;
}

inline bool Has(const Json& object, std::string_view key) { return object.is_object() && object.contains(key); }

// An array's items; none when `value` is no array.
inline const Json::array_t& Items(const Json& value) {
  static const Json::array_t kNone;
  return value.is_array() ? value.get_ref<const Json::array_t&>() : kNone;
}

// A number's value; 0 when `value` is no number.
inline double Number(const Json& value) { return value.is_number() ? value.get<double>() : 0; }

inline std::string Str(const Json& object, std::string_view key, std::string_view fallback) {
  const Json& v = Member(object, key);
  return v.is_string() ? v.get<std::string>() : std::string(fallback);
}

// Rounds; a number out of the 64-bit range counts as absent rather than wrapping.
inline std::int64_t Int(const Json& object, std::string_view key, std::int64_t fallback) {
  const Json& v = Member(object, key);
  if (!v.is_number() || !(std::fabs(Number(v)) < 9.2e18)) return fallback;
  return static_cast<std::int64_t>(std::llround(Number(v)));
}

inline bool Flag(const Json& object, std::string_view key, bool fallback) {
  const Json& v = Member(object, key);
  return v.is_boolean() ? v.get<bool>() : fallback;
}

}  // namespace kv::kitjson
