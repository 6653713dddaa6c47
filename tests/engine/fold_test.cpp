// The per-frame fold: what each finished run changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_answers.h"
#include "engine/engine_runs.h"
#include "engine_support.h"
#include "ui/engine_fold.h"

namespace {

// "ember" exists only as a child of "set", so finding it by id means looking into children as
// well. Its two files are the recorded paths that the drawer test expects back.
const char* kLibrary = R"({"port_version":"0.4.3","prefs":{},"games":[
  {"id":"set","title":"The Set","children":[{"id":"ember","title":"Ember","files":{"disc":"/d/e.iso","update":"/u/e"}}]},
  {"id":"jade","title":"Jade"}]})";

// Capture mode keeps every run the fold starts from running an engine.
struct Folding {
  LauncherState state;
  std::string folder = makeTempFolder();
  Folding() {
    state.runs.captureMode = true;
    state.places.libraryPath = folder + "/library.json";
    writeFile(state.places.libraryPath, kLibrary);
    state.library = readLibrary(state.places.libraryPath);
  }
  // Plays a whole job without a process: the slot is reset, the engine's lines go through
  // parseEngineLine, and only then are the flags raised, done last, so that the record is complete
  // when the fold sees it. The id is "ember" whatever the label says.
  void finishJob(const std::string& kind, const std::vector<std::string>& lines, const std::string& label = "Ember") {
    resetJobSlot(*state.runs.jobSlot, kind, "ember", label);
    for (const std::string& line : lines) parseEngineLine(*state.runs.jobSlot, line);
    state.runs.jobSlot->busy.exchange(1);
    state.runs.jobSlot->done.exchange(1);
  }
  // The key last put into the request slot, empty if there was none. It is how the tests see which
  // request the fold started.
  std::string requestKey() {
    std::lock_guard<std::mutex> hold(state.runs.requestSlot->lock);
    return state.runs.requestSlot->key;
  }
};

TEST(RequestFailureMessage, IsTheLastLinesWhateverTheCodeAndSaysHowTheEngineEnded) {
  std::string longUsage;
  for (int i = 1; i <= 300; ++i) longUsage += "usage line " + std::to_string(i) + "\n";
  // Five lines, of which three may stay: the first, because it starts with "usage:", and then the
  // last two.
  const std::string argparse = "usage: catalog.py [-h] command\n  a\n  b\n  c\ncatalog.py: error: bad choice\n";
  struct Case {
    std::string output;
    int status;
    int signal;
    std::string message;
  };
  // At most three lines are kept, blank ones do not count, and spaces and CRs are trimmed at the
  // end of a line but not at its start. Text is cut at 300 characters before the dots: "error: "
  // is 7 and 293 of the 1000 e's follow. With a signal the crash is named first and the output
  // comes after it; a status of -1 without a signal is reported as a plain exit code.
  const Case cases[] = {
      {"warming up\nbad value for display.mode\n", 1, 0, "warming up\nbad value for display.mode"},
      {"usage: catalog.py set-setting\n  --shared\n\n", 2, 0, "usage: catalog.py set-setting\n  --shared"},
      {"usage: x\r\n  y \r\n", 91, 0, "usage: x\n  y"},
      {longUsage, 2, 0, "usage line 298\nusage line 299\nusage line 300"},
      {"a\nb\nc\nd", 91, 0, "b\nc\nd"},
      {"a\nb\nc\nd", 1, 0, "b\nc\nd"},
      // A usage text keeps its first line, whatever the code.
      {argparse, 2, 0, "usage: catalog.py [-h] command\n  c\ncatalog.py: error: bad choice"},
      {argparse, 1, 0, "usage: catalog.py [-h] command\n  c\ncatalog.py: error: bad choice"},
      {"error: " + std::string(1000, 'e'), 1, 0, "error: " + std::string(293, 'e') + "..."},
      {"one line only", 5, 0, "one line only"},
      {"\r\n \n", 1, 0, "The setup engine ended with exit code 1 and no message."},
      {"", 127, 0, "The setup engine ended with exit code 127 and no message."},
      {"", -1, 0, "The setup engine ended with exit code -1 and no message."},
      {"", -1, 11, "The setup engine crashed (signal 11)."},
      {"{\"defaults\": {}}\n", -1, 9, "The setup engine crashed (signal 9).\n{\"defaults\": {}}"},
  };
  for (const Case& c : cases) EXPECT_EQ(requestFailureMessage(c.output, c.status, c.signal), c.message) << c.output;
}

