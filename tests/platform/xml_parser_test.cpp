// KQXmlParser, the expat layer: events in UTF-16 and in document order,
// partial input, errors, and exceptions raised by handlers.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "KQXmlParser.h"

namespace {

// Handlers pass null for an absent optional argument, and building a string from null is undefined
// behaviour. The visible text also lets an expected list tell absent from empty.
std::u16string orNull(const char16_t* text) { return text ? std::u16string(text) : u"(null)"; }

// Writes every event as one line of UTF-16 text.
class Recorder : public KQXmlParser {
 public:
  using KQXmlParser::EnableHandlers;

  void StartElementHandler(const char16_t* name, const char16_t** attributes) override {
    std::u16string event = u"start " + std::u16string(name);
    // The attributes form a flat list of name and value pointers ended by null, hence the step of
    // two: x="1" arrives as x, 1, null.
    for (; *attributes != nullptr; attributes += 2) {
      event += u" " + std::u16string(attributes[0]) + u"=" + std::u16string(attributes[1]);
    }
    events.push_back(event);
  }
  void EndElementHandler(const char16_t* name) override {
    events.push_back(u"end " + orNull(name));
  }
  // The length bounds the run, so nothing here relies on a terminator. Joining makes the recorded
  // events independent of where the parser splits a run, which the comparison in InputInParts
  // needs. Another event in between ends the joined run, and later text starts a new entry.
  void CharacterDataHandler(const char16_t* text, int length) override {
    // Runs of text may come in pieces: join them.
    if (!events.empty() && events.back().rfind(u"text ", 0) == 0) {
      events.back().append(text, length);
    } else {
      events.push_back(u"text " + std::u16string(text, length));
    }
  }
  void ProcessingInstructionHandler(const char16_t* target, const char16_t* data) override {
    events.push_back(u"pi " + orNull(target) + u" " + orNull(data));
  }
  void UnparsedEntityDeclHandler(const char16_t* name, const char16_t*, const char16_t* systemId,
                                 const char16_t* publicId, const char16_t* notation) override {
    events.push_back(u"entity " + orNull(name) + u" " + orNull(systemId) + u" " + orNull(publicId) +
                     u" " + orNull(notation));
  }
  void NotationDeclHandler(const char16_t* name, const char16_t*, const char16_t* systemId,
                           const char16_t* publicId) override {
    events.push_back(u"notation " + orNull(name) + u" " + orNull(systemId) + u" " +
                     orNull(publicId));
  }

  bool parse(const std::string& text) {
    return Parse(text.data(), static_cast<unsigned>(text.size()), true);
  }

