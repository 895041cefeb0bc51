/*
 * Drives expat over UTF-8 text that Parse takes in one or more parts, and turns expat's C
 * callbacks into calls of the handler methods, with UTF-16 texts built in buffers the object
 * reuses. Start creates the expat parser at the first part; it lives until the final part, a
 * failure, an exception or Clear. The first exception from a handler waits in pendingError_ until
 * Parse rethrows it. Declarations feed the entity guard, and once that is armed, start tags are
 * checked before their handler runs.
 */
#include "KQXmlParser.h"

#include <expat.h>

#include <climits>
#include <cstring>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "EntityReferenceGuard.h"
#include "utf.h"

static_assert(std::is_same_v<XML_Char, char>, "expat must be built for UTF-8 (XML_Char = char)");

namespace {

// Marks a null text in offsets_; 0 would not do, being the offset of the first text.
constexpr std::size_t kNullText = static_cast<std::size_t>(-1);

// XML_Parse takes an int length: longer inputs go in parts.
XML_Status feed(XML_Parser parser, const char* data, unsigned count, bool isFinal) {
  constexpr unsigned kMaxPart = INT_MAX;
  // Every part but the last goes in as not final, whatever isFinal says, and a failing part ends
  // the feed so that expat's error position stays put. With a 32-bit int, 2,147,483,650 bytes go
  // as 2,147,483,647 and then 3.
  while (count > kMaxPart) {
    const XML_Status status = XML_Parse(parser, data, static_cast<int>(kMaxPart), XML_FALSE);
    if (status != XML_STATUS_OK) return status;
    data += kMaxPart;
    count -= kMaxPart;
  }
  return XML_Parse(parser, data, static_cast<int>(count), isFinal ? XML_TRUE : XML_FALSE);
}

}  // namespace

void KQXmlParser::ParserDeleter::operator()(XML_ParserStruct* parser) const noexcept {
  XML_ParserFree(parser);
}

// expat's callbacks. Each one runs its handler under a catch-all: an
// exception is kept, the parser stopped, and Parse rethrows it once
// XML_Parse has returned. expat may still deliver events after the stop;
// they are dropped.
struct KQXmlParser::Callbacks {
  template <typename Deliver>
  static void guarded(void* userData, const Deliver& deliver) noexcept {
    auto* self = static_cast<KQXmlParser*>(userData);
    if (self->pendingError_) return;
    try {
      deliver(*self);
    } catch (...) {
      // The position is saved here because Parse frees the expat parser before it rethrows. Later
      // events return at the check above, so the first exception and its position are the ones
      // kept.
      self->pendingError_ = std::current_exception();
      // The markup being reported, for the caller's diagnostics.
      self->errorByteIndex_ = XML_GetCurrentByteIndex(self->parser_.get());
      self->errorByteCount_ = XML_GetCurrentByteCount(self->parser_.get());
      XML_StopParser(self->parser_.get(), XML_FALSE);
    }
  }

  static void XMLCALL startElement(void* userData, const XML_Char* name,
                                   const XML_Char** attributes) {
    guarded(userData, [&](KQXmlParser& self) {
      // The check comes before the handler, which would otherwise get attribute values from which
      // expat had dropped a reference. Without declarations there is no guard and nothing to
      // check.
      if (self.entityGuard_ && self.entityGuard_->armed() && !self.StartTagResolves()) {
        self.RefuseUndeclaredEntity();
        return;
      }
      if (self.handlers_ & StartElements) self.StartElementHandlerUtf8(name, attributes);
    });
  }

  static void XMLCALL entityDecl(void* userData, const XML_Char* entityName, int isParameterEntity,
                                 const XML_Char* value, int valueLength, const XML_Char*,
                                 const XML_Char*, const XML_Char*, const XML_Char*) {
    // Parameter entities have a namespace of their own: declaring one does not declare a general
    // entity of the same name.
    if (isParameterEntity) return;
    guarded(userData, [&](KQXmlParser& self) {
      // expat gives a null value for external and unparsed entities. An internal one's value is
      // not NUL-terminated, hence the explicit length.
      if (value != nullptr) {
        self.EntityGuard().declareInternal(entityName,
                                           std::string_view(value, std::size_t(valueLength)));
      } else {
        self.EntityGuard().declareExternal(entityName);
      }
    });
  }

