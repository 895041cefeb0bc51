#include "EntityReferenceGuard.h"

namespace kqdql {
namespace {

bool isPredefined(std::string_view name) {
  return name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos";
}

// Calls visit with the name of each entity reference in text, in order,
// until it returns false; false then. In well-formed markup and
// replacement texts an ampersand starts a reference: "&#...;" to a
// character, "&name;" to an entity. Anything else expat refuses by itself.
template <typename Visit>
bool everyReference(std::string_view text, const Visit& visit) {
  for (std::size_t at = text.find('&'); at != std::string_view::npos; at = text.find('&', at + 1)) {
    if (at + 1 < text.size() && text[at + 1] == '#') continue;
    const std::size_t end = text.find_first_of("&; \t\r\n<>\"'", at + 1);
    if (end == std::string_view::npos || text[end] != ';' || end == at + 1) continue;
    const std::string_view name = text.substr(at + 1, end - at - 1);
    if (!isPredefined(name) && !visit(name)) return false;
  }
  return true;
}

}  // namespace

void EntityReferenceGuard::declareInternal(std::string_view name,
                                           std::string_view replacementText) {
  // The first declaration of a name is the one that counts.
  if (!entities_.insert(name)) return;
  // A name declared already stays declared; the others wait for the end
  // of the declarations.
  everyReference(replacementText, [this](std::string_view referred) {
    if (!entities_.contains(referred)) laterNames_.append(referred).push_back(';');
    return true;
  });
}

void EntityReferenceGuard::declareExternal(std::string_view name) { entities_.insert(name); }

void EntityReferenceGuard::declareDefault(std::string_view literal) {
  if (defaultsResolve_ && !referencesDeclared(literal)) defaultsResolve_ = false;
}

bool EntityReferenceGuard::resolves(std::string_view markup) {
  if (!laterNamesChecked_) {
    // Every declared entity refers only to declared ones, so an expansion,
    // however deep, never meets an undeclared one.
    laterNamesChecked_ = true;
    const std::string_view names(laterNames_);
    for (std::size_t at = 0; at < names.size();) {
      const std::size_t end = names.find(';', at);
      if (!entities_.contains(names.substr(at, end - at))) {
        replacementTextsResolve_ = false;
        break;
      }
      at = end + 1;
    }
    laterNames_ = std::string();
  }
  return replacementTextsResolve_ && defaultsResolve_ && referencesDeclared(markup);
}

bool EntityReferenceGuard::referencesDeclared(std::string_view text) const {
  return everyReference(text, [this](std::string_view name) { return entities_.contains(name); });
}

}  // namespace kqdql
