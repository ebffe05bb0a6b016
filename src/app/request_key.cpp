/*
 * Decides whether a command's request keeps its own key or takes one from the session's key
 * dialog, writing the chosen key into the request.
 */
#include "app/request_key.h"

#include <cctype>
#include <string_view>

namespace kv {
namespace {

bool EndsWithPem(std::string_view path) {
  if (path.size() < 3) return false;
  std::string_view tail = path.substr(path.size() - 3);
  return std::tolower(static_cast<unsigned char>(tail[0])) == 'p' &&
         std::tolower(static_cast<unsigned char>(tail[1])) == 'e' &&
         std::tolower(static_cast<unsigned char>(tail[2])) == 'm';
}

}  // namespace

bool EnsureKey(Session& session, CommandRequest& job, bool needsPassword) {
  // The request's key stays when it is chosen, unless a password is needed, none was given and the
  // path lacks a pem suffix in any letter case ("k.PEM" passes).
  if (job.key.Chosen() && !(needsPassword && job.key.password.empty() && !EndsWithPem(job.key.path)))
    return true;
  std::optional<CommandKey> chosen = session.ChooseKey();
  if (!chosen) return false;
  job.key = *chosen;
  return true;
}

}  // namespace kv
