// The procedure and parameter model: construction, format presets, quote
// stripping, validity, equality, copying and clearing.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "KQStoredProcedure.h"

namespace {

using P = KQStoredProcedure;

struct FormatRow {
  P::ParamType type;
  const char* format;
};

class DefaultFormat : public testing::TestWithParam<FormatRow> {};

// Each constructor that takes a type must preset the same format as the static lookup gives, so
// the one table serves all of them.
TEST_P(DefaultFormat, PresetByConstructorsAndLookup) {
  const FormatRow& row = GetParam();
  EXPECT_EQ(P::Parameter(row.type).formatString(), row.format);
  EXPECT_EQ(P::Parameter("n", row.type).formatString(), row.format);
  EXPECT_EQ(P::Parameter("n", row.type, "v").formatString(), row.format);
  EXPECT_EQ(P::Parameter(row.type).type(), row.type);

  // The stale text shows that the lookup overwrites its output even for a type without a format.
  // It returns true in that case too, so the result does not tell whether a format exists.
  kq_utf8string out("stale");
  EXPECT_TRUE(P::Parameter::defaultFormatString(row.type, out));
  EXPECT_EQ(out, row.format);
}

// The two cast values lie outside the named types. They must behave like a type without a preset
// and give an empty format.
INSTANTIATE_TEST_SUITE_P(
    Model, DefaultFormat,
    testing::Values(FormatRow{P::Default, ""}, FormatRow{P::String, ""}, FormatRow{P::Binary, ""},
                    FormatRow{P::UInt8, ""}, FormatRow{P::SInt64, ""}, FormatRow{P::Float64, ""},
                    FormatRow{P::Time, "HH:mm:ss"}, FormatRow{P::Date, "yyyy-MM-dd"},
                    FormatRow{P::TimeStamp, "yyyy-MM-dd HH:mm:ss.0"}, FormatRow{P::RefCursor, ""},
                    FormatRow{static_cast<P::ParamType>(99), ""},
                    FormatRow{static_cast<P::ParamType>(-7), ""}));

// These are the values that clear() has to restore, as ParameterClear checks. The parameter is
// invalid because it has no name.
TEST(Model, NewParameterIsClearedState) {
  const P::Parameter parameter;
  EXPECT_EQ(parameter.type(), P::Default);
  EXPECT_EQ(parameter.mode(), P::In);
  EXPECT_TRUE(parameter.name().empty());
  EXPECT_TRUE(parameter.value().empty());
  EXPECT_TRUE(parameter.prompt().empty());
  EXPECT_TRUE(parameter.formatString().empty());
  EXPECT_FALSE(parameter.isValid());
}

struct TypeChangeRow {
  const char* label;
  P::ParamType newType;
  bool resetFormat;
  const char* format;
};

// Makes a failing row print its label instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const TypeChangeRow& row) { return os << row.label; }

class TypeChange : public testing::TestWithParam<TypeChangeRow> {};

// The starting format differs from the Date preset, so a kept format can be told from a reset one.
// Asking for a reset matters only when the type really changes: Date to Date with reset keeps
// dd.MM.yyyy, while Date to Time gives HH:mm:ss.
TEST_P(TypeChange, OnAnEditedDateFormat) {
  const TypeChangeRow& row = GetParam();
  P::Parameter parameter(P::Date);
  parameter.formatString("dd.MM.yyyy");
  parameter.type(row.newType, row.resetFormat);
  EXPECT_EQ(parameter.type(), row.newType);
  EXPECT_EQ(parameter.formatString(), row.format);
}

// The labels become parts of test names, so they must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Model, TypeChange,
    testing::Values(TypeChangeRow{"NewTypeReset", P::Time, true, "HH:mm:ss"},
                    TypeChangeRow{"NewTypeKept", P::Time, false, "dd.MM.yyyy"},
                    TypeChangeRow{"SameTypeChangesNothing", P::Date, true, "dd.MM.yyyy"},
                    TypeChangeRow{"NoDefaultEmpties", P::String, true, ""},
                    TypeChangeRow{"DefaultEmpties", P::Default, true, ""}),
    [](const testing::TestParamInfo<TypeChangeRow>& info) { return info.param.label; });