  static void XMLCALL attlistDecl(void* userData, const XML_Char*, const XML_Char*, const XML_Char*,
                                  const XML_Char* defaultValue, int) {
    if (defaultValue == nullptr) return;
    guarded(userData, [](KQXmlParser& self) { self.DeclareAttributeDefault(); });
  }

  // The document has an external subset or a parameter entity reference,
  // neither of which is read.
  static int XMLCALL notStandalone(void* userData) {
    guarded(userData, [](KQXmlParser& self) { self.EntityGuard().arm(); });
    // Returning 0 here would make expat fail the document as not standalone; OK lets it go on with
    // the guard armed.
    return XML_STATUS_OK;
  }

  // expat skips a reference in content to an entity it does not know once
  // declarations went unread.
  static void XMLCALL skippedEntity(void* userData, const XML_Char*, int isParameterEntity) {
    if (isParameterEntity) return;
    guarded(userData, [](KQXmlParser& self) { self.RefuseUndeclaredEntity(); });
  }

  static void XMLCALL endElement(void* userData, const XML_Char* name) {
    guarded(userData, [&](KQXmlParser& self) {
      // The order is fixed: BeginUtf16, one AddUtf16 for each text, then EndUtf16. The pointers it
      // returns serve this one handler call, as the next event reuses the buffers.
      self.BeginUtf16();
      self.AddUtf16(name);
      self.EndElementHandler(self.EndUtf16()[0]);
    });
  }

  static void XMLCALL characterData(void* userData, const XML_Char* text, int length) {
    guarded(userData, [&](KQXmlParser& self) {
      // expat's text has no terminator, so its length bounds the conversion. The handler gets the
      // count of UTF-16 units, not of bytes: a character above U+FFFF arrives as four bytes and
      // leaves as two units.
      self.units_.clear();
      kqdql::utf::appendUtf8AsUtf16(self.units_, text, static_cast<std::size_t>(length));
      self.CharacterDataHandler(self.units_.c_str(), static_cast<int>(self.units_.size()));
    });
  }

  static void XMLCALL defaultText(void* userData, const XML_Char* text, int length) {
    guarded(userData, [&](KQXmlParser& self) {
      self.units_.clear();
      kqdql::utf::appendUtf8AsUtf16(self.units_, text, static_cast<std::size_t>(length));
      self.DefaultHandler(self.units_.c_str(), static_cast<int>(self.units_.size()));
    });
  }

  static void XMLCALL processingInstruction(void* userData, const XML_Char* target,
                                            const XML_Char* data) {
    guarded(userData, [&](KQXmlParser& self) {
      self.BeginUtf16();
      self.AddUtf16(target);
      self.AddUtf16(data);
      const char16_t** texts = self.EndUtf16();
      self.ProcessingInstructionHandler(texts[0], texts[1]);
    });
  }

  static void XMLCALL unparsedEntityDecl(void* userData, const XML_Char* entityName,
                                         const XML_Char* base, const XML_Char* systemId,
                                         const XML_Char* publicId, const XML_Char* notationName) {
    guarded(userData, [&](KQXmlParser& self) {
      self.BeginUtf16();
      // Some of these texts may be null; AddUtf16 keeps a place for each, so the indexes below
      // still match the order of this list.
      for (const XML_Char* text : {entityName, base, systemId, publicId, notationName}) {
        self.AddUtf16(text);
      }
      const char16_t** texts = self.EndUtf16();
      self.UnparsedEntityDeclHandler(texts[0], texts[1], texts[2], texts[3], texts[4]);
    });
  }

  static void XMLCALL notationDecl(void* userData, const XML_Char* notationName,
                                   const XML_Char* base, const XML_Char* systemId,
                                   const XML_Char* publicId) {
    guarded(userData, [&](KQXmlParser& self) {
      self.BeginUtf16();
      for (const XML_Char* text : {notationName, base, systemId, publicId}) self.AddUtf16(text);
      const char16_t** texts = self.EndUtf16();
      self.NotationDeclHandler(texts[0], texts[1], texts[2], texts[3]);
    });
  }

  // Reports the reference and loads nothing: returning OK without creating
  // an entity parser makes expat skip the entity.
  static int XMLCALL externalEntityRef(XML_Parser parser, const XML_Char* context,
                                       const XML_Char* base, const XML_Char* systemId,
                                       const XML_Char* publicId) {
    // Unlike the other callbacks, this one receives the parser first, so the user data has to be
    // fetched from it.
    guarded(XML_GetUserData(parser), [&](KQXmlParser& self) {
      self.BeginUtf16();
      for (const XML_Char* text : {context, base, systemId, publicId}) self.AddUtf16(text);
      const char16_t** texts = self.EndUtf16();
      self.ExternalEntityRefHandler(texts[0], texts[1], texts[2], texts[3]);
    });
    return XML_STATUS_OK;
  }
};

