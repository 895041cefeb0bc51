// Builds a statement, renders it and reads a procedure document back,
// through the installed headers and library only. The headers are included
// in both forms a host may use.
#include <KQDataQueryLanguage.h>
#include <kqdql/KQStoredProcedure.h>
#include <kqdql/version.h>

#include <cstdio>
#include <cstring>

int main() {
  if (std::strcmp(kqdqlVersion(), KQDQL_VERSION_STRING) != 0) {
    std::fprintf(stderr, "library %s, header %s\n", kqdqlVersion(), KQDQL_VERSION_STRING);
    return 1;
  }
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
