// Documents with a document type declaration or entity declarations:
// every one gets a defined result, nothing outside the text is loaded and
// entity expansion stays bounded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "KQStoredProcedure.h"
#include "KQXmlParser.h"

namespace {

using P = KQStoredProcedure;

std::string laughs(const std::string& use) {
  std::string document = "<!DOCTYPE Procedure [<!ENTITY lol0 \"lol\">";
  for (int level = 1; level < 10; ++level) {
    document += "<!ENTITY lol" + std::to_string(level) + " \"";
    for (int k = 0; k < 10; ++k) document += "&lol" + std::to_string(level - 1) + ";";
    document += "\">";
  }
  return document + "]>" + use;
}

std::string quadratic(bool inAttribute) {
  std::string document =
      "<!DOCTYPE Procedure [<!ENTITY b \"" + std::string(100000, 'x') + "\">]><Procedure name=\"P";
  if (!inAttribute) document += "\">";
  for (int i = 0; i < 2000; ++i) document += "&b;";
  return document + (inAttribute ? "\"/>" : "</Procedure>");
}

struct EntityRow {
  const char* label;
  std::string document;
  bool parsed;
  const char* name;  // of the procedure read, "" when cleared
};

std::ostream& operator<<(std::ostream& os, const EntityRow& row) { return os << row.label; }

class EntityDocument : public testing::TestWithParam<EntityRow> {};

TEST_P(EntityDocument, HasADefinedResult) {
  const EntityRow& row = GetParam();
  P procedure;
  EXPECT_EQ(P::parse(row.document, procedure), row.parsed);
  EXPECT_EQ(procedure.name(), row.name);
  EXPECT_TRUE(procedure.parameters().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Safety, EntityDocument,
    testing::Values(
        EntityRow{"InternalEntityInAttribute",
                  "<!DOCTYPE Procedure [<!ENTITY n \"GetOrders\">]><Procedure name=\"&n;\"/>", true,
                  "GetOrders"},
        EntityRow{"InternalEntityWithMarkup",
                  "<!DOCTYPE Procedure [<!ENTITY n \"a&#38;#60;b\">]><Procedure name=\"&n;\"/>",
                  true, "a<b"},
        EntityRow{"UndefinedEntity", "<Procedure name=\"&undefined;\"/>", false, ""},
        EntityRow{"RecursiveEntities",
                  "<!DOCTYPE Procedure [<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">]>"
                  "<Procedure name=\"&a;\"/>",
                  false, ""},
        EntityRow{"BillionLaughsInContent", laughs("<Procedure name=\"P\">&lol9;</Procedure>"),
                  false, ""},
        EntityRow{"BillionLaughsInAttribute", laughs("<Procedure name=\"&lol9;\"/>"), false, ""},
        EntityRow{"QuadraticBlowupInContent", quadratic(false), false, ""},
        EntityRow{"QuadraticBlowupInAttribute", quadratic(true), false, ""},
        EntityRow{"AttributeDefaultFromDtd",
                  "<!DOCTYPE Procedure [<!ATTLIST Procedure name CDATA \"Dflt\">]><Procedure/>",
                  true, "Dflt"},
        // Parameter entities are never expanded, so n stays undeclared; its
        // reference fails the document rather than vanish from the name.
        EntityRow{"ParameterEntityNotExpanded",
                  "<!DOCTYPE Procedure [<!ENTITY % pe \"<!ENTITY n 'Q'>\"> %pe;]>"
                  "<Procedure name=\"P&n;\"/>",
                  false, ""},
        // After declarations that were not read, as without any.
        EntityRow{"UndeclaredAfterExternalSubset",
                  "<!DOCTYPE Procedure SYSTEM \"x.dtd\"><Procedure name=\"P&undef;Q\"/>", false,
                  ""},
        EntityRow{"UndeclaredInContentAfterExternalSubset",
                  "<!DOCTYPE Procedure SYSTEM \"x.dtd\"><Procedure name=\"P\">&undef;</Procedure>",
                  false, ""},
        EntityRow{"UndeclaredInsideADeclaredEntity",
                  "<!DOCTYPE Procedure SYSTEM \"x.dtd\" [<!ENTITY a \"x&undef;y\">]>"
                  "<Procedure name=\"&a;\"/>",
                  false, ""},
        EntityRow{
            "UndeclaredInATagFromAnEntity",
            "<!DOCTYPE Procedure SYSTEM \"x.dtd\" [<!ENTITY p "
            "\"<Parameter name='a' value='&undef;'/>\">]><Procedure name=\"P\">&p;</Procedure>",
            false, ""},
        // expat drops them from a default too, even one declared later.
        EntityRow{"UndeclaredInAnAttributeDefaultAfterExternalSubset",
                  "<!DOCTYPE Procedure SYSTEM \"x.dtd\" [<!ATTLIST Procedure type CDATA "
                  "'x&amp;y' name CDATA \"P&undef;Q\">]><Procedure/>",
                  false, ""},
        EntityRow{"DeclaredOnlyAfterTheAttributeDefault",
                  "<!DOCTYPE Procedure SYSTEM \"x.dtd\" [<!ATTLIST Procedure name CDATA "
                  "\"P&e;Q\"><!ENTITY e \"E\">]><Procedure/>",
                  false, ""},
        EntityRow{"DeclaredBeforeTheAttributeDefault",
                  "<!DOCTYPE Procedure SYSTEM \"x.dtd\" [<!ENTITY e \"E\"><!ATTLIST Procedure "
                  "name CDATA \"P&e;&amp;Q\" type CDATA '&e;'>]><Procedure/>",
                  true, "PE&Q"},
        // A replacement text may name an entity declared after it; the
        // first declaration of a name is the one that counts.
        EntityRow{"ReferenceToAnEntityDeclaredLater",
                  "<!DOCTYPE Procedure SYSTEM \"x.dtd\" [<!ENTITY a \"A&b;\"><!ENTITY b \"B\">]>"
                  "<Procedure name=\"&a;\"/>",
                  true, "AB"},
        EntityRow{"ReferenceToAnEntityNeverDeclared",
                  "<!DOCTYPE Procedure SYSTEM \"x.dtd\" [<!ENTITY a \"A&b;\"><!ENTITY c \"C\">]>"
                  "<Procedure name=\"&c;\"/>",
                  false, ""},
        EntityRow{"LaterDeclarationOfANameIgnored",
                  "<!DOCTYPE Procedure SYSTEM \"x.dtd\" [<!ENTITY a \"A\"><!ENTITY a \"&b;\">]>"
                  "<Procedure name=\"&a;\"/>",
                  true, "A"},
        EntityRow{"DeclaredAfterExternalSubset",
                  "<!DOCTYPE Procedure SYSTEM \"x.dtd\" [<!ENTITY n \"Q&amp;\">]>"
                  "<Procedure name=\"P&n;&lt;&#65;\"/>",
                  true, "PQ&<A"},
        EntityRow{"UnparsedEntityAndNotation",
                  "<!DOCTYPE Procedure [<!NOTATION gif SYSTEM \"viewer\">"
                  "<!ENTITY pic SYSTEM \"pic.gif\" NDATA gif>]><Procedure name=\"P\"/>",
                  true, "P"}),
    [](const testing::TestParamInfo<EntityRow>& info) { return info.param.label; });

// A file on disk that a resolving parser would splice into the document.
// Each test, in each process, has a file of its own, made new: tests run
// side by side, and so may the suites of several builds.
class ExternalEntity : public testing::Test {
 protected:
  void SetUp() override {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    path_ = testing::TempDir() + "kqdql_external_entity_" + test->name() + "_" +
            std::to_string(getpid()) + ".xml";
    std::FILE* file = std::fopen(path_.c_str(), "wx");
    ASSERT_NE(file, nullptr) << path_ << " exists already or cannot be made";
    const bool written = std::fputs("<Parameter name=\"leaked\" value=\"1\"/>", file) >= 0;
    ASSERT_EQ(std::fclose(file), 0);
    ASSERT_TRUE(written);
  }
  void TearDown() override { std::remove(path_.c_str()); }

