/*
 * Decides what the Details page and the game rows say and offer, without drawing anything or
 * keeping state between calls. Functions take a GameEntry, a JobView or both, and return text,
 * colours, buttons or cards that the drawing code lays out. Two questions steer much of it:
 * whether the job concerns this game, and which GameState the entry is in. Empty results carry
 * meaning: an empty label means no button, and an empty message means the action may proceed.
 */
#include "ui/pages/details_rules.h"

#include <cstdio>

#include "engine/job_slot.h"
#include "ui/kit/kit.h"
#include "ui/kit/palette.h"
#include "ui/kit/status_chip.h"

namespace {

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// The size test must come first: with a suffix longer than the text, the unsigned subtraction
// would wrap and compare would throw.
bool endsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The format must take the minutes first and the gigabytes second, with conversions that match
// their types, since snprintf does not check them. Results longer than 95 characters are cut.
std::string estimateText(const char* format, const GameEntry& game) {
  char text[96];
  std::snprintf(text, sizeof text, format, game.estimateMinutes, game.estimateDiskGb);
  return text;
}

std::string orText(const std::string& text, const std::string& fallback) { return text.empty() ? fallback : text; }

}  // namespace

// A collection counts as the target when the job runs for one of its children, so its page follows
// that job too. Only direct children are searched. An empty job id means there is no job to match,
// and is ruled out first so that it cannot equal an empty game id.
bool isJobTarget(const GameEntry& game, const JobView& job) {
  if (job.record.id.empty()) return false;
  if (job.record.id == game.id) return true;
  for (const GameEntry& child : game.children) {
    if (child.id == job.record.id) return true;
  }
  return false;
}

bool buildingThis(const GameEntry& game, const JobView& job) {
  return isJobTarget(game, job) && job.busy && job.record.kind == "build";
}

bool beingBuilt(const GameEntry& game, const JobView& job) { return isBuildingNow(game, buildJobView(job)); }

// Builds "In this release: L, N (checked C)." from label, note and check, leaving out the note or
// the check when empty. Without a label the whole line is empty, and callers test for that.
std::string releaseLine(const GameEntry& game) {
  auto label = playabilityLabel(game.details().playability, kDarkPalette, kDarkPalette);
  if (!label) return {};
  std::string line = "In this release: " + label->text;
  if (!game.details().playabilityNote.empty()) line += ", " + game.details().playabilityNote;
  if (!game.details().playabilityCheck.empty()) line += " (checked " + game.details().playabilityCheck + ")";
  return line + ".";
}

std::string changeLine(const std::string& reason) {
  const std::string head = "Update available: rebuild (";
  // The strict size test keeps the opening text and the closing bracket from overlapping. For
  // "Update available: rebuild (new renderer)" the head is 27 long and the reason 40, so substr
  // takes 12 characters from 27 and the result is "Changed since this build: new renderer." A
  // reason in another form is returned unchanged.
  if (reason.size() > head.size() && startsWith(reason, head) && endsWith(reason, ")")) {
    return "Changed since this build: " + reason.substr(head.size(), reason.size() - head.size() - 1) + ".";
  }
  return reason;
}

std::string stepSentence(const JobView& job) {
  int step = progressStep(job.record.progressName);
  char text[128];
  // Steps count from 0 inside the program and from 1 on screen, and the cast drops the fraction:
  // step 2 at 42.9 percent reads "Step 3 of 5" and "42%".
  std::snprintf(text, sizeof text, "Step %d of 5: %s, %d%%", step + 1, progressStepLabel(step),
                static_cast<int>(job.record.progressPercent));
  return text;
}

// True for a live build or for an entry whose own state says Building. The header's progress bar
// and statusSentence both ask this, so the bar and the step text appear together.
bool showsStepSentence(const GameEntry& game, const JobView& job) {
  return beingBuilt(game, job) || game.state == GameState::Building;
}

