/* StatementGrammar.y: the grammar of a whole SELECT statement, every
 * clause included, for bison.
 *
 * Edit this file, not the parser generated from it. It reads the same
 * tokens as QueryGrammar.y, from the same scanner, and is free of
 * conflicts: bison refuses to generate it otherwise (%expect 0).
 *
 * A second parser is generated from this file, with lookahead correction
 * and its own prefix, to list a syntax error's expected tokens (the end of
 * the file; KQDQL_EXPECTED_TOKENS_PARSER is defined for it).
 *
 * Nothing here keeps a token's text: every token, and every rule whose
 * text matters, has its place in the scanned text as its value (from the
 * first byte of its first token to the end of its last: SPAN), and the
 * statement's texts are cut from the caller's text at those places by the
 * StatementParser, whose operations the actions call. Places are values
 * rather than bison locations, which would be carried, and copied, for
 * every symbol. An operation that refuses what it was given has reported
 * why; the action then stops the parse.
 */

%code requires {
#include "parse/TextSpan.h"

namespace kqdql {
class StatementParser;
}
}

%code {
#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include "parse/StatementParser.h"

namespace {

// Named as the driver calls them: the parser that lists expected tokens
// is generated from this file too, under another prefix.
int yylex(YYSTYPE* value, kqdql::StatementParser* parser) {
  return parser->nextToken(&value->span);
}

// Only the driver's own trouble arrives here: the stacks outgrew their
// limit, or their storage could not be had.
void yyerror(kqdql::StatementParser* parser, const char*) {
  parser->reportStackOverflow();
}

}  // namespace

// The place from the start of first to the end of last.
#define SPAN(first, last) (kqdql::TextSpan{(first).begin, (last).end})

// The driver's list of expected tokens is used only by the parser that
// lists them (see the end).
#pragma GCC diagnostic ignored "-Wunused-function"

#define YYINITDEPTH 200
#define YYMAXDEPTH 10000
#define YYMALLOC std::malloc
#define YYFREE std::free

// Stops the parse unless the operation succeeded.
#define CHECK(operation) \
  do {                   \
    if (!(operation)) YYABORT; \
  } while (0)
}

%define api.pure full
%define api.prefix {kqdql_st_yy}
%define api.token.prefix {STMT_}
%define parse.error custom
%expect 0
%parse-param {kqdql::StatementParser* parser}
%lex-param {kqdql::StatementParser* parser}

%union {
  kqdql::TextSpan span;         // a token's or a rule's place
  int node;                     // a condition's node, see StatementParser
  int order;                    // a sort direction
  int op;                       // a comparison, as an Operator
}

/* ---- Terminals: the scanner's token codes ---------------------------- */

%token END_OF_INPUT 0
%token <span> ALL 258 AS 259 ASC 260 BY 261 DESC 262 DISTINCT 263 FROM 264 HAVING 265
%token <span> GROUP 266 IS 267 NULL 268 ORDER 269 SELECT 270 WHERE 271
%token <span> SEMICOLON 272 LPAREN 273 RPAREN 274 COMMA 275 DOT 276 EQ 277 NE 278
%token <span> LT 279 LE 280 GE 281 GT 282
%token <span> BETWEEN 283 IN 284 LIKE 285 AND 286 OR 287 NOT 288
%token <span> IDENTIFIER 289 INTEGER 290 DECIMAL 291
%token <span> BACKQUOTED_TEXT 292 SINGLE_QUOTED_TEXT 293 DOUBLE_QUOTED_TEXT 294

%type <span> term primary qualified_name name_part alias value_list parenthesised_term
%type <span> '*' '+' '-'
%type <order> sort_direction
%type <op> comparison
%type <node> condition condition_operand predicate

%start statement_text

%%

/* ---- The text and its query ------------------------------------------- */

statement_text
  : terminated_query
  ;

terminated_query
  : query_term
  | terminated_query SEMICOLON
  ;

query_term
  : select_query
  | table_query
  | LPAREN query_term RPAREN
  ;

/* A bare table name stands for SELECT * FROM it. */
table_query
  : name_part                          { CHECK(parser->addTableQuery($1)); }
  | qualified_name                     { CHECK(parser->addTableQuery($1)); }
  ;

select_query
  : SELECT set_quantifier select_list from_clause where_clause
    group_by_clause having_clause order_by_clause
  ;

set_quantifier
  : %empty
  | ALL
  | DISTINCT                           { parser->setDistinct(); }
  ;

/* ---- The select and FROM lists ---------------------------------------- */

select_list
  : '*'                                { parser->setAllColumns(); }
  | column_list
  ;

column_list
  : item                               { CHECK(parser->addColumn()); }
  | column_list COMMA item             { CHECK(parser->addColumn()); }
  ;