  std::string declare(const std::string& rest) const {
    return "<!DOCTYPE Procedure [<!ENTITY ext SYSTEM \"" + path_ + "\">]>" + rest;
  }

  std::string path_;
};

TEST_F(ExternalEntity, InContentIsNotLoaded) {
  P procedure;
  ASSERT_TRUE(P::parse(declare("<Procedure name=\"P\">&ext;</Procedure>"), procedure));
  EXPECT_EQ(procedure.name(), "P");
  EXPECT_TRUE(procedure.parameters().empty());

  // The same text inline shows what loading it would have done.
  ASSERT_TRUE(P::parse("<Procedure name=\"P\"><Parameter name=\"leaked\" value=\"1\"/></Procedure>",
                       procedure));
  EXPECT_EQ(procedure.parameters().size(), 1u);
}

TEST_F(ExternalEntity, InAttributeIsRefused) {
  P procedure;
  EXPECT_FALSE(P::parse(declare("<Procedure name=\"&ext;\"/>"), procedure));
  EXPECT_EQ(procedure, P());
}

TEST_F(ExternalEntity, ExternalSubsetAndParameterEntityAreNotLoaded) {
  {
    std::ofstream file(path_);
    file << "<!ENTITY n \"FromFile\">";
  }
  for (const std::string& document :
       {"<!DOCTYPE Procedure SYSTEM \"" + path_ + "\"><Procedure name=\"P\"/>",
        "<!DOCTYPE Procedure [<!ENTITY % pe SYSTEM \"" + path_ + "\"> %pe;]>" +
            "<Procedure name=\"P\"/>"}) {
    P procedure;
    EXPECT_TRUE(P::parse(document, procedure)) << document;
    EXPECT_EQ(procedure.name(), "P") << document;
  }
  // An entity that only the file declares stays unknown, and its reference
  // fails the document.
  P procedure;
  EXPECT_FALSE(P::parse("<!DOCTYPE Procedure SYSTEM \"" + path_ + "\"><Procedure name=\"a&n;\"/>",
                        procedure));
  EXPECT_EQ(procedure, P());
}

// A parser that asks for external references hears of them but still gets
// nothing from the file.
class ReferenceListener : public KQXmlParser {
 public:
  ReferenceListener() { EnableHandlers(AllButExternalEntityRefs | ExternalEntityRefs); }
  void ExternalEntityRefHandler(const char16_t*, const char16_t*, const char16_t* systemId,
                                const char16_t*) override {
    systemIds.emplace_back(systemId);
  }
  void StartElementHandler(const char16_t* name, const char16_t**) override {
    elements.emplace_back(name);
  }
  std::vector<std::u16string> systemIds;
  std::vector<std::u16string> elements;
};

TEST_F(ExternalEntity, ListenerHearsTheReferenceOnly) {
  ReferenceListener listener;
  const std::string document = declare("<Procedure name=\"P\">&ext;</Procedure>");
  ASSERT_TRUE(listener.Parse(document.data(), unsigned(document.size()), true));
  ASSERT_EQ(listener.systemIds.size(), 1u);
  EXPECT_EQ(listener.systemIds[0], std::u16string(path_.begin(), path_.end()));
  EXPECT_EQ(listener.elements, std::vector<std::u16string>{u"Procedure"});
}

}  // namespace
