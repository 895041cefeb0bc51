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
 * The actions only fill the statement through the QueryParser, whose
 * operations take over the token texts passed to them; the four
 * trailing clauses are read in full but stop the parse as soon as one is
 * complete.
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
#include <cstdlib>

#include "parse/QueryParser.h"

namespace {

int kqdql_yylex(KQDQL_YYSTYPE* value, kqdql::QueryParser* parser) {
  return parser->nextToken(&value->text);
}

// Bison's two messages become the parser's own.
void kqdql_yyerror(kqdql::QueryParser* parser, const char* message) {
  const bool overflow = message[0] == 'm';  // "memory exhausted"
  parser->reportError(overflow ? "parser stack overflow" : "parse error");
}

}  // namespace

// The stacks start with room for 200 entries, on the machine stack, and
// double up to 10000; their larger storage comes from the parser, which
// tells memory exhaustion apart from a stack overflow.
#define YYINITDEPTH 200
#define YYMAXDEPTH 10000
#define YYMALLOC(bytes) parser->allocateStack(bytes)
#define YYFREE std::free

// Stops the parse with message.
#define STOP(message)              \
  do {                             \
    parser->reportError(message);  \
    YYABORT;                       \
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
  : simple_name                        { $$ = $1; }
  | simple_name DOT simple_name        { parser->discard($1); $$ = $3; }
  | LPAREN column_reference RPAREN     { $$ = $2; }
  ;

alias_opt
  : %empty                             { $$ = nullptr; }
  | simple_name                        { $$ = $1; }
  | AS simple_name                     { $$ = $2; }
  ;

simple_name
  : IDENTIFIER                         { $$ = $1; }
  | BACKQUOTED_TEXT                    { $$ = $1; }
  | SINGLE_QUOTED_TEXT                 { $$ = $1; }
  | DOUBLE_QUOTED_TEXT                 { $$ = $1; }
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
  : simple_name                        { $$ = $1; }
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
      { STOP("The WHERE clause is not supported in stored procedure queries"); }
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
  | constant                           { $$ = $1; }
  ;

constant_list
  : signed_constant                    { parser->discard($1); }
  | constant_list COMMA signed_constant  { parser->discard($3); }
  ;

operand
  : signed_constant                    { $$ = $1; }
  | column_reference                   { $$ = $1; }
  | LPAREN operand RPAREN              { $$ = $2; }
  ;

constant
  : INTEGER                            { $$ = $1; }
  | DECIMAL                            { $$ = $1; }
  | SINGLE_QUOTED_TEXT                 { $$ = $1; }
  | DOUBLE_QUOTED_TEXT                 { $$ = $1; }
  | BACKQUOTED_TEXT                    { $$ = $1; }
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
      { STOP("The GROUP BY clause is not supported in stored procedure queries"); }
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
      { STOP("The HAVING clause is not supported in stored procedure queries"); }
  ;

order_by_clause
  : %empty
  | ORDER BY order_by_list
      { STOP("The ORDER BY clause is not supported in stored procedure queries"); }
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

int kqdql::runQueryParser(kqdql::QueryParser* parser) { return kqdql_yyparse(parser); }