// The String parameter starts without a format, so the text found afterwards can only come from
// the one-argument call.
TEST(Model, ResetFormatDefaultsToTrue) {
  P::Parameter parameter(P::String);
  parameter.type(P::TimeStamp);
  EXPECT_EQ(parameter.formatString(), "yyyy-MM-dd HH:mm:ss.0");
}

struct StripRow {
  std::string given;
  std::string stored;
};

class StripQuotes : public testing::TestWithParam<StripRow> {};

// The setters and the constructor must strip alike, removing at most one apostrophe from each end.
// The two ends are handled separately, so 'abc loses its first character although no closing
// apostrophe matches it.
TEST_P(StripQuotes, ValueAndPromptSettersAndConstructor) {
  const StripRow& row = GetParam();
  P::Parameter parameter;
  parameter.value(row.given);
  parameter.prompt(row.given);
  EXPECT_EQ(parameter.value().str(), row.stored);
  EXPECT_EQ(parameter.prompt().str(), row.stored);
  EXPECT_EQ(P::Parameter("n", P::String, row.given).value().str(), row.stored);
  // A copy takes the stored text as it is, without stripping again.
  const P::Parameter copy(parameter);
  EXPECT_EQ(copy.value().str(), row.stored);
}

// A lone apostrophe is both first and last and must be removed once, leaving empty text. In ''x''
// the inner pair stays, and in " 'a' " the spaces hold the outer positions, so nothing is removed.
// The typographic apostrophe U+2019 is not a quote here.
INSTANTIATE_TEST_SUITE_P(
    Model, StripQuotes,
    testing::Values(StripRow{"", ""}, StripRow{"'2008-01-01'", "2008-01-01"},
                    StripRow{"it's", "it's"}, StripRow{"'", ""}, StripRow{"''", ""},
                    StripRow{"''x''", "'x'"}, StripRow{"'abc", "abc"}, StripRow{"abc'", "abc"},
                    StripRow{"a'b", "a'b"}, StripRow{" 'a' ", " 'a' "},
                    StripRow{"'\xC3\xA9t\xC3\xA9'", "\xC3\xA9t\xC3\xA9"},
                    StripRow{"'\xF0\x9F\x98\x80'", "\xF0\x9F\x98\x80"},
                    StripRow{"\xE2\x80\x99x\xE2\x80\x99", "\xE2\x80\x99x\xE2\x80\x99"},
                    StripRow{std::string("'a\0b'", 5), std::string("a\0b", 3)},
                    // Bytes that are not UTF-8 settle as one U+FFFD each.
                    StripRow{"'\xFF'", "\xEF\xBF\xBD"}, StripRow{"\xC3", "\xEF\xBF\xBD"}));

// Stripping belongs to value and prompt alone; a name or format wrapped in apostrophes is stored
// as given.
TEST(Model, OtherSettersKeepApostrophes) {
  const kq_utf8string quoted("'x'");
  P::Parameter parameter;
  parameter.name(quoted);
  parameter.formatString(quoted);
  EXPECT_EQ(parameter.name(), quoted);
  EXPECT_EQ(parameter.formatString(), quoted);

  P procedure;
  procedure.uid(quoted);
  procedure.qualifier(quoted);
  procedure.owner(quoted);
  procedure.name(quoted);
  procedure.description(quoted);
  procedure.type(quoted);
  // The getters return references, so their addresses can be collected and checked in one loop.
  for (const kq_utf8string* field :
       {&procedure.uid(), &procedure.qualifier(), &procedure.owner(), &procedure.name(),
        &procedure.description(), &procedure.type()}) {
    EXPECT_EQ(*field, quoted);
  }
}

