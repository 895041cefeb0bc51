// QueryParser: the operations the grammar's actions call, and the guard
// that keeps exceptions out of the generated driver.
#include "parse/QueryParser.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "KQDataQueryLanguage.h"

namespace kqdql {

bool QueryParser::parse() {
  if (source_ == nullptr || target_ == nullptr) return false;
  failure_ = nullptr;
  endSeen_ = false;
  lookahead_ = TokenEndOfInput;
  columnsSized_ = tablesSized_ = false;
  const int result = listExpected_ ? runExpectedTokensParser(this) : runQueryParser(this);
  // The callbacks are noexcept and only store what they catch, so the exception is rethrown here,
  // once the generated driver has returned. It takes precedence over the driver's result, and the
  // target is emptied first.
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

// False leaves the flag as it was; it does not reset it.
void QueryParser::setAllColumns(bool all) noexcept {
  if (all) target_->allColumns(true);
}

// A table name on its own is stored as SELECT ALL with all columns set and one table without an
// alias.
bool QueryParser::addTableQuery(char* name) noexcept {
  setDistinct(false);
  setAllColumns(true);
  return addTable(name, nullptr);
}

void QueryParser::recordError(const char* message, ErrorKind kind, int keyword) noexcept {
  // Once an exception is held, parse() will throw it, so no message is added.
  if (failure_) return;
  target_->clear();
  try {
    source_->reportParserError(message, kind, keyword);
  } catch (...) {
    fail(std::current_exception());
  }
}

// On exhaustion the caller gets null and parse() later throws std::bad_alloc.
void* QueryParser::allocateStack(std::size_t bytes) noexcept {
  void* storage = std::malloc(bytes);
  if (storage == nullptr) failForMemory();
  return storage;
}

void QueryParser::failForMemory() noexcept { fail(std::make_exception_ptr(std::bad_alloc())); }

void QueryParser::fail(std::exception_ptr failure) noexcept {
  // The first failure is the one passed on.
  if (!failure_) failure_ = std::move(failure);
}

}  // namespace kqdql
