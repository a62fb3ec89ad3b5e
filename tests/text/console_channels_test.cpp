#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <streambuf>
#include <string>

#include "text/channels.hpp"
#include "text/fatal_fault.hpp"
#include "text/fault_of.hpp"

namespace brevantis {
namespace {

using testing::fault_of;

struct Console {
  explicit Console(const std::string& answers) : in(answers) {}
  std::istringstream in;
  std::ostringstream out;
  Channels channels{in, out};
};

TEST(ConsoleChannel, RecordsEndWithCrLfAndPromptsLeaveTheLineOpen) {
  Console console("5\r\n");
  console.channels.write("(/,6X,'Heading')");
  console.channels.prompt("(14X,'-Value = ')");
  EXPECT_EQ(console.channels.read_number("tcinput"), 5.0f);
  console.channels.write("(' after',I2)", {int32_t{7}});
  EXPECT_EQ(console.out.str(),
            "\r\n      Heading\r\n" + std::string(14, ' ') + "-Value =  after 7\r\n");
}

TEST(ConsoleChannel, WriteBothWithoutStorageWritesOnlyTheConsole) {
  Console console("");
  console.channels.write_both(1, false, "('x',F5.1)", {2.0f});
  EXPECT_EQ(console.out.str(), "x  2.0\r\n");
}

TEST(ConsoleChannel, NumberNameAndMenuAnswers) {
  Console console("  1 2\n\nmy report file name is long\n,a\n2.5\n-2.5\n1e10\n");
  EXPECT_EQ(console.channels.read_number("tcinput"), 12.0f);
  EXPECT_EQ(console.channels.read_name("tcinput").view(), std::string(20, ' '));
  EXPECT_EQ(console.channels.read_name("tcinput").view(), "my report file name ");
  EXPECT_EQ(console.channels.read_name("tcinput").view(), ",a" + std::string(18, ' '));
  EXPECT_EQ(console.channels.read_menu("tcinput"), 3);
  EXPECT_EQ(console.channels.read_menu("tcinput"), -3);
  EXPECT_EQ(console.channels.read_menu("tcinput"), INT32_MIN);
}

TEST(ConsoleChannel, EndOfInputIsAFault) {
  Console console("1\n");
  console.channels.read_number("tcinput");
  FatalFault fault = fault_of([&] { console.channels.read_number("tcinput"); });
  EXPECT_EQ(fault.where, "At tcinput (unit = 5, file = 'stdin')");
  EXPECT_STREQ(fault.what(), kEndOfFile);
  fault = fault_of([&] { console.channels.read_name("main"); });
  EXPECT_EQ(fault.where, "At main (unit = 5, file = 'stdin')");
  EXPECT_STREQ(fault.what(), kEndOfFile);
}

TEST(ConsoleChannel, AnAnswerThatIsNotANumberIsAFault) {
  for (const char* answer : {"y\n", "yes\n", "1..2\n", "1e\n"}) {
    Console console(answer);
    FatalFault fault = fault_of([&] { console.channels.read_menu("tcinput"); });
    EXPECT_EQ(fault.where, "At tcinput (unit = 5, file = 'stdin')") << answer;
    EXPECT_STREQ(fault.what(), kBadValue) << answer;
  }
}

// Output that becomes visible only when the stream is flushed.
class VisibleOnFlush : public std::streambuf {
 public:
  std::string visible;

 protected:
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) pending_.push_back(static_cast<char>(c));
    return traits_type::not_eof(c);
  }
  int sync() override {
    visible += pending_;
    pending_.clear();
    return 0;
  }

 private:
  std::string pending_;
};

// Input that notes what the user could see when it was asked for a line.
class WatchingInput : public std::streambuf {
 public:
  WatchingInput(const VisibleOnFlush& screen, std::string text) : screen_(screen), text_(std::move(text)) {}
  std::string seen;

 protected:
  int_type underflow() override {
    if (gptr() == nullptr) {
      seen = screen_.visible;
      setg(text_.data(), text_.data(), text_.data() + text_.size());
    }
    return gptr() < egptr() ? traits_type::to_int_type(*gptr()) : traits_type::eof();
  }

 private:
  const VisibleOnFlush& screen_;
  std::string text_;
};

TEST(ConsoleChannel, ThePromptIsVisibleBeforeTheAnswerIsRead) {
  VisibleOnFlush screen;
  WatchingInput keyboard(screen, "4\n");
  std::ostream out(&screen);
  std::istream in(&keyboard);
  Channels channels(in, out);
  channels.prompt("(6X,'OPERATION selected = ')");
  EXPECT_EQ(channels.read_menu("main"), 4);
  EXPECT_EQ(keyboard.seen, "      OPERATION selected = ");
  channels.write("('done')");
  channels.flush_console();
  EXPECT_EQ(screen.visible, "      OPERATION selected = done\r\n");
}

}  // namespace
}  // namespace brevantis
