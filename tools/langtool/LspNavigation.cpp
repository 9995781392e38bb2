// The language server's navigation: hover, definition, references and highlights, all
// found among the occurrences of names that the document's analysis holds.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BasicData.h"
#include "CommonMethod.h"
#include "LspServer_p.h"
#include "frontend/Document.h"

namespace langtool::lsp {

namespace {

// Decides which occurrences are one symbol, for Related and Definition. An alias matches only an
// alias of the same variable: `Red` of `Color` is not `Red` of `Light`. Otherwise only function
// against non-function counts, so a variable and a constant that share a name are taken as one
// symbol.
bool SameSymbol(const Occurrence& a, const Occurrence& b) {
  if (a.name != b.name) return false;
  if (a.kind == NameKind::Alias || b.kind == NameKind::Alias)
    return a.kind == b.kind && a.variable == b.variable;
  return (a.kind == NameKind::Function) == (b.kind == NameKind::Function);
}

// Collects each overload declared under the name, in the order of the declarations. With none it
// still returns a sentence, never an empty string, so Hover shows something for a call to an
// undeclared function.
std::string FunctionHover(const Analysis& analysis, const std::string& name) {
  std::string out = "function " + Code(name);
  bool any = false;
  for (const Declaration& declaration : analysis.declarations) {
    if (declaration.kind != NameKind::Function || declaration.name != name) continue;
    out += "\n\n- `" + Signature(declaration) + "`, identifier " + Code(declaration.id);
    if (!declaration.description.empty()) out += ", description " + Code(declaration.description);
    any = true;
  }
  return any ? out : "no function " + Code(name) + " is declared";
}

// Describes the first declaration whose kind and name both match, and for an alias its variable
// too. The result is empty when no declaration matches, which Hover turns into a null answer.
std::string NameHover(const Analysis& analysis, const Occurrence& occurrence) {
  if (occurrence.kind == NameKind::Function) return FunctionHover(analysis, occurrence.name);
  for (const Declaration& declaration : analysis.declarations) {
    if (declaration.kind != occurrence.kind || declaration.name != occurrence.name) continue;
    switch (declaration.kind) {
      case NameKind::Variable:
        return "variable " + Code(declaration.name) + ": " + declaration.type + "\n\nidentifier " +
               Code(declaration.id) + "\n\nvalue description " +
               (declaration.description.empty() ? std::string("(none)")
                                                : Code(declaration.description));
      case NameKind::Constant:
        return "constant " + Code(declaration.name) + ": " + declaration.type + " = " +
               Code(declaration.description);
      case NameKind::Alias:
        // Aliases of different variables may share a name, so a mismatch here goes on to the next
        // declaration instead of ending the search.
        if (declaration.variable != occurrence.variable) continue;
        return "alias " + Code(declaration.name) + " of " + Code(declaration.variable) +
               ": value " + Code(declaration.value);
      case NameKind::Function:
        break;
    }
  }
  return "";
}

// Shows two readings of the literal side by side: the type found from its range alone, and the
// type and value its conversion gives.
std::string LiteralHover(const std::string& literal) {
  using LanugageV4::CCommonMethod;
  using LanugageV4::DataType;
  const DataType narrowest = CCommonMethod::dataRangeToType(literal);
  // Stays the type shown if the conversion sets no other.
  DataType type = DataType::Unknow;
  // The converted value is owned here and freed on return. It may be null or invalid, and then
  // only its type is shown.
  const std::unique_ptr<LanugageV4::CBasicData> value(
      CCommonMethod::ConvertToConstValue(literal, &type));
  std::string out = "literal " + Code(literal) + "\n\nnarrowest type " +
                    CCommonMethod::dataTypeToString(narrowest) +
                    "\n\nconverted: " + CCommonMethod::dataTypeToString(type);
  if (value != nullptr && value->IsVaild()) out += " " + Code(value->ToString());
  return out;
}

json Location(const std::string& uri, PositionFinder& finder, const Occurrence& at) {
  return {{"uri", uri}, {"range", RangeJson(finder, at.row, at.pos, at.length)}};
}

}  // namespace

// Looks for an occurrence first, since it leads to a declaration, and falls back to the bare token
// under the cursor. The range sent back is that of whichever was found.
json Server::Hover(const json& params) {
  auto [document, place] = At(params);
  const Analysis& analysis = document->analysis;
  std::string text;
  int32_t pos = 0, length = 0;
  if (const Occurrence* occurrence = analysis.OccurrenceAt(place.row, place.pos)) {
    text = NameHover(analysis, *occurrence);
    pos = occurrence->pos;
    length = occurrence->length;
  } else if (const StatementToken* token = analysis.TokenAt(place.row, place.pos)) {
    pos = token->pos;
    length = token->length;
    // May point one past the last token, so it is compared with the end of the vector before it is
    // read. A `(` on a later row does not make the name a call.
    const StatementToken* next = token + 1;
    const bool call = next != analysis.tokens.data() + analysis.tokens.size() &&
                      next->row == token->row && next->text == "(";
    switch (token->kind) {
      case StatementToken::Kind::Name:
        if (call) text = FunctionHover(analysis, token->text);
        break;
      case StatementToken::Kind::Literal:
      case StatementToken::Kind::String:
        text = LiteralHover(token->text);
        break;
      case StatementToken::Kind::Operator:
        text = (IsSeparator(token->text) ? "separator " : "operator ") + Code(token->text) +
               ": priority " + std::to_string(token->priority);
        break;
    }
  }
  // Reached with no text over blank space, or over a plain name that has neither an occurrence nor
  // a `(` after it.
  if (text.empty()) return nullptr;
  return {{"contents", {{"kind", "markdown"}, {"value", text}}},
          {"range", RangeJson(document->text, place.row, pos, length)}};
}

// The pointers lead into the document's own analysis, so they must not be kept past its next
// re-check. A place on no occurrence, such as an unbound call, gives an empty list.
std::vector<const Occurrence*> Server::Related(const OpenDocument& document, SourcePlace place) {
  std::vector<const Occurrence*> out;
  const Occurrence* at = document.analysis.OccurrenceAt(place.row, place.pos);
  if (at == nullptr) return out;
  for (const Occurrence& occurrence : document.analysis.occurrences)
    if (SameSymbol(occurrence, *at)) out.push_back(&occurrence);
  return out;
}

// Filters the declaring occurrences by the symbol at the place; the token there counts only when
// no occurrence does.
json Server::Definition(const json& params) {
  auto [document, place] = At(params);
  const std::string uri = UriOf(params);
  json locations = json::array();
  const Occurrence* at = document->analysis.OccurrenceAt(place.row, place.pos);
  const StatementToken* token = document->analysis.TokenAt(place.row, place.pos);
  PositionFinder finder(document->text);
  for (const Occurrence& occurrence : document->analysis.occurrences) {
    if (!occurrence.declaration) continue;
    // An unbound call still leads to the overloads of its name.
    const bool match =
        at != nullptr ? SameSymbol(occurrence, *at)
                      : token != nullptr && token->kind == StatementToken::Kind::Name &&
                            occurrence.kind == NameKind::Function && occurrence.name == token->text;
    if (match) locations.push_back(Location(uri, finder, occurrence));
  }
  // The answer has three shapes: null for no match, a bare location for one, and an array for
  // more, as with a call that has several overloads.
  if (locations.empty()) return nullptr;
  return locations.size() == 1 ? locations[0] : locations;
}

// Declarations are included unless the client's context says otherwise. An `includeDeclaration`
// that is not a boolean throws from `get`, and Request answers that with kInvalidParams.
json Server::References(const json& params) {
  auto [document, place] = At(params);
  const std::string uri = UriOf(params);
  bool declarations = true;
  // Each key is checked before `[]` reads it, because on a const json that operator requires the
  // key to exist.
  if (params.contains("context") && params["context"].is_object() &&
      params["context"].contains("includeDeclaration"))
    declarations = params["context"]["includeDeclaration"].get<bool>();
  json locations = json::array();
  PositionFinder finder(document->text);
  for (const Occurrence* occurrence : Related(*document, place))
    if (declarations || !occurrence->declaration)
      locations.push_back(Location(uri, finder, *occurrence));
  return locations;
}

// Sends the same occurrences as References, declarations always among them, with `kind` telling a
// declaration (1) from a use (2). No uri is sent, as the ranges all lie in the document asked
// about.
json Server::Highlight(const json& params) {
  auto [document, place] = At(params);
  json highlights = json::array();
  PositionFinder finder(document->text);
  for (const Occurrence* occurrence : Related(*document, place))
    highlights.push_back(
        {{"range", RangeJson(finder, occurrence->row, occurrence->pos, occurrence->length)},
         {"kind", occurrence->declaration ? 1 : 2}});
  return highlights;
}

}  // namespace langtool::lsp