TEST(RequestOutcome, AFailedSettingIsRememberedAndTheSettingsLoadAgain) {
  Folding f;
  // finishRun fills only the slot, so the key that the launcher notes when it starts a request is
  // set by hand.
  f.state.runs.currentRequestKey = "s|shared|display.mode";
  finishRun(*f.state.runs.requestSlot, "s|shared|display.mode", "note\nbad value\n", 1);
  foldEngineResults(f.state);
  EXPECT_EQ(f.state.runs.failedRequestKey, "s|shared|display.mode");
  EXPECT_EQ(f.state.runs.failedRequestMessage, "note\nbad value");
  // The refused change is followed by a fresh load, so the model comes from the engine again. In
  // capture mode that load stays in the slot unfinished, which is why its key and the loading flag
  // can still be seen.
  EXPECT_EQ(f.requestKey(), "s|load");
  EXPECT_EQ(f.state.runs.currentRequestKey, "s|load");
  EXPECT_TRUE(f.state.settings.loading);
}

TEST(RequestOutcome, FailedLoadsEndTheirLoading) {
  Folding f;
  f.state.settings.loading = true;
  finishRun(*f.state.runs.requestSlot, "s|load", "", 3);
  foldEngineResults(f.state);
  EXPECT_FALSE(f.state.settings.loading);
  EXPECT_EQ(f.state.settings.error, "The setup engine ended with exit code 3 and no message.");
  // Only a failed change asks for a load. A failed load leaves the slot free, or an engine that
  // cannot answer would be started again on each frame.
  EXPECT_FALSE(requestBusy(f.state.runs));
  EXPECT_TRUE(f.state.runs.currentRequestKey.empty());

  f.state.online.loading = true;
  // The engine's last words go to two places: the page's own error and the remembered failure of
  // the request.
  finishRun(*f.state.runs.requestSlot, "o|load", "no folder\n", 1);
  foldEngineResults(f.state);
  EXPECT_FALSE(f.state.online.loading);
  EXPECT_EQ(f.state.online.error, "no folder");
  EXPECT_EQ(f.state.runs.failedRequestKey, "o|load");

  // Another online change that fails leaves the model alone.
  f.state.online.error.clear();
  finishRun(*f.state.runs.requestSlot, "o|repsn", "bad server", 1);
  foldEngineResults(f.state);
  EXPECT_TRUE(f.state.online.error.empty());
  EXPECT_EQ(f.state.runs.failedRequestMessage, "bad server");
}

TEST(RequestOutcome, AnswersFillTheirModels) {
  Folding f;
  f.state.settings.loading = true;
  finishRun(*f.state.runs.requestSlot, "s|load", "{\"shared\":{\"display.mode\":\"fullscreen\"}}", 0);
  foldEngineResults(f.state);
  EXPECT_TRUE(f.state.settings.loaded);
  EXPECT_FALSE(f.state.settings.loading);
  EXPECT_EQ(f.state.settings.shared.at("display.mode"), "fullscreen");

  setTextField(f.state.onlineFields.presetName, "north");
  setTextField(f.state.onlineFields.presetAddress, "n.example");
  // An added preset empties the two fields it was typed into, but only once the answer has been
  // read.
  finishRun(*f.state.runs.requestSlot, "o|add", "{\"method\":\"community\"}", 0);
  foldEngineResults(f.state);
  EXPECT_EQ(f.state.online.method, "community");
  EXPECT_STREQ(f.state.onlineFields.presetName.data(), "");
  EXPECT_STREQ(f.state.onlineFields.presetAddress.data(), "");

  setTextField(f.state.onlineFields.presetName, "south");
  // Exit code 0 is not enough: with an unreadable answer the typed name stays for another try, the
  // error is set, and the method from the answer before is kept.
  finishRun(*f.state.runs.requestSlot, "o|add", "not a document", 0);
  foldEngineResults(f.state);
  EXPECT_STREQ(f.state.onlineFields.presetName.data(), "south");
  EXPECT_EQ(f.state.online.error, "The engine's answer could not be read.");
  EXPECT_EQ(f.state.online.method, "community");
}

