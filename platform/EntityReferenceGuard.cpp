#include "EntityReferenceGuard.h"

namespace kqdql {
namespace {

bool isPredefined(std::string_view name) {
  return name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos";
}

}  // namespace

void EntityReferenceGuard::declareInternal(std::string_view name,
                                           std::string_view replacementText) {
  // The first declaration of a name is the one that counts.
  entities_.try_emplace(std::string(name), replacementText);
}

void EntityReferenceGuard::declareExternal(std::string_view name) {
  entities_.try_emplace(std::string(name));
}

void EntityReferenceGuard::declareDefault(std::string_view literal) {
  if (defaultsResolve_ && !referencesDeclared(literal)) defaultsResolve_ = false;
}

bool EntityReferenceGuard::resolves(std::string_view markup) {
  if (!replacementTextsChecked_) {
    // Every declared entity refers only to declared ones, so an expansion,
    // however deep, never meets an undeclared one. Each text is read once.
    replacementTextsChecked_ = true;
    for (const auto& [name, text] : entities_) {
      if (!referencesDeclared(text)) {
        replacementTextsResolve_ = false;
        break;
      }
    }
  }
  return replacementTextsResolve_ && defaultsResolve_ && referencesDeclared(markup);
}

bool EntityReferenceGuard::referencesDeclared(std::string_view text) const {
  // In well-formed markup and replacement texts an ampersand starts a
  // reference: "&#...;" to a character, "&name;" to an entity. Anything
  // else expat refuses by itself.
  for (std::size_t at = text.find('&'); at != std::string_view::npos; at = text.find('&', at + 1)) {
    if (at + 1 < text.size() && text[at + 1] == '#') continue;
    const std::size_t end = text.find_first_of("&; \t\r\n<>\"'", at + 1);
    if (end == std::string_view::npos || text[end] != ';' || end == at + 1) continue;
    const std::string_view name = text.substr(at + 1, end - at - 1);
    if (!isPredefined(name) && entities_.find(std::string(name)) == entities_.end()) return false;
  }
  return true;
}

}  // namespace kqdql