  std::vector<std::u16string> events;
};

TEST(XmlParser, ReportsEventsInUtf16InDocumentOrder) {
  Recorder recorder;
  // The raw euro sign and the three references must merge into one attribute value, with U+1F600
  // delivered as a surrogate pair. The notation has no public identifier, so its last argument is
  // recorded as (null).
  ASSERT_TRUE(recorder.parse(
      "<?xml version=\"1.0\"?><!DOCTYPE r [<!NOTATION n SYSTEM \"s\">"
      "<!ENTITY e SYSTEM \"f\" NDATA n>]>"
      "<r \xC3\xA9=\"\xE2\x82\xAC&amp;&lt;&#x1F600;\" b=\"&quot;\">t\xC3\xBC<?p d?><x/></r>"));
  const std::vector<std::u16string> expected = {u"notation n s (null)",
                                                u"entity e f (null) n",
                                                u"start r \u00E9=\u20AC&<\U0001F600 b=\"",
                                                u"text t\u00FC",
                                                u"pi p d",
                                                u"start x",
                                                u"end x",
                                                u"end r"};
  EXPECT_EQ(recorder.events, expected);
}

TEST(XmlParser, EnabledHandlersOnly) {
  Recorder recorder;
  // Recorder overrides the text, instruction and end handlers too, so their absence from the
  // result comes from this selection alone.
  recorder.EnableHandlers(KQXmlParser::StartElements);
  ASSERT_TRUE(recorder.parse("<r>text<?p?><x/></r>"));
  EXPECT_EQ(recorder.events, (std::vector<std::u16string>{u"start r", u"start x"}));
}

TEST(XmlParser, InputInParts) {
  const std::string document = "<r a=\"\xE2\x82\xAC\">\xC3\xA9</r>";
  Recorder whole;
  ASSERT_TRUE(whole.parse(document));
  Recorder parts;
  // One byte per call cuts through tags and characters alike: the euro sign E2 82 AC is spread
  // over three calls, so an incomplete sequence has to be kept until its last byte arrives. The
  // end of the document is then announced by a final part without bytes.
  for (std::size_t i = 0; i < document.size(); ++i) {
    ASSERT_TRUE(parts.Parse(&document[i], 1, false)) << i;
  }
  ASSERT_TRUE(parts.Parse(nullptr, 0, true));
  EXPECT_EQ(parts.events, whole.events);

  // A document cut short fails on its final part.
  Recorder cut;
  // An open element is a legal beginning, so this part succeeds. The missing end tag becomes an
  // error once the final flag says that nothing more will come.
  ASSERT_TRUE(cut.Parse("<r>", 3, false));
  EXPECT_FALSE(cut.Parse("", 0, true));
}

TEST(XmlParser, FailureIsReportedAndTheNextDocumentStartsAfresh) {
  Recorder recorder;
  EXPECT_FALSE(recorder.parse("<r>\n<x></r>"));
  ASSERT_NE(recorder.ErrorString(), nullptr);
  EXPECT_STREQ(recorder.ErrorString(), "mismatched tag");
  EXPECT_EQ(recorder.ErrorLine(), 2u);

  // The recorder keeps what it saw of the failed document, so its list is emptied before the next
  // comparison.
  recorder.events.clear();
  EXPECT_TRUE(recorder.parse("<s/>"));
  EXPECT_EQ(recorder.ErrorString(), nullptr);
  EXPECT_EQ(recorder.events, (std::vector<std::u16string>{u"start s", u"end s"}));

  // An empty document is an error as well, which gives Clear something to erase.
  EXPECT_FALSE(recorder.parse(""));
  recorder.Clear();
  EXPECT_EQ(recorder.ErrorString(), nullptr);
  EXPECT_EQ(recorder.ErrorLine(), 0u);
}

// After an external subset that is never read, expat itself would drop a
// reference to an entity the document does not declare.
TEST(XmlParser, UndeclaredEntityAfterUnreadDeclarationsFails) {
  // The reference stands on the second line so that ErrorLine can be told from a default of 1.
  Recorder recorder;
  EXPECT_FALSE(recorder.parse("<!DOCTYPE r SYSTEM \"r.dtd\">\n<r a=\"&x;\"/>"));
  ASSERT_NE(recorder.ErrorString(), nullptr);
  EXPECT_STREQ(recorder.ErrorString(), "undefined entity");
  EXPECT_EQ(recorder.ErrorLine(), 2u);
  EXPECT_EQ(std::count(recorder.events.begin(), recorder.events.end(), u"start r a=y"), 0);

  // Here the internal subset declares x, so the same reference resolves to y. The unread external
  // subset is therefore no error by itself.
  recorder.events.clear();
  EXPECT_TRUE(recorder.parse("<!DOCTYPE r SYSTEM \"r.dtd\" [<!ENTITY x \"y\">]><r a=\"&x;\"/>"))
      << recorder.ErrorString();
  EXPECT_EQ(std::count(recorder.events.begin(), recorder.events.end(), u"start r a=y"), 1);
}

// Without Clear, the next bytes would continue inside the open x element and the document would
// end with r and x unclosed.
TEST(XmlParser, ClearAbandonsADocumentInProgress) {
  Recorder recorder;
  ASSERT_TRUE(recorder.Parse("<r><x>", 6, false));
  recorder.Clear();
  recorder.events.clear();
  EXPECT_TRUE(recorder.parse("<s/>"));
  EXPECT_EQ(recorder.events, (std::vector<std::u16string>{u"start s", u"end s"}));
}

// A type of its own shows that the exception leaves Parse with its type kept, not replaced by a
// general one.
struct HandlerFailure : std::exception {
  const char* what() const noexcept override { return "handler failure"; }
};

// Raises from the chosen event, and counts the events it saw afterwards.
class Thrower : public KQXmlParser {
 public:
  // Utf8Start raises one layer lower than the others, in the handler that receives names before
  // they become UTF-16.
  enum class From { Start, Text, End, Utf8Start };
  explicit Thrower(From from) : from_(from) {}

