/* QueryGrammar.y: the grammar of DQL text and its actions, for bison.
 *
 * Edit this file, not the parser generated from it. Terminals are in
 * capitals, nonterminals in lower case. The rules keep the order below:
 * it decides the reduce/reduce conflicts (the rule listed first wins) and
 * the ties between default reductions. No precedence is declared, so every
 * shift/reduce conflict is resolved for the shift. The grammar has exactly
 * 18 shift/reduce and 58 reduce/reduce conflicts; a test runs bison on this
 * file and fails when the counts change.
 *
 * A second parser is generated from this file, with lookahead correction
 * and its own prefix, to list a syntax error's expected tokens (the end of
 * the file; KQDQL_EXPECTED_TOKENS_PARSER is defined for it).
 *
 * A rule without an action passes on the text of its first symbol, as
 * bison does by default. The actions only fill the statement through the
 * QueryParser, whose operations take over the token texts passed to
 * them; the four trailing clauses are read in full but stop the parse as
 * soon as one is complete.
 */

/* ===================================================================== */
/* Section 1: declarations                                               */
/* ===================================================================== */

%code requires {
namespace kqdql {
class QueryParser;
}
}

%code {
#include <cstddef>
#include <cstdlib>
#include <utility>
#include <vector>

#include "parse/QueryParser.h"

namespace {

// Named as the driver calls them: the parser that lists expected tokens
// is generated from this file too, under another prefix.
int yylex(YYSTYPE* value, kqdql::QueryParser* parser) {
  return parser->nextToken(&value->text);
}

// Bison's two messages become the parser's own.
void yyerror(kqdql::QueryParser* parser, const char* message) {
  const bool overflow = message[0] == 'm';  // "memory exhausted"
  if (overflow) {
    parser->reportError("parser stack overflow", kqdql::ErrorKind::StackOverflow);
  } else {
    parser->reportError("parse error", kqdql::ErrorKind::Syntax);
  }
}

}  // namespace

// The stacks start with room for 200 entries, on the machine stack, and
// double up to 10000; their larger storage comes from the parser, which
// tells memory exhaustion apart from a stack overflow.
#define YYINITDEPTH 200
#define YYMAXDEPTH 10000
#ifndef KQDQL_EXPECTED_TOKENS_PARSER
#define YYMALLOC(bytes) parser->allocateStack(bytes)
#else
// Lookahead correction keeps a stack of its own, allocated where no
// parser is at hand; the listing parser tells its own exhaustion apart.
#define YYMALLOC std::malloc
#endif
#define YYFREE std::free
#ifdef KQDQL_EXPECTED_TOKENS_PARSER
// The driver's own list of expected tokens is not used: see the end.
#pragma GCC diagnostic ignored "-Wunused-function"
#endif

// Stops the parse with message.
#define STOP(message)              \
  do {                             \
    parser->reportError(message);  \
    YYABORT;                       \
  } while (0)
// Stops the parse with message, which refuses the clause keyword opened.
#define REFUSE(keyword, message)                   \
  do {                                             \
    parser->refuseClause(kqdql::keyword, message); \
    YYABORT;                                       \
  } while (0)
}

%define api.pure full
%define api.prefix {kqdql_yy}
%define api.token.prefix {TOK_}
%parse-param {kqdql::QueryParser* parser}
%lex-param {kqdql::QueryParser* parser}

%union {
  char* text;
}

/* ---- Terminals: the scanner's token codes ---------------------------- */

%token END_OF_INPUT 0
%token ALL 258 AS 259 ASC 260 BY 261 DESC 262 DISTINCT 263 FROM 264 HAVING 265
%token GROUP 266 IS 267 NULL 268 ORDER 269 SELECT 270 WHERE 271
%token SEMICOLON 272 LPAREN 273 RPAREN 274 COMMA 275 DOT 276 EQ 277 NE 278
%token LT 279 LE 280 GE 281 GT 282
%token BETWEEN 283 IN 284 LIKE 285 AND 286 OR 287 NOT 288
%token <text> IDENTIFIER 289 INTEGER 290 DECIMAL 291
%token <text> BACKQUOTED_TEXT 292 SINGLE_QUOTED_TEXT 293 DOUBLE_QUOTED_TEXT 294

/* ---- Nonterminals that carry a text ----------------------------------- */

%type <text> column_reference alias_opt simple_name table_reference
%type <text> signed_constant operand constant

/* Every text still on the stacks, or the lookahead, when the parse stops. */
%destructor { parser->discard($$); } <text>

%start dql_text

%%

/* ===================================================================== */
/* Section 2: the grammar                                                */
/* ===================================================================== */

/* ---- The text and its query ------------------------------------------- */

dql_text
  : terminated_query
  ;

terminated_query
  : query_term
  | terminated_query SEMICOLON
  ;

query_term
  : query_body
  | LPAREN query_term RPAREN
  ;

query_body
  : table_query
  | select_query
  | select_query_with_clauses
  | error                              { STOP("Data query syntax not supported"); }
  ;

