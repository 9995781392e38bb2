// How the rule checker's fuzz target makes a rule file of its input, shared with the test
// that holds the editor to check over that target's corpus, so both read it alike.
#pragma once

#include <string>

namespace fuzz {

// The declarations a statement table of the corpus stands below.
inline constexpr char kRuleCheckerDeclarations[] =
    "[variables]\n"
    "x\tv_x\tint32\t[0, 100]\n"
    "m\tv_m\tint8\t{low = 1, high = 2}\n"
    "f\tv_f\tfloat\t\n"
    "b\tv_b\tbool\t\n"
    "s\tv_s\tstring\t\n"
    "[constants]\n"
    "K\tint32\t5\n"
    "[functions]\n"
    "add\tf_add\tint32,int32\tint32\t{1, 2};[0, 9]\n"
    "[statements]\n";

// The rule file of a non-empty input: with an odd first byte the rest of it is the
// statement table below kRuleCheckerDeclarations, otherwise the whole file.
inline std::string RuleCheckerText(const std::string& input) {
  const std::string rest = input.substr(1);
  return (input[0] & 1) != 0 ? kRuleCheckerDeclarations + rest : rest;
}

}  // namespace fuzz