std::string statusSentence(const GameEntry& game, const JobView& job) {
  // Comes before the switch so that a running build overrides the entry's stored state, for
  // example ReadyToBuild.
  if (showsStepSentence(game, job)) return stepSentence(job);
  switch (game.state) {
    case GameState::Other: return "Choose your own game files to begin setup.";
    case GameState::WrongVersion:
      return "Your files are version " + game.details().version + ". The port needs " + game.details().needsUpdate +
             ": locate the installed update folder.";
    case GameState::NotPorted:
      // Untested and digital entries show their own reason, ahead of the general sentences for
      // entries without setup and for collections.
      if (game.untested || game.digital) return game.details().reason;
      if (game.children.empty()) return "Setup is not available for this entry yet.";
      return "Collection games are listed below with their individual setup and compatibility states.";
    case GameState::ReadyToBuild:
      // Without an estimate this case leaves the switch and ends at the recorded reason below.
      if (game.hasEstimate) return estimateText("Your files are in place. About %d min, %.1f GB.", game);
      break;
    case GameState::Built: return "Executable built with port " + game.details().buildPortVersion + ".";
    case GameState::PortUpdated: return changeLine(game.details().reason);
    // Building has already been answered by the step sentence above, so in practice only
    // NeedsAttention goes on from here to the recorded reason.
    case GameState::Building:
    case GameState::NeedsAttention: break;
  }
  return game.details().reason;
}

// Maps each state to one label and one action. NotPorted returns an empty label, which the header
// takes as having no primary button.
PrimaryAction primaryAction(const GameEntry& game) {
  switch (game.state) {
    case GameState::Other: return {"Add game", DetailsAction::AddGame};
    case GameState::WrongVersion: return {"Locate update", DetailsAction::AddGame};
    case GameState::NotPorted: return {};
    case GameState::ReadyToBuild: return {"Build", DetailsAction::Build};
    case GameState::Building: return {"Building", DetailsAction::ShowDetails};
    case GameState::Built:
      // A collection is not started as a whole: with children present, Play leads to the Details
      // page instead of starting a job.
      return {"Play", game.children.empty() ? DetailsAction::Play : DetailsAction::ShowDetails};
    case GameState::PortUpdated: return {"Rebuild", DetailsAction::Build};
    case GameState::NeedsAttention: return {"Change game files", DetailsAction::ShowFiles};
  }
  return {};
}

// An empty result is permission to go on; any text is the refusal to show. manageFilesMessage
// follows the same convention, but refuses only NotPorted.
std::string manageRebuildMessage(const GameEntry& game) {
  if (game.state == GameState::Other || game.state == GameState::NotPorted) {
    return "Nothing to rebuild: the game is not added";
  }
  return {};
}

std::string manageFilesMessage(const GameEntry& game) {
  return game.state == GameState::NotPorted ? "Not ported yet: nothing to change" : "";
}

bool showsBuildSection(const GameEntry& game, const JobView& job) {
  // Compares positions in the enum, so the order of GameState matters: a state added or moved
  // across ReadyToBuild changes which games get this section. The job test also admits an earlier
  // state, such as a collection whose child is the job's target.
  return static_cast<int>(game.state) >= static_cast<int>(GameState::ReadyToBuild) || isJobTarget(game, job);
}

std::string buildSectionHelp(const GameEntry& game) {
  if (!game.children.empty()) return "Each game of the collection is built and played on its own.";
  std::string help = "The build runs on this PC from your own files; the game starts from here when it is built.";
  // The format begins with a space because it is appended straight after the previous sentence.
  if (game.hasEstimate) help += estimateText(" A build takes about %d min and %.1f GB.", game);
  return help;
}

