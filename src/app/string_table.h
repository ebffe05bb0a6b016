#pragma once
// The program's user-visible texts, by message id, in English and German.
// Ids without a text give the empty text.
#include <string>
#include <string_view>
#include <vector>

#include "app/message_format.h"
#include "base/language.h"
#include "base/message_id.h"

namespace kv {

// German for "de", "de_DE.UTF-8", "de@euro", ...; English for anything else.
Language LanguageFromLocaleName(std::string_view name);
// The first non-empty one of LC_ALL, LC_MESSAGES and LANG decides.
Language LanguageFromLocale();

std::string LoadString(MessageId id, Language language);

// The text of `id` with its %s/%d placeholders filled from `args`.
std::string FormatMessage(MessageId id, Language language, const std::vector<MessageArg>& args = {});

// Every id that has a text, ascending.
std::vector<MessageId> StringIds();

}  // namespace kv