KQXmlParser::KQXmlParser() = default;
KQXmlParser::~KQXmlParser() = default;

kqdql::EntityReferenceGuard& KQXmlParser::EntityGuard() {
  if (!entityGuard_) entityGuard_ = std::make_unique<kqdql::EntityReferenceGuard>();
  return *entityGuard_;
}

bool KQXmlParser::StartTagResolves() {
  // The start tag as written. A tag that comes from an entity's
  // replacement text has no bytes of its own in the document; the guard
  // checks those texts as a whole.
  int offset = 0;
  int size = 0;
  const char* context = XML_GetInputContext(parser_.get(), &offset, &size);
  const int count = XML_GetCurrentByteCount(parser_.get());
  std::string_view tag;
  // If the bytes are not wholly inside expat's buffer, the tag stays empty, and resolves then
  // judges only the declared replacement texts and defaults.
  if (context != nullptr && count > 0 && offset >= 0 && count <= size - offset) {
    tag = std::string_view(context + offset, std::size_t(count));
  }
  return entityGuard_->resolves(tag);
}

void KQXmlParser::DeclareAttributeDefault() {
  // expat stands at the default's literal, its opening quote, and counts
  // no bytes for it; the literal ends at the next such quote.
  int offset = 0;
  int size = 0;
  const char* context = XML_GetInputContext(parser_.get(), &offset, &size);
  if (context == nullptr || offset < 0 || offset >= size) return;
  const std::string_view rest(context + offset, std::size_t(size - offset));
  // The first character serves as the closing quote to look for. For a rest of "red"> the search
  // finds index 4, and the three characters from index 1, red, are the literal.
  const std::size_t end = rest.find(rest[0], 1);
  if ((rest[0] != '"' && rest[0] != '\'') || end == std::string_view::npos) return;
  EntityGuard().declareDefault(rest.substr(1, end - 1));
}

void KQXmlParser::RefuseUndeclaredEntity() {
  // Stopping the parser makes XML_Parse fail with an "aborted" code; the flag has Parse report an
  // undefined entity instead. No exception is pending, so Parse returns false.
  undeclaredEntity_ = true;
  XML_StopParser(parser_.get(), XML_FALSE);
}

void KQXmlParser::Clear() {
  // Freeing the parser inside a callback would destroy it while XML_Parse is still running on it.
  if (parsing_) throw std::logic_error("KQXmlParser::Clear called from a handler");
  parser_.reset();
  ForgetError();
}

void KQXmlParser::ForgetError() noexcept {
  errorString_ = nullptr;
  errorLine_ = 0;
  errorColumn_ = 0;
  // -1 means no position, since 0 is the document's first byte.
  errorByteIndex_ = -1;
  errorByteCount_ = 0;
}

void KQXmlParser::StartElementHandler(const char16_t*, const char16_t**) {}
void KQXmlParser::EndElementHandler(const char16_t*) {}
void KQXmlParser::CharacterDataHandler(const char16_t*, int) {}
void KQXmlParser::ProcessingInstructionHandler(const char16_t*, const char16_t*) {}
void KQXmlParser::DefaultHandler(const char16_t*, int) {}
void KQXmlParser::UnparsedEntityDeclHandler(const char16_t*, const char16_t*, const char16_t*,
                                            const char16_t*, const char16_t*) {}
void KQXmlParser::NotationDeclHandler(const char16_t*, const char16_t*, const char16_t*,
                                      const char16_t*) {}
void KQXmlParser::ExternalEntityRefHandler(const char16_t*, const char16_t*, const char16_t*,
                                           const char16_t*) {}

void KQXmlParser::StartElementHandlerUtf8(const char* name, const char** attributes) {
  BeginUtf16();
  AddUtf16(name);
  // expat lists names and values in turn up to a null pointer. One attribute gives four texts:
  // element name, attribute name, value, null; the handler's list starts at the second.
  for (const char** attribute = attributes; *attribute != nullptr; attribute += 2) {
    AddUtf16(attribute[0]);
    AddUtf16(attribute[1]);
  }
  AddUtf16(nullptr);  // ends the attribute list
  const char16_t** texts = EndUtf16();
  StartElementHandler(texts[0], texts + 1);
}

