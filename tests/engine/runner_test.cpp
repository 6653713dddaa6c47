// The process runner against real child processes (the fakes).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <atomic>
#include <memory>
#include <vector>

#include "engine/job_slot.h"
#include "engine/process_runner.h"
#include "engine_support.h"

namespace {

struct Streamed {
  std::vector<std::string> reasons;
  std::vector<std::string> lines;
  int32_t result;
  bool stopped;
  int32_t status;
};

// Runs one engine to its end on the calling thread and returns copies, so a test can look at them
// after the slot and gate are gone. The run is over by then, which is why the slot is read without
// its lock.
Streamed stream(const std::string& kind, const std::vector<std::string>& args, bool stopAsked = false) {
  JobSlot slot;
  ProcessGate gate;
  resetJobSlot(slot, kind, "ember", "Ember");
  // Has to follow the reset, which clears the flag. It stands for a Stop that was asked for before
  // the engine ended.
  slot.record.stopRequested = stopAsked;
  runEngineStreaming(slot, args, gate);
  EXPECT_EQ(slot.done.load(), 1);
  const JobRecord& run = slot.record;
  return {run.reasons, {slot.lines.begin(), slot.lines.end()}, run.result, run.stopped, run.processStatus};
}

// Peak resident memory since the last reset, in bytes. False where Linux cannot
// tell, and under a sanitizer, whose shadow memory and quarantine grow with ours.
#if defined(__SANITIZE_THREAD__)
#define KV_SANITIZED_THREADS 1
#endif
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
#define KV_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
// Asked in a nested #if, because a preprocessor without __has_feature could not parse the call
// even in a branch it would not take.
#define KV_SANITIZED 1
#endif
#endif
bool resetPeakMemory() {
#ifdef KV_SANITIZED
  return false;
#else
  // Writing 5 sets the process's peak back to its current resident size. The result is false when
  // the file cannot be opened, for example on a system without /proc, and the callers then skip
  // their memory limits.
  return static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5");
#endif
}
// Reads the status file word by word until the field name, whose value follows in kB. Returns 0
// when the field or the file is not there, so the figure means something only after
// resetPeakMemory has returned true.
long long peakMemory() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long long kb = 0;
  while (status >> key) {
    if (key == "VmHWM:") {
      status >> kb;
      return kb * 1024;
    }
  }
  return 0;
}
long long residentMemory() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long long kb = 0;
  while (status >> key) {
    if (key == "VmRSS:") {
      status >> kb;
      return kb * 1024;
    }
  }
  return 0;
}

