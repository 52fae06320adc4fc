// The content's quick JSON reader makes exactly the document the general parser makes, and
// leaves every text it does not read to that parser (which then words the error).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/ContentJson.hpp"
#include "support/SameJson.hpp"

using nlohmann::json;
using test_support::SameJson;

namespace {

// Holds two tables of named JSON texts and runs one parameterized test over each. A text from
// Taken() must make ContentJson::Parse return true and give a value that SameJson accepts beside
// json::parse's own; a text from Left() must make it return false. Some entries pair up across the
// tables to fix a limit from both sides, so moving a limit means changing both. An entry's name
// becomes the test's name and its text the input.
struct Doc {
  const char* name;
  // A std::string rather than a char pointer, since two texts in Left() hold a NUL that has to
  // count as part of the text.
  std::string text;
};

// Documents the quick reader takes: each must come out as json::parse makes it.
const std::vector<Doc>& Taken() {
  // No expected values are listed, because the test gets them from json::parse at run time. Two
  // limits have their refused neighbour in Left(): 200 nested lists and 18 digits pass, 201 lists
  // and 19 digits do not.
  static const std::vector<Doc> docs = {
      {"NestedObjectsAndLists", R"({"a": {"b": [1, [2, [3, {}]], []], "c": {}}, "d": [{}]})"},
      {"EveryKindOfValue", R"([true, false, null, "", "x", 0, 1, -1, 0.5, {"k": null}])"},
      {"WhitespaceOfEveryKind", " \t\r\n{ \"a\" :\n[ 1 ,\t2 ]\r\n}\n "},
      {"TheShortEscapes", R"(["\"\\\/\b\f\n\r\t", "a\nb", "\\n"])"},
      {"TheLaterOfTwoEqualKeys", R"({"a": 1, "b": 2, "a": [3], "a": {"x": 4}})"},
      {"UnsignedAndSignedWholeNumbers", "[0, 7, -7, -0, 123456789012345678, -123456789012345678]"},
      {"DecimalsRoundedAsStrtodDoes",
       "[0.1, 0.2, 0.3, -1.2, 2.5e-3, 1E3, 1e+3, 12.50, 0.45, 180.0, 3.14159, -0.0, 0.0, 1e22, "
       "1e-22, 9007199254740993.0, 123456789012345678e-5, 1.7976931348623157e308, 4.9e-324, "
       "2.2250738585072011e-308, 1e23, 1e-400, 0e999, 0.000000000000000000000000001]"},
      {"NumbersPastAFloatsRange", "[1e39, -1e308, 3.4028236e38]"},
      {"ManyDigitsAfterThePoint", "[0.1000000000000000055511151231257827, 1.00000000000000000001]"},
      {"TextsInUtf8",
       "[\"Zo\xC3\xAB\", \"\xE2\x82\xAC\", \"\xF0\x9F\x98\x80\", \"\xEF\xBF\xBF\", "
       "\"\xF4\x8F\xBF\xBF\", \"\xE0\xA0\x80\", \"\xED\x9F\xBF\"]"},
      {"AWholeNumberAtTheTop", "42"},
      {"ATextAtTheTop", "\"text\""},
      {"NestedTwoHundredDeep", std::string(200, '[') + std::string(200, ']')},
  };
  return docs;
}

// Texts the quick reader leaves to the general parser: every syntax error, and what it does not
// take on.
const std::vector<Doc>& Left() {
  static const std::vector<Doc> docs = {
      {"Nothing", ""},
      {"OnlyWhitespace", "  \n"},
      {"TrailingComma", R"({"a": 1,})"},
      {"TrailingCommaInAList", "[1, 2,]"},
      {"MissingColon", R"({"a" 1})"},
      {"KeyWithoutQuotes", "{a: 1}"},
      {"SingleQuotes", "['a']"},
      {"Unclosed", R"({"a": [1, 2)"},
      {"UnclosedText", "[\"abc"},
      {"TwoDocuments", "{} {}"},
      {"GarbageAfterTheDocument", "[1]x"},
      {"ANulAfterTheDocument", std::string("{}\0{", 4)},
      {"ANulInAText", std::string("[\"a\0b\"]", 7)},
      {"ATabInAText", "[\"a\tb\"]"},
      {"ALeadingZero", "[01]"},
      {"APointWithoutDigits", "[1.]"},
      {"APointFirst", "[.5]"},
      {"APlusSign", "[+1]"},
      {"AMinusAlone", "[-]"},
      {"AnExponentWithoutDigits", "[1e]"},
      {"HexNumbers", "[0x10]"},
      {"NotANumber", "[NaN]"},
      {"Infinity", "[Infinity]"},
      {"AShortTrue", "[tru]"},
      {"TrueInCapitals", "[True]"},
      {"AnUnknownEscape", R"(["\x41"])"},
      {"AUnicodeEscape", R"(["\u0041"])"},
      {"NumbersPastADoublesRange", "[1e400]"},
      {"NegativeNumbersPastADoublesRange", "[-1.5e309]"},
      {"NineteenDigits", "[1234567890123456789]"},
      {"AWholeNumberPastItsRange", "[-99999999999999999999]"},
      {"NestedTwoHundredAndOneDeep", std::string(201, '[') + std::string(201, ']')},
      {"AByteOrderMark", "\xEF\xBB\xBF{}"},
      {"ALoneContinuationByte", "[\"\x80\"]"},
      {"AnOverlongTwoByteForm", "[\"\xC0\xAF\"]"},
      {"AnOverlongThreeByteForm", "[\"\xE0\x9F\xBF\"]"},
      {"ASurrogate", "[\"\xED\xA0\x80\"]"},
      {"PastTheLastCharacter", "[\"\xF4\x90\x80\x80\"]"},
      {"AFiveByteLead", "[\"\xF8\x88\x80\x80\x80\"]"},
      {"ACharacterCutShort", "[\"\xE2\x82\"]"},
      {"ACharacterCutShortAtTheEnd", "[\"\xF0\x9F\x98"},
  };
  return docs;
}

class TakenDoc : public ::testing::TestWithParam<Doc> {};
// A type of its own, because a TEST_P runs for every instantiation of its fixture: with one shared
// fixture, both tests would run over both tables.
class LeftDoc : public ::testing::TestWithParam<Doc> {};

TEST_P(TakenDoc, ComesOutAsTheGeneralParserMakesIt) {
  const std::string& text = GetParam().text;
  json quick;
  // Asserted, so that a refused text stops here and no unfinished value is compared.
  ASSERT_TRUE(ContentJson::Parse(text, quick));
  const json general = json::parse(text);
  EXPECT_TRUE(SameJson(quick, general)) << quick.dump() << "\n" << general.dump();
}

TEST_P(LeftDoc, IsLeftToTheGeneralParser) {
  json quick;
  EXPECT_FALSE(ContentJson::Parse(GetParam().text, quick));
}

// GoogleTest wants these names unique within the table and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(ContentJson, TakenDoc, ::testing::ValuesIn(Taken()),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(ContentJson, LeftDoc, ::testing::ValuesIn(Left()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
