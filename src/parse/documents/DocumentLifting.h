// The lifting: the scan text made of the caller's text, each document
// replaced by its placeholder. Declared with the document search for now.
#ifndef KQDQL_PARSE_DOCUMENTS_DOCUMENTLIFTING_H
#define KQDQL_PARSE_DOCUMENTS_DOCUMENTLIFTING_H

#include "parse/documents/DocumentSearch.h"

#endif
