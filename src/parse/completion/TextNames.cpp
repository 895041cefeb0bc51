#include "parse/completion/TextNames.h"

#include "parse/completion/ClauseAt.h"

namespace kqdql::completion {

void addName(std::vector<KQCompletion::Name>& names, KQCompletion::Name::Kind kind,
             std::string_view text) {
  for (const KQCompletion::Name& name : names) {
    if (name.kind == kind && std::string_view(name.text.data(), name.text.length()) == text) return;
  }
  names.push_back({kind, kq_utf8string(text.data(), text.size())});
}

namespace {

// Reads one FROM item at a time: a table, a name or qualified name (or a
// document), then its alias, with or without AS; the list's parentheses
// around either are passed over.
class FromItem {
 public:
  FromItem(std::string_view text, std::vector<KQCompletion::Name>& names)
      : text_(text), names_(names) {}

  void step(const Token& token) {
    if (token.isPunctuation(',')) {
      finish();
      return;
    }
    if (token.isPunctuation('(') || token.isPunctuation(')') || token.isKeyword("AS")) return;
    const bool name = token.isName() || token.kind == KQToken::Document;
    Read& read = read_;
    if (read.stage == Stage::Table && name && (read.tableEnd == 0 || read.afterDot)) {
      if (read.tableEnd == 0) read.tableStart = token.offset;
      read.tableEnd = token.end();
      read.document = token.kind == KQToken::Document;
      read.afterDot = false;
      return;
    }
    if (read.stage == Stage::Table && token.isPunctuation('.') && read.tableEnd != 0) {
      read.afterDot = true;
      return;
    }
    if (read.stage == Stage::Table && name && token.kind != KQToken::Document) {
      read.alias = token.text;
    }
    read.stage = Stage::Done;
  }

  // The item is over: its names go to the list.
  void finish() {
    if (read_.tableEnd != 0 && !read_.document) {
      addName(names_, KQCompletion::Name::Table,
              text_.substr(read_.tableStart, read_.tableEnd - read_.tableStart));
    }
    if (!read_.alias.empty()) addName(names_, KQCompletion::Name::Alias, read_.alias);
    read_ = Read();
  }

 private:
  enum class Stage { Table, Done };

  // What is read of the current item.
  struct Read {
    Stage stage = Stage::Table;
    std::size_t tableStart = 0;
    std::size_t tableEnd = 0;  // 0 until a table is seen
    bool document = false;
    bool afterDot = false;
    std::string_view alias;
  };

  std::string_view text_;
  std::vector<KQCompletion::Name>& names_;
  Read read_;
};

}  // namespace

std::vector<KQCompletion::Name> fromListNames(std::string_view text,
                                              const std::vector<Token>& tokens) {
  std::vector<KQCompletion::Name> names;
  FromItem item(text, names);
  ClauseWalk walk;
  bool inList = false;
  for (const Token& token : tokens) {
    const bool wasInList = inList;
    const int depth = walk.depth;
    walk.step(token);
    inList = walk.clause == KQCompletion::From;
    if (!wasInList) continue;
    if (!inList) {
      // One statement has one FROM list.
      item.finish();
      return names;
    }
    // A comma inside a call's parentheses is no item's end.
    if (token.isPunctuation(',') && depth != walk.clauseDepth) continue;
    item.step(token);
  }
  if (inList) item.finish();
  return names;
}

std::vector<KQCompletion::Name> columnsAfter(std::string_view qualifier,
                                             const std::vector<Token>& tokens, std::size_t skip) {
  std::vector<KQCompletion::Name> names;
  for (std::size_t i = 2; i < tokens.size(); ++i) {
    if (i == skip || !tokens[i].isName() || !tokens[i - 1].isPunctuation('.')) continue;
    if (tokens[i - 2].isName() && tokens[i - 2].text == qualifier) {
      addName(names, KQCompletion::Name::Column, tokens[i].text);
    }
  }
  return names;
}

}  // namespace kqdql::completion
