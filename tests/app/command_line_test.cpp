/*
 * Checks how the launcher turns its arguments, the environment and the folders it is given into
 * launch options and an engine command. Parsing tests feed argument lists through one helper and
 * read the filled options. The discovery tests share a fixture that gives each test its own base
 * folder and clears the environment variable before and after, because that variable belongs to
 * the whole process. Within a discovery test the steps build on each other, so their order
 * matters.
 */
#include "app/command_line.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

TEST(SplitEngineCommand, SplitsAtSpacesOutsideQuotes) {
  struct Case {
    const char* text;
    Words words;
  };
  // Only a space separates words, so a tab stays inside one. Quotes group text without ending a
  // word: x"y z"w gives the single word xy zw, and a quoted pair with nothing in it still yields a
  // word. A backslash is an ordinary character and does not escape a quote, which keeps Windows
  // paths intact.
  const Case cases[] = {
      {"python3 tools/release/catalog.py", {"python3", "tools/release/catalog.py"}},
      {"\"C:\\Program Files\\py\\python.exe\" catalog.py", {"C:\\Program Files\\py\\python.exe", "catalog.py"}},
      {"   ", {}},
      {"", {}},
      {"a  b", {"a", "b"}},
      {"a \"\" b", {"a", "", "b"}},
      {"a\tb", {"a\tb"}},
      {"x\"y z\"w", {"xy zw"}},
      {"\"open", {"open"}},
      {"back\\slash \\\"q", {"back\\slash", "\\q"}},
  };
  for (const Case& c : cases) EXPECT_EQ(splitEngineCommand(c.text), c.words) << c.text;
}

Words parseArgs(std::vector<std::string> args, LaunchOptions& o, bool& ok) {
  std::vector<char*> argv;
  // The program name takes index 0, as in a real argv. It has to go in before the pointers are
  // collected, since inserting moves the strings. They die when this function returns, so the
  // options must own their text.
  args.insert(args.begin(), "launcher");
  for (std::string& a : args) argv.push_back(a.data());
  ok = parseCommandLine(static_cast<int>(argv.size()), argv.data(), o);
  return {};
}

TEST(ParseCommandLine, ConvertsValuesAsTheCLibraryDoes) {
  struct Case {
    std::vector<std::string> args;
    int width, height;
    float progress;
  };
  // 1280, 720 and -1 are the defaults. A width alone leaves the height at 720, while x600 changes
  // neither because reading stops before the height. Negative sizes pass through, and a progress
  // without digits becomes 0, not the default.
  const Case cases[] = {
      {{"--size", "800x600"}, 800, 600, -1.0f},
      {{"--size", "900"}, 900, 720, -1.0f},
      {{"--size", "x600"}, 1280, 720, -1.0f},
      {{"--size", "-5x-7"}, -5, -7, -1.0f},
      {{"--progress", "0.95"}, 1280, 720, 0.95f},
      {{"--progress", "abc"}, 1280, 720, 0.0f},
  };
  for (const Case& c : cases) {
    LaunchOptions o;
    bool ok = false;
    parseArgs(c.args, o, ok);
    ASSERT_TRUE(ok) << c.args[1];
    EXPECT_EQ(o.windowWidth, c.width) << c.args[1];
    EXPECT_EQ(o.windowHeight, c.height) << c.args[1];
    EXPECT_FLOAT_EQ(o.progress, c.progress) << c.args[1];
  }
}

TEST(ParseCommandLine, StoresValuesAndFlags) {
  LaunchOptions o;
  bool ok = false;
  // The second --library replaces the first, 12s is read as 12, and -3 is taken as the value of
  // --scroll although it starts with a dash.
  parseArgs({"--library", "a.json", "--kit-allow-local", "--live", "12s", "--library", "b.json", "--theme", "dark",
             "--fonts", "F", "--linux-dialog", "zenity", "--scroll", "-3", "--play", "ember"},
            o, ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(o.libraryFile, "b.json");
  EXPECT_TRUE(o.kitAllowLocal);
  EXPECT_TRUE(o.live);
  EXPECT_EQ(o.liveSeconds, 12);
  EXPECT_EQ(o.theme, "dark");
  EXPECT_EQ(o.fontsFolder, "F");
  EXPECT_FLOAT_EQ(o.scroll, -3.0f);
  EXPECT_EQ(o.playId, "ember");
  EXPECT_EQ(o.screen, "library");
}

// A base folder that may hold the bundled interpreter.
class EngineDiscovery : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = std::filesystem::temp_directory_path() /
            ("kv-base-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run may have left under the same test name.
    std::filesystem::remove_all(base_);
    std::filesystem::create_directories(base_);
    SDL_unsetenv_unsafe("KV_LAUNCHER_ENGINE");
  }
  void TearDown() override {
    std::filesystem::remove_all(base_);
    SDL_unsetenv_unsafe("KV_LAUNCHER_ENGINE");
  }
  // As SDL_GetBasePath gives it: ending in the platform's separator.
  std::string base() const { return base_.string() + kSeparator; }
  // The interpreter's path as findEngineCommand joins it, with a backslash: a
  // folder on Windows, part of the file name elsewhere.
  std::string interpreter(const char* name) const { return base() + "python\\" + name; }
  void addInterpreter(const char* name) {
#ifdef _WIN32
    // Opening an ofstream does not create missing folders, and here the backslash makes python a
    // real one.
    std::filesystem::create_directories(base_ / "python");
#endif
    std::ofstream(interpreter(name)) << "x";
  }

#ifdef _WIN32
  static constexpr char kSeparator = '\\';
#else
  static constexpr char kSeparator = '/';
#endif

  std::filesystem::path base_;
};

