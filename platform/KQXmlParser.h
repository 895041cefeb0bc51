// KQXmlParser: the platform's event-driven XML parser, a small C++ layer
// over expat. A derived class overrides the handlers it needs; Parse feeds
// a UTF-8 document (whole or in parts) and calls them in document order.
//
// Safe by construction: external entities are never loaded, parameter
// entities are never parsed and expat's entity amplification limits stay
// on. A reference to an entity that is not declared fails the document
// even when declarations went unread (an external subset, a parameter
// entity), where expat alone would drop it. An exception raised by a handler stops the parse and
// leaves Parse once expat has returned; it never unwinds through expat's frames.
#ifndef KQDQL_PLATFORM_KQXMLPARSER_H
#define KQDQL_PLATFORM_KQXMLPARSER_H

#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <vector>

struct XML_ParserStruct;

namespace kqdql {
class EntityReferenceGuard;
}

class KQXmlParser {
 public:
  // The handlers Parse reports, as a bit mask for EnableHandlers.
  enum Handlers : unsigned {
    StartElements = 1u << 0,
    EndElements = 1u << 1,
    CharacterData = 1u << 2,
    ProcessingInstructions = 1u << 3,
    Defaults = 1u << 4,
    UnparsedEntityDecls = 1u << 5,
    NotationDecls = 1u << 6,
    ExternalEntityRefs = 1u << 7,
    // What a new parser reports: everything but external entity references.
    AllButExternalEntityRefs = (1u << 7) - 1,
  };

  KQXmlParser();
  KQXmlParser(const KQXmlParser&) = delete;
  KQXmlParser& operator=(const KQXmlParser&) = delete;
  virtual ~KQXmlParser();

  // Abandons a document in progress and forgets the last error.
  virtual void Clear();

  // Every text below is NUL-terminated UTF-16. attributes holds name and
  // value pointers in turn, ended by a null name; values have their
  // character and entity references replaced.
  virtual void StartElementHandler(const char16_t* name, const char16_t** attributes);
  virtual void EndElementHandler(const char16_t* name);
  // length counts UTF-16 units; a run of text may arrive in several calls.
  virtual void CharacterDataHandler(const char16_t* text, int length);
  virtual void ProcessingInstructionHandler(const char16_t* target, const char16_t* data);
  // Markup no other handler reports (comments, declarations, ...).
  virtual void DefaultHandler(const char16_t* text, int length);
  // base, systemId, publicId and notationName may be null.
  virtual void UnparsedEntityDeclHandler(const char16_t* entityName, const char16_t* base,
                                         const char16_t* systemId, const char16_t* publicId,
                                         const char16_t* notationName);
  virtual void NotationDeclHandler(const char16_t* notationName, const char16_t* base,
                                   const char16_t* systemId, const char16_t* publicId);
  // A reference to an external general entity. Only a notification: the
  // entity is never opened, so it reads as empty.
  virtual void ExternalEntityRefHandler(const char16_t* context, const char16_t* base,
                                        const char16_t* systemId, const char16_t* publicId);

  // Parses the next count bytes of a UTF-8 document; isFinal marks its last
  // part. True while the text is well-formed; false when it is not, which
  // ends the document. The parser is released at the end of a document,
  // on failure and when a handler raises, whose exception Parse rethrows.
  // Raises std::logic_error when called from a handler.
  bool Parse(const char* data, unsigned count, bool isFinal);

  // expat's description and line of the last failure; null and 0 if none.
  const char* ErrorString() const { return errorString_; }
  unsigned long ErrorLine() const { return errorLine_; }
  // expat's column (from 0) of the last failure; 0 if none.
  unsigned long ErrorColumn() const { return errorColumn_; }
  // Where the last failure stood, in bytes from the start of the document:
  // where expat stopped a text that is not well-formed, or the start of the
  // markup whose handler raised (a start tag); -1 if none.
  long long ErrorByteIndex() const { return errorByteIndex_; }
  // The length of that markup when a handler raised; 0 otherwise.
  int ErrorByteCount() const { return errorByteCount_; }

 protected:
  // Chooses the handlers reported from the next document on. Reporting
  // fewer saves the UTF-16 conversion of events nobody reads.
  void EnableHandlers(unsigned handlers) { handlers_ = handlers; }

  // The start tag as expat gives it, in UTF-8. Converts both to UTF-16 and
  // calls StartElementHandler; a class that can use UTF-8 directly may
  // override this and skip the conversion.
  virtual void StartElementHandlerUtf8(const char* name, const char** attributes);

 private:
  struct Callbacks;
  struct ParserDeleter {
    void operator()(XML_ParserStruct* parser) const noexcept;
  };

  void Start();
  // Stops the parse: the document refers to an entity it does not declare.
  void RefuseUndeclaredEntity();
  // False when the current start tag refers to an undeclared entity.
  bool StartTagResolves();
  // Hands the current attribute default, as written, to the entity guard.
  void DeclareAttributeDefault();
  // Collects texts converted to UTF-16 in units_; a null text stays null.
  void BeginUtf16();
  void AddUtf16(const char* text);
  const char16_t** EndUtf16();

  std::unique_ptr<XML_ParserStruct, ParserDeleter> parser_;
  unsigned handlers_ = AllButExternalEntityRefs;
  bool parsing_ = false;
  std::exception_ptr pendingError_;
  // Made at a document's first entity declaration or unread declarations.
  std::unique_ptr<kqdql::EntityReferenceGuard> entityGuard_;
  kqdql::EntityReferenceGuard& EntityGuard();
  bool undeclaredEntity_ = false;
  const char* errorString_ = nullptr;
  unsigned long errorLine_ = 0;
  unsigned long errorColumn_ = 0;
  long long errorByteIndex_ = -1;
  int errorByteCount_ = 0;
  void ForgetError() noexcept;

  // Conversion buffers, reused from one event to the next.
  std::u16string units_;
  std::vector<std::size_t> offsets_;
  std::vector<const char16_t*> pointers_;
};

#endif
