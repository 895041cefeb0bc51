// QueryParser: the operations the grammar's actions call, and the guard
// that keeps exceptions out of the generated driver.
#include "parse/QueryParser.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "KQDataQueryLanguage.h"

namespace kqdql {

namespace {

// A list is sized once, at its first item, from the bound of the items the
// rest of the text can still hold: a statement of many columns is then
// neither moved from storage to ever larger storage while it is read nor
// held twice while it moves. The bound never falls short, so the list only
// grows step by step when the source cannot tell.
constexpr std::size_t kTrimAbove = 16;

template <typename Item>
void makeRoomFor(std::vector<Item>& items, const QueryTokenSource& source) {
  if (items.empty()) items.reserve(1 + source.listItemsAhead());
}

// The bound counts every comma of the rest of the text; when most of them
// turned out not to separate items of this list, the spare room goes.
template <typename Item>
void trimRoom(std::vector<Item>& items) {
  if (items.capacity() > kTrimAbove && items.capacity() > 2 * items.size()) items.shrink_to_fit();
}

template <typename Item>
bool append(std::vector<Item>& items, const QueryTokenSource& source, const char* name,
            std::size_t nameLength, const char* alias, std::size_t aliasLength) {
  makeRoomFor(items, source);
  Item& item = items.emplace_back();
  if (name != nullptr) item.name.append(name, nameLength);
  if (alias != nullptr) item.alias.append(alias, aliasLength);
  return true;
}

}  // namespace

bool QueryParser::parse() {
  if (source_ == nullptr || target_ == nullptr) return false;
  failure_ = nullptr;
  endSeen_ = false;
  const int result = runQueryParser(this);
  if (!failure_ && result == 0) {
    try {
      trimRoom(target_->columns());
      trimRoom(target_->tables());
    } catch (...) {
      fail(std::current_exception());
    }
  }
  if (failure_) {
    target_->clear();
    std::rethrow_exception(failure_);
  }
  return result == 0;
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
    return append(target_->columns(), *source_, name, name != nullptr ? lengthOf(name) : 0, alias,
                  alias != nullptr ? lengthOf(alias) : 0);
  } catch (...) {
    fail(std::current_exception());
    return false;
  }
}

bool QueryParser::addTable(const char* name, const char* alias) noexcept {
  if (failure_) return false;
  try {
    return append(target_->tables(), *source_, name, name != nullptr ? lengthOf(name) : 0, alias,
                  alias != nullptr ? lengthOf(alias) : 0);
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
