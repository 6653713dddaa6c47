/*
 * Checks the crash report from its text to the notice shown afterwards. Facts about a fault are
 * formatted into a caller's buffer, a stack walk is trimmed to begin at the fault, and a time
 * becomes a file name whose text order is its time order. The notice tests then rely on that
 * order: they put empty files with such names in a folder and ask, call after call, whether there
 * is something new to tell.
 */
#include "app/crash_report.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string format(const CrashFacts& facts, std::size_t capacity = 4096) {
  std::string out(capacity, '\0');
  // The capacity counts the terminating zero but the returned length does not, so the resize
  // leaves just the text.
  out.resize(formatCrashReport(facts, out.data(), capacity));
  return out;
}

TEST(CrashReport, NamesTheBuildTheFaultAndEachFrameAsAnOffsetIntoTheProgram) {
  // With the image at 0x555500000000 and 0x2000 bytes long, the first and third addresses fall
  // inside it and get offsets 0x123a and 0x10. The second lies outside and is printed bare.
  const std::uintptr_t frames[] = {0x55550000123a, 0x7f0000001000, 0x555500000010};
  CrashFacts f;
  f.release = "0.4.3";
  f.program = "korvane-launcher";
  f.platform = "linux-x64";
  f.buildId = "3f6da914";
  f.cause = "SIGSEGV";
  f.faultAddress = frames[0];
  f.hasAccessedAddress = true;
  f.accessedAddress = 0x10;
  f.imageStart = 0x555500000000;
  f.imageSize = 0x2000;
  f.frames = frames;
  f.frameCount = 3;
  EXPECT_EQ(format(f),
            "Korvane launcher crash report\n"
            "release: 0.4.3\n"
            "program: korvane-launcher\n"
            "platform: linux-x64\n"
            "build id: 3f6da914\n"
            "cause: SIGSEGV\n"
            "faulting address: 0x000055550000123a korvane-launcher+0x123a\n"
            "accessed address: 0x0000000000000010\n"
            "backtrace:\n"
            "  0x000055550000123a korvane-launcher+0x123a\n"
            "  0x00007f0000001000\n"
            "  0x0000555500000010 korvane-launcher+0x10\n");
}

TEST(CrashReport, EdgesOfTheImageAndAMissingBuildId) {
  struct Case {
    const char* name;
    std::uintptr_t address;
    const char* line;
  };
  // The image covers 0x1000 up to but not including 0x2000, so 0x1fff gets offset 0xfff and 0x2000
  // gets none.
  const Case cases[] = {
      {"its first byte", 0x1000, "faulting address: 0x0000000000001000 p+0x0\n"},
      {"its last byte", 0x1fff, "faulting address: 0x0000000000001fff p+0xfff\n"},
      {"one past its end", 0x2000, "faulting address: 0x0000000000002000\n"},
      {"below its start", 0xfff, "faulting address: 0x0000000000000fff\n"},
  };
  for (const Case& c : cases) {
    CrashFacts f;
    f.program = "p";
    f.faultAddress = c.address;
    f.imageStart = 0x1000;
    f.imageSize = 0x1000;
    const std::string text = format(f);
    EXPECT_NE(text.find(c.line), std::string::npos) << c.name << "\n" << text;
    EXPECT_NE(text.find("build id: none\n"), std::string::npos) << c.name;
    EXPECT_EQ(text.find("accessed address"), std::string::npos) << c.name;
  }
}

TEST(CrashReport, ATooSmallBufferIsCutShortAndStaysATerminatedText) {
  CrashFacts f;
  f.release = "0.4.3";
  for (std::size_t capacity : {std::size_t{1}, std::size_t{10}, std::size_t{40}}) {
    // Eight spare bytes follow the stated capacity, so a write past it would overwrite an x and
    // not foreign memory.
    std::string out(capacity + 8, 'x');
    const std::size_t length = formatCrashReport(f, out.data(), capacity);
    EXPECT_EQ(length, capacity - 1) << capacity;
    EXPECT_EQ(out[length], '\0') << capacity;
    // The expected prefix is 39 characters long, exactly what a capacity of 40 can hold. A larger
    // capacity in the list would need a longer prefix.
    EXPECT_EQ(out.compare(0, length, std::string("Korvane launcher crash report\nrelease: ").substr(0, length)), 0);
    EXPECT_EQ(out[capacity], 'x') << "wrote past the buffer";
  }
  EXPECT_EQ(formatCrashReport(f, nullptr, 0), 0u);
}

