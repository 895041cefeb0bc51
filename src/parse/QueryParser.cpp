// QueryParser: the operations the grammar's actions call, and the guard
// that keeps exceptions out of the generated driver.
#include "parse/QueryParser.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "KQDataQueryLanguage.h"

namespace kqdql {

namespace {

// Long lists are sized once from the source's bound on the items still to
// come, so that a statement of many columns is not moved from storage to
// ever larger storage while it is read; short lists grow as usual.
template <typename Item>
void makeRoomFor(std::vector<Item>& items, const QueryTokenSource& source) {
  constexpr std::size_t kFirstRoom = 16;
  if (items.size() != kFirstRoom || items.size() < items.capacity()) return;
  const std::size_t ahead = source.listItemsAhead();
  if (ahead > kFirstRoom) items.reserve(items.size() + ahead);
}

template <typename Item>
bool append(std::vector<Item>& items, const QueryTokenSource& source, const char* name,
            const char* alias) {
  makeRoomFor(items, source);
  Item& item = items.emplace_back();
  if (name != nullptr) item.name.assign(name, std::strlen(name));
  if (alias != nullptr) item.alias.assign(alias, std::strlen(alias));
  return true;
}

}  // namespace

bool QueryParser::parse() {
  if (source_ == nullptr || target_ == nullptr) return false;
  failure_ = nullptr;
  endSeen_ = false;
  const int result = runQueryParser(this);
  if (failure_) {
    target_->clear();
    std::rethrow_exception(failure_);
  }
  return result == 0;
}

int QueryParser::nextToken(char** value) noexcept {
  if (endSeen_) return TokenEndOfInput;
  int code = TokenEndOfInput;
  try {
    code = source_->nextToken(value);
  } catch (...) {
    fail(std::current_exception());
  }
  if (code <= 0) {
    endSeen_ = true;
    return TokenEndOfInput;
  }
  return code;
}

void QueryParser::setDistinct(bool distinct) noexcept {
  target_->distinctType(distinct ? KQDataQueryLanguage::SelectDistinct
                                 : KQDataQueryLanguage::SelectAll);
}

void QueryParser::setAllColumns(bool all) noexcept {
  if (all) target_->allColumns(true);
}

bool QueryParser::addColumn(const char* name, const char* alias) noexcept {
  if (failure_) return false;
  try {
    return append(target_->columns(), *source_, name, alias);
  } catch (...) {
    fail(std::current_exception());
    return false;
  }
}

bool QueryParser::addTable(const char* name, const char* alias) noexcept {
  if (failure_) return false;
  try {
    return append(target_->tables(), *source_, name, alias);
  } catch (...) {
    fail(std::current_exception());
    return false;
  }
}

bool QueryParser::addTableQuery(const char* name) noexcept {
  setDistinct(false);
  setAllColumns(true);
  return addTable(name, nullptr);
}

void QueryParser::reportError(const char* message) noexcept {
  if (failure_) return;
  target_->clear();
  try {
    source_->reportError(message);
  } catch (...) {
    fail(std::current_exception());
  }
}

void* QueryParser::allocateStack(std::size_t bytes) noexcept {
  void* storage = std::malloc(bytes);
  if (storage == nullptr) fail(std::make_exception_ptr(std::bad_alloc()));
  return storage;
}

void QueryParser::fail(std::exception_ptr failure) noexcept {
  // The first failure is the one passed on.
  if (!failure_) failure_ = std::move(failure);
}

}  // namespace kqdql