struct ValidityRow {
  P::ParamType type;
  P::ParamMode mode;
  const char* value;
  bool valid;
};

class ParameterValidity : public testing::TestWithParam<ValidityRow> {};

// A value is required unless the mode is Out or the type is RefCursor. The name is required
// regardless, so clearing it must make even the valid rows invalid.
TEST_P(ParameterValidity, NamedAndWithValueUnlessOutOrCursor) {
  const ValidityRow& row = GetParam();
  P::Parameter parameter("p", row.type, row.value);
  parameter.mode(row.mode);
  EXPECT_EQ(parameter.isValid(), row.valid);
  parameter.name("");
  EXPECT_FALSE(parameter.isValid());
}

// Mode 5 is no named mode and gets no exemption from the value rule. In the last row the two
// apostrophes are stripped first, so the stored value is empty and the parameter invalid.
INSTANTIATE_TEST_SUITE_P(
    Model, ParameterValidity,
    testing::Values(
        ValidityRow{P::String, P::In, "", false}, ValidityRow{P::String, P::InOut, "", false},
        ValidityRow{P::String, P::Out, "", true}, ValidityRow{P::RefCursor, P::In, "", true},
        ValidityRow{P::RefCursor, P::InOut, "", true}, ValidityRow{P::RefCursor, P::Out, "", true},
        ValidityRow{P::Default, P::In, "v", true}, ValidityRow{P::Date, P::InOut, "v", true},
        ValidityRow{P::String, static_cast<P::ParamMode>(5), "", false},
        ValidityRow{P::String, P::In, "''", false}));

// The setter neither rejects nor adjusts a value outside the named modes, so code that reads the
// mode has to cope with one.
TEST(Model, ModeStoresAnyValue) {
  P::Parameter parameter;
  parameter.mode(static_cast<P::ParamMode>(5));
  EXPECT_EQ(parameter.mode(), 5);
}

TEST(Model, ParameterClear) {
  P::Parameter parameter("p", P::Date, "v");
  parameter.prompt("q");
  parameter.mode(P::Out);
  // Fills the cached text, so that clear() runs on a parameter that has already been written out.
  parameter.toString();
  parameter.clear();
  // Equality leaves the cached text out, so this compares the stored fields.
  EXPECT_EQ(parameter, P::Parameter());
  EXPECT_EQ(parameter.type(), P::Default);
  EXPECT_EQ(parameter.mode(), P::In);
  EXPECT_TRUE(parameter.formatString().empty());
}

// Each row changes one compared field of a parameter.
TEST(Model, ParameterEqualityComparesEveryField) {
  // Every field that the rows change has a value here, so each change replaces one text or setting
  // with another.
  P::Parameter base("p", P::Date, "v");
  base.prompt("q");
  std::vector<std::pair<const char*, P::Parameter>> changed;
  // Each entry starts from its own copy of base, which keeps the changes from adding up.
  auto add = [&](const char* label, auto change) {
    P::Parameter other = base;
    change(other);
    changed.emplace_back(label, other);
  };
  // Several rows differ from base in letter case alone, so the comparison has to be
  // case-sensitive.
  add("name", [](P::Parameter& p) { p.name("P"); });
  // The false keeps the Date format. With a reset the format would differ as well, and the row
  // would pass even if the type were not compared.
  add("type", [](P::Parameter& p) { p.type(P::Time, false); });
  add("mode", [](P::Parameter& p) { p.mode(P::InOut); });
  add("value", [](P::Parameter& p) { p.value("V"); });
  add("prompt", [](P::Parameter& p) { p.prompt("Q"); });
  add("formatString", [](P::Parameter& p) { p.formatString("YYYY-MM-DD"); });
  for (const auto& [label, other] : changed) {
    EXPECT_FALSE(other == base) << label;
    EXPECT_TRUE(other != base) << label;
  }
  // Writing a parameter out fills its cache, and that must not make it unequal to one that was
  // never written.
  P::Parameter cached = base;
  cached.toString();
  EXPECT_TRUE(cached == base);
  EXPECT_FALSE(cached != base);
}

