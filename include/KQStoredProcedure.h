/// @file KQStoredProcedure.h
/// KQStoredProcedure: the description of one stored procedure call, with its
/// ordered parameters, and its XML form (written by toString, read by parse).
#ifndef KQDQL_KQSTOREDPROCEDURE_H
#define KQDQL_KQSTOREDPROCEDURE_H

#include <cstdint>
#include <vector>

#include "KQDiagnostic.h"
#include "KQExport.h"
#include "kq_utf8string.h"

/// The description of one stored procedure call: its names, its type text
/// and its ordered parameters, with their XML form.
class KQDQL_API KQStoredProcedure {
 public:
  /// The data type of a parameter; the names are those of the XML form.
  enum ParamType : int32_t {
    Default = -1,    ///< no specific type
    String = 0,      ///< character text
    Binary = 1,      ///< bytes
    UInt8 = 2,       ///< unsigned 8-bit integer
    SInt8 = 3,       ///< signed 8-bit integer
    UInt16 = 4,      ///< unsigned 16-bit integer
    SInt16 = 5,      ///< signed 16-bit integer
    UInt32 = 6,      ///< unsigned 32-bit integer
    SInt32 = 7,      ///< signed 32-bit integer
    UInt64 = 8,      ///< unsigned 64-bit integer
    SInt64 = 9,      ///< signed 64-bit integer
    Float32 = 10,    ///< 32-bit floating point
    Float64 = 11,    ///< 64-bit floating point
    Time = 12,       ///< format "HH:mm:ss"
    Date = 13,       ///< format "yyyy-MM-dd"
    TimeStamp = 14,  ///< format "yyyy-MM-dd HH:mm:ss.0"
    RefCursor = 15,  ///< a cursor the procedure returns; needs no value
  };

  /// The direction of a parameter.
  enum ParamMode : int32_t {
    In = 0,     ///< passed to the procedure
    Out = 1,    ///< returned by the procedure
    InOut = 2,  ///< both
  };

  /// One parameter of the call, with its XML form (a parameter document).
  class KQDQL_API Parameter {
   public:
    /// An unnamed parameter of mode In; a type other than Default presets
    /// formatString from the type.
    Parameter(const ParamType& type = Default);  // NOLINT: implicit, as a value type
    /// A named parameter of mode In, formatString preset from the type.
    Parameter(const kq_utf8string& name, const ParamType& type);
    /// As above, with a value; value loses one enclosing apostrophe at each end.
    Parameter(const kq_utf8string& name, const ParamType& type, const kq_utf8string& value);
    /// Copies take every field but the cached text.
    Parameter(const Parameter& other);
    /// Takes over every field but the cached text.
    Parameter(Parameter&& other) noexcept;
    /// Copies every field but the cached text.
    Parameter& operator=(const Parameter& other);
    /// Takes over every field but the cached text.
    Parameter& operator=(Parameter&& other) noexcept;
    /// Releases the texts.
    ~Parameter() = default;

    /// Compares name, type, mode, value, prompt and formatString.
    bool operator==(const Parameter& other) const;
    /// The negation of operator==.
    bool operator!=(const Parameter& other) const { return !(*this == other); }

    /// The parameter's name; required.
    const kq_utf8string& name() const { return name_; }
    /// Sets the name.
    void name(const kq_utf8string& value) { name_ = value; }
    /// The format of the value, such as "yyyy-MM-dd".
    const kq_utf8string& formatString() const { return formatString_; }
    /// Sets the format.
    void formatString(const kq_utf8string& value) { formatString_ = value; }
    /// The value passed to the procedure.
    const kq_utf8string& value() const { return value_; }
    /// Sets the value, dropping one apostrophe at each end.
    void value(const kq_utf8string& text);
    /// The text a host shows when it asks for the value.
    const kq_utf8string& prompt() const { return prompt_; }
    /// Sets the prompt, dropping one apostrophe at each end.
    void prompt(const kq_utf8string& text);
    /// The data type.
    const ParamType& type() const { return type_; }
    /// A new type with resetFormat replaces formatString by the new type's
    /// default; setting the current type changes nothing.
    void type(const ParamType& value, bool resetFormat = true);
    /// The direction.
    const ParamMode& mode() const { return mode_; }
    /// Sets the direction.
    void mode(const ParamMode& value) { mode_ = value; }

    /// Type Default, mode In, every text empty.
    void clear();
    /// Named, and with a value unless it is a RefCursor or of mode Out.
    bool isValid() const;

    /// Writes the parameter document into the cached text and returns it;
    /// empty when the parameter is invalid.
    const kq_utf8string& toString();
    /// Writes the parameter document into out; false with out empty when
    /// the parameter is invalid.
    static bool toString(const Parameter& parameter, kq_utf8string& out);
    /// Reads a parameter document; false with parameter cleared on failure.
    /// At most 1 GiB is read, as KQStoredProcedure::parse says.
    static bool parse(const kq_utf8string& text, Parameter& parameter);
    /// The same; on failure error, when given, receives the reader's
    /// message and diagnostics, when given, one diagnostic with it, placed
    /// in text.
    static bool parse(const kq_utf8string& text, Parameter& parameter, kq_utf8string* error,
                      std::vector<KQDiagnostic>* diagnostics);
    /// The format preset of type, empty for types without one. Always true.
    static bool defaultFormatString(const ParamType& type, kq_utf8string& out);