TEST(RequestOutcome, OtherSuccessesReadTheLibraryAgain) {
  Folding f;
  // Written after the fixture has read its own library, so the new title can only come from a
  // second reading.
  writeFile(f.state.places.libraryPath, R"({"games":[{"id":"jade","title":"Jade Again"}]})");
  finishRun(*f.state.runs.requestSlot, "l|theme", "", 0);
  foldEngineResults(f.state);
  ASSERT_EQ(f.state.library.games.size(), 1u);
  EXPECT_EQ(f.state.library.games[0].title, "Jade Again");
}

TEST(RequestOutcome, TheDrawersOverridesGoOutOneAfterAnother) {
  Folding f;
  AddGameSetup& setup = f.state.addGame;
  setup.setupGameId = "ember";
  // The disc override is the one already running; the queue holds what is still to be sent after
  // it. One request runs at a time, so the next is taken out only when the one before has
  // succeeded.
  setup.overrideQueue = {{"update", "/u/new"}};
  finishRun(*f.state.runs.requestSlot, "g|ember|disc", "", 0);
  foldEngineResults(f.state);
  EXPECT_EQ(f.requestKey(), "g|ember|update");
  EXPECT_TRUE(setup.overrideQueue.empty());

  // A refused one drops the rest and puts the recorded paths back.
  setup.overrideQueue = {{"update", "/u/other"}};
  setTextField(setup.pathFields[0], "/typed/disc");
  setTextField(setup.pathFields[1], "/typed/update");
  // The remembered path has to go back together with the field, so that both again hold the disc
  // path recorded in the library.
  setup.rememberedDiscPath = "/typed/disc";
  finishRun(*f.state.runs.requestSlot, "g|ember|disc", "not a disc image", 1);
  foldEngineResults(f.state);
  EXPECT_TRUE(setup.overrideQueue.empty());
  EXPECT_STREQ(setup.pathFields[0].data(), "/d/e.iso");
  EXPECT_STREQ(setup.pathFields[1].data(), "/u/e");
  EXPECT_EQ(setup.rememberedDiscPath, "/d/e.iso");
  EXPECT_EQ(f.state.runs.failedRequestMessage, "not a disc image");

  // Another game's override leaves the drawer alone.
  setup.overrideQueue = {{"update", "/u/other"}};
  // "emberx" begins with "ember", so comparing only the start of the key would wrongly take this
  // for the drawer's game and send its queue.
  finishRun(*f.state.runs.requestSlot, "g|emberx|disc", "", 0);
  foldEngineResults(f.state);
  EXPECT_EQ(setup.overrideQueue.size(), 1u);
}

