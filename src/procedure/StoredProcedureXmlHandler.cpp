/*
 * Binds a handler to its target and translates parameter types and modes to and from their XML
 * names. Each constructor leaves the other target pointer null, and the reader tells by procedure_
 * whether a parameter is to be added to a procedure or stands alone. Both directions use the same
 * name tables, indexed by enum value, so table and enum order must agree.
 */
#include "procedure/StoredProcedureXmlHandler.h"

#include "procedure/XmlNames.h"

namespace kqdql {

StoredProcedureXmlHandler::StoredProcedureXmlHandler(KQStoredProcedure* procedure)
    : procedure_(procedure), parameter_(nullptr) {
  // The reader needs start tags only; other events would be converted for
  // nothing.
  EnableHandlers(StartElements);
}

StoredProcedureXmlHandler::StoredProcedureXmlHandler(Parameter* parameter)
    : procedure_(nullptr), parameter_(parameter) {
  EnableHandlers(StartElements);
}

StoredProcedureXmlHandler::~StoredProcedureXmlHandler() = default;

bool StoredProcedureXmlHandler::hasCallersParameter() const {
  // The null test alone is not enough: once the reader has created its own parameter, parameter_
  // points to that one.
  return parameter_ != nullptr && parameter_ != createdParameter_.get();
}

const char* StoredProcedureXmlHandler::typeName(ParamType type) {
  // The range test guards the table index; Default falls outside it and gets its own name.
  if (type >= KQStoredProcedure::String && type <= KQStoredProcedure::RefCursor) {
    return kParamTypeNames[type];
  }
  return kDefaultTypeName;
}

const char* StoredProcedureXmlHandler::modeName(ParamMode mode) {
  if (mode == KQStoredProcedure::Out || mode == KQStoredProcedure::InOut) {
    return kParamModeNames[mode];
  }
  return kParamModeNames[KQStoredProcedure::In];
}

KQStoredProcedure::ParamType StoredProcedureXmlHandler::typeFromName(const char* name) {
  if (name == nullptr) return KQStoredProcedure::Default;
  for (int type = KQStoredProcedure::String; type <= KQStoredProcedure::RefCursor; ++type) {
    if (isXmlName(name, kParamTypeNames[type])) {
      return static_cast<KQStoredProcedure::ParamType>(type);
    }
  }
  return KQStoredProcedure::Default;  // "Default" itself included
}

KQStoredProcedure::ParamMode StoredProcedureXmlHandler::modeFromName(const char* name) {
  if (name == nullptr) return KQStoredProcedure::In;
  for (int mode = KQStoredProcedure::In; mode <= KQStoredProcedure::InOut; ++mode) {
    if (isXmlName(name, kParamModeNames[mode])) {
      return static_cast<KQStoredProcedure::ParamMode>(mode);
    }
  }
  // An unknown mode reads as In, so readParameter then refuses a parameter without a value unless
  // it is a RefCursor.
  return KQStoredProcedure::In;
}

}  // namespace kqdql