  void StartElementHandler(const char16_t* name, const char16_t**) override {
    seen(from_ == From::Start && std::u16string(name) == u"b");
  }
  void EndElementHandler(const char16_t*) override { seen(from_ == From::End); }
  void CharacterDataHandler(const char16_t*, int) override { seen(from_ == From::Text); }

  int eventsAfterThrow = 0;

 protected:
  // In the other modes the call must go on to the base class, which leads to StartElementHandler;
  // without it From::Start could not raise.
  void StartElementHandlerUtf8(const char* name, const char** attributes) override {
    if (from_ != From::Utf8Start) {
      KQXmlParser::StartElementHandlerUtf8(name, attributes);
    } else if (thrown_) {
      ++eventsAfterThrow;
    } else {
      thrown_ = true;
      throw std::runtime_error(std::string("utf8 ") + name);
    }
  }

 private:
  // The count comes first, while thrown_ is still false for the raising event, so that event is
  // not counted. Nothing resets thrown_, so one Thrower raises once and lets a later document
  // through.
  void seen(bool raise) {
    if (thrown_) ++eventsAfterThrow;
    if (raise && !thrown_) {
      thrown_ = true;
      throw HandlerFailure();
    }
  }

  From from_;
  bool thrown_ = false;
};

class HandlerException : public testing::TestWithParam<Thrower::From> {};

// Start raises at b, Text at the first run of text, End when b closes, and Utf8Start at a. More
// elements follow in each case, so a parser that kept delivering events would raise the count
// above 0.
TEST_P(HandlerException, LeavesParseOnceAndStopsTheDocument) {
  const std::string document = "<a>text<b x=\"1\"/><c>more</c><d/></a>";
  Thrower thrower(GetParam());
  if (GetParam() == Thrower::From::Utf8Start) {
    EXPECT_THROW(thrower.Parse(document.data(), unsigned(document.size()), true),
                 std::runtime_error);
  } else {
    EXPECT_THROW(thrower.Parse(document.data(), unsigned(document.size()), true), HandlerFailure);
  }
  EXPECT_EQ(thrower.eventsAfterThrow, 0);
  // The parser was released: the next document starts from the beginning.
  EXPECT_TRUE(thrower.Parse("<z/>", 4, true));
}

INSTANTIATE_TEST_SUITE_P(XmlParser, HandlerException,
                         testing::Values(Thrower::From::Start, Thrower::From::Text,
                                         Thrower::From::End, Thrower::From::Utf8Start));

// The exception belongs to the call whose bytes caused it: a passes, because From::Start waits for
// b, and the second part raises. The document that follows is complete in itself, although the
// abandoned one never got its final part.
TEST(XmlParser, ExceptionFromAPartLeavesThatPart) {
  Thrower thrower(Thrower::From::Start);
  ASSERT_TRUE(thrower.Parse("<a>", 3, false));
  EXPECT_THROW(thrower.Parse("<b/>", 4, false), HandlerFailure);
  EXPECT_TRUE(thrower.Parse("<z/>", 4, true));
}

// Calling back into the parser from a handler is refused, and the refusal
// reaches the caller like any other handler error.
class Reentrant : public KQXmlParser {
 public:
  explicit Reentrant(bool clear) : clear_(clear) {}
  // Both calls happen while the outer Parse is still running. Nothing is caught here, so the
  // refusal travels out through the parser as HandlerFailure does.
  void StartElementHandler(const char16_t*, const char16_t**) override {
    if (clear_) {
      Clear();
    } else {
      Parse("<x/>", 4, true);
    }
  }

 private:
  bool clear_;
};

// The loop makes a new parser for each kind of call. The Recorder parse shows that a parser made
// afterwards works normally.
TEST(XmlParser, ParseOrClearFromAHandlerRaisesLogicError) {
  for (bool clear : {false, true}) {
    Reentrant parser(clear);
    EXPECT_THROW(parser.Parse("<a/>", 4, true), std::logic_error) << clear;
    EXPECT_TRUE(Recorder().parse("<a/>"));
  }
}

}  // namespace
