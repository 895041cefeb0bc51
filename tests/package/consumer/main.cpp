// Builds a statement, renders it and reads a procedure document back,
// through the installed headers and library only.
#include <KQDataQueryLanguage.h>
#include <KQStoredProcedure.h>

#include <cstdio>

int main() {
  KQDataQueryLanguage query;
  query.allColumns(true);
  query.tables().push_back(KQDataQueryLanguage::Table("CUSTOMER"));
  kq_utf8string text;
  if (!KQDataQueryLanguage::toString(query, text) ||
      text != "SELECT \r\n  * \r\nFROM \r\n  CUSTOMER\r\n") {
    std::fputs("unexpected DQL text\n", stderr);
    return 1;
  }

  KQStoredProcedure procedure;
  if (!KQStoredProcedure::parse("<Procedure name=\"P\"/>", procedure) || procedure.name() != "P") {
    std::fputs("procedure document not read\n", stderr);
    return 1;
  }
  std::puts("consumer ok");
  return 0;
}