TEST(StreamingRun, SettlesEachEndingWithItsSentence) {
  struct Case {
    const char* what;
    std::string kind;
    std::vector<std::string> args;
    bool stopAsked;
    std::vector<std::string> reasons;
    int32_t result;
    bool stopped;
    int32_t status;
  };
  // A build or download that ends without a verdict is settled as result 0 with a sentence, while
  // a play run keeps -1. The sentence is added only when nothing else explains the end: a reason
  // from the engine, an EXITED line, a verdict or a Stop each suppress it. It names the reported
  // log, and the game log serves when that is the only one.
  const Case cases[] = {
      {"silent build", "build", fake("silent.sh", {"3"}), false,
       {"The build ended without a result (exit code 3). No log was reported."}, 0, false, 3},
      {"silent download", "kit", fake("silent.sh", {"4"}), false,
       {"The download ended without a result (exit code 4). No log was reported."}, 0, false, 4},
      {"silent download after Stop", "kit", fake("silent.sh", {"3"}), true, {}, 0, true, 3},
      {"verdict given", "build", scripted({"out:RESULT ok=1\\n", "exit:0"}), false, {}, 1, false, 0},
      {"failed with reasons", "build", scripted({"out:REASON no disc\\nRESULT ok=0\\n", "exit:1"}), false,
       {"no disc"}, 0, false, 1},
      {"play with a log, no EXITED", "play", scripted({"out:LOG path=/tmp/p.log\\n", "exit:1"}), false,
       {"The game could not be started or ended without a report (exit code 1). Log: /tmp/p.log"}, -1, false, 1},
      {"play with only a game log", "play", scripted({"out:GAMELOG path=/tmp/g.log\\n", "exit:2"}), false,
       {"The game could not be started or ended without a report (exit code 2). Log: /tmp/g.log"}, -1, false, 2},
      {"play that reported its end", "play", scripted({"out:EXITED code=0 seconds=5\\n", "exit:0"}), false, {},
       -1, false, 0},
      {"play stopped by the user", "play", fake("silent.sh", {"0"}), true, {}, -1, false, 0},
      {"play with its own reason", "play", scripted({"out:REASON missing file\\n", "exit:1"}), false,
       {"missing file"}, -1, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Streamed run = stream(c.kind, c.args, c.stopAsked);
    EXPECT_EQ(run.reasons, c.reasons);
    EXPECT_EQ(run.result, c.result);
    EXPECT_EQ(run.stopped, c.stopped);
    EXPECT_EQ(run.status, c.status);
  }
}

// A failed start is settled like any other run, with exit code -1. A build gets two reasons, the
// cause and then the missing result, while a play run gets the cause alone.
TEST(StreamingRun, AProgramThatDoesNotExistGivesTheStartFailure) {
  Streamed run = stream("build", {"/nonexistent/kv-engine", "build"});
  ASSERT_EQ(run.reasons.size(), 2u);
  const std::string start = "The launcher could not start its setup engine (";
  EXPECT_EQ(run.reasons[0].compare(0, start.size(), start), 0) << run.reasons[0];
  // The two extra characters are the closing bracket and full stop, so this asks for a cause that
  // is not empty.
  EXPECT_GT(run.reasons[0].size(), start.size() + 2);
  EXPECT_EQ(run.reasons[0].substr(run.reasons[0].size() - 2), ").");
  EXPECT_EQ(run.reasons[1], "The build ended without a result (exit code -1). No log was reported.");
  EXPECT_EQ(run.status, -1);
  EXPECT_EQ(run.lines.size(), 1u);

  Streamed play = stream("play", {"/nonexistent/kv-engine"});
  EXPECT_EQ(play.reasons.size(), 1u);
}

TEST(StreamingRun, ALineSplitAcrossReadsArrivesWhole) {
  JobSlot slot;
  ProcessGate gate;
  resetJobSlot(slot, "build", "ember", "Ember");
  runEngineStreaming(slot, fake("split_line.sh"), gate);
  EXPECT_EQ(slot.record.progressName, "compile");
  EXPECT_FLOAT_EQ(slot.record.progressPercent, 40.0f);
  // A progress line is not kept, so an empty log shows that neither half was parsed on its own. A
  // stray half would have landed here as an ordinary line.
  EXPECT_TRUE(slot.lines.empty());
}

TEST(StreamingRun, OutputIsKeptByteForByteInItsOrder) {
  // The last line has no newline, yet it carries the verdict. It must be handed on when the stream
  // ends, or this build would count as having no result.
  Streamed lastLine = stream("build", fake("no_newline.sh"));
  EXPECT_EQ(lastLine.lines, (std::vector<std::string>{"LOG path=/tmp/kv-fake.log", "RESULT ok=1"}));
  EXPECT_EQ(lastLine.result, 1);

  Streamed binary = stream("build", fake("binary.sh"));
  // The length 5 is given because the text holds a zero byte, at which a plain C string would end
  // after "a".
  EXPECT_EQ(binary.lines, (std::vector<std::string>{std::string("a\0b\xff\xfe", 5), "RESULT ok=1"}));

  // Both output streams arrive as one, in the order written, and a REASON on the error stream
  // counts like one on the other.
  Streamed mixed = stream("build", scripted({"out:one\\n", "err:two\\n", "out:three\\n", "err:REASON four\\n"}));
  EXPECT_EQ(mixed.lines, (std::vector<std::string>{"one", "two", "three", "REASON four"}));
  EXPECT_EQ(mixed.reasons.front(), "four");
}

TEST(StreamingRun, ALineThatNeverEndsIsCut) {
  for (bool then : {true, false}) {
    SCOPED_TRACE(then ? "newline and verdict follow" : "ends with the stream");
    // Taken before the run, so that the limit below applies to what the run adds and not to what
    // earlier tests left resident.
    long long before = residentMemory();
    bool measured = resetPeakMemory();
    Streamed run = stream("build", then ? fake("long_line.py", {"10485760", "then"}) : fake("long_line.py", {"10485760"}));
    long long peak = peakMemory();
    ASSERT_GE(run.lines.size(), 1u);
    EXPECT_EQ(run.lines[0].size(), kEngineLineCap);
    EXPECT_EQ(run.lines[0].find_first_not_of('a'), std::string::npos);
    if (then) {
      // The first line is compared with itself because its content was checked above. What this
      // adds is that the verdict comes directly after it, with the cut-off rest not showing up as
      // lines of its own.
      EXPECT_EQ(run.lines, (std::vector<std::string>{run.lines[0], "RESULT ok=1"}));
      EXPECT_EQ(run.result, 1);
    } else {
      EXPECT_EQ(run.lines.size(), 1u);
      EXPECT_EQ(run.reasons, (std::vector<std::string>{
                                 "The build ended without a result (exit code 0). No log was reported."}));
    }
    // The whole line held even once would take 10 MiB.
    if (measured) {
      // 8 MiB leaves room for buffers and the capped line but lies below the 10 MiB of the full
      // one, so buffering it whole would fail here.
      EXPECT_LT(peak - before, 8ll << 20);
    }
  }
}

TEST(StreamingRun, AHundredMegabytesKeepTheNewestLinesOnly) {
  long long before = residentMemory();
  bool measured = resetPeakMemory();
  // 100,000,000 bytes make 1,000,000 lines of 100 bytes. With 3000 kept, the first one left is
  // number 997001.
  Streamed run = stream("build", fake("flood.py", {"100000000"}));
  long long peak = peakMemory();
  ASSERT_EQ(run.lines.size(), kJobLineLimit);
  EXPECT_EQ(run.lines.back().rfind("line 1000000 x", 0), 0u);
  EXPECT_EQ(run.lines.front().rfind("line 997001 x", 0), 0u);
  EXPECT_EQ(run.reasons, (std::vector<std::string>{
                             "The build ended without a result (exit code 0). No log was reported."}));
  if (measured) {
    // The output is about 95 MiB, so growth below 16 MiB is possible only if old lines are freed
    // while the run goes on.
    EXPECT_LT(peak - before, 16ll << 20);
  }
}

TEST(StreamingRun, LongLinesKeepTheNewestWithinTheByteBound) {
  // 3.3 MB each before the cut to kEngineLineCap: the count bound alone would keep all twenty.
  Streamed run = stream("build", fake("hostile.py", {"20", "3300000"}));
  size_t bytes = 0;
  for (const std::string& line : run.lines) bytes += line.size();
  EXPECT_LE(bytes, kJobLineBytes);
  ASSERT_GE(run.lines.size(), 2u);
  EXPECT_EQ(run.lines.back().rfind("line 20 x", 0), 0u);
  EXPECT_EQ(run.lines.front().rfind("line " + std::to_string(21 - run.lines.size()) + " x", 0), 0u);
}

TEST(StreamingRun, TheMainThreadReadsWhileTheWorkerWrites) {
  // Shared pointers, copied into the thread, because it is detached: should the test leave early,
  // the slot and gate must live until the worker is done with them.
  auto slot = std::make_shared<JobSlot>();
  auto gate = std::make_shared<ProcessGate>();
  resetJobSlot(*slot, "build", "ember", "Ember");
  slot->busy.exchange(1);
  std::thread([slot, gate] {
    runEngineStreaming(*slot, fake("flood.py", {"5000000"}), *gate);
    releaseWorkerThread();
  }).detach();
  while (!slot->done.load()) {
    {
      // The worker appends and drops lines during the run, so even a look at the last one needs
      // the lock. It is held for this block only and released before the yield, so the worker is
      // not kept waiting.
      std::lock_guard<std::mutex> hold(slot->lock);
      if (!slot->lines.empty()) {
        EXPECT_EQ(slot->lines.back().rfind("line ", 0), 0u);
      }
    }
    std::this_thread::yield();
  }
  std::lock_guard<std::mutex> hold(slot->lock);
  EXPECT_EQ(slot->lines.size(), kJobLineLimit);
  EXPECT_EQ(slot->lines.back().rfind("line 50000 x", 0), 0u);
}

TEST(StreamingRun, ItsEngineWaitsForTheStopFile) {
  std::string stopFile = makeTempFolder() + "/.build.stop";
  auto slot = std::make_shared<JobSlot>();
  auto gate = std::make_shared<ProcessGate>();
  resetJobSlot(*slot, "build", "ember", "Ember");
  std::vector<std::string> args = fake("wait_for_stop.py", {"build", "--stop-file", stopFile});
  std::thread([slot, gate, args] {
    runEngineStreaming(*slot, args, *gate);
    releaseWorkerThread();
  }).detach();
  // Waits for the engine's first line, for up to 24000 times 5 ms, or two minutes. Writing the
  // stop file earlier would not show that the engine had been waiting for it.
  for (int i = 0; i < 24000 && slotLines(*slot).empty(); ++i) SDL_Delay(5);
  ASSERT_EQ(slotLines(*slot), std::vector<std::string>{"WAITING"});
  // The engine has spoken but not ended, so the end seen below is the answer to the stop file.
  EXPECT_FALSE(slot->done.load());
  writeFile(stopFile, "");
  ASSERT_TRUE(waitFor(slot->done));
  std::lock_guard<std::mutex> hold(slot->lock);
  EXPECT_TRUE(slot->record.stopped);
  EXPECT_EQ(slot->record.result, 0);
  // A stop that was asked for needs no explanation, so the result is 0 with the stopped flag and
  // no sentence about a missing verdict.
  EXPECT_TRUE(slot->record.reasons.empty());
}

TEST(CollectRun, ReturnsEveryByteAndTheExitCode) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string output;
    int code;
  };
  // The first output is 11 bytes: four for a, the zero byte, b and the newline, five for "warn"
  // with its newline, and two for {}. The length is spelled out because of the zero byte. The
  // stdin case shows that an engine reading its input gets an immediate end and does not hang.
  const Case cases[] = {
      {"both streams, in order", scripted({"out:a\\x00b\\n", "err:warn\\n", "out:{}", "exit:5"}),
       std::string("a\0b\nwarn\n{}", 11), 5},
      {"nothing", fake("silent.sh", {"0"}), "", 0},
      {"no input to read", scripted({"stdin"}), "STDIN 0\n", 0},
      {"arguments as given", plus(scripted({"args", "exit:2"}), {"x y", ""}), "ARGS [\"x y\", \"\"]\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProcessGate gate;
    // Filled beforehand so that the silent case proves the run replaces the text and does not
    // append to it.
    std::string output = "stale";
    EXPECT_EQ(runEngineCollect(c.args, output, gate), c.code);
    EXPECT_EQ(output, c.output);
  }
}

