// StoredProcedureXmlHandler: writes a procedure or a single parameter as its
// XML document and reads one back, bound to one target for one call.
#ifndef KQDQL_PROCEDURE_STOREDPROCEDUREXMLHANDLER_H
#define KQDQL_PROCEDURE_STOREDPROCEDUREXMLHANDLER_H

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "KQStoredProcedure.h"
#include "KQXmlParser.h"
#include "kq_utf8string.h"

namespace kqdql {

class StoredProcedureXmlHandler : public KQXmlParser {
 public:
  using Parameter = KQStoredProcedure::Parameter;
  using ParamType = KQStoredProcedure::ParamType;
  using ParamMode = KQStoredProcedure::ParamMode;

  // Bound to a procedure (owned by the caller); the reader creates and owns
  // the parameter it fills for each "Parameter" element.
  explicit StoredProcedureXmlHandler(KQStoredProcedure* procedure);
  // Bound to a parameter (owned by the caller); with none, the reader
  // creates its own.
  explicit StoredProcedureXmlHandler(Parameter* parameter);
  StoredProcedureXmlHandler(const StoredProcedureXmlHandler&) = delete;
  StoredProcedureXmlHandler& operator=(const StoredProcedureXmlHandler&) = delete;
  ~StoredProcedureXmlHandler() override;

  // Writes the bound procedure, or else the bound parameter, as its
  // document. False with out empty when there is nothing valid to write,
  // or when a text holds a character that no XML 1.0 document can carry
  // (a control character other than tab, line feed and carriage return,
  // U+FFFE or U+FFFF).
  bool write(kq_utf8string& out) const;

  // The most bytes a document may hold: expat keeps the whole text of one
  // parse in a buffer whose size it doubles in int, from a power of two.
  static constexpr std::size_t kLongestDocument = std::size_t{1} << 30;
  // What a longer document fails with.
  static constexpr const char* kDocumentTooLong = "The document is too long to read";

  // Reads text, up to its first NUL byte, into the bound target. False when
  // the text is not well-formed or breaks a descriptor rule, when it holds
  // more than kLongestDocument bytes, or on any error raised while reading:
  // nothing leaves it.
  bool parseText(const kq_utf8string& text);
  // The same on the bytes of a document, NUL bytes included, refusing one
  // of more than longest bytes before reading any of it.
  bool parseDocument(std::string_view bytes, std::size_t longest = kLongestDocument);
  // Why the last parseText failed: the reader's message, or the XML
  // parser's description of a text that is not well-formed; and where, in
  // bytes of the text: the start tag that broke a rule, or the place where
  // the text stopped being well-formed (a length of 0 at its end).
  const std::string& failure() const noexcept { return failure_; }
  std::size_t failureOffset() const noexcept { return failureOffset_; }
  std::size_t failureLength() const noexcept { return failureLength_; }

  // Handles one start tag of the document: "Procedure", "Option" and
  // "Parameter" fill the target; anything else is ignored. Raises
  // invalid_xml_data or std::runtime_error when the document breaks a rule.
  // The texts are converted to UTF-8 and read as StartElementHandlerUtf8
  // reads them.
  void StartElementHandler(const char16_t* elementName, const char16_t** attributes) override;

  // text with "&", "<", ">" and '"' replaced by their entities, and tab, line
  // feed and carriage return by character references. Other control
  // characters, which XML cannot carry, are copied as they are.
  static kq_utf8string escapeXml(const kq_utf8string& text);
  // Appends ' attributeName="escaped value"', or nothing for an empty value.
  static void appendAttribute(kq_utf8string& out, std::string_view attributeName,
                              const kq_utf8string& value);
  // "Default" for any value outside String to RefCursor.
  static const char* typeName(ParamType type);
  // "In" for any value outside In to InOut.
  static const char* modeName(ParamMode mode);
  // Exact, case-sensitive lookups: an unknown name gives Default, or In.
  static ParamType typeFromName(const char* name);
  static ParamMode modeFromName(const char* name);

 protected:
  // The one reading of a start tag, on the UTF-8 texts the parser holds
  // before converting them. Going through UTF-16 would convert every
  // attribute there and back: XML999 took 12.7M instructions per parse
  // that way (1.52 times raw expat), 9.8M (1.16 times) this way.
  void StartElementHandlerUtf8(const char* elementName, const char** attributes) override;

 private:
  // Bound to a parameter the caller gave, which is the one written.
  bool hasCallersParameter() const;
  void readStartTag(const char* elementName, const char** attributes);
  void readProcedure(const char** attributes);
  void readOption(const char** attributes);
  void readParameter(const char** attributes);
  // The bound procedure's isValid(), for a procedure being read.
  bool procedureIsValid();
  // The attribute value, in a buffer reused for every value.
  const kq_utf8string& valueText(const char* value);

  KQStoredProcedure* procedure_;
  // The parameter written or read into: the caller's, or the one the
  // reader created itself, which is never written.
  Parameter* parameter_;
  std::unique_ptr<Parameter> createdParameter_;
  // The first parameters of the procedure, known to be valid.
  std::size_t validParameters_ = 0;
  kq_utf8string scratch_;
  std::string failure_;
  std::size_t failureOffset_ = 0;
  std::size_t failureLength_ = 0;
  void noteFailure(const char* message, std::size_t textLength, bool notWellFormed);
};

}  // namespace kqdql

#endif
