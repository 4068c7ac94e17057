/*
 * Table-driven tests of ParseCommandLine. Each good line comes with a function that checks the
 * resulting options. Each bad line must be refused with an error message and without a help
 * request. Two further tests cover the write-multiple value limit and the precedence of help.
 */
#include "tools/CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kv8::tools {
namespace {

// Splits on whitespace with no quoting, so "--port=ttyS1" stays one word and an empty line gives
// no words.
std::vector<std::string> Split(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;)
    words.push_back(word);
  return words;
}

ParsedCommandLine Parse(const std::string& line) {
  const std::vector<std::string> words = Split(line);
  return ParseCommandLine(words);
}

struct GoodCase {
  const char* line;
  // Captureless lambdas convert to this plain function pointer, which lets the table be a const
  // array.
  void (*expect)(const CtlOptions&);
};

const GoodCase kGoodCases[] = {
    {"identity",
     [](const CtlOptions& o) {
       // The first case shows the defaults: no port, 9600 baud, 8 bits, even parity, stop-bits
       // code 0 and node 1.
       EXPECT_EQ(o.command, CtlCommand::Identity);
       EXPECT_FALSE(o.port.has_value());
       EXPECT_EQ(o.baudRate, 9600);
       EXPECT_EQ(o.byteSize, 8);
       EXPECT_EQ(o.parityCode, 2);  // even
       EXPECT_EQ(o.stopBitsCode, 0);
       EXPECT_EQ(o.node, 1);
       EXPECT_FALSE(o.trace);
       EXPECT_FALSE(o.fast);
     }},
    {"--port /dev/ttyUSB0 --baud 19200 --bytesize 7 --parity odd --stopbits 2 --node 0x10 "
     "--trace --fast state",
     [](const CtlOptions& o) {
       EXPECT_EQ(o.command, CtlCommand::State);
       EXPECT_EQ(o.port, "/dev/ttyUSB0");
       EXPECT_EQ(o.baudRate, 19200);
       EXPECT_EQ(o.byteSize, 7);
       // "odd" gives parity code 1, and "0x10" is read as hex, giving node 16.
       EXPECT_EQ(o.parityCode, 1);
       EXPECT_EQ(o.stopBitsCode, 2);
       EXPECT_EQ(o.node, 16);
       EXPECT_TRUE(o.trace);
       EXPECT_TRUE(o.fast);
     }},
    {"--parity=no --port=ttyS1 --bytesize=5 read-input 0 16",
     [](const CtlOptions& o) {
       EXPECT_EQ(o.parityCode, 0);
       EXPECT_EQ(o.port, "ttyS1");
       EXPECT_EQ(o.byteSize, 5);
       EXPECT_EQ(o.command, CtlCommand::ReadInput);
       EXPECT_EQ(o.first, 0);
       EXPECT_EQ(o.count, 16);
     }},
    {"read-holding 0 45 --node 247",  // options may follow the command
     [](const CtlOptions& o) {
       EXPECT_EQ(o.command, CtlCommand::ReadHolding);
       EXPECT_EQ(o.count, 45);
       EXPECT_EQ(o.node, 247);
     }},
    {"read-holding 65411 125",  // the last 125 registers
     [](const CtlOptions& o) {
       // 65411 + 125 = 65536, so this reads up to the last register, 65535. Starting at 65535 with
       // 2 registers is refused.
       EXPECT_EQ(o.first, 65411);
       EXPECT_EQ(o.count, 125);
     }},
    {"write 13 1500",
     [](const CtlOptions& o) {
       EXPECT_EQ(o.command, CtlCommand::Write);
       EXPECT_EQ(o.first, 13);
       EXPECT_EQ(o.value, 1500);
     }},
    {"write 42 0xFFFF", [](const CtlOptions& o) { EXPECT_EQ(o.value, 0xFFFF); }},
    {"write 42 -32768", [](const CtlOptions& o) { EXPECT_EQ(o.value, -32768); }},
    {"write-long 18 -2",
     [](const CtlOptions& o) {
       EXPECT_EQ(o.command, CtlCommand::WriteLong);
       EXPECT_EQ(o.first, 18);
       EXPECT_EQ(o.value, -2);
     }},
    {"write-long 18 0xFFFFFFFE", [](const CtlOptions& o) { EXPECT_EQ(o.value, -2); }},
    {"write-long 3 2147483647", [](const CtlOptions& o) { EXPECT_EQ(o.value, 2147483647); }},
    {"write-long 3 -2147483648", [](const CtlOptions& o) { EXPECT_EQ(o.value, INT32_MIN); }},
    {"write-multiple 43 0x0001 0",
     [](const CtlOptions& o) {
       EXPECT_EQ(o.command, CtlCommand::WriteMultiple);
       EXPECT_EQ(o.first, 43);
       EXPECT_EQ(o.values, (std::vector<int32_t>{1, 0}));
     }},
    {"backup /tmp/drive.toml",
     [](const CtlOptions& o) {
       EXPECT_EQ(o.command, CtlCommand::Backup);
       EXPECT_EQ(o.file, "/tmp/drive.toml");
       EXPECT_FALSE(o.store);
       EXPECT_FALSE(o.force);
     }},
    {"--node 3 diff drive.toml",
     [](const CtlOptions& o) {
       EXPECT_EQ(o.command, CtlCommand::Diff);
       EXPECT_EQ(o.file, "drive.toml");
       EXPECT_EQ(o.node, 3);
     }},
    {"restore drive.toml --store --force",
     [](const CtlOptions& o) {
       EXPECT_EQ(o.command, CtlCommand::Restore);
       EXPECT_EQ(o.file, "drive.toml");
       EXPECT_TRUE(o.store);
       EXPECT_TRUE(o.force);
     }},
    {"scan",
     [](const CtlOptions& o) {
       EXPECT_EQ(o.command, CtlCommand::Scan);
       // Scan's defaults are nodes 1 to 247, a 50 ms timeout and no rate list. With a list,
       // baudRate takes the first rate, 9600.
       EXPECT_EQ(o.firstNode, 1);
       EXPECT_EQ(o.lastNode, 247);
       EXPECT_EQ(o.timeoutMs, 50);
       EXPECT_TRUE(o.baudRates.empty());
       EXPECT_FALSE(o.json);
     }},
    {"scan --baud 9600,19200,115200 --nodes 3-5 --timeout 20 --json",
     [](const CtlOptions& o) {
       EXPECT_EQ(o.baudRates, (std::vector<int32_t>{9600, 19200, 115200}));
       EXPECT_EQ(o.baudRate, 9600);
       EXPECT_EQ(o.firstNode, 3);
       EXPECT_EQ(o.lastNode, 5);
       EXPECT_EQ(o.timeoutMs, 20);
       EXPECT_TRUE(o.json);
     }},
    {"scan --nodes 7",
     [](const CtlOptions& o) {
       // A single node stands for both ends of the range.
       EXPECT_EQ(o.firstNode, 7);
       EXPECT_EQ(o.lastNode, 7);
     }},
    {"--node 4 watch --interval 100 --csv log.csv",
     [](const CtlOptions& o) {
       EXPECT_EQ(o.command, CtlCommand::Watch);
       EXPECT_EQ(o.node, 4);
       EXPECT_EQ(o.intervalMs, 100);
       EXPECT_EQ(o.csvPath, "log.csv");
     }},
    {"watch", [](const CtlOptions& o) { EXPECT_EQ(o.intervalMs, 500); }},
    {"flash kv8.bin --yes --boot-loader --json --fast",  // the fast link goes with every command
     [](const CtlOptions& o) {
       EXPECT_TRUE(o.fast);
       EXPECT_EQ(o.command, CtlCommand::Flash);
       EXPECT_EQ(o.file, "kv8.bin");
       EXPECT_TRUE(o.yes);
       EXPECT_TRUE(o.bootLoader);
       EXPECT_TRUE(o.json);
     }},
    {"flash kv8.bin",
     [](const CtlOptions& o) {
       EXPECT_FALSE(o.yes);
       EXPECT_FALSE(o.bootLoader);
     }},
    {"--stopbits 1 --stopbits 2 --parity even identity",  // the last one counts
     [](const CtlOptions& o) {
       EXPECT_EQ(o.stopBitsCode, 2);
       EXPECT_EQ(o.parityCode, 2);
     }},
};

