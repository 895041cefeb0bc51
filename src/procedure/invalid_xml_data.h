// invalid_xml_data: raised inside the procedure XML reader when a document's
// content breaks the descriptor rules; the reader's callers turn it into a
// false result.
#ifndef KQDQL_PROCEDURE_INVALID_XML_DATA_H
#define KQDQL_PROCEDURE_INVALID_XML_DATA_H

#include <stdexcept>

namespace kqdql {

class invalid_xml_data : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kqdql

#endif