TEST_F(EngineDiscovery, PrefersTheCommandLineThenTheEnvironment) {
  LaunchOptions o;
  o.engineCommandString = "\"my py\" engine.py";
  SDL_setenv_unsafe("KV_LAUNCHER_ENGINE", "env.py", 1);
  EXPECT_EQ(findEngineCommand(o, base()), (Words{"my py", "engine.py"}));
  o.engineCommandString.clear();
  EXPECT_EQ(findEngineCommand(o, base()), (Words{"env.py"}));
  SDL_setenv_unsafe("KV_LAUNCHER_ENGINE", "   ", 1);
  // A value of spaces still counts as set: it splits into no words, and the result stays empty
  // with no fallback to python3.
  EXPECT_EQ(findEngineCommand(o, base()), Words{});
  SDL_setenv_unsafe("KV_LAUNCHER_ENGINE", "", 1);
  EXPECT_EQ(findEngineCommand(o, base()), (Words{"python3", "tools/release/catalog.py"}));
}

TEST_F(EngineDiscovery, FindsTheBundledInterpreterInOrder) {
  LaunchOptions o;
  EXPECT_EQ(findEngineCommand(o, base()), (Words{"python3", "tools/release/catalog.py"}));
  EXPECT_EQ(findEngineCommand(o, ""), (Words{"python3", "tools/release/catalog.py"}));
  // Only a regular file counts.
  std::filesystem::create_directories(interpreter("pythonw.exe"));
  EXPECT_EQ(findEngineCommand(o, base()), (Words{"python3", "tools/release/catalog.py"}));
  addInterpreter("python.exe");
  EXPECT_EQ(findEngineCommand(o, base()), (Words{interpreter("python.exe"), base() + "tools\\release\\catalog.py"}));
  // The folder must go first, because a file of the same name cannot be created over it.
  std::filesystem::remove(interpreter("pythonw.exe"));
  addInterpreter("pythonw.exe");
  // With both files present pythonw.exe wins over python.exe.
  EXPECT_EQ(findEngineCommand(o, base()), (Words{interpreter("pythonw.exe"), base() + "tools\\release\\catalog.py"}));
}

TEST_F(EngineDiscovery, FillsTheWindowDefaults) {
  LaunchOptions o;
  applyWindowDefaults(o, "", "");
  EXPECT_EQ(o.kitRoot, ".");
  EXPECT_EQ(o.fontsFolder, "fonts");
  // The release number appears in both the folder and the file name, so these two checks change
  // with each release.
  EXPECT_NE(o.kitUrl.find("/launcher-v0.4.3/Korvane-0.4.3-Windows-x64.zip"), std::string::npos);
  EXPECT_NE(o.symbolsUrl.find("/launcher-v0.4.3/Korvane-0.4.3-launcher-symbols.zip"), std::string::npos);
  EXPECT_FALSE(o.releaseApiUrl.empty());

  std::filesystem::create_directories(base_ / "fonts");
  std::ofstream((base_ / "fonts" / "AdwaitaSans-Regular.ttf").string()) << "x";
  LaunchOptions p;
  p.kitUrl = "file:///kit.zip";
  // The kit goes where the launcher may write; the fonts come with the program.
  applyWindowDefaults(p, base(), "/home/u/.local/share/Korvane/");
  EXPECT_EQ(p.kitRoot, "/home/u/.local/share/Korvane/");
  EXPECT_EQ(p.fontsFolder, base() + "fonts");
  EXPECT_EQ(p.kitUrl, "file:///kit.zip");
}

}  // namespace