class GoodCommandLineTest : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodCommandLineTest, Parses) {
  const ParsedCommandLine parsed = Parse(GetParam().line);
  ASSERT_TRUE(parsed.options.has_value()) << parsed.error;
  EXPECT_TRUE(parsed.error.empty());
  GetParam().expect(*parsed.options);
}

// Found by argument-dependent lookup, so failure messages name a case by its command line.
void PrintTo(const GoodCase& c, std::ostream* out) {
  *out << '"' << c.line << '"';
}

INSTANTIATE_TEST_SUITE_P(Kv8ctl, GoodCommandLineTest, ::testing::ValuesIn(kGoodCases));

// Each line must fail in ParseCommandLine with a non-empty error and without helpRequested.
const char* const kBadLines[] = {
    "",
    "--trace",
    "frobnicate",
    "identity extra",
    "read-input 0",
    "read-input 0 16 17",
    "read-input 0 0",    // nothing to read
    "read-input 0 126",  // more than a reply holds
    "read-input -1 2",
    "read-input 65535 2",  // beyond the last register
    "read-input 65536 1",
    "read-input 0x 1",
    "read-input 0x-5 1",
    "read-input +5 1",
    "read-input 5x 1",
    "read-input 1e3 1",
    "read-input 0 99999999999999999999999",
    "write 13",
    "write 13 65536",
    "write 13 -32769",
    "write 13 abc",
    "write 13 1.5",
    "write-long 65535 1",  // needs two registers
    "write-long 18 4294967296",
    "write-long 18 -2147483649",
    "write-multiple 43",
    "write-multiple 65535 1 2",
    "write-multiple 0 70000",
    "--port",
    "--port= identity",
    "--baud 0 identity",
    "--baud 9600x identity",
    "--baud -9600 identity",
    "--bytesize 4 identity",
    "--bytesize 9 identity",
    "--parity none identity",
    "--parity EVEN identity",
    "--stopbits 0 identity",
    "--stopbits 1.5 identity",
    "--node 248 write 13 1",  // 248 to 255 are no drive's address
    "--node -1 identity",
    // Node 0 is the broadcast: every drive would carry out a read or a flash unanswered.
    "--node 0 identity",
    "--node 0 read-holding 0 1",
    "--node 0 flash a.bin --yes",
    "--node 0 restore a.toml",
    "--node 0 watch",
    "--trace=yes identity",
    "--fast=1 identity",
    "--verbose identity",
    "-p /dev/ttyS0 identity",
    "backup",
    "restore a.toml b.toml",
    "--store backup a.toml",  // restore's options only
    "diff a.toml --force",
    "identity --force",
    "--trace restore a.toml",  // many transactions, no trace of one
    "restore a.toml --store=yes",
    "scan --nodes 0-5",
    "scan --nodes 5-3",  // backwards
    "scan --nodes 1-248",
    "scan --nodes 1-",
    "scan --baud 9600,,19200",
    "scan --baud 9600,",
    "scan --timeout 0",
    "scan extra",
    "--baud 9600,19200 identity",  // several rates are for scan only
    "--baud 9600,19200 watch",
    "watch --interval 5",
    "watch --csv",
    "watch --csv=",
    "flash",
    "flash a.bin b.bin",
    "identity --ignore-software",  // options of other commands
    "read-input 0 1 --yes",
    "watch --nodes 1-3",
    "scan --csv x.csv",
    "flash a.bin --interval 100",
    "scan --yes",
    "watch --boot-loader",
    "flash a.bin --timeout 10",
    "--json=1 scan",
};

