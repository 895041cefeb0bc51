// KQStoredProcedure: the model of one stored procedure call.
#include <utility>

#include "KQStoredProcedure.h"

KQStoredProcedure::KQStoredProcedure(const kq_utf8string& name) : name_(name) {}

// The four texts share one type, so swapped arguments still compile: the order is qualifier,
// owner, name, type.
KQStoredProcedure::KQStoredProcedure(const kq_utf8string& qualifier, const kq_utf8string& owner,
                                     const kq_utf8string& name, const kq_utf8string& type)
    : name_(name), type_(type), owner_(owner), qualifier_(qualifier) {}

// A copy starts with an empty description and cached text.
KQStoredProcedure::KQStoredProcedure(const KQStoredProcedure& other)
    : uid_(other.uid_),
      name_(other.name_),
      type_(other.type_),
      owner_(other.owner_),
      activeFlux_(other.activeFlux_),
      qualifier_(other.qualifier_),
      parameters_(other.parameters_),
      nbCustomParams_(other.nbCustomParams_) {}

// The description and cached text stay behind, as with a copy. The two numbers are copied, so
// other keeps them.
KQStoredProcedure::KQStoredProcedure(KQStoredProcedure&& other) noexcept
    : uid_(std::move(other.uid_)),
      name_(std::move(other.name_)),
      type_(std::move(other.type_)),
      owner_(std::move(other.owner_)),
      activeFlux_(other.activeFlux_),
      qualifier_(std::move(other.qualifier_)),
      parameters_(std::move(other.parameters_)),
      nbCustomParams_(other.nbCustomParams_) {}

// The target keeps its own description and cached text.
KQStoredProcedure& KQStoredProcedure::operator=(const KQStoredProcedure& other) {
  // Without this test, clear() would empty other before it is read.
  if (this == &other) return *this;
  clear();
  uid_ = other.uid_;
  name_ = other.name_;
  type_ = other.type_;
  owner_ = other.owner_;
  qualifier_ = other.qualifier_;
  // clear() gave the storage back, so one reserve makes room for all the copies. Should a copy
  // raise, the target is left partly filled rather than as it was.
  parameters_.reserve(other.parameters_.size());
  for (const Parameter& parameter : other.parameters_) parameters_.push_back(parameter);
  activeFlux_ = other.activeFlux_;
  nbCustomParams_ = other.nbCustomParams_;
  return *this;
}

// Needs no clear(), since each member moved replaces what the target held. The target's
// description and cached text are left alone, as in the copy assignment.
KQStoredProcedure& KQStoredProcedure::operator=(KQStoredProcedure&& other) noexcept {
  if (this == &other) return *this;
  uid_ = std::move(other.uid_);
  name_ = std::move(other.name_);
  type_ = std::move(other.type_);
  owner_ = std::move(other.owner_);
  qualifier_ = std::move(other.qualifier_);
  parameters_ = std::move(other.parameters_);
  activeFlux_ = other.activeFlux_;
  nbCustomParams_ = other.nbCustomParams_;
  return *this;
}

// activeFlux_, nbCustomParams_, the description and the cached text are not compared. Parameters
// must match in order as well as content.
bool KQStoredProcedure::operator==(const KQStoredProcedure& other) const {
  return uid_ == other.uid_ && name_ == other.name_ && type_ == other.type_ &&
         owner_ == other.owner_ && qualifier_ == other.qualifier_ &&
         parameters_ == other.parameters_;
}

// nbCustomParams_, the description and the cached text are left as they are. References to
// parameters obtained earlier dangle afterwards.
void KQStoredProcedure::clear() {
  uid_.clear();
  name_.clear();
  type_.clear();
  owner_.clear();
  qualifier_.clear();
  std::vector<Parameter>().swap(parameters_);  // releases the storage too
  activeFlux_ = -1;
}

// A name without parameters is enough, but one invalid parameter fails the whole procedure.
// StoredProcedureXmlHandler::procedureIsValid repeats this rule to avoid rechecking parameters, so
// a change here must be made there too.
bool KQStoredProcedure::isValid() const {
  if (name_.empty()) return false;
  for (const Parameter& parameter : parameters_) {
    if (!parameter.isValid()) return false;
  }
  return true;
}
