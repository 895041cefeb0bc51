/*
 * Turns a byte offset and length into the protocol's JSON range; converting the start first lets
 * the end count on from it when both share a line.
 */
#include "lsp/features.h"

namespace kqdql::lsp {

namespace {

nlohmann::json positionJson(Position position) {
  return {{"line", position.line}, {"character", position.character}};
}

}  // namespace

nlohmann::json rangeOf(const LineIndex& lines, std::size_t offset, std::size_t length) {
  const Position start = lines.positionOf(offset);
  const Position end = lines.positionOf(offset + length);
  return {{"start", positionJson(start)}, {"end", positionJson(end)}};
}

}  // namespace kqdql::lsp