TEST(JobOutcome, EachKindEndsWithItsToast) {
  // A toast holds 159 characters. This label alone is longer, so the words about the exit code are
  // cut off altogether.
  const std::string longLabel(200, 'L');
  struct Case {
    const char* what;
    std::string kind;
    std::vector<std::string> lines;
    std::string label;
    std::string toast;
  };
  // For a build the first REASON line wins over the standard text, and step=cancelled has a text
  // of its own. A failed kit download shows no toast. For a game, STOPPED wins over the EXITED
  // line that follows it, and a run without EXITED counts as never started, with its reason if it
  // gave one.
  const Case cases[] = {
      {"built", "build", {"RESULT ok=1"}, "Ember", "Ember is built"},
      {"build cancelled", "build", {"RESULT ok=0 step=cancelled"}, "Ember",
       "Build stopped. Build again to continue where it stopped."},
      {"build failed quietly", "build", {"RESULT ok=0"}, "Ember",
       "The build stopped. The log on the Details page says why."},
      {"build failed with reasons", "build", {"REASON first", "REASON second", "RESULT ok=0"}, "Ember", "first"},
      {"kit download stopped", "kit", {"RESULT ok=0 step=cancelled"}, "Ember",
       "Download stopped. Nothing was installed."},
      {"kit download failed", "kit", {"REASON bad digest", "RESULT ok=0"}, "Ember", ""},
      {"game stopped", "play", {"STOPPED by=user", "EXITED code=0 seconds=3"}, "Ember", "Ember was stopped"},
      {"game ended", "play", {"EXITED code=-5 seconds=3"}, "Ember", "Ember closed (exit code -5)"},
      {"long title", "play", {"EXITED code=1"}, longLabel, std::string(159, 'L')},
      {"game never started", "play", {}, "Ember", "The game could not be started."},
      {"game with a reason", "play", {"REASON no build"}, "Ember", "no build"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folding f;
    f.finishJob(c.kind, c.lines, c.label);
    foldEngineResults(f.state);
    EXPECT_EQ(f.state.runs.toast.text, c.toast);
    EXPECT_FALSE(jobBusy(f.state.runs));
    // Both flags must be cleared: done left at 1 would apply the same outcome again in the next
    // frame, and busy left at 1 would block the next job.
    EXPECT_EQ(f.state.runs.jobSlot->done.load(), 0);
  }
}

TEST(JobOutcome, ABuildReadsTheLibraryAgain) {
  Folding f;
  // The reading after the build is made to fail. The two old games stay, and the toast that
  // remains is the one about the build, not the one about the library.
  writeFile(f.state.places.libraryPath, "{broken");
  f.finishJob("build", {"RESULT ok=1"});
  foldEngineResults(f.state);
  EXPECT_EQ(f.state.runs.toast.text, "Ember is built");
  EXPECT_EQ(f.state.library.games.size(), 2u);
}

TEST(JobOutcome, AnInstalledKitStartsTheWaitingBuildOfAChildEntry) {
  Folding f;
  f.state.kit.state = "missing";
  f.state.kit.buildPending = true;
  // The waiting build is known only by its id, here that of a child entry, so the search has to go
  // below the top level of the library.
  f.state.kit.pendingBuildId = "ember";
  f.finishJob("kit", {"RESULT ok=1"}, "Jade");
  foldEngineResults(f.state);
  EXPECT_EQ(f.state.kit.state, "ready");
  // The job's lines name no release; 0.4.3 is the port_version of the library above.
  EXPECT_EQ(f.state.kit.release, "0.4.3");
  EXPECT_FALSE(f.state.kit.buildPending);
  EXPECT_TRUE(f.state.kit.pendingBuildId.empty());
  EXPECT_EQ(f.state.runs.toast.text, "The build kit is in place");
  // Taken only after the fold, which works on the same slot. The new build has replaced the kit
  // job's record, and its label is the title from the library, not the "Jade" of the finished job.
  std::lock_guard<std::mutex> hold(f.state.runs.jobSlot->lock);
  EXPECT_EQ(f.state.runs.jobSlot->record.kind, "build");
  EXPECT_EQ(f.state.runs.jobSlot->record.id, "ember");
  EXPECT_EQ(f.state.runs.jobSlot->record.label, "Ember");
}

TEST(JobOutcome, AHeldJobIsNeverApplied) {
  Folding f;
  f.finishJob("build", {"RESULT ok=1"});
  {
    // The inner braces let go of the lock before the fold runs.
    std::lock_guard<std::mutex> hold(f.state.runs.jobSlot->lock);
    f.state.runs.jobSlot->record.holdOutcome = true;
  }
  foldEngineResults(f.state);
  EXPECT_TRUE(f.state.runs.toast.text.empty());
  // The slot stays busy and done, so the outcome is not lost: it waits until the hold is lifted,
  // and no other job can take the slot meanwhile.
  EXPECT_TRUE(jobBusy(f.state.runs));
  EXPECT_EQ(f.state.runs.jobSlot->done.load(), 1);
}

TEST(CheckOutcome, KitStatusTakesTheReportedState) {
  struct Case {
    const char* what;
    std::string output;
    int status;
    std::string state;
    std::string release;
  };
  // What counts is a readable STATUS object, not the exit code: "damaged" is taken although the
  // run ended with 1. An object without a state means "missing", and one without a release clears
  // the old release. Without a readable object, which includes a plain null, the state is
  // "missing" too but the release is left as it was.
  const Case cases[] = {
      {"ready", "STATUS {\"state\":\"ready\",\"release\":\"0.4.3\"}\n", 0, "ready", "0.4.3"},
      {"error exit with a status line", "REASON x\nSTATUS {\"state\":\"damaged\"}\n", 1, "damaged", ""},
      {"status without a state", "STATUS {\"release\":\"0.4.1\"}", 0, "missing", "0.4.1"},
      {"no status line", "Traceback\n", 1, "missing", "kept"},
      {"a status that is not JSON", "STATUS {nope\n", 0, "missing", "kept"},
      {"a null status", "STATUS null\n", 0, "missing", "kept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folding f;
    // A value set beforehand, to tell a release that was cleared from one that was never touched.
    f.state.kit.release = "kept";
    finishRun(*f.state.runs.checkSlot, "kit|status", c.output, c.status);
    foldEngineResults(f.state);
    EXPECT_EQ(f.state.kit.state, c.state);
    EXPECT_EQ(f.state.kit.release, c.release);
    EXPECT_FALSE(checkBusy(f.state.runs));
  }
}

TEST(CheckOutcome, KitFileCheckReportsTheReasonOrTheDefault) {
  struct Case {
    std::string output;
    int status;
    std::string state;
    std::string message;
    CheckTone tone;
  };
  // Here the exit code decides the tone, and a REASON line replaces the standard text of a
  // failure. Without a STATUS line the state stays "unknown", whereas the quick status check turns
  // it into "missing".
  const Case cases[] = {
      {"", 0, "unknown", "Every file of the build kit matches its list.", CheckTone::Success},
      {"STATUS {\"state\":\"ready\"}", 0, "ready", "Every file of the build kit matches its list.", CheckTone::Success},
      {"REASON 3 files changed\nSTATUS {\"state\":\"damaged\"}", 1, "damaged", "3 files changed", CheckTone::Error},
      {"crash", 1, "unknown", "Files of the build kit are missing or changed.", CheckTone::Error},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    Folding f;
    finishRun(*f.state.runs.checkSlot, "kit|verify", c.output, c.status);
    foldEngineResults(f.state);
    EXPECT_EQ(f.state.kit.state, c.state);
    EXPECT_EQ(f.state.runs.checkResults["kit|verify"].message, c.message);
    EXPECT_EQ(f.state.runs.checkResults["kit|verify"].tone, c.tone);
  }
}

TEST(CheckOutcome, AReadyKitStartsTheWaitingBuild) {
  // Either check may be the one that finds the kit ready, so both have to start the build.
  for (const char* key : {"kit|status", "kit|verify"}) {
    SCOPED_TRACE(key);
    Folding f;
    f.state.kit.buildPending = true;
    f.state.kit.pendingBuildId = "jade";
    finishRun(*f.state.runs.checkSlot, key, "STATUS {\"state\":\"ready\"}", 0);
    foldEngineResults(f.state);
    EXPECT_FALSE(f.state.kit.buildPending);
    EXPECT_TRUE(f.state.kit.pendingBuildId.empty());
    std::lock_guard<std::mutex> hold(f.state.runs.jobSlot->lock);
    EXPECT_EQ(f.state.runs.jobSlot->record.id, "jade");
  }
  // Not while a job runs, and not for a kit that is not ready.
  Folding busy;
  busy.state.kit.buildPending = true;
  busy.state.kit.pendingBuildId = "jade";
  // Only the job slot stands in the way here: the kit is ready, but the build must wait for the
  // running job and not take over its slot.
  busy.state.runs.jobSlot->busy.exchange(1);
  finishRun(*busy.state.runs.checkSlot, "kit|status", "STATUS {\"state\":\"ready\"}", 0);
  foldEngineResults(busy.state);
  EXPECT_TRUE(busy.state.kit.buildPending);
  finishRun(*busy.state.runs.checkSlot, "kit|status", "STATUS {\"state\":\"other\"}", 0);
  // Now the other way round: the slot is free and the kit is not ready. Clearing busy before the
  // fold leaves the kit's state as the only thing that holds the build back.
  busy.state.runs.jobSlot->busy.exchange(0);
  foldEngineResults(busy.state);
  EXPECT_TRUE(busy.state.kit.buildPending);
}

TEST(CheckOutcome, KitStatusStartsTheAutomaticReleaseCheckWhenAskedTo) {
  Folding f;
  // The automatic check has to start a real run, so capture mode is off and a fake takes the
  // engine's place.
  f.state.runs.captureMode = false;
  f.state.kit.releaseApiUrl = "https://api.example.invalid/repos/k";
  f.state.runs.engineCommand = fake("silent.sh", {"0"});
  f.state.library.updateCheckPreference = "on";
  // The result of an earlier check asked for by hand. The automatic one has a key of its own, and
  // when it ends without news it must not overwrite this message.
  f.state.runs.checkResults["upd|check"] = {"You have the newest release (0.4.3).", CheckTone::Success};
  // The kit check itself fails here; the release check follows all the same.
  finishRun(*f.state.runs.checkSlot, "kit|status", "", 1);
  foldEngineResults(f.state);
  EXPECT_TRUE(checkBusy(f.state.runs));
  EXPECT_EQ(runningCheckKey(f.state.runs), "upd|auto");
  // The first fold started the run and the second applies it, so the worker has to finish in
  // between. ASSERT ends the test if it does not.
  ASSERT_TRUE(waitFor(f.state.runs.checkSlot->done));
  foldEngineResults(f.state);
  EXPECT_EQ(f.state.runs.checkResults["upd|check"].message, "You have the newest release (0.4.3).");

  Folding off;
  // Everything else is as above, so the preference alone keeps the check from starting.
  off.state.library.updateCheckPreference = "off";
  off.state.runs.captureMode = false;
  off.state.kit.releaseApiUrl = "https://api.example.invalid/repos/k";
  finishRun(*off.state.runs.checkSlot, "kit|status", "", 1);
  foldEngineResults(off.state);
  EXPECT_FALSE(checkBusy(off.state.runs));
}

TEST(DialogAnswers, FillAPathFieldOrStartTheirRequest) {
  struct Case {
    int32_t slot;
    std::string key;
    std::string request;
  };
  // In slot 0 the key says what to do with the path: "ov" becomes a "g" request with game and
  // file, "loc" an "l" request with the location, and "unofficial" a "u" request with the game. A
  // key with a part missing or an unknown first word starts nothing.
  const Case cases[] = {
      {0, "ov|ember|disc", "g|ember|disc"},
      {0, "loc|library_folders|--add", "l|library_folders"},
      {0, "loc|build|", "l|build"},
      {0, "unofficial|ember|exe", "u|ember"},
      {0, "ov|ember", ""},
      {0, "what|a|b", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Folding f;
    DialogMailbox& mailbox = *f.state.runs.dialogMailbox;
    mailbox.pending = true;
    mailbox.slot = c.slot;
    mailbox.key = c.key;
    // The path must exist or the request is refused, so the test's own folder serves as the
    // choice, even where a file would be chosen.
    mailbox.path = f.folder;
    foldEngineResults(f.state);
    EXPECT_EQ(f.requestKey(), c.request);
    // The mailbox is emptied for keys that mean nothing too, or the same answer would come up
    // again in each frame.
    EXPECT_FALSE(mailbox.pending);
    EXPECT_EQ(f.state.runs.failedRequestKey, "");

    // A place that is not there (a path the chooser cut short) is refused under its control.
    Folding cut;
    DialogMailbox& answer = *cut.state.runs.dialogMailbox;
    answer.pending = true;
    answer.slot = c.slot;
    answer.key = c.key;
    answer.path = cut.folder + "/cut shor";
    foldEngineResults(cut.state);
    EXPECT_FALSE(requestBusy(cut.state.runs));
    // The failure is filed under the request that would have been started, which is the key its
    // control looks for. A key that leads to no request leaves no message either.
    EXPECT_EQ(cut.state.runs.failedRequestKey, c.request);
    EXPECT_EQ(cut.state.runs.failedRequestMessage,
              c.request.empty() ? "" : "The chosen place does not exist on this PC, so nothing was changed.");
  }

  Folding f;
  std::string longPath(600, 'p');
  // Slots 1 and 2 fill the path field of the same index, and 3 and -1 must change nothing. Unlike
  // in slot 0, the path is not checked on the disk: "/slot1" is taken as it is.
  for (int32_t slot : {1, 2, 3, -1}) {
    f.state.runs.dialogMailbox->pending = true;
    f.state.runs.dialogMailbox->slot = slot;
    f.state.runs.dialogMailbox->key.clear();
    f.state.runs.dialogMailbox->path = slot == 2 ? longPath : "/slot" + std::to_string(slot);
    foldEngineResults(f.state);
  }
  EXPECT_STREQ(f.state.addGame.pathFields[0].data(), "");
  EXPECT_STREQ(f.state.addGame.pathFields[1].data(), "/slot1");
  // Of the 600 characters 511 fit into the field; the rest is cut without a message.
  EXPECT_EQ(std::string(f.state.addGame.pathFields[2].data()), longPath.substr(0, 511));
  EXPECT_EQ(f.requestKey(), "");
}

TEST(DialogAnswers, TheCallbackKeepsOnlyAChosenPath) {
  Folding f;
  const char* none[] = {nullptr};
  const char* unnamed[] = {"", nullptr};
  // The three ways to come back without a choice: a list that ends at once, as when the dialog is
  // cancelled, a first path that is empty, and no list at all, which is how SDL reports an error.
  // None may mark the mailbox as pending, or the fold would act on an empty path.
  dialogCallback(newDialogRequest(f.state.runs, 1, "ov|ember|disc"), none, 0);
  dialogCallback(newDialogRequest(f.state.runs, 1, "loc|excluded|--add"), unnamed, 0);
  dialogCallback(newDialogRequest(f.state.runs, 1, "ov|ember|disc"), nullptr, -1);
  EXPECT_FALSE(f.state.runs.dialogMailbox->pending);
  // Of several chosen paths only the first is kept, with the slot and key given when the dialog
  // was opened.
  const char* chosen[] = {"/first", "/second", nullptr};
  dialogCallback(newDialogRequest(f.state.runs, 2, "loc|logs|"), chosen, 0);
  EXPECT_TRUE(f.state.runs.dialogMailbox->pending);
  EXPECT_EQ(f.state.runs.dialogMailbox->slot, 2);
  EXPECT_EQ(f.state.runs.dialogMailbox->key, "loc|logs|");
  EXPECT_EQ(f.state.runs.dialogMailbox->path, "/first");
}

// Three runs end before the same frame, one in each slot. One call must apply them all and free
// all three slots; none waits for the next frame.
TEST(Fold, AppliesRequestJobAndCheckInOneFrame) {
  Folding f;
  // An empty document is still a document, so the settings count as loaded.
  finishRun(*f.state.runs.requestSlot, "s|load", "{}", 0);
  f.finishJob("play", {"EXITED code=0"});
  finishRun(*f.state.runs.checkSlot, "sym|get", "", 0);
  foldEngineResults(f.state);
  EXPECT_TRUE(f.state.settings.loaded);
  EXPECT_EQ(f.state.runs.toast.text, "Ember closed (exit code 0)");
  EXPECT_EQ(f.state.runs.checkResults["sym|get"].message, "The launcher's debug information is next to it now.");
  EXPECT_FALSE(requestBusy(f.state.runs) || jobBusy(f.state.runs) || checkBusy(f.state.runs));
}

}  // namespace