TEST(CollectRun, FailuresReturnMinusOneWithASentence) {
  ProcessGate gate;
  std::string output;
  EXPECT_EQ(runEngineCollect({"/nonexistent/kv-engine", "status"}, output, gate), -1);
  const std::string start = "Could not start the engine (/nonexistent/kv-engine): ";
  EXPECT_EQ(output.compare(0, start.size(), start), 0) << output;
  EXPECT_GT(output.size(), start.size());

  // A read that fails is no success, and neither is an answer past the limit.
  EXPECT_EQ(collectedResult(CollectEnd::Failed, 0, "Out of memory", output), -1);
  EXPECT_EQ(output, "Could not read the engine's output (Out of memory).");
  // Both calls pass exit status 0, so the -1 comes from how the reading ended. An engine's own
  // success cannot cover an answer that was not read whole.
  EXPECT_EQ(collectedResult(CollectEnd::TooLarge, 0, "", output), -1);
  EXPECT_EQ(output, kAnswerTooLarge);
}

TEST(CollectRun, AnAnswerPastTheLimitIsDroppedAndItsEngineEnded) {
  ProcessGate gate;
  std::string output;
  // 24 MiB, and an engine that would go on for a long while after them.
  EXPECT_EQ(runEngineCollect(fake("hostile.py", {"100000", "1048576"}), output, gate), -1);
  EXPECT_EQ(output, kAnswerTooLarge);
  // Just within it, the answer is whole.
  EXPECT_EQ(runEngineCollect(fake("hostile.py", {"16", "1048576"}), output, gate), 0);
  // 16 times 1048576 bytes is exactly the limit, so an answer that just reaches it is still
  // accepted.
  EXPECT_EQ(output.size(), kCollectLimit);
}