bool KQXmlParser::Parse(const char* data, unsigned count, bool isFinal) {
  if (parsing_) throw std::logic_error("KQXmlParser::Parse called from a handler");
  if (data == nullptr) count = 0;
  if (!parser_) Start();
  ForgetError();

  parsing_ = true;
  const XML_Status status = feed(parser_.get(), data, count, isFinal);
  parsing_ = false;

  // This test precedes the status, because the stop after an exception also makes the status an
  // error. The exchange and the reset leave the object ready for a new document, while the saved
  // byte position stays readable.
  if (pendingError_) {
    const std::exception_ptr error = std::exchange(pendingError_, nullptr);
    parser_.reset();
    std::rethrow_exception(error);
  }
  if (status != XML_STATUS_OK) {
    // All error details are read before the reset frees the parser. The string itself is expat's
    // static text and outlives it.
    errorString_ = XML_ErrorString(undeclaredEntity_ ? XML_ERROR_UNDEFINED_ENTITY
                                                     : XML_GetErrorCode(parser_.get()));
    errorLine_ = XML_GetCurrentLineNumber(parser_.get());
    errorColumn_ = XML_GetCurrentColumnNumber(parser_.get());
    errorByteIndex_ = XML_GetCurrentByteIndex(parser_.get());
    parser_.reset();
    return false;
  }
  if (isFinal) parser_.reset();
  return true;
}

void KQXmlParser::Start() {
  // The text is UTF-8 whatever the document declares. expat salts each
  // parser's hash tables from the system's entropy itself.
  XML_Parser parser = XML_ParserCreate("UTF-8");
  if (parser == nullptr) throw std::bad_alloc();
  parser_.reset(parser);

  XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
  XML_SetUserData(parser, this);
  // Declarations belong to one document, so none may carry over to the next.
  entityGuard_.reset();
  undeclaredEntity_ = false;
  // Start tags are always looked at: the entity guard reads them.
  XML_SetStartElementHandler(parser, Callbacks::startElement);
  XML_SetEntityDeclHandler(parser, Callbacks::entityDecl);
  XML_SetAttlistDeclHandler(parser, Callbacks::attlistDecl);
  XML_SetNotStandaloneHandler(parser, Callbacks::notStandalone);
  XML_SetSkippedEntityHandler(parser, Callbacks::skippedEntity);
  // These flags are read only here, so changing them during a document has no effect until the
  // next Start.
  if (handlers_ & EndElements) XML_SetEndElementHandler(parser, Callbacks::endElement);
  if (handlers_ & CharacterData) {
    XML_SetCharacterDataHandler(parser, Callbacks::characterData);
  }
  if (handlers_ & ProcessingInstructions) {
    XML_SetProcessingInstructionHandler(parser, Callbacks::processingInstruction);
  }
  // The Expand form keeps internal entities expanded in the content.
  if (handlers_ & Defaults) XML_SetDefaultHandlerExpand(parser, Callbacks::defaultText);
  if (handlers_ & UnparsedEntityDecls) {
    XML_SetUnparsedEntityDeclHandler(parser, Callbacks::unparsedEntityDecl);
  }
  if (handlers_ & NotationDecls) XML_SetNotationDeclHandler(parser, Callbacks::notationDecl);
  if (handlers_ & ExternalEntityRefs) {
    XML_SetExternalEntityRefHandler(parser, Callbacks::externalEntityRef);
  }
}

void KQXmlParser::BeginUtf16() {
  units_.clear();
  offsets_.clear();
}

void KQXmlParser::AddUtf16(const char* text) {
  if (text == nullptr) {
    offsets_.push_back(kNullText);
    return;
  }
  offsets_.push_back(units_.size());
  kqdql::utf::appendUtf8AsUtf16(units_, text, std::strlen(text));
  // The NUL ends each text within the shared buffer: "ab" and "c" get offsets 0 and 3, and five
  // units are stored.
  units_.push_back(u'\0');
}

// Pointers are taken only once every text is in place, since appending may
// move the buffer.
const char16_t** KQXmlParser::EndUtf16() {
  pointers_.clear();
  for (const std::size_t offset : offsets_) {
    // The pointers hold until units_ changes again.
    pointers_.push_back(offset == kNullText ? nullptr : units_.data() + offset);
  }
  return pointers_.data();
}
