// Style sheet rules: class selectors against class lists, and the budget
// that keeps many elements times many rules from running for minutes.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interchange/svg/svg_css.h"

namespace zel::svg {
namespace {

XmlElement Element(const char* name, const char* classes) {
  XmlElement e;
  e.name = name;
  if (classes) e.attributes.emplace_back("class", classes);
  return e;
}

std::vector<std::string> Applied(const StyleSheet& sheet, const XmlElement& e) {
  std::vector<std::string> values;
  sheet.Apply(e, [&](std::string_view, std::string_view value) { values.emplace_back(value); });
  return values;
}

TEST(StyleSheet, ClassSelectorsNeedEveryClassInAnyOrder) {
  StyleSheet sheet;
  ASSERT_EQ(sheet.Parse(".a.b { fill: one } rect.c { fill: two } .a { fill: three }"), 0);
  // Least specific first: ".a" before ".a.b".
  EXPECT_EQ(Applied(sheet, Element("rect", "b  x\ta")), (std::vector<std::string>{"three", "one"}));
  EXPECT_EQ(Applied(sheet, Element("rect", "a x")), (std::vector<std::string>{"three"}));
  EXPECT_EQ(Applied(sheet, Element("rect", "c ab")), (std::vector<std::string>{"two"}));
  EXPECT_EQ(Applied(sheet, Element("circle", "c")), (std::vector<std::string>{}));
  EXPECT_EQ(Applied(sheet, Element("rect", nullptr)), (std::vector<std::string>{}));
}

TEST(StyleSheet, TheBudgetStopsApplyingRulesForGood) {
  StyleSheet sheet(1000);
  ASSERT_EQ(sheet.Parse("* { fill: red } * { stroke: blue }"), 0);
  const XmlElement e = Element("rect", "a b c");
  int styled = 0;
  while (sheet.Apply(e, [](std::string_view, std::string_view) {}) && styled < 100000) ++styled;
  // Each element costs its class list, two rules and two declaration blocks.
  EXPECT_GT(styled, 10);
  EXPECT_LT(styled, 100);
  EXPECT_TRUE(Applied(sheet, e).empty());
  EXPECT_FALSE(sheet.Apply(e, [](std::string_view, std::string_view) {}));
}

}  // namespace
}  // namespace zel::svg