from_clause
  : %empty
  | FROM table_list
  ;

table_list
  : item                               { CHECK(parser->addTable()); }
  | table_list COMMA item              { CHECK(parser->addTable()); }
  ;

/* The parentheses around an item are the list's own, not the item's:
 * ( name ) AS alias, and any number of them around either part. The
 * rules are spelled out so that a plain item takes few reductions; the
 * parser holds the item read last until its list takes it. */
item
  : term                               { parser->setItem($1); }
  | term alias                         { parser->setItem($1, $2); }
  | parenthesised_term                 { parser->setItem($1); }
  | parenthesised_term alias           { parser->setItem($1, $2); }
  | parenthesised_item
  ;

/* A term in parentheses, as the term's place. */
parenthesised_term
  : LPAREN term RPAREN                 { $$ = $2; }
  | LPAREN parenthesised_term RPAREN   { $$ = $2; }
  ;

/* An item with its alias, in parentheses. */
parenthesised_item
  : LPAREN term alias RPAREN           { parser->setItem($2, $3); }
  | LPAREN parenthesised_term alias RPAREN  { parser->setItem($2, $3); }
  | LPAREN parenthesised_item RPAREN
  ;

alias
  : IDENTIFIER
  | BACKQUOTED_TEXT
  | SINGLE_QUOTED_TEXT
  | DOUBLE_QUOTED_TEXT
  | AS IDENTIFIER                      { $$ = $2; }
  | AS BACKQUOTED_TEXT                 { $$ = $2; }
  | AS SINGLE_QUOTED_TEXT              { $$ = $2; }
  | AS DOUBLE_QUOTED_TEXT              { $$ = $2; }
  ;

/* ---- Terms: names, numbers, texts, calls and their sums --------------- */

term
  : primary
  | term '+' primary                   { $$ = SPAN($1, $3); }
  | term '-' primary                   { $$ = SPAN($1, $3); }
  | term '*' primary                   { $$ = SPAN($1, $3); }
  ;

/* A name alone is a primary at once; before a dot or a call's
 * parenthesis it is the first part of a longer one. */
primary
  : IDENTIFIER
  | BACKQUOTED_TEXT
  | SINGLE_QUOTED_TEXT
  | DOUBLE_QUOTED_TEXT
  | qualified_name
  | name_part LPAREN balanced_tokens RPAREN       { $$ = SPAN($1, $4); }
  | qualified_name LPAREN balanced_tokens RPAREN  { $$ = SPAN($1, $4); }
  | INTEGER
  | DECIMAL
  | '+' primary                        { $$ = SPAN($1, $2); }
  | '-' primary                        { $$ = SPAN($1, $2); }
  ;

qualified_name
  : name_part DOT name_part            { $$ = SPAN($1, $3); }
  | qualified_name DOT name_part       { $$ = SPAN($1, $3); }
  ;

name_part
  : IDENTIFIER
  | BACKQUOTED_TEXT
  | SINGLE_QUOTED_TEXT
  | DOUBLE_QUOTED_TEXT
  ;

/* What a call's or IN's parentheses hold: anything, as long as its own
 * parentheses pair up. */
balanced_tokens
  : %empty
  | balanced_tokens balanced_token
  ;

balanced_token
  : LPAREN balanced_tokens RPAREN
  | ALL | AS | ASC | BY | DESC | DISTINCT | FROM | HAVING | GROUP | IS | NULL
  | ORDER | SELECT | WHERE | SEMICOLON | COMMA | DOT | EQ | NE | LT | LE | GE
  | GT | BETWEEN | IN | LIKE | AND | OR | NOT | IDENTIFIER | INTEGER | DECIMAL
  | BACKQUOTED_TEXT | SINGLE_QUOTED_TEXT | DOUBLE_QUOTED_TEXT | '*' | '+' | '-'
  ;

/* ---- WHERE and HAVING ------------------------------------------------- */

where_clause
  : %empty
  | WHERE condition                    { CHECK(parser->setWhere($2)); }
  ;

having_clause
  : %empty
  | HAVING condition                   { CHECK(parser->setHaving($2)); }
  ;

/* No precedence: one level joins its operands with one connective, and
 * the parser refuses a level that mixes them. */
condition
  : condition_operand
  | condition AND condition_operand    { CHECK(($$ = parser->join($1, KQDataQueryLanguage::CondAnd, $2, $3)) >= 0); }
  | condition OR condition_operand     { CHECK(($$ = parser->join($1, KQDataQueryLanguage::CondOr, $2, $3)) >= 0); }
  ;

condition_operand
  : predicate
  | NOT condition_operand              { CHECK(($$ = parser->negate($2, $1)) >= 0); }
  | LPAREN condition RPAREN            { CHECK(($$ = parser->group($2, SPAN($1, $3))) >= 0); }
  ;