class BadCommandLineTest : public ::testing::TestWithParam<const char*> {};

TEST_P(BadCommandLineTest, IsRefusedWithReason) {
  const ParsedCommandLine parsed = Parse(GetParam());
  EXPECT_FALSE(parsed.options.has_value());
  EXPECT_FALSE(parsed.helpRequested);
  EXPECT_FALSE(parsed.error.empty());
}

INSTANTIATE_TEST_SUITE_P(Kv8ctl, BadCommandLineTest, ::testing::ValuesIn(kBadLines));

// 2 + 123 words give 123 values, which are accepted. A 124th value is refused.
TEST(CommandLineTest, WriteMultipleTakesAtMost123Values) {
  std::vector<std::string> words{"write-multiple", "0"};
  words.resize(2 + 123, "7");
  EXPECT_TRUE(ParseCommandLine(words).options.has_value());
  words.push_back("7");
  EXPECT_FALSE(ParseCommandLine(words).options.has_value());
}

// A help flag anywhere, even after an unknown option, sets helpRequested and yields no options.
TEST(CommandLineTest, HelpWinsOverEverythingElse) {
  for (const char* line : {"--help", "-h", "identity --help", "--bogus -h"}) {
    const ParsedCommandLine parsed = Parse(line);
    EXPECT_TRUE(parsed.helpRequested) << line;
    EXPECT_FALSE(parsed.options.has_value()) << line;
  }
}

}  // namespace
}  // namespace kv8::tools
