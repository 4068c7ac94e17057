/*
 * Tests LexScenario. It splits scenario text into numbered lines of tokens, drops blank and
 * comment lines, keeps quoted strings whole with a quoted flag, and decodes their escapes. An
 * unreadable line yields an error that gives its line number and a message.
 */
#include <gtest/gtest.h>

#include "scenario/ScenarioLexer.h"

namespace kv8::scenario {
namespace {

// Gathers a line's token texts so the whole line can be compared as one vector.
std::vector<std::string> Texts(const ScenarioLine& line) {
  std::vector<std::string> texts;
  for (const Token& t : line.tokens)
    texts.push_back(t.text);
  return texts;
}

TEST(ScenarioLexer, SplitsWordsStringsAndCommentsKeepingLineNumbers) {
  const LexResult result = LexScenario(
      "# a comment\n"
      "\n"
      "type Edit5 \"a # b\"   # trailing comment\n"
      "expect Label101.caption = \"say \\\"hi\\\"\\t\\\\\\n\"\n"
      "expect ComboBox1.items = \"A\" \"\"\n");
  ASSERT_FALSE(result.error) << result.error->message;
  ASSERT_EQ(result.lines.size(), 3u);
  // The comment line and the blank line are dropped but still counted, so the first line kept is
  // number 3.
  EXPECT_EQ(result.lines[0].number, 3);
  // A # inside quotes is part of the text; outside quotes it starts a comment.
  EXPECT_EQ(Texts(result.lines[0]), (std::vector<std::string>{"type", "Edit5", "a # b"}));
  EXPECT_TRUE(result.lines[0].tokens[2].quoted);
  EXPECT_FALSE(result.lines[0].tokens[1].quoted);
  EXPECT_EQ(result.lines[1].tokens.back().text, "say \"hi\"\t\\\n");
  EXPECT_EQ(Texts(result.lines[2]),
            (std::vector<std::string>{"expect", "ComboBox1.items", "=", "A", ""}));
}

TEST(ScenarioLexer, UnreadableLinesNameTheirNumber) {
  struct Case {
    const char* text;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"tick\ntype Edit1 \"open\n", 2, "string not closed"},
      {"type Edit1 \"a\\qb\"\n", 1, "unknown escape \\q"},
      {"tick\n\n# fine\nexpect Label1.caption = \"a\\", 4, "string not closed"},
  };
  for (const Case& c : cases) {
    const LexResult result = LexScenario(c.text);
    ASSERT_TRUE(result.error) << c.text;
    EXPECT_EQ(result.error->line, c.line) << c.text;
    EXPECT_EQ(result.error->message, c.message) << c.text;
  }
}

}  // namespace
}  // namespace kv8::scenario