table_query
  : table_reference                    { if (!parser->addTableQuery($1)) YYABORT; }
  ;

select_query
  : SELECT set_quantifier select_list from_clause
  ;

select_query_with_clauses
  : SELECT set_quantifier select_list from_clause optional_clauses
  ;

set_quantifier
  : %empty                             { parser->setDistinct(false); }
  | ALL                                { parser->setDistinct(false); }
  | DISTINCT                           { parser->setDistinct(true); }
  ;

/* ---- The select list ------------------------------------------------- */

select_list
  : column_list
  | '*'                                { parser->setAllColumns(true); }
  | error                              { STOP("Invalid syntax in SELECT clause"); }
  ;

column_list
  : column_item
  | column_list COMMA column_item
  ;

column_item
  : column_reference alias_opt         { if (!parser->addColumn($1, $2)) YYABORT; }
  | LPAREN column_item RPAREN
  | error                              { STOP("Invalid syntax in column expression"); }
  ;

column_reference
  : simple_name
  | simple_name DOT simple_name        { parser->discard($1); $$ = $3; }
  | LPAREN column_reference RPAREN     { $$ = $2; }
  ;

alias_opt
  : %empty                             { $$ = nullptr; }
  | simple_name
  | AS simple_name                     { $$ = $2; }
  ;

simple_name
  : IDENTIFIER
  | BACKQUOTED_TEXT
  | SINGLE_QUOTED_TEXT
  | DOUBLE_QUOTED_TEXT
  ;

/* ---- The FROM list --------------------------------------------------- */

from_clause
  : FROM table_list
  ;

table_list
  : table_item
  | table_list COMMA table_item
  ;

table_item
  : table_reference alias_opt          { if (!parser->addTable($1, $2)) YYABORT; }
  | LPAREN table_item RPAREN
  | error                              { STOP("Invalid syntax in table expression"); }
  ;

table_reference
  : simple_name
  | simple_name DOT simple_name        { parser->discard($1); $$ = $3; }
  | LPAREN table_reference RPAREN      { $$ = $2; }
  ;

/* ---- The trailing clauses, read but refused -------------------------- */

optional_clauses
  : where_clause group_by_clause having_clause order_by_clause
  ;

where_clause
  : %empty
  | WHERE search_condition
      { REFUSE(TokenWhere, "The WHERE clause is not supported in stored procedure queries"); }
  ;

/* ---- Search conditions ----------------------------------------------- */

search_condition
  : %empty
  | search_condition OR search_condition
  | search_condition AND search_condition
  | NOT search_condition
  | LPAREN search_condition RPAREN
  | predicate
  ;

predicate
  : comparison_predicate
  | between_predicate
  | like_predicate
  | null_predicate
  | in_predicate
  | error                              { STOP("Invalid syntax in search condition"); }
  ;

comparison_predicate
  : operand comparison_operator operand              { parser->discard($1); parser->discard($3); }
  ;

between_predicate
  : operand between_operator operand AND operand
      { parser->discard($1); parser->discard($3); parser->discard($5); }
  ;

like_predicate
  : operand like_operator signed_constant            { parser->discard($1); parser->discard($3); }
  ;

null_predicate
  : column_reference null_test                       { parser->discard($1); }
  ;

in_predicate
  : operand in_operator LPAREN constant_list RPAREN  { parser->discard($1); }
  ;

signed_constant
  : '+' signed_constant                { $$ = $2; }
  | '-' signed_constant                { $$ = $2; }
  | constant
  ;

constant_list
  : signed_constant                    { parser->discard($1); }
  | constant_list COMMA signed_constant  { parser->discard($3); }
  ;

operand
  : signed_constant
  | column_reference
  | LPAREN operand RPAREN              { $$ = $2; }
  ;

constant
  : INTEGER
  | DECIMAL
  | SINGLE_QUOTED_TEXT
  | DOUBLE_QUOTED_TEXT
  | BACKQUOTED_TEXT
  ;

/* ---- Operators ------------------------------------------------------- */

negation
  : NOT
  ;

equality_operator
  : EQ
  | NE
  ;

comparison_operator
  : equality_operator
  | LE
  | GE
  | LT
  | GT
  | like_operator
  ;

in_operator
  : negation IN
  | IN
  ;

between_operator
  : negation BETWEEN
  | BETWEEN
  ;

like_operator
  : negation LIKE
  | LIKE
  ;

null_test
  : IS NULL
  | IS NOT NULL
  ;

/* ---- GROUP BY, HAVING, ORDER BY -------------------------------------- */

group_by_clause
  : %empty
  | GROUP BY group_by_list
      { REFUSE(TokenGroup, "The GROUP BY clause is not supported in stored procedure queries"); }
  ;

group_by_list
  : %empty
  | group_by_item
  | group_by_item COMMA group_by_list
  ;

group_by_item
  : column_reference                   { parser->discard($1); }
  ;