// Copying and moving carry the edited format across as it stands. Both sides of the first
// assignment already hold cached text, so it runs over a used target and not just a fresh one.
TEST(Model, ParameterCopiesDropTheCachedText) {
  P::Parameter source("p", P::Date, "v");
  source.mode(P::InOut);
  source.formatString("custom");
  ASSERT_FALSE(source.toString().empty());

  const P::Parameter copy(source);
  EXPECT_EQ(copy, source);
  P::Parameter assigned("other", P::Time, "x");
  assigned.toString();
  assigned = source;
  EXPECT_EQ(assigned, source);
  EXPECT_EQ(assigned.formatString(), "custom");  // no preset on copy

  P::Parameter moved(std::move(assigned));
  EXPECT_EQ(moved, source);
  P::Parameter moveAssigned;
  moveAssigned = std::move(moved);
  EXPECT_EQ(moveAssigned, source);
}

// An activeFlux of -1 is the state before any value is set, and each constructor has to establish
// it. The four-argument form takes qualifier, owner, name and type, in that order, and leaves uid
// empty.
TEST(Model, ProcedureConstructors) {
  const P empty;
  EXPECT_TRUE(empty.name().empty());
  EXPECT_EQ(empty.activeFlux(), -1);
  EXPECT_EQ(empty.nbCustomParams(), 0);
  EXPECT_TRUE(empty.parameters().empty());
  EXPECT_FALSE(empty.isValid());

  const P named(kq_utf8string("P"));
  EXPECT_EQ(named.name(), "P");
  EXPECT_EQ(named.activeFlux(), -1);
  EXPECT_TRUE(named.isValid());

  const P four("q", "o", "n", "t");
  EXPECT_EQ(four.qualifier(), "q");
  EXPECT_EQ(four.owner(), "o");
  EXPECT_EQ(four.name(), "n");
  EXPECT_EQ(four.type(), "t");
  EXPECT_TRUE(four.uid().empty());
  EXPECT_EQ(four.activeFlux(), -1);
}

// A procedure is valid when it has a name and each of its parameters is valid. Parameter b has no
// value and so spoils the whole procedure until its mode becomes Out; the answer follows changes
// made through parameters() at once.
TEST(Model, ProcedureValidity) {
  P procedure(kq_utf8string("P"));
  EXPECT_TRUE(procedure.isValid());
  procedure.parameters().push_back(P::Parameter("a", P::String, "1"));
  EXPECT_TRUE(procedure.isValid());
  procedure.parameters().push_back(P::Parameter("b", P::String));
  EXPECT_FALSE(procedure.isValid());
  procedure.parameters().back().mode(P::Out);
  EXPECT_TRUE(procedure.isValid());
  procedure.name("");
  EXPECT_FALSE(procedure.isValid());
}

// Gives each caller a fresh procedure, so a test can change one and compare it with another. The
// two parameters differ, which the order row below depends on.
P sample() {
  P procedure("q", "o", "n", "t");
  procedure.uid("u");
  procedure.parameters().push_back(P::Parameter("a", P::Date, "1"));
  procedure.parameters().push_back(P::Parameter("b", P::RefCursor));
  return procedure;
}

// The description, activeFlux, nbCustomParams and the cached text take no part in equality. Code
// that needs to notice a change in one of them must compare it separately.
TEST(Model, ProcedureEqualityIgnoresHostFields) {
  P other = sample();
  other.description("d");
  other.activeFlux(9);
  other.nbCustomParams(3);
  other.toString();
  EXPECT_TRUE(other == sample());
  EXPECT_FALSE(other != sample());
}

