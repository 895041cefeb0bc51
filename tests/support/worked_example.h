// The worked examples every test, benchmark and fuzz seed starts from: the
// GetOrders procedure with its document, and the full statement with its
// text. One copy of each, so that they cannot drift apart.
#ifndef KQDQL_TESTS_SUPPORT_WORKED_EXAMPLE_H
#define KQDQL_TESTS_SUPPORT_WORKED_EXAMPLE_H

#include <string>

#include "KQDataQueryLanguage.h"
#include "KQStoredProcedure.h"

namespace kqdql::test {

using Query = KQDataQueryLanguage;
using Procedure = KQStoredProcedure;
using Parameter = KQStoredProcedure::Parameter;

// GetOrders of SALES.dbo, uid 42, with an active flux of 2 and three
// parameters: from_date (Date, with a prompt), region (String, InOut) and
// total (Float64, Out).
Procedure workedExampleProcedure();
// The document workedExampleProcedure() is written as, byte for byte.
const std::string& workedExampleDocument();
// Its from_date row, which is also a parameter document of its own.
const std::string& workedExampleParameterDocument();
// The document of the procedure without its flux and parameters.
const std::string& workedExampleBareDocument();
// A stored-procedure query selecting two of its parameters from the
// document.
const std::string& workedExampleQuery();

// SELECT DISTINCT with two columns, two aliased tables, a WHERE condition
// with a nested condition, GROUP BY, HAVING and ORDER BY.
Query exampleStatement();
// The 14 lines exampleStatement() is rendered as.
extern const char* const kExampleText;

}  // namespace kqdql::test

#endif