having_clause
  : %empty
  | HAVING search_condition
      { REFUSE(TokenHaving, "The HAVING clause is not supported in stored procedure queries"); }
  ;

order_by_clause
  : %empty
  | ORDER BY order_by_list
      { REFUSE(TokenOrder, "The ORDER BY clause is not supported in stored procedure queries"); }
  ;

order_by_list
  : order_by_item
  | order_by_list COMMA order_by_item
  ;

order_by_item
  : INTEGER sort_direction             { parser->discard($1); }
  | column_reference sort_direction    { parser->discard($1); }
  ;

sort_direction
  : %empty
  | ASC
  | DESC
  ;

%%

#ifndef KQDQL_EXPECTED_TOKENS_PARSER

int kqdql::runQueryParser(kqdql::QueryParser* parser) { return yyparse(parser); }

#else

/* ---- The parser that lists expected tokens ---------------------------- */

/* Generated with lookahead correction, it reports a syntax error in the
 * state in which the offending token was read, before any reduction it
 * would bring about. From there each token is tried the way the driver
 * would take it, on a copy of the top of the state stack, without
 * running any action: a token counts when it is shifted and the parser
 * then asks for the token after it (for the end of the text: when the
 * text is accepted). The actions matter only where they stop the parse,
 * which the refused clauses do whatever their values. */

namespace {

// The rules whose action stops the parse on any values: a clause that is
// not empty. The error rules stop too, but are reached only after an
// error, which already counts against the token.
bool stopsParse(int rule) {
  const int symbol = yyr1[rule];
  const bool clause = symbol == YYSYMBOL_where_clause || symbol == YYSYMBOL_group_by_clause ||
                      symbol == YYSYMBOL_having_clause || symbol == YYSYMBOL_order_by_clause;
  return clause && yyr2[rule] > 0;
}

// The driver's state stack from top, its depth entries deep, with the
// states pushed above it while one token is tried.
class TrialStack {
 public:
  TrialStack(const yy_state_t* top, std::ptrdiff_t depth) : top_(top), depth_(depth) {}

  int state() const { return pushed_.empty() ? *top_ : pushed_.back(); }
  void pop(int count) {
    for (; count > 0 && !pushed_.empty(); --count) pushed_.pop_back();
    top_ -= count;
    depth_ -= count;
  }
  // False when the push fills the stacks' last entry: the driver reports
  // an overflow there.
  bool push(int state) {
    pushed_.push_back(static_cast<yy_state_t>(state));
    return depth_ + static_cast<std::ptrdiff_t>(pushed_.size()) < YYMAXDEPTH;
  }

 private:
  const yy_state_t* top_;
  std::ptrdiff_t depth_;
  std::vector<yy_state_t> pushed_;
};

// Whether the driver, in the states of stack and with token read, goes on
// after it.
bool takes(TrialStack stack, yysymbol_kind_t token) {
  bool shifted = false;
  for (;;) {
    const int state = stack.state();
    if (shifted && state == YYFINAL) return true;  // accepted
    int rule = 0;
    int action = yypact[state];
    if (yypact_value_is_default(action)) {
      rule = yydefact[state];  // taken without a lookahead
    } else if (shifted) {
      return true;  // it asks for the next token
    } else if ((action += token) < 0 || YYLAST < action || yycheck[action] != token) {
      rule = yydefact[state];
    } else if ((action = yytable[action]) > 0) {
      if (!stack.push(action)) return false;
      shifted = true;
      continue;
    } else if (!yytable_value_is_error(action)) {
      rule = -action;
    }
    if (rule == 0 || stopsParse(rule)) return false;
    stack.pop(yyr2[rule]);
    const int symbol = yyr1[rule] - YYNTOKENS;
    const int at = yypgoto[symbol] + stack.state();
    const int next =
        0 <= at && at <= YYLAST && yycheck[at] == stack.state() ? yytable[at] : yydefgoto[symbol];
    if (!stack.push(next)) return false;
  }
}

}  // namespace

// Lists the codes of the tokens taken in place of the offending one.
static int yyreport_syntax_error(const yypcontext_t* context, kqdql::QueryParser* parser) {
  // The start state is the stack's bottom and is never entered again.
  std::ptrdiff_t depth = 1;
  for (const yy_state_t* state = context->yyssp; *state != 0; --state) ++depth;
  try {
    std::vector<int> codes;
    for (int code = 0; code <= YYMAXUTOK; ++code) {
      const yysymbol_kind_t token = YYTRANSLATE(code);
      if (token == YYSYMBOL_YYUNDEF || token == YYSYMBOL_YYerror) continue;
      if (takes(TrialStack(context->yyssp, depth), token)) codes.push_back(code);
    }
    parser->setExpected(std::move(codes));
  } catch (...) {
    parser->failForMemory();
    return 2;  // the driver stops at once
  }
  return 0;
}

int kqdql::runExpectedTokensParser(kqdql::QueryParser* parser) { return yyparse(parser); }

#endif
