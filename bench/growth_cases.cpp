// The growth benchmark: each family of texts at three sizes a factor of
// ten apart (workloads G_<family>_<size>); bench/compare prints how the
// cost grows per step and flags a family that grows more than linearly.
// The lifting families at their largest size are the hostile texts that
// once took seconds to minutes, beside plain distinct documents.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "EntityReferenceGuard.h"

#include "KQDataQueryLanguage.h"
#include "KQStoredProcedure.h"
#include "cases.h"
#include "growth_workloads.h"
#include "workloads.h"

namespace kqdql::bench {

namespace {

using Query = KQDataQueryLanguage;

// A call "succeeds" when it gives the answer it gave when prepared: some
// families are refused by design (several procedures, a WHERE clause).
PreparedCase specCase(const std::string& query) {
  auto text = std::make_shared<const kq_utf8string>(query);
  auto columns = std::make_shared<std::vector<Query::Column>>();
  auto procedure = std::make_shared<KQStoredProcedure>();
  const bool expected = Query::getStoredProcedureDQLSpec(*text, *columns, *procedure, nullptr);
  return {[text, columns, procedure, expected] {
            return Query::getStoredProcedureDQLSpec(*text, *columns, *procedure, nullptr) ==
                   expected;
          },
          query.size()};
}

// Each character is one Invalid token.
PreparedCase tokenizeCase(const std::string& text) {
  auto input = std::make_shared<const kq_utf8string>(text);
  auto tokens = std::make_shared<std::vector<KQToken>>();
  return {[input, tokens] { return Query::tokenize(*input, *tokens) && !tokens->empty(); },
          text.size()};
}

struct Family {
  const char* name;
  std::string (*text)(std::size_t);
  std::size_t smallest;  // then ten and a hundred times as much
  bool throughSpec;      // also through getStoredProcedureDQLSpec
};

// The entity guard on its own, learning the declarations of
// chainedEntitiesDocument(count) and checking them at the start tag.
PreparedCase entityGuardCase(std::size_t count) {
  auto declarations = std::make_shared<std::vector<std::pair<std::string, std::string>>>();
  declarations->emplace_back("e0", "x");
  std::size_t bytes = 0;
  for (std::size_t i = 1; i < count; ++i) {
    declarations->emplace_back("e" + std::to_string(i), "&e" + std::to_string(i - 1) + ";");
    bytes += declarations->back().first.size() + declarations->back().second.size();
  }
  return {[declarations] {
            EntityReferenceGuard guard;
            for (const auto& [name, text] : *declarations) guard.declareInternal(name, text);
            guard.arm();
            return guard.resolves("<Procedure name=\"P\"/>");
          },
          bytes};
}

std::string sizeName(std::size_t size) {
  return size % 1000 == 0 ? std::to_string(size / 1000) + "k" : std::to_string(size);
}

}  // namespace

void addGrowthCases(std::vector<Case>& cases) {
  static const Family families[] = {
      {"prefixed_documents", prefixedDocumentsQuery, 1000, true},
      {"nested_marker", nestedMarkerQuery, 1000, true},
      {"touched_markers", touchedMarkersQuery, 1000, true},
      {"touched_shared_start", touchedSharedStartQuery, 1000, true},
      {"touched_siblings", touchedSiblingsQuery, 1000, true},
      {"distinct_documents", distinctDocumentsQuery, 1000, true},
      {"columns", columnsQuery, 1000, false},
      {"tables", tablesQuery, 1000, false},
      {"aliased_items", aliasedItemsQuery, 1000, false},
      {"placeholder_tables", placeholderTablesQuery, 1000, false},
      {"marker_words", markerWordsQuery, 1000, false},
      {"parameters", parametersQuery, 99, true},
      {"parentheses", nestedParenthesesQuery, 1000, false},
      {"documents_behind_nul", documentsBehindNulQuery, 1000, true},
  };
  // Chained entity declarations: the document read by
  // KQStoredProcedure::parse and by raw expat, and its declarations learnt
  // by the entity guard alone.
  for (std::size_t size = 10000; size <= 1000000; size *= 10) {
    const std::string workload = "G_chained_entities_" + sizeName(size);
    cases.push_back(
        {workload, "kqdql_parse", [size] { return readCase(chainedEntitiesDocument(size)); }});
    cases.push_back({workload, "expat_parse",
                     [size] { return expatDocumentCase(chainedEntitiesDocument(size)); }});
    cases.push_back({workload, "kqdql_entity_guard", [size] { return entityGuardCase(size); }});
  }
  for (const Family& family : families) {
    for (std::size_t size = family.smallest, step = 0; step < 3; size *= 10, ++step) {
      const std::string workload = std::string("G_") + family.name + "_" + sizeName(size);
      const auto text = family.text;
      cases.push_back({workload, "kqdql_parse", [text, size] { return parseCase(text(size)); }});
      if (family.throughSpec) {
        cases.push_back({workload, "kqdql_getStoredProcedureDQLSpec",
                         [text, size] { return specCase(text(size)); }});
      }
    }
  }
  for (std::size_t size = 1000; size <= 100000; size *= 10) {
    cases.push_back({"G_invalid_characters_" + sizeName(size), "kqdql_tokenize",
                     [size] { return tokenizeCase(invalidCharactersText(size)); }});
  }
}

}  // namespace kqdql::bench
