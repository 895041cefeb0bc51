// pugixml on the procedure documents: load one and walk every attribute;
// build the same document from the procedure and save it to a string.
#include <cstring>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "KQStoredProcedure.h"
#include "cases.h"
#include "workloads.h"

namespace kqdql::bench {

namespace {

// The document is generated once, during setup; the closure loads it into a fresh tree each time,
// so building and freeing the tree are part of the cost.
PreparedCase loadCase(std::size_t parameters) {
  auto document = std::make_shared<const std::string>(exampleDocument(parameters));
  return {[document] {
            pugi::xml_document tree;
            // load_buffer parses a private copy of the bytes, which is why the shared text can be
            // const and serve every run.
            if (!tree.load_buffer(document->data(), document->size())) return false;
            // Summing the lengths makes the walk read each name and value to its end, and
            // returning a result that depends on the sum keeps the walk from being optimized away.
            std::size_t total = 0;
            // Every element of the document is the root or one of its children.
            for (pugi::xml_node root = tree.first_child(); root; root = root.next_sibling()) {
              for (const pugi::xml_attribute& a : root.attributes()) {
                total += std::strlen(a.name()) + std::strlen(a.value());
              }
              for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
                for (const pugi::xml_attribute& a : child.attributes()) {
                  total += std::strlen(a.name()) + std::strlen(a.value());
                }
              }
            }
            return total != 0;
          },
          document->size()};
}

// Leaves the attribute out when the value is empty. pugixml copies the string, so the value need
// not outlive the call.
void addAttribute(pugi::xml_node& element, const char* name, const kq_utf8string& value) {
  if (!value.empty()) element.append_attribute(name).set_value(value.c_str());
}

// The type's number is the index into the table, so the order of the names must follow the enum's
// values: 0 gives String, 13 gives Date. Numbers outside 0 to 15 give Default; a name added to the
// table needs the upper bound raised with it.
const char* typeName(KQStoredProcedure::ParamType type) {
  static const char* const kNames[] = {
      "String", "Binary", "UInt8",   "SInt8",   "UInt16", "SInt16", "UInt32",    "SInt32",
      "UInt64", "SInt64", "Float32", "Float64", "Time",   "Date",   "TimeStamp", "RefCursor"};
  return type >= 0 && type <= 15 ? kNames[type] : "Default";
}

// pugixml may hand over one document in several chunks, so write appends. Emptying the text
// between saves is left to the caller.
struct StringWriter final : pugi::xml_writer {
  std::string text;
  void write(const void* data, std::size_t size) override {
    text.append(static_cast<const char*>(data), size);
  }
};

PreparedCase buildAndSaveCase(std::size_t parameters) {
  auto procedure = std::make_shared<const KQStoredProcedure>(exampleProcedure(parameters));
  auto writer = std::make_shared<StringWriter>();
  // The closure holds shared pointers, so the copy returned at the end works on the same procedure
  // and writer as the setup call.
  auto call = [procedure, writer] {
    pugi::xml_document tree;
    pugi::xml_node root = tree.append_child("Procedure");
    addAttribute(root, "uid", procedure->uid());
    addAttribute(root, "qualifier", procedure->qualifier());
    addAttribute(root, "owner", procedure->owner());
    addAttribute(root, "name", procedure->name());
    addAttribute(root, "type", procedure->type());
    // The option goes in ahead of the parameters because children are saved in the order they were
    // appended; zero or less writes no option.
    if (procedure->activeFlux() > 0) {
      pugi::xml_node option = root.append_child("Option");
      option.append_attribute("name").set_value("ActiveFlux");
      option.append_attribute("value").set_value(procedure->activeFlux());
    }
    for (const KQStoredProcedure::Parameter& parameter : procedure->parameters()) {
      pugi::xml_node element = root.append_child("Parameter");
      addAttribute(element, "name", parameter.name());
      element.append_attribute("type").set_value(typeName(parameter.type()));
      addAttribute(element, "value", parameter.value());
      addAttribute(element, "formatString", parameter.formatString());
      addAttribute(element, "prompt", parameter.prompt());
      // In is expressed by leaving the mode out, so an attribute is written just for the other
      // modes.
      if (parameter.mode() != KQStoredProcedure::In) {
        element.append_attribute("mode").set_value(
            parameter.mode() == KQStoredProcedure::Out ? "Out" : "InOut");
      }
    }
    // The writer is shared between runs; without this the new document would follow the previous
    // one.
    writer->text.clear();
    tree.save(*writer, "  ", pugi::format_indent | pugi::format_no_declaration);
    return !writer->text.empty();
  };
  // Run once up front, because the byte count is known only after a document has been saved.
  call();
  const std::size_t bytes = writer->text.size();
  return {call, bytes};
}

}  // namespace

// The workload names and parameter counts match those of the library's own XML cases, so results
// line up by workload.
void addPugixmlCases(std::vector<Case>& cases) {
  cases.push_back({"XML3", "pugixml_load", [] { return loadCase(3); }});
  cases.push_back({"XML999", "pugixml_load", [] { return loadCase(999); }});
  cases.push_back({"XML3", "pugixml_build_save", [] { return buildAndSaveCase(3); }});
  cases.push_back({"XML999", "pugixml_build_save", [] { return buildAndSaveCase(999); }});
}

}  // namespace kqdql::bench
