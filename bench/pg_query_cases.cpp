// PostgreSQL's parser as a library on the DQL workloads: its raw parse
// entry, which builds the parse tree and nothing else, and pg_query_parse,
// which also writes the tree as JSON.
#include <cstdlib>
#include <memory>
#include <string>

#include "cases.h"

extern "C" {
#include <pg_query.h>

// pg_query/pg_query_internal.h needs PostgreSQL's server headers, which
// the package does not ship; these are its declarations with the server's
// types (a node list, a memory context: both pointers) left opaque.
typedef struct {
  void* tree;
  char* stderr_buffer;
  PgQueryError* error;
} PgQueryInternalParsetreeAndError;
PgQueryInternalParsetreeAndError pg_query_raw_parse(const char* input);
void pg_query_free_error(PgQueryError* error);
void* pg_query_enter_memory_context();
void pg_query_exit_memory_context(void* context);
}

namespace kqdql::bench {

namespace {

PreparedCase rawParseCase(const std::string& query) {
  auto text = std::make_shared<const std::string>(query);
  return {[text] {
            void* context = pg_query_enter_memory_context();
            const PgQueryInternalParsetreeAndError result = pg_query_raw_parse(text->c_str());
            const bool parsed = result.error == nullptr && result.tree != nullptr;
            std::free(result.stderr_buffer);
            if (result.error != nullptr) pg_query_free_error(result.error);
            pg_query_exit_memory_context(context);
            return parsed;
          },
          query.size()};
}

PreparedCase jsonParseCase(const std::string& query) {
  auto text = std::make_shared<const std::string>(query);
  return {[text] {
            const PgQueryParseResult result = pg_query_parse(text->c_str());
            const bool parsed = result.error == nullptr && result.parse_tree != nullptr;
            pg_query_free_parse_result(result);
            return parsed;
          },
          query.size()};
}

}  // namespace

void addPgQueryCases(std::vector<Case>& cases) {
  for (const QueryWorkload& workload : queryWorkloads()) {
    const auto text = workload.text;
    cases.push_back({workload.name, "pg_raw_parse", [text] { return rawParseCase(text()); }});
    cases.push_back({workload.name, "pg_query_parse", [text] { return jsonParseCase(text()); }});
  }
}

}  // namespace kqdql::bench
