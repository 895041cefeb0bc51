// The XML entry points of KQStoredProcedure and its Parameter: the static
// toString and parse, which never raise, the member toString caches and
// the constructor from a document.
#include "KQStoredProcedure.h"
#include "procedure/StoredProcedureXmlHandler.h"

using kqdql::StoredProcedureXmlHandler;

KQStoredProcedure::KQStoredProcedure(const char* text) {
  if (text != nullptr) parse(kq_utf8string(text), *this);
}

bool KQStoredProcedure::toString(const KQStoredProcedure& procedure, kq_utf8string& out) {
  try {
    out.clear();
    if (!procedure.isValid()) return false;
    // The handler only reads the procedure it is bound to while writing.
    const StoredProcedureXmlHandler handler(const_cast<KQStoredProcedure*>(&procedure));
    if (handler.write(out)) return true;
  } catch (...) {
  }
  out.clear();
  return false;
}

bool KQStoredProcedure::Parameter::toString(const Parameter& parameter, kq_utf8string& out) {
  try {
    out.clear();
    if (!parameter.isValid()) return false;
    const StoredProcedureXmlHandler handler(const_cast<Parameter*>(&parameter));
    if (handler.write(out)) return true;
  } catch (...) {
  }
  out.clear();
  return false;
}

const kq_utf8string& KQStoredProcedure::toString() {
  // Written straight into the cache, which toString leaves empty on failure.
  toString(*this, textCache_);
  return textCache_;
}

const kq_utf8string& KQStoredProcedure::Parameter::toString() {
  toString(*this, textCache_);
  return textCache_;
}

bool KQStoredProcedure::parse(const kq_utf8string& text, KQStoredProcedure& procedure) {
  procedure.clear();
  bool parsed = false;
  try {
    StoredProcedureXmlHandler handler(&procedure);
    parsed = handler.parseText(text);
  } catch (...) {
  }
  if (!parsed) procedure.clear();
  return parsed;
}

bool KQStoredProcedure::Parameter::parse(const kq_utf8string& text, Parameter& parameter) {
  parameter.clear();
  bool parsed = false;
  try {
    StoredProcedureXmlHandler handler(&parameter);
    parsed = handler.parseText(text);
  } catch (...) {
  }
  if (!parsed) parameter.clear();
  return parsed;
}