// Sums up the job in one row, where an empty row means there is nothing to report. The order of
// the tests decides: a finished build is reported before the stopped flag is looked at, and a
// running game before the details of any exit.
ResultRow jobResultRow(const JobView& job) {
  const JobRecord& run = job.record;
  if (run.kind == "build") {
    // A build in progress gets no result row.
    if (job.busy) return {};
    if (run.result == 1) {
      return {true, "Last build", "Finished: " + run.label + " is built and ready to play.", PalSuccessText};
    }
    if (run.stopped) return {true, "Last build", "Stopped. Build again to continue where it stopped.", PalMutedText};
    std::string reasons;
    // Puts every reason on its own line, with no line break before the first. If there are none,
    // the row points to the log instead.
    for (const std::string& reason : run.reasons) reasons += (reasons.empty() ? "" : "\n") + reason;
    return {true, "Last build did not finish", orText(reasons, "The build stopped. The log below says why."),
            PalErrorText};
  }
  if (run.kind != "play") return {};
  if (job.busy) {
    return {true, "Playing",
            run.stopRequested ? "Stopping the game..."
                              : "The game is running. The launcher waits until it closes; Stop ends it.",
            PalAccentText, true};
  }
  // A game ended by a stop request is reported with its running time only; its exit code is not
  // judged as success or failure.
  if (run.gameExited && run.stopped) {
    return {true, "Last game run", "Stopped after " + std::to_string(run.gameSeconds) + " s.", PalMutedText};
  }
  if (run.gameExited) {
    std::string value = "Closed with exit code " + std::to_string(run.gameExitCode) + " after " +
                        std::to_string(run.gameSeconds) + " s.";
    // A very short run is treated as possibly unexpected even with exit code 0. Code 0 after 4 s
    // adds the log hint but keeps the success colour, code 0 after 60 s adds nothing, and code 3
    // after 60 s adds the hint in the error colour.
    if (run.gameExitCode != 0 || run.gameSeconds < 10) {
      // Prefers the game's own log, then the run's log; with neither path known, the text points
      // to the Details page.
      std::string log = orText(run.gameLogPath, run.logPath);
      value += log.empty() ? " If that was not expected, the log on the Details page says why."
                           : " If that was not expected, the log is here: " + log;
    }
    return {true, "Last game run", value, run.gameExitCode != 0 ? PalErrorText : PalSuccessText};
  }
  // Reached only when no game exit was recorded. Just the first reason is shown, and without one
  // the row stays empty.
  if (!run.reasons.empty()) return {true, "Could not start the game", run.reasons.front(), PalErrorText};
  return {};
}

PaletteEntry logLineEntry(const std::string& line) {
  // The space is part of each prefix, so "FAIL x" is coloured as an error while "FAILED x" stays
  // ordinary text.
  if (startsWith(line, "REASON ") || startsWith(line, "FAIL ")) return PalErrorText;
  if (startsWith(line, "RESULT ") || startsWith(line, "STAGED ") || startsWith(line, "EXITED ")) {
    return PalAccentText;
  }
  if (startsWith(line, "WARN ")) return PalWarningText;
  return PalText;
}

std::vector<std::string> stepNames() {
  std::vector<std::string> names;
  // The count must agree with the "of 5" written in stepSentence.
  for (int step = 0; step < 5; ++step) names.emplace_back(progressStepLabel(step));
  return names;
}

// The game id after ## keeps buttons with the same label apart between rows, because ImGui derives
// a widget's identity from its label and does not display that part. States not listed get no
// buttons.
std::vector<GameRowButton> gameRowButtons(const GameEntry& game) {
  switch (game.state) {
    case GameState::ReadyToBuild: return {{"Build##b_" + game.id, ButtonPrimary, DetailsAction::Build}};
    case GameState::Built:
    case GameState::PortUpdated:
      return {{"Rebuild##b_" + game.id, ButtonSecondary, DetailsAction::Build},
              {"Play##p_" + game.id, ButtonPrimary, DetailsAction::Play}};
    case GameState::NeedsAttention:
      return {{"Choose files##fx_" + game.id, ButtonPrimary, DetailsAction::ShowFiles}};
    default: return {};
  }
}

// Uses the same test that lets gameRowStatus add the release line, so badge and line apply to the
// same states.
bool hasCompatibilityBadge(const GameEntry& game) { return isBuildable(game.state); }

