// A bare flex tokenizer (bare_tokenizer.l) over the DQL workloads: what
// cutting the text into tokens and copying each token text costs, with no
// grammar and no statement.
#include <cstddef>
#include <memory>
#include <string>

#include "cases.h"

bool bareTokenize(const char* text, std::size_t length);

namespace kqdql::bench {

void addFlexTokenizerCases(std::vector<Case>& cases) {
  for (const QueryWorkload& workload : queryWorkloads()) {
    const auto text = workload.text;
    cases.push_back({workload.name, "flex_tokenizer", [text] {
                       auto query = std::make_shared<const std::string>(text());
                       return PreparedCase{
                           [query] { return bareTokenize(query->data(), query->size()); },
                           query->size()};
                     }});
  }
}

}  // namespace kqdql::bench