predicate
  : term comparison term               { CHECK(($$ = parser->predicate($1, $2, $3, false)) >= 0); }
  | term LIKE term                     { CHECK(($$ = parser->predicate($1, KQDataQueryLanguage::OpLike, $3, false)) >= 0); }
  | term NOT LIKE term                 { CHECK(($$ = parser->predicate($1, KQDataQueryLanguage::OpLike, $4, true)) >= 0); }
  | term IN value_list                 { CHECK(($$ = parser->predicate($1, KQDataQueryLanguage::OpIn, $3, false)) >= 0); }
  | term NOT IN value_list             { CHECK(($$ = parser->predicate($1, KQDataQueryLanguage::OpIn, $4, true)) >= 0); }
  | term IS NULL term                  { CHECK(($$ = parser->predicate($1, KQDataQueryLanguage::OpIsNull, $4, false)) >= 0); }
  | term IS NOT NULL term              { CHECK(($$ = parser->predicate($1, KQDataQueryLanguage::OpIsNotNull, $5, false)) >= 0); }
  | term IS NULL                       { parser->refuseNullTestWithoutOperand(SPAN($1, $3)); YYABORT; }
  | term IS NOT NULL                   { parser->refuseNullTestWithoutOperand(SPAN($1, $4)); YYABORT; }
  | term BETWEEN                       { parser->refuseBetween($2); YYABORT; }
  | term NOT BETWEEN                   { parser->refuseBetween($3); YYABORT; }
  ;

comparison
  : EQ                                 { $$ = KQDataQueryLanguage::OpEqual; }
  | NE                                 { $$ = KQDataQueryLanguage::OpNotEqual; }
  | GT                                 { $$ = KQDataQueryLanguage::OpGreater; }
  | GE                                 { $$ = KQDataQueryLanguage::OpGreaterOrEqual; }
  | LT                                 { $$ = KQDataQueryLanguage::OpLess; }
  | LE                                 { $$ = KQDataQueryLanguage::OpLessOrEqual; }
  ;

/* The right operand of IN, kept whole with its parentheses. */
value_list
  : LPAREN balanced_tokens RPAREN      { $$ = SPAN($1, $3); }
  ;

/* ---- GROUP BY and ORDER BY -------------------------------------------- */

group_by_clause
  : %empty
  | GROUP BY group_by_list
  ;

group_by_list
  : term                               { CHECK(parser->addGroupBy($1)); }
  | group_by_list COMMA term           { CHECK(parser->addGroupBy($3)); }
  ;

order_by_clause
  : %empty
  | ORDER BY order_by_list
  ;

order_by_list
  : order_by_item
  | order_by_list COMMA order_by_item
  ;

order_by_item
  : term sort_direction                { CHECK(parser->addOrderBy($1, $2)); }
  ;

sort_direction
  : %empty                             { $$ = KQDataQueryLanguage::SortNone; }
  | ASC                                { $$ = KQDataQueryLanguage::SortAscending; }
  | DESC                               { $$ = KQDataQueryLanguage::SortDescending; }
  ;

%%

// A syntax error, at the token read last.
//
// The parser that lists expected tokens is generated from this file with
// lookahead correction: it reports the error in the state the offending
// token was read in, before any reduction that token would bring about,
// so the driver's list is exact there. The parse itself runs without it,
// since those reductions may refuse what stands before the token (AND
// and OR mixed, an empty name), and that refusal is the message.
static int yyreport_syntax_error(const yypcontext_t* context, kqdql::StatementParser* parser) {
  int expected[YYMAXUTOK + 1];
  int count = 0;
#ifdef KQDQL_EXPECTED_TOKENS_PARSER
  yysymbol_kind_t kinds[YYNTOKENS];
  const int kindCount = yypcontext_expected_tokens(context, kinds, YYNTOKENS);
  if (kindCount < 0) return 2;  // out of memory: the driver stops
  // BETWEEN after a term is listed too: the grammar reads it there, and
  // answers it with its own message, which says what to write instead.
  for (int code = 0; code <= YYMAXUTOK; ++code) {
    const yysymbol_kind_t kind = YYTRANSLATE(code);
    if (kind != YYSYMBOL_YYUNDEF && std::find(kinds, kinds + kindCount, kind) != kinds + kindCount) {
      expected[count++] = code;
    }
  }
#else
  static_cast<void>(context);
#endif
  parser->reportSyntaxError(expected, static_cast<std::size_t>(count));
  return 0;
}

#ifndef KQDQL_EXPECTED_TOKENS_PARSER
int kqdql::runStatementParser(kqdql::StatementParser* parser) { return yyparse(parser); }
#else
int kqdql::runExpectedTokensParser(kqdql::StatementParser* parser) { return yyparse(parser); }
#endif