// Each entry changes one thing in a new sample. Both operators are checked, since they must stay
// opposites.
TEST(Model, ProcedureEqualityComparesTextsAndParameters) {
  std::vector<std::pair<const char*, P>> changed;
  auto add = [&](const char* label, auto change) {
    P other = sample();
    change(other);
    changed.emplace_back(label, other);
  };
  add("uid", [](P& p) { p.uid("U"); });
  add("name", [](P& p) { p.name("N"); });
  add("type", [](P& p) { p.type("T"); });
  add("owner", [](P& p) { p.owner("O"); });
  add("qualifier", [](P& p) { p.qualifier("Q"); });
  // The same parameters in another order make a different procedure.
  add("order", [](P& p) { std::swap(p.parameters()[0], p.parameters()[1]); });
  add("count", [](P& p) { p.parameters().pop_back(); });
  // The change sits in the second parameter, so a comparison that stopped after the first would
  // miss it.
  add("parameter", [](P& p) { p.parameters()[1].prompt("x"); });
  for (const auto& [label, other] : changed) {
    EXPECT_TRUE(other != sample()) << label;
    EXPECT_FALSE(other == sample()) << label;
  }
}

// clear() resets what equality compares, and activeFlux too, but keeps the description and
// nbCustomParams. The comparison with P() cannot see those two, so they are checked one by one.
TEST(Model, ProcedureClear) {
  P procedure = sample();
  procedure.description("d");
  procedure.nbCustomParams(5);
  procedure.activeFlux(3);
  procedure.clear();
  EXPECT_EQ(procedure, P());
  EXPECT_EQ(procedure.activeFlux(), -1);
  EXPECT_TRUE(procedure.parameters().empty());
  // A capacity of 0 means the storage is released, not just emptied.
  EXPECT_EQ(procedure.parameters().capacity(), 0u);
  EXPECT_EQ(procedure.description(), "d");
  EXPECT_EQ(procedure.nbCustomParams(), 5);
  EXPECT_FALSE(procedure.isValid());
}

// The description stays with its object: a new copy starts without one, and an assigned object
// keeps its own. The activeFlux and nbCustomParams values do travel, although equality ignores
// them, so they need their own checks.
TEST(Model, ProcedureCopyLeavesDescriptionBehind) {
  P source = sample();
  source.description("source's");
  source.activeFlux(4);
  source.nbCustomParams(2);

  const P copy(source);
  EXPECT_EQ(copy, source);
  EXPECT_TRUE(copy.description().empty());
  EXPECT_EQ(copy.activeFlux(), 4);
  EXPECT_EQ(copy.nbCustomParams(), 2);

  P assigned("x");
  assigned.description("mine");
  // The target starts with a parameter of its own, so the equality below also shows that
  // assignment replaces the list and does not add to it.
  assigned.parameters().push_back(P::Parameter("z", P::String, "1"));
  assigned = source;
  EXPECT_EQ(assigned, source);
  EXPECT_EQ(assigned.description(), "mine");
  EXPECT_EQ(assigned.activeFlux(), 4);
  EXPECT_EQ(assigned.nbCustomParams(), 2);

  assigned = *&assigned;  // self-assignment keeps everything
  EXPECT_EQ(assigned, source);

  // Moving follows the same rule as copying: assigned was described as mine, yet the new object
  // has no description. Each moved-from object is left unread afterwards.
  P moved(std::move(assigned));
  EXPECT_EQ(moved, source);
  EXPECT_TRUE(moved.description().empty());
  EXPECT_EQ(moved.activeFlux(), 4);
  P moveAssigned;
  // Set before the move so that the later check can tell a kept description from one that was
  // cleared.
  moveAssigned.description("kept");
  moveAssigned = std::move(moved);
  EXPECT_EQ(moveAssigned, source);
  EXPECT_EQ(moveAssigned.description(), "kept");
  EXPECT_EQ(moveAssigned.nbCustomParams(), 2);
}

}  // namespace
