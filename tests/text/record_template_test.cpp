#include "text/record_template.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "state/fixed_text.hpp"

namespace brevantis {
namespace {

std::string blanks(int n) { return std::string(n, ' '); }

TEST(RecordTemplate, TextsHollerithAndMoves) {
  EXPECT_EQ(format_record("(6X,72(1H-))"), blanks(6) + std::string(72, '-'));
  EXPECT_EQ(format_record("('it''s',1X,3H,a')"), "it's ,a'");
  EXPECT_EQ(format_record("('(a,b)',2X,'/')"), "(a,b)  /");
  EXPECT_EQ(format_record("(6X,'OPERATION selected = ')"), blanks(6) + "OPERATION selected = ");
  // Blanks and tabs between items carry no meaning; inside texts they count.
  EXPECT_EQ(format_record(" ( 2X ,\t'a b' , 1X,'c' ) "), "  a b c");
}

TEST(RecordTemplate, MovesAtTheEndOfALineWriteNothing) {
  EXPECT_EQ(format_record("('a',5X)"), "a");
  EXPECT_EQ(format_record("('a',5X,/,3X,'b',2X)"), "a\r\n   b");
  EXPECT_EQ(format_record("(4X)"), "");
}

TEST(RecordTemplate, LineEnds) {
  const struct {
    const char* tmpl;
    const char* text;
  } cases[] = {
      {"(/,'x')", "\r\nx"},
      {"('x',/)", "x\r\n"},
      {"('x'/'y')", "x\r\ny"},
      {"('x'/,'y')", "x\r\ny"},
      {"(//,'x')", "\r\n\r\nx"},
      {"(///,6X,'x')", "\r\n\r\n\r\n      x"},
      {"('a',//,'b')", "a\r\n\r\nb"},
      {"(/)", "\r\n"},
      {"()", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(format_record(c.tmpl), c.text) << c.tmpl;
}

TEST(RecordTemplate, QuarterWavelengthRecord) {
  EXPECT_EQ(format_record("(/,15X,'Quarter Wavelength =',F9.4,' Inches at',F9.4,' GHz.')",
                          {0.6789f, 9.375f}),
            "\r\n" + blanks(15) + "Quarter Wavelength =   0.6789 Inches at   9.3750 GHz.");
}

TEST(RecordTemplate, TextsAfterTheLastValueAreWritten) {
  FixedText<20> name("report.txt");
  EXPECT_EQ(format_record("(6X,'Dimensional Data stored in User filename = ',A20,'.')", {name.view()}),
            blanks(6) + "Dimensional Data stored in User filename = report.txt          .");
  // Processing stops at the first I, F or A item that finds no value.
  EXPECT_EQ(format_record("(14X,'   Program: Brevantis (v. 1.0)   Date: ',I2,'/',I2,'/',I4)",
                          {int32_t{3}, int32_t{7}}),
            blanks(14) + "   Program: Brevantis (v. 1.0)   Date:  3/ 7/");
  EXPECT_EQ(format_record("(2('[',I1,']'))", {int32_t{1}}), "[1][");
  EXPECT_EQ(format_record("(19X,'* Diameter of Hole # ',I2,' = ')", {int32_t{12}}),
            blanks(19) + "* Diameter of Hole # 12 = ");
  EXPECT_EQ(format_record("('a',I2,'b')"), "a");
}

TEST(RecordTemplate, MenuTemplate) {
  EXPECT_EQ(format_record("(/,6X,'Waveguide Topwall Coupler calculations completed.',/,6X,"
                          "'Select next OPERATION:',/,11X,'1. Design a NEW Coupler.',/,11X,"
                          "'2. Change DIMENSIONAL DATA and Re-run.',/,10X,'*3. EXIT to operating system.')"),
            "\r\n      Waveguide Topwall Coupler calculations completed.\r\n"
            "      Select next OPERATION:\r\n"
            "           1. Design a NEW Coupler.\r\n"
            "           2. Change DIMENSIONAL DATA and Re-run.\r\n"
            "          *3. EXIT to operating system.");
  EXPECT_EQ(format_record("(/,9X,'Please select a Program FUNCTION:'/,14X,' 1 = ANALYSIS  of Topwall "
                          "Coupler Dimensions.',/,14X,'*2 = SYNTHESIS of Topwall Coupler Dimensions.')"),
            "\r\n         Please select a Program FUNCTION:\r\n"
            "               1 = ANALYSIS  of Topwall Coupler Dimensions.\r\n"
            "              *2 = SYNTHESIS of Topwall Coupler Dimensions.");
}

TEST(RecordTemplate, RepeatedGroupsAndFields) {
  EXPECT_EQ(format_record("(9X,'(MHz)',3X,'VSWR   Phase',3('     dB    Phase'),/,6X,72(1H-))"),
            blanks(9) + "(MHz)   VSWR   Phase     dB    Phase     dB    Phase     dB    Phase\r\n" +
                blanks(6) + std::string(72, '-'));
  EXPECT_EQ(format_record("(6X,F9.2,F7.3,F8.2,F8.4,F8.2,F8.3,3F8.2)",
                          {9000.0f, 1.0234f, -0.5f, -20.25f, 12.5f, -0.125f, 1.0f, -2.0f, 3.0f}),
            blanks(6) + "  9000.00  1.023   -0.50-20.2500   12.50  -0.125    1.00   -2.00    3.00");
  EXPECT_EQ(format_record("(3I3,2A2,2(F4.1,1X))", {int32_t{1}, int32_t{-2}, int32_t{300}, "ab", "c",
                                                   1.25f, -9.96f}),
            "  1 -2300ab c 1.3 ****");
  EXPECT_EQ(format_record("(2(2('<',I1,'>'),'|'))",
                          {int32_t{1}, int32_t{2}, int32_t{3}, int32_t{4}}),
            "<1><2>|<3><4>|");
}

TEST(RecordTemplate, TextFieldWithoutWidthTakesTheText) {
  EXPECT_EQ(format_record("('[',A,']')", {"abc"}), "[abc]");
  EXPECT_EQ(format_record("('[',A12,']')", {"One Array of Apertures"}), "[One Array of]");
}

TEST(RecordTemplate, MalformedTemplatesAreProgrammingErrors) {
  const char* templates[] = {
      "",        "6X",        "(6X",      "('abc)",    "(6X)x",   "(6X 'a')", "(,'a')",
      "('a',)",  "('a',,'b')", "(X)",     "(0X)",      "(5H abc)", "(F8)",     "(F8.)",
      "(I)",     "(Q5)",      "(2('a')",  "(6X,'a'))", "(2)",
  };
  for (const char* tmpl : templates) {
    EXPECT_THROW(format_record(tmpl), std::logic_error) << tmpl;
  }
}

TEST(RecordTemplate, ValuesThatDoNotSuitTheItemsAreProgrammingErrors) {
  EXPECT_THROW(format_record("(I2)", {1.0f}), std::logic_error);
  EXPECT_THROW(format_record("(F8.2)", {int32_t{1}}), std::logic_error);
  EXPECT_THROW(format_record("(A3)", {int32_t{1}}), std::logic_error);
  EXPECT_THROW(format_record("(I2)", {"1"}), std::logic_error);
  EXPECT_THROW(format_record("(I2)", {int32_t{1}, int32_t{2}}), std::logic_error);
  EXPECT_THROW(format_record("('no items')", {int32_t{1}}), std::logic_error);
}

}  // namespace
}  // namespace brevantis