TEST(CrashReport, TheBacktraceStartsAtTheFault) {
  struct Case {
    const char* name;
    std::vector<std::uintptr_t> walked;
    std::vector<std::uintptr_t> frames;
  };
  const std::uintptr_t fault = 0x5000;
  const Case cases[] = {
      {"the handler's frames go", {0x10, 0x20, fault, 0x6000, 0x7000}, {fault, 0x6000, 0x7000}},
      {"the walk starts at the fault", {fault, 0x6000}, {fault, 0x6000}},
      {"the walk never reached it", {0x10, 0x20, 0x6000}, {fault}},
      {"nothing was walked", {}, {fault}},
      {"the fault is the last frame", {0x10, fault}, {fault}},
  };
  for (const Case& c : cases) {
    // The output needs one slot more than the walk has frames, because an empty walk still yields
    // the fault itself.
    std::vector<std::uintptr_t> out(c.walked.size() + 1, 0xdead);
    const std::size_t n = framesFromFault(c.walked.data(), c.walked.size(), fault, out.data());
    out.resize(n);
    EXPECT_EQ(out, c.frames) << c.name;
  }
}

TEST(CrashReport, NamesSortAsTimesDo) {
  char a[40], b[40], c[40];
  // Padding to twelve digits makes text order match time order; without it 999999999 would sort
  // after 1700000000. A negative time is written as zero.
  crashReportName(999999999, a, sizeof a);
  crashReportName(1700000000, b, sizeof b);
  crashReportName(-5, c, sizeof c);
  EXPECT_STREQ(a, "launcher-crash-000999999999.txt");
  EXPECT_STREQ(b, "launcher-crash-001700000000.txt");
  EXPECT_STREQ(c, "launcher-crash-000000000000.txt");
  EXPECT_LT(std::string(a), std::string(b));
}

class CrashNotice : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = SDL_GetBasePath();
    // The name ends in a slash because file names are appended to it directly.
    folder = std::string(base ? base : "") + "crash-notice-test-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    clear();
    ASSERT_TRUE(SDL_CreateDirectory(folder.c_str()));
  }
  void TearDown() override { clear(); }
  void clear() {
    int count = 0;
    char** names = SDL_GlobDirectory(folder.c_str(), "*", 0, &count);
    // SDL_RemovePath removes a folder only when it is empty, so the files go first. On the first
    // call the folder is usually absent and the list may be null.
    for (int i = 0; names && i < count; ++i) SDL_RemovePath((folder + names[i]).c_str());
    SDL_free(names);
    SDL_RemovePath(folder.c_str());
  }
  void put(const std::string& name) {
    SDL_IOStream* f = SDL_IOFromFile((folder + name).c_str(), "wb");
    // A failed ASSERT leaves only this helper; the calling test is marked failed but carries on.
    ASSERT_NE(f, nullptr);
    SDL_CloseIO(f);
  }
  std::string folder;
};

TEST_F(CrashNotice, AReportIsToldOnceAndANewerOneAgain) {
  EXPECT_EQ(takeCrashNotice(folder), "") << "an empty folder";
  put("flint-build.log");
  put("launcher-crash-1.txt");  // not a report's name
  EXPECT_EQ(takeCrashNotice(folder), "");
  put("launcher-crash-001700000000.txt");
  EXPECT_EQ(takeCrashNotice(folder), kCrashNotice);
  EXPECT_EQ(takeCrashNotice(folder), "") << "told twice";
  // 1600000000 is below the 1700000000 already told, so only the later 1800000000 brings the
  // notice back.
  put("launcher-crash-001600000000.txt");
  EXPECT_EQ(takeCrashNotice(folder), "") << "an older report counts as told";
  put("launcher-crash-001800000000.txt");
  EXPECT_EQ(takeCrashNotice(folder), kCrashNotice);
  EXPECT_EQ(takeCrashNotice(folder), "");
}

TEST(CrashNoticeFolder, AMissingFolderTellsNothing) {
  EXPECT_EQ(takeCrashNotice("/no/such/folder/for/crash/reports/"), "");
}

}  // namespace