TEST(CollectRun, StopEndsAnEngineThatNeverEnds) {
  auto gate = std::make_shared<ProcessGate>();
  auto running = std::make_shared<RunProcess>();
  // Done before the thread starts, so that a Stop from this thread already has a prepared run to
  // act on. The reset also clears a Stop left from an earlier use, which the second half of this
  // test relies on.
  resetCollectRun(*running, *gate);
  auto done = std::make_shared<std::atomic<uint8_t>>(0);
  // Starts at 0 so that the nonzero check below passes only if the worker has stored a failing
  // result.
  auto status = std::make_shared<int>(0);
  const std::string started = makeTempFolder();
  std::thread([gate, running, done, status, started] {
    std::string output;
    *status = runEngineCollect(scripted({"pidfile:" + started + "/engine", "out:working\\n", "sleep:600"}), output,
                               *gate, running.get());
    done->exchange(1);
    releaseWorkerThread();
  }).detach();
  // Stopped once its engine runs: the engine is ended, not merely never started.
  const auto engineRuns = [&started] {
    return std::filesystem::directory_iterator(started) != std::filesystem::directory_iterator();
  };
  for (int i = 0; i < 24000 && !engineRuns(); ++i) SDL_Delay(5);
  ASSERT_TRUE(engineRuns());
  EXPECT_TRUE(stopCollectRun(*running, *gate));
  ASSERT_TRUE(waitFor(*done));
  // The status alone would not tell a stop from a failure, so the run remembers that it was
  // stopped, and still does after it has ended.
  EXPECT_TRUE(collectRunStopped(*running, *gate));
  EXPECT_NE(*status, 0);
  // Nothing is left to stop once the run has ended.
  EXPECT_FALSE(stopCollectRun(*running, *gate));

  // A run stopped before its process was made never starts one.
  std::string folder = makeTempFolder();
  std::string output;
  resetCollectRun(*running, *gate);
  // Falls between the reset and the run, when there is no process to end yet. The request has to
  // be remembered and found when the run is about to start its engine.
  stopCollectRun(*running, *gate);
  EXPECT_EQ(runEngineCollect(scripted({"pidfile:" + folder + "/started"}), output, *gate, running.get()), -1);
  EXPECT_TRUE(collectRunStopped(*running, *gate));
  // The script would have left its pid file here, so the empty folder shows that no engine ran,
  // which the -1 alone would not.
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// Both kinds of run ask the gate before starting a process and report a refusal as a failed start,
// each in its own sentence.
TEST(ProcessGate, AClosedGateStartsNothing) {
  ProcessGate gate;
  closeProcessGate(gate);
  std::string folder = makeTempFolder();
  std::string marker = folder + "/started";
  std::string output;
  EXPECT_EQ(runEngineCollect(scripted({"pidfile:" + marker}), output, gate), -1);
  EXPECT_EQ(output, "Could not start the engine (" KV_PYTHON "): the launcher is closing");
  JobSlot slot;
  resetJobSlot(slot, "kit", "ember", "Ember");
  runEngineStreaming(slot, scripted({"pidfile:" + marker}), gate);
  EXPECT_EQ(slot.record.reasons.front(), "The launcher could not start its setup engine (the launcher is closing).");
  // A refused run still has to be marked as done, or whoever waits for the slot would wait for
  // good.
  EXPECT_EQ(slot.done.load(), 1);
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// Closing the gate bars new starts only. An engine already running may finish, and its verdict and
// exit status are recorded as usual.
TEST(ProcessGate, ARunThatOutlivesTheWindowStillSettles) {
  std::string folder = makeTempFolder();
  auto slot = std::make_shared<JobSlot>();
  auto gate = std::make_shared<ProcessGate>();
  resetJobSlot(*slot, "build", "ember", "Ember");
  std::vector<std::string> args = scripted({"out:WAITING\\n", "waitfile:" + folder + "/go", "out:RESULT ok=1\\n"});
  std::thread([slot, gate, args] {
    runEngineStreaming(*slot, args, *gate);
    releaseWorkerThread();
  }).detach();
  for (int i = 0; i < 24000 && slotLines(*slot).empty(); ++i) SDL_Delay(5);
  // Comes after the first line has been seen, so the engine is certainly past the gate. Closed
  // earlier, the gate could have refused the start.
  closeProcessGate(*gate);
  writeFile(folder + "/go", "");
  ASSERT_TRUE(waitFor(slot->done));
  std::lock_guard<std::mutex> hold(slot->lock);
  EXPECT_EQ(slot->record.result, 1);
  EXPECT_EQ(slot->record.processStatus, 0);
}

// Waits for a process the run ended to be gone. Only a guard against a hang.
bool endsSoon(int pid) {
  for (int i = 0; i < 2000 && !processEnded(pid); ++i) SDL_Delay(5);
  // Asks once more, so that a process that ended during the last wait is still counted. The loop
  // gives up after 2000 waits of 5 ms, about ten seconds.
  return processEnded(pid);
}

#ifdef KV_SANITIZED_THREADS
#define KV_NEEDS_SESSIONS() GTEST_SKIP() << "under ThreadSanitizer a run is its engine alone (its vfork is a fork)"
#else
// An expression that does nothing, so that the macro with its semicolon is a statement in either
// build.
#define KV_NEEDS_SESSIONS() (void)0
#endif

// The run's end is set by the engine's exit and not by the output closing, which the child would
// delay. What the engine started is then ended as well, in both kinds of run.
TEST(RunGroups, ARunIsOverOnceItsEngineHasEndedAndWhatItLeftIsEnded) {
  KV_NEEDS_SESSIONS();
  // The engine answers and exits; its child keeps the output open for 40 s.
  for (bool collect : {true, false}) {
    SCOPED_TRACE(collect ? "collect run" : "streaming run");
    // A folder for each pass, so that the pid and marker files of the first are not taken for
    // those of the second.
    const std::string folder = makeTempFolder();
    const std::vector<std::string> args = fake("leaves_child.sh", {folder + "/child", folder + "/ended-by-itself"});
    if (collect) {
      ProcessGate gate;
      std::string output;
      EXPECT_EQ(runEngineCollect(args, output, gate), 0);
      EXPECT_EQ(output, "{}\n");
    } else {
      Streamed run = stream("build", args);
      EXPECT_EQ(run.lines, std::vector<std::string>{"{}"});
      EXPECT_EQ(run.status, 0);
    }
    const std::vector<int> children = pidsWritten(folder + "/child");
    ASSERT_EQ(children.size(), 1u);
    EXPECT_TRUE(endsSoon(children[0]));
    // The child writes this file only if it lives to its own end. Its absence shows that the run
    // ended the child and that the test did not simply outwait it.
    EXPECT_FALSE(fileExists(folder + "/ended-by-itself"));
  }
}

TEST(RunGroups, StopEndsAWrappedEngineAndEverythingItStarted) {
  KV_NEEDS_SESSIONS();
  // A wrapper script that runs the engine without exec: the engine is its child.
  auto gate = std::make_shared<ProcessGate>();
  auto running = std::make_shared<RunProcess>();
  resetCollectRun(*running, *gate);
  auto done = std::make_shared<std::atomic<uint8_t>>(0);
  const std::string folder = makeTempFolder();
  const std::vector<std::string> args =
      fake("wrapper.sh", {KV_PYTHON, fakePath("scripted.py"), "pidfile:" + folder + "/engine", "sleep:600", "--"});
  std::thread([gate, running, done, args] {
    std::string output;
    runEngineCollect(args, output, *gate, running.get());
    done->exchange(1);
    releaseWorkerThread();
  }).detach();
  // This is the pid of the engine, not of the wrapper the launcher started. Waiting for it also
  // makes sure that the Stop finds the whole chain running.
  const std::vector<int> engines = waitForPids(folder + "/engine", 1);
  ASSERT_EQ(engines.size(), 1u);
  EXPECT_TRUE(collectRunRunning(*running, *gate));
  EXPECT_TRUE(stopCollectRun(*running, *gate));
  ASSERT_TRUE(waitFor(*done));
  // Ending the wrapper alone would let the run finish and leave the engine asleep for its 600
  // seconds, so the engine's own pid is checked.
  EXPECT_TRUE(endsSoon(engines[0]));
  EXPECT_FALSE(collectRunRunning(*running, *gate));
}

TEST(RunGroups, AnEngineEndedByASignalSaysSo) {
  ProcessGate gate;
  std::string output;
  int32_t signal = 0;
  // A signal leaves no exit code, so the run returns -1 and hands the number back separately, 9
  // for KILL. What the engine wrote before it died is kept.
  EXPECT_EQ(runEngineCollect(scripted({"out:{\"a\": 1}\n", "signal:KILL"}), output, gate, nullptr, &signal), -1);
  EXPECT_EQ(signal, 9);
  EXPECT_EQ(output, "{\"a\": 1}\n");

  Streamed crashed = stream("build", scripted({"out:LOG path=/tmp/b.log\n", "out:RESULT ok=1\n", "signal:SEGV"}));
  EXPECT_EQ(crashed.reasons, std::vector<std::string>{"The setup engine crashed (signal 11). Log: /tmp/b.log"});
  // The engine had reported ok=1 before it crashed. The crash overrides that verdict, since an
  // engine that died afterwards may not have finished its work.
  EXPECT_EQ(crashed.result, 0);
  Streamed play = stream("play", scripted({"signal:SEGV"}));
  EXPECT_EQ(play.reasons, std::vector<std::string>{"The setup engine crashed (signal 11). No log was reported."});
  // Ended after a Stop, it was stopped, not crashed.
  Streamed stopped = stream("build", scripted({"signal:KILL"}), true);
  EXPECT_TRUE(stopped.reasons.empty());
  // The same signal without a Stop would be reported as a crash. The request made beforehand is
  // what changes the reading.
  EXPECT_TRUE(stopped.stopped);
}

TEST(RunGroups, AStartFailureNamesItsCause) {
  const std::string folder = makeTempFolder();
  writeFile(folder + "/not-a-program", "plain text\n");
  struct Case {
    std::vector<std::string> args;
    std::string cause;
  };
  // A bare name is searched for and reported as not found, while a name with a folder is taken as
  // a path and reported as missing, as a folder or as not allowed to run. Each cause is a full
  // clause, as it is set into the brackets of a longer sentence.
  const Case cases[] = {
      {{""}, "its command is empty"},
      {{"kv-no-such-program-anywhere"}, "no program named kv-no-such-program-anywhere was found"},
      {{folder + "/missing"}, folder + "/missing does not exist"},
      {{folder}, folder + " is a folder, not a program"},
      {{folder + "/not-a-program"}, folder + "/not-a-program is not allowed to run"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    Streamed run = stream("build", c.args);
    ASSERT_FALSE(run.reasons.empty());
    EXPECT_EQ(run.reasons[0], "The launcher could not start its setup engine (" + c.cause + ").");
  }
  ProcessGate gate;
  std::string output;
  EXPECT_EQ(runEngineCollect({""}, output, gate), -1);
  // The collecting run normally names the program in brackets. With an empty command there is
  // nothing to name, so the brackets are left out.
  EXPECT_EQ(output, "Could not start the engine: its command is empty");
}

TEST(LineSplitter, CutsLinesAtTheCapAndDropsTheRest) {
  std::vector<std::string> lines;
  // The view is copied into a string at once, so the collected lines do not depend on the
  // splitter's buffer after the call.
  auto sink = [&](std::string_view line) { lines.emplace_back(line); };
  LineSplitter splitter;
  std::string big(kEngineLineCap + 10, 'b');
  splitter.feed("ab", 2, sink);
  splitter.feed("c\nd", 3, sink);
  // The "d" from the feed before is still waiting, so this line begins with it and has room for
  // kEngineLineCap - 1 of the b's. The other 11 are dropped, and the splitter goes on dropping
  // until the newline in the next feed.
  splitter.feed(big.data(), big.size(), sink);
  splitter.feed("\nlast", 5, sink);
  // "last" has no newline after it and would stay in the splitter. finish hands it on, so it must
  // be called once the input has ended.
  splitter.finish(sink);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "abc");
  EXPECT_EQ(lines[1].size(), kEngineLineCap);
  EXPECT_EQ(lines[1].substr(0, 3), "dbb");
  EXPECT_EQ(lines[2], "last");
}

}  // namespace