   private:
    kq_utf8string name_;
    kq_utf8string value_;
    kq_utf8string prompt_;
    ParamMode mode_ = In;
    ParamType type_ = Default;
    kq_utf8string textCache_;
    kq_utf8string formatString_;
  };

  /// An empty descriptor named name, activeFlux -1.
  explicit KQStoredProcedure(const kq_utf8string& name = kq_utf8string());
  /// An empty descriptor with the given names and type text, activeFlux -1.
  KQStoredProcedure(const kq_utf8string& qualifier, const kq_utf8string& owner,
                    const kq_utf8string& name, const kq_utf8string& type);
  /// Reads text (NUL-terminated UTF-8) as a procedure document; a text that
  /// does not read, or a null pointer, gives the cleared descriptor.
  explicit KQStoredProcedure(const char* text);
  /// Copies take every field but description and the cached text.
  KQStoredProcedure(const KQStoredProcedure& other);
  /// Takes over every field but description and the cached text.
  KQStoredProcedure(KQStoredProcedure&& other) noexcept;
  /// Copies every field but description and the cached text.
  KQStoredProcedure& operator=(const KQStoredProcedure& other);
  /// Takes over every field but description and the cached text.
  KQStoredProcedure& operator=(KQStoredProcedure&& other) noexcept;
  /// Releases the texts and parameters.
  ~KQStoredProcedure() = default;

  /// Compares uid, name, type, owner, qualifier and the parameters in order.
  bool operator==(const KQStoredProcedure& other) const;
  /// The negation of operator==.
  bool operator!=(const KQStoredProcedure& other) const { return !(*this == other); }

  /// The procedure's identifier text.
  const kq_utf8string& uid() const { return uid_; }
  /// Sets the identifier text.
  void uid(const kq_utf8string& value) { uid_ = value; }
  /// The qualifier (such as the database) the procedure lives in.
  const kq_utf8string& qualifier() const { return qualifier_; }
  /// Sets the qualifier.
  void qualifier(const kq_utf8string& value) { qualifier_ = value; }
  /// The owner (schema) of the procedure.
  const kq_utf8string& owner() const { return owner_; }
  /// Sets the owner.
  void owner(const kq_utf8string& value) { owner_ = value; }
  /// The procedure's name; required.
  const kq_utf8string& name() const { return name_; }
  /// Sets the name.
  void name(const kq_utf8string& value) { name_ = value; }
  /// Held by this object only: never copied, cleared, compared or written.
  const kq_utf8string& description() const { return description_; }
  /// Sets the description.
  void description(const kq_utf8string& value) { description_ = value; }
  /// Free-form procedure type text.
  const kq_utf8string& type() const { return type_; }
  /// Sets the type text.
  void type(const kq_utf8string& value) { type_ = value; }

  /// The parameters, in call order.
  const std::vector<Parameter>& parameters() const { return parameters_; }
  /// The parameters, to edit in place.
  std::vector<Parameter>& parameters() { return parameters_; }

  /// -1 for none; only values above 0 are written to the XML form.
  const int32_t& activeFlux() const { return activeFlux_; }
  /// Sets the active flux.
  void activeFlux(const int32_t& value) { activeFlux_ = value; }
  /// Kept for the host; stored and copied only.
  int32_t nbCustomParams() const { return nbCustomParams_; }
  /// Sets the count kept for the host.
  void nbCustomParams(int32_t value) { nbCustomParams_ = value; }

  /// Empties the texts and parameters, activeFlux -1; description and
  /// nbCustomParams stay.
  void clear();
  /// Named, and every parameter valid.
  bool isValid() const;

  /// Writes the procedure document into the cached text and returns it;
  /// empty when the descriptor is invalid.
  const kq_utf8string& toString();
  /// Writes the procedure document into out; false with out empty when the
  /// descriptor is invalid.
  static bool toString(const KQStoredProcedure& procedure, kq_utf8string& out);
  /// Reads a procedure document; false with procedure cleared on failure.
  ///
  /// The text is read up to its first NUL byte; what is read that way may
  /// hold at most 1,073,741,824 bytes (1 GiB). A longer document fails with
  /// the message "The document is too long to read", placed on the whole
  /// text. The same limit holds for a parameter document, and for the
  /// document of a stored-procedure query.
  static bool parse(const kq_utf8string& text, KQStoredProcedure& procedure);
  /// The same; on failure error, when given, receives the reader's message
  /// (one of its fixed messages, the XML parser's description of a text
  /// that is not well-formed, or "The document is too long to read") and
  /// diagnostics, when given, one diagnostic with it, placed in text. When
  /// memory runs out the message is "Out of memory", over the whole text.
  static bool parse(const kq_utf8string& text, KQStoredProcedure& procedure, kq_utf8string* error,
                    std::vector<KQDiagnostic>* diagnostics);

 private:
  kq_utf8string uid_;
  kq_utf8string name_;
  kq_utf8string description_;
  kq_utf8string type_;
  kq_utf8string owner_;
  int32_t activeFlux_ = -1;
  kq_utf8string qualifier_;
  kq_utf8string textCache_;
  std::vector<Parameter> parameters_;
  int32_t nbCustomParams_ = 0;
};

#endif