std::string gameRowStatus(const GameEntry& game) {
  std::string text = statusLabel(game);
  // A port-updated game still has its old build: it is described like a built one.
  bool built = game.state == GameState::Built || (game.state == GameState::PortUpdated && game.hasBuild);
  // Shows at most the first 16 characters of the build time; substr accepts a shorter text, and an
  // empty one becomes "?".
  if (built) {
    text += "  ·  built " + (game.details().builtAt.empty() ? std::string("?") : game.details().builtAt.substr(0, 16)) + " with port " +
            game.details().buildPortVersion;
  } else if (!game.details().reason.empty() && game.state != GameState::ReadyToBuild) {
    // PortUpdated without a build also comes here and gets its reason after the label.
    // ReadyToBuild is left out, so its reason does not appear in the row.
    text += ": " + game.details().reason;
  }
  // With a build present, the branch above has not used the reason, so it goes on a line of its
  // own in the wording of changeLine.
  if (game.state == GameState::PortUpdated && game.hasBuild && !game.details().reason.empty()) {
    text += "\n" + changeLine(game.details().reason);
  }
  if (!game.details().updateCheckMessage.empty()) text += "\n" + game.details().updateCheckMessage;
  std::string release = releaseLine(game);
  if (isBuildable(game.state) && !release.empty()) text += "\n" + release;
  return text;
}

std::vector<FactCard> factCards(const GameEntry& game) {
  // All four cards are created at once, so the references taken below stay valid; adding cards
  // later could reallocate the vector and leave them dangling. The order also sets the layout, as
  // two columns pair the first with the second and the third with the fourth.
  std::vector<FactCard> cards(4);
  FactCard& setup = cards[0];
  setup.title = "Compatibility and setup";
  setup.lines.push_back({"State", orText(game.details().readmeState, "unknown")});
  setup.lines.push_back({"Port supports it", game.supported ? "yes, it can be built" : "not yet"});
  setup.lines.push_back({"Launcher state", statusLabel(game)});
  if (!game.details().reason.empty()) setup.lines.push_back({"Reason", game.details().reason});
  if (!game.children.empty()) {
    std::string titles;
    for (const GameEntry& child : game.children) titles += (titles.empty() ? "" : ", ") + child.title;
    setup.lines.push_back({"Contains", titles});
  }

  FactCard& needs = cards[1];
  needs.title = "What this game needs";
  // The third value asks for the monospaced font, and is set only when there is a real value, so
  // fallback words such as "none recorded" keep the normal font.
  needs.lines.push_back({"Title ID", orText(game.details().titleId, "none recorded"), !game.details().titleId.empty()});
  needs.lines.push_back({"Your version", orText(game.details().version, "not known (no files)"), !game.details().version.empty()});
  needs.lines.push_back({"Update needed", orText(game.details().needsUpdate, "none"), !game.details().needsUpdate.empty()});
  needs.lines.push_back({game.details().program, game.details().programFile.empty()
                                           ? "not found yet (the decrypted file made from your own copy)"
                                           : "decrypted: " + game.details().programFile});

  FactCard& files = cards[2];
  files.title = "Recorded files";
  files.lines.push_back({"Game files", orText(game.details().discFile, "none recorded"), !game.details().discFile.empty()});
  files.lines.push_back({"Update", orText(game.details().updateFile, "none recorded"), !game.details().updateFile.empty()});
  files.lines.push_back({game.details().program, orText(game.details().programFile, "none recorded"), !game.details().programFile.empty()});

  FactCard& build = cards[3];
  build.title = "Build info";
  if (game.hasBuild) {
    build.lines.push_back({"Executable", game.details().buildProgram, true});
    build.lines.push_back({"Built with port", orText(game.details().buildPortVersion, "?"), !game.details().buildPortVersion.empty()});
    build.lines.push_back({"Built at", game.details().builtAt});
    if (!game.details().buildProgramDigest.empty()) {
      // Shows the first 16 characters of the digest, with dots to mark that it is shortened.
      build.lines.push_back({"Exe SHA-256", game.details().buildProgramDigest.substr(0, 16) + "...", true});
    }
  } else {
    build.lines.push_back({"Built", "no"});
    if (game.hasEstimate) build.lines.push_back({"Estimate", estimateText("about %d min, %.1f GB", game)});
  }
  // Zero stands for no recorded id, and the line is then left out. The cast makes the argument
  // match %lld whatever integer type the field has.
  if (game.coverServiceGame != 0) {
    char text[160];
    std::snprintf(text, sizeof text, "game %lld, cover %s", static_cast<long long>(game.coverServiceGame),
                  game.details().coverServiceCover.empty() ? "-" : game.details().coverServiceCover.c_str());
    build.lines.push_back({"IGDB id", text, true});
  }
  return cards;
}
