/*
 * Checks how a table input joins its added strings into one text: a line feed follows each one,
 * reading leaves the contents alone, and clearing empties it for reuse.
 */
#include <gtest/gtest.h>

#include <string>

#include "InputTxt.h"

namespace {

using LanugageV4::CInputTxt;

TEST(InputTableText, JoinsTheTablesInOrderEachEndedByALineFeed) {
  CInputTxt input("tables");
  EXPECT_EQ(input.getFile(), "");
  input.setTable("a");
  input.setTable("");
  input.setTable("b\nc\r\n");
  // The length argument keeps the embedded NUL, where a plain literal would end the string after
  // z.
  input.setTable(std::string("z\0y", 3));
  EXPECT_EQ(input.getFile(), std::string("a\n\nb\nc\r\n\nz\0y\n", 13));
}

TEST(InputTableText, RepeatedReadsReturnTheSameText) {
  CInputTxt input("tables");
  input.setTable("a");
  EXPECT_EQ(input.getFile(), "a\n");
  EXPECT_EQ(input.getFile(), "a\n");
  input.setTable("b");
  EXPECT_EQ(input.getFile(), "a\nb\n");
}

TEST(InputTableText, ClearEmptiesUntilNewTablesArrive) {
  CInputTxt input("tables");
  input.setTable("a");
  (void)input.getFile();
  input.clear();
  EXPECT_EQ(input.getFile(), "");
  input.setTable("b");
  EXPECT_EQ(input.getFile(), "b\n");
}

}  // namespace
