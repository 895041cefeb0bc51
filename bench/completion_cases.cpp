// completeAt growth families: a cursor in the select list of a long
// statement whose FROM list stands behind it, and one at its end, each at
// three sizes a factor of ten apart.
#include <memory>
#include <string>

#include "KQDataQueryLanguage.h"
#include "cases.h"
#include "workloads.h"

namespace kqdql::bench {

namespace {

using Query = KQDataQueryLanguage;

// The call succeeds when something is expected at the cursor.
PreparedCase completionCase(const std::string& query, std::size_t cursor) {
  auto text = std::make_shared<const kq_utf8string>(query);
  auto completion = std::make_shared<KQCompletion>();
  return {[text, completion, cursor] {
            return Query::completeAt(*text, cursor, *completion) && !completion->expected.empty();
          },
          query.size()};
}

}  // namespace

void addCompletionCases(std::vector<Case>& cases) {
  for (std::size_t size = 1000, step = 0; step < 3; size *= 10, ++step) {
    const std::string suffix = size % 1000 == 0 ? std::to_string(size / 1000) + "k" : "";
    cases.push_back({"G_completion_middle_" + suffix, "kqdql_completeAt", [size] {
                       const std::string text = columnsQuery(size);
                       return completionCase(text, text.find(", c") + 2);
                     }});
    cases.push_back({"G_completion_end_" + suffix, "kqdql_completeAt", [size] {
                       const std::string text = columnsQuery(size) + " WHERE ";
                       return completionCase(text, text.size());
                     }});
  }
}

}  // namespace kqdql::bench
