// Raw libexpat on the procedure documents: create a parser, parse with a
// start-element handler that reads every attribute, free it. expat keeps
// its default of drawing a new hash salt for every parser.
#include <expat.h>

#include <cstring>
#include <memory>
#include <string>

#include "cases.h"
#include "workloads.h"

namespace kqdql::bench {

namespace {

void XMLCALL readAttributes(void* userData, const XML_Char* name, const XML_Char** attributes) {
  auto* total = static_cast<std::size_t*>(userData);
  *total += std::strlen(name);
  for (const XML_Char** attribute = attributes; *attribute != nullptr; attribute += 2) {
    *total += std::strlen(attribute[0]) + std::strlen(attribute[1]);
  }
}

}  // namespace

PreparedCase expatDocumentCase(const std::string& text) {
  auto document = std::make_shared<const std::string>(text);
  return {[document] {
            XML_Parser parser = XML_ParserCreate(nullptr);
            if (parser == nullptr) return false;
            std::size_t total = 0;
            XML_SetUserData(parser, &total);
            XML_SetStartElementHandler(parser, readAttributes);
            const bool parsed =
                XML_Parse(parser, document->data(), static_cast<int>(document->size()), XML_TRUE) ==
                XML_STATUS_OK;
            XML_ParserFree(parser);
            return parsed && total != 0;
          },
          document->size()};
}

void addExpatCases(std::vector<Case>& cases) {
  cases.push_back({"XML3", "expat_parse", [] { return expatDocumentCase(exampleDocument(3)); }});
  cases.push_back(
      {"XML999", "expat_parse", [] { return expatDocumentCase(exampleDocument(999)); }});
}

}  // namespace kqdql::bench
