#pragma once
// The two languages the program speaks. Lives below every layer so that the
// components' own windows can follow the session's choice.
namespace kv {

enum class Language { English, German };

}  // namespace kv
