// EntityReferenceGuard: refuses references to general entities that are
// not declared, in a document whose declarations were not all read.
//
// expat reports a reference to an undeclared entity as an error only while
// it has read every declaration. After an external subset or a parameter
// entity that it did not read (the parser reads neither), the entity might
// be declared there, so expat drops the reference without a word: in an
// attribute value it does not even tell. The guard learns the declarations
// as they come and checks what expat would drop: the references in a start
// tag as written, those in the replacement texts of the entities that were
// declared, and those in attribute defaults to entities not declared before
// them. Each text is read once, when it is declared, so that the guard's
// cost grows with the document's declarations and nothing else.
#ifndef KQDQL_PLATFORM_ENTITYREFERENCEGUARD_H
#define KQDQL_PLATFORM_ENTITYREFERENCEGUARD_H

#include <string>
#include <string_view>

#include "EntityNames.h"

namespace kqdql {

class EntityReferenceGuard {
 public:
  // A general entity was declared: internal with its replacement text, or
  // external (or unparsed) without one.
  void declareInternal(std::string_view name, std::string_view replacementText);
  void declareExternal(std::string_view name);
  // An attribute list declared a default value, given as written between
  // its quotes; expat drops its references to entities not declared yet.
  void declareDefault(std::string_view literal);

  // The document has declarations that were not read: references are
  // checked from now on.
  void arm() noexcept { armed_ = true; }
  bool armed() const noexcept { return armed_; }

  // True when every general entity reference in markup (a start tag as
  // written in the document) names a predefined or declared entity, every
  // declared entity's replacement text refers only to such entities, and
  // every attribute default only to entities declared before it.
  bool resolves(std::string_view markup);

 private:
  // True when each reference in text names a predefined or declared entity.
  bool referencesDeclared(std::string_view text) const;

  EntityNames entities_;
  // The names that replacement texts refer to before they are declared,
  // each followed by ';'. They are checked once, at the first start tag,
  // when every declaration has been seen.
  std::string laterNames_;
  bool laterNamesChecked_ = false;
  bool replacementTextsResolve_ = true;
  bool armed_ = false;
  bool defaultsResolve_ = true;
};

}  // namespace kqdql

#endif
